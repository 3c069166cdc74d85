#include "peripherytests.h"

#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

constexpr int LineTimeoutMs = 30000;

// Instances of the helper program that share one private temporary folder, where their
// local socket lives, so runs on the same machine do not meet.
class Instances
{
public:
    bool isValid() const { return dir.isValid(); }
    QString socketPath(const QString &name) const { return dir.path() + QLatin1Char('/') + name; }

    std::unique_ptr<QProcess> start(const QStringList &arguments, int contacts = 1)
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TMPDIR"), dir.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("SINGLE_INSTANCE_CONTACTS"), QString::number(contacts));
        process->setProcessEnvironment(env);
        process->setProcessChannelMode(QProcess::SeparateChannels);
        process->start(QStringLiteral(SINGLEINSTANCE_HELPER), arguments);
        return process;
    }

private:
    QTemporaryDir dir;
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
    if (!process.waitForFinished(LineTimeoutMs))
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

// Starts a first instance; returns the socket name it announced, empty on failure.
QString listeningName(QProcess &first)
{
    const QString line = nextLine(first);
    const QString prefix = QStringLiteral("listening ");
    return line.startsWith(prefix) ? line.mid(prefix.size()) : QString();
}

} // namespace

class SingleInstanceTest : public QObject
{
    Q_OBJECT

private slots:
    void firstListensOnOwnSocket();
    void laterInstancesReachFirst_data();
    void laterInstancesReachFirst();
    void killedFirstLeavesNameFree();
};

// The first instance listens on the organisation name followed by the application name, on
// a socket only its user may use, and a contact that sends nothing still activates it.
void SingleInstanceTest::firstListensOnOwnSocket()
{
    Instances instances;
    QVERIFY(instances.isValid());
    auto first = instances.start({});
    const QString name = listeningName(*first);
    QVERIFY2(!name.isEmpty(), first->readAllStandardError().constData());

    const QString path = instances.socketPath(name);
    QVERIFY2(QFileInfo::exists(path), qPrintable(path));
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
                                      | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    QCOMPARE(QFile::permissions(path) & others, QFile::Permissions());

    QLocalSocket contact;
    contact.connectToServer(path);
    QVERIFY(contact.waitForConnected(LineTimeoutMs));
    contact.disconnectFromServer();
    QCOMPARE(remainingLines(*first), QStringList{QStringLiteral("activate ")});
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
    QVERIFY2(!listeningName(*first).isEmpty(), first->readAllStandardError().constData());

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

// A first instance killed outright leaves its name behind; the next one still listens.
void SingleInstanceTest::killedFirstLeavesNameFree()
{
    Instances instances;
    QVERIFY(instances.isValid());
    auto crashed = instances.start({});
    const QString name = listeningName(*crashed);
    QVERIFY(!name.isEmpty());
    crashed->kill();
    QVERIFY(crashed->waitForFinished(LineTimeoutMs));
    QVERIFY(QFileInfo::exists(instances.socketPath(name)));

    auto first = instances.start({});
    QCOMPARE(listeningName(*first), name);
    auto second = instances.start({QStringLiteral("c")});
    QCOMPARE(remainingLines(*second), QStringList{QStringLiteral("running")});
    QCOMPARE(remainingLines(*first), QStringList{QStringLiteral("activate c")});
}

int runSingleInstanceTests(int argc, char **argv)
{
    SingleInstanceTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_singleinstance.moc"
