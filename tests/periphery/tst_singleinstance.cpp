#include "peripherytests.h"

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int LineTimeoutMs = 30000;
constexpr int Rounds = 10;
const char *const ServerName = "DizMin";
// The user that planted files are handed to (nobody); only root may do so.
constexpr uid_t OtherUser = 65534;

// How a folder that instances might use is set up.
enum class Folder { None, Private, OpenToOthers, OtherUsers, Link };
// A place where a socket may lie.
enum class Place { Nowhere, SharedName, Runtime, Fallback };

bool giveToOtherUser(const QString &path)
{
    return ::lchown(QFile::encodeName(path).constData(), OtherUser, OtherUser) == 0;
}

bool canGiveToOtherUser()
{
    QTemporaryFile file;
    return ::geteuid() != OtherUser && file.open() && giveToOtherUser(file.fileName());
}

// A folder of the given kind at path; a link points to a private folder beside it.
bool makeFolder(const QString &path, Folder kind)
{
    const QByteArray encoded = QFile::encodeName(path);
    const auto withMode = [&](mode_t mode) {
        return ::mkdir(encoded.constData(), mode) == 0 && ::chmod(encoded.constData(), mode) == 0;
    };
    switch (kind) {
    case Folder::None:
        return true;
    case Folder::Private:
        return withMode(0700);
    case Folder::OpenToOthers:
        return withMode(0755);
    case Folder::OtherUsers:
        return withMode(0700) && giveToOtherUser(path);
    case Folder::Link: {
        const QString target = path + QStringLiteral("-target");
        return makeFolder(target, Folder::Private)
               && ::symlink(QFile::encodeName(target).constData(), encoded.constData()) == 0;
    }
    }
    return false;
}

// The mode bits of a real directory at path; -1 for anything else.
int folderMode(const QString &path)
{
    struct stat info;
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return -1;
    return int(info.st_mode & 07777);
}

// Instances of the helper program that share one private temporary folder, so runs on the
// same machine do not meet. XDG_RUNTIME_DIR names a folder of the given kind inside it, or
// is unset for Folder::None.
class Instances
{
public:
    explicit Instances(Folder runtime = Folder::Private)
        : runtime(runtime)
    {
        valid = dir.isValid() && makeFolder(folder(Place::Runtime), runtime);
    }

    bool isValid() const { return valid; }

    // The folder of a place; for the shared name the shared temporary folder itself.
    QString folder(Place place) const
    {
        switch (place) {
        case Place::SharedName:
            return dir.path();
        case Place::Runtime:
            return dir.path() + QStringLiteral("/runtime");
        case Place::Fallback:
            return dir.path()
                   + QStringLiteral("/%1-%2").arg(QLatin1String(ServerName)).arg(::geteuid());
        case Place::Nowhere:
            break;
        }
        return QString();
    }

    QString socketPath(Place place) const
    {
        return folder(place) + QLatin1Char('/') + QLatin1String(ServerName);
    }

    // What a new instance prints first when it ought to listen in place (Nowhere: not at all).
    QString firstLine(Place place) const
    {
        return place == Place::Nowhere ? QStringLiteral("alone")
                                       : QStringLiteral("listening ") + socketPath(place);
    }

    std::unique_ptr<QProcess> start(const QStringList &arguments, int contacts = 1)
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TMPDIR"), dir.path());
        if (runtime == Folder::None)
            env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        else
            env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder(Place::Runtime));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("SINGLE_INSTANCE_CONTACTS"), QString::number(contacts));
        process->setProcessEnvironment(env);
        process->setProcessChannelMode(QProcess::SeparateChannels);
        process->start(QStringLiteral(SINGLEINSTANCE_HELPER), arguments);
        return process;
    }

private:
    QTemporaryDir dir;
    Folder runtime;
    bool valid = false;
};

// The next line the process prints, without its line end; empty when none comes.
QString nextLine(QProcess &process)
{
    while (!process.canReadLine()) {
        if (!process.waitForReadyRead(LineTimeoutMs))
            return QString();
    }
    return QString::fromUtf8(process.readLine()).chopped(1);
}

// Every line the process prints until it ends.
QStringList remainingLines(QProcess &process)
{
    if (process.state() != QProcess::NotRunning && !process.waitForFinished(LineTimeoutMs))
        return {QStringLiteral("(still running)")};
    QStringList lines;
    while (process.canReadLine())
        lines << QString::fromUtf8(process.readLine()).chopped(1);
    return lines;
}

// What a process printed and how it ended, for failure messages.
QString describe(QProcess &process, const QStringList &lines)
{
    return QStringLiteral("exit code %1, output %2, errors: %3")
        .arg(process.exitCode())
        .arg(lines.join(QLatin1Char('|')), QString::fromUtf8(process.readAllStandardError()));
}

// Contacts the first instance at path without a message; what it prints until it ends.
QStringList afterContact(QProcess &first, const QString &path)
{
    QLocalSocket contact;
    contact.connectToServer(path);
    if (!contact.waitForConnected(LineTimeoutMs))
        return {QStringLiteral("(no contact)")};
    contact.disconnectFromServer();
    return remainingLines(first);
}

void addRuntimeColumns()
{
    QTest::addColumn<Folder>("runtime");
    QTest::addColumn<Place>("place");

    QTest::newRow("runtime folder") << Folder::Private << Place::Runtime;
    QTest::newRow("no runtime folder") << Folder::None << Place::Fallback;
}

} // namespace

Q_DECLARE_METATYPE(Folder)
Q_DECLARE_METATYPE(Place)

class SingleInstanceTest : public QObject
{
    Q_OBJECT

private slots:
    void firstListensOnOwnSocket_data();
    void firstListensOnOwnSocket();
    void laterInstancesReachFirst_data();
    void laterInstancesReachFirst();
    void killedFirstLeavesNameFree_data();
    void killedFirstLeavesNameFree();
    void startedTogetherOneIsFirst_data();
    void startedTogetherOneIsFirst();
    void foreignSocketsAreNeverContacted_data();
    void foreignSocketsAreNeverContacted();
};

void SingleInstanceTest::firstListensOnOwnSocket_data()
{
    addRuntimeColumns();
}

// The first instance listens on the organisation name followed by the application name in
// XDG_RUNTIME_DIR, or else in a private folder of its own, on a socket only its user may
// use; a contact that sends nothing still activates it.
void SingleInstanceTest::firstListensOnOwnSocket()
{
    QFETCH(Folder, runtime);
    QFETCH(Place, place);

    Instances instances(runtime);
    QVERIFY(instances.isValid());
    auto first = instances.start({});
    QCOMPARE(nextLine(*first), instances.firstLine(place));

    QCOMPARE(folderMode(instances.folder(place)), 0700);
    const QString path = instances.socketPath(place);
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
                                      | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    QCOMPARE(QFile::permissions(path) & others, QFile::Permissions());

    QCOMPARE(afterContact(*first, path), QStringList{QStringLiteral("activate ")});
}

void SingleInstanceTest::laterInstancesReachFirst_data()
{
    QTest::addColumn<QList<QStringList>>("later");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("arguments a b") << QList<QStringList>{{"a", "b"}} << QStringList{"b"};
    QTest::newRow("no argument") << QList<QStringList>{{}} << QStringList{""};
    QTest::newRow("two contacts") << QList<QStringList>{{"x"}, {"y", "z"}} << QStringList{"x", "z"};
}

// Each later instance hands over its last argument and stands back; the first emits one
// activateWindow per contact.
void SingleInstanceTest::laterInstancesReachFirst()
{
    QFETCH(QList<QStringList>, later);
    QFETCH(QStringList, messages);

    Instances instances;
    QVERIFY(instances.isValid());
    auto first = instances.start({}, later.size());
    QCOMPARE(nextLine(*first), instances.firstLine(Place::Runtime));

    for (const QStringList &arguments : later) {
        auto second = instances.start(arguments);
        const QStringList lines = remainingLines(*second);
        QVERIFY2(lines == QStringList{QStringLiteral("running")} && second->exitStatus() == QProcess::NormalExit
                     && second->exitCode() == 0,
                 qPrintable(describe(*second, lines)));
    }

    QStringList expected;
    for (const QString &message : messages)
        expected << QStringLiteral("activate ") + message;
    const QStringList lines = remainingLines(*first);
    QVERIFY2(lines == expected, qPrintable(describe(*first, lines)));
}

void SingleInstanceTest::killedFirstLeavesNameFree_data()
{
    addRuntimeColumns();
}

// A first instance killed outright leaves its socket file behind; the next one takes it over.
void SingleInstanceTest::killedFirstLeavesNameFree()
{
    QFETCH(Folder, runtime);
    QFETCH(Place, place);

    Instances instances(runtime);
    QVERIFY(instances.isValid());
    auto crashed = instances.start({});
    QCOMPARE(nextLine(*crashed), instances.firstLine(place));
    crashed->kill();
    QVERIFY(crashed->waitForFinished(LineTimeoutMs));
    QVERIFY(QFile::exists(instances.socketPath(place)));

    auto first = instances.start({});
    QCOMPARE(nextLine(*first), instances.firstLine(place));
    auto second = instances.start({QStringLiteral("c")});
    QCOMPARE(remainingLines(*second), QStringList{QStringLiteral("running")});
    QCOMPARE(remainingLines(*first), QStringList{QStringLiteral("activate c")});
}

void SingleInstanceTest::startedTogetherOneIsFirst_data()
{
    addRuntimeColumns();
}

// Of three instances started at once exactly one listens and hears from the other two;
// several rounds, since a lost race shows only now and then.
void SingleInstanceTest::startedTogetherOneIsFirst()
{
    QFETCH(Folder, runtime);
    QFETCH(Place, place);

    Instances instances(runtime);
    QVERIFY(instances.isValid());
    QStringList firstLines;
    for (int round = 0; round < Rounds; ++round) {
        std::unique_ptr<QProcess> processes[] = {instances.start({QStringLiteral("1")}, 2),
                                                 instances.start({QStringLiteral("2")}, 2),
                                                 instances.start({QStringLiteral("3")}, 2)};
        QStringList lines;
        QProcess *first = nullptr;
        QStringList expected;
        for (int i = 0; i < 3; ++i) {
            lines << nextLine(*processes[i]);
            if (lines.last().startsWith(QLatin1String("listening ")))
                first = processes[i].get();
            else
                expected << QStringLiteral("activate %1").arg(i + 1);
        }
        QVERIFY2(lines.count(QStringLiteral("running")) == 2 && first,
                 qPrintable(QStringLiteral("round %1: %2")
                                .arg(round)
                                .arg(lines.join(QLatin1Char('|')))));
        QStringList messages = remainingLines(*first);
        messages.sort();
        QCOMPARE(messages, expected);
        for (const auto &process : processes)
            QCOMPARE(remainingLines(*process), QStringList());
        firstLines << lines.filter(QStringLiteral("listening "));
    }
    QCOMPARE(firstLines, QVector<QString>(Rounds, instances.firstLine(place)).toList());
}

void SingleInstanceTest::foreignSocketsAreNeverContacted_data()
{
    QTest::addColumn<Folder>("runtime");
    QTest::addColumn<Folder>("fallback");
    QTest::addColumn<Place>("planted");
    QTest::addColumn<bool>("otherUsers");
    QTest::addColumn<Place>("listensIn");

    QTest::newRow("another user's socket at the shared name")
        << Folder::Private << Folder::None << Place::SharedName << true << Place::Runtime;
    QTest::newRow("another user's socket at the shared name, no runtime folder")
        << Folder::None << Folder::None << Place::SharedName << true << Place::Fallback;
    QTest::newRow("another user's socket in the runtime folder")
        << Folder::Private << Folder::None << Place::Runtime << true << Place::Runtime;
    QTest::newRow("another user's socket in the fallback folder")
        << Folder::None << Folder::Private << Place::Fallback << true << Place::Fallback;
    QTest::newRow("runtime folder of another user")
        << Folder::OtherUsers << Folder::None << Place::Runtime << true << Place::Fallback;
    QTest::newRow("runtime folder open to others")
        << Folder::OpenToOthers << Folder::None << Place::Runtime << false << Place::Fallback;
    QTest::newRow("runtime folder is a link")
        << Folder::Link << Folder::None << Place::Runtime << false << Place::Fallback;
    QTest::newRow("fallback folder of another user")
        << Folder::None << Folder::OtherUsers << Place::Fallback << true << Place::Nowhere;
    QTest::newRow("fallback folder open to others")
        << Folder::None << Folder::OpenToOthers << Place::Fallback << false << Place::Nowhere;
    QTest::newRow("fallback folder is a link")
        << Folder::None << Folder::Link << Place::Fallback << false << Place::Nowhere;
}

// A socket that is not this user's own, or lies in a folder others may reach, never gets
// the message: the instance listens in a private folder instead, or not at all.
void SingleInstanceTest::foreignSocketsAreNeverContacted()
{
    QFETCH(Folder, runtime);
    QFETCH(Folder, fallback);
    QFETCH(Place, planted);
    QFETCH(bool, otherUsers);
    QFETCH(Place, listensIn);

    if (otherUsers && !canGiveToOtherUser())
        QSKIP("only root may hand a file to another user");
    Instances instances(runtime);
    QVERIFY(instances.isValid());
    QVERIFY(makeFolder(instances.folder(Place::Fallback), fallback));
    QLocalServer foreign;
    QVERIFY2(foreign.listen(instances.socketPath(planted)), qPrintable(foreign.errorString()));
    if (otherUsers)
        QVERIFY(giveToOtherUser(instances.socketPath(planted)));

    auto first = instances.start({QStringLiteral("secret")});
    const QString line = nextLine(*first);
    QVERIFY2(!foreign.waitForNewConnection(0), qPrintable(line));
    QCOMPARE(line, instances.firstLine(listensIn));
    if (listensIn == Place::Nowhere)
        QCOMPARE(remainingLines(*first), QStringList());
    else
        QCOMPARE(afterContact(*first, instances.socketPath(listensIn)),
                 QStringList{QStringLiteral("activate ")});
}

int runSingleInstanceTests(int argc, char **argv)
{
    SingleInstanceTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_singleinstance.moc"
