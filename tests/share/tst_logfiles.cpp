/*
 * Tests the program's logging and small shared services: the DLOG prefix, source-path shortening,
 * log-line and log-file-name formatting, the message handler that appends UTF-8 lines to a file,
 * the ini and language files, the name tables, preset-name byte encoding, the file and folder
 * helpers and the timed wait. Before each test, init makes a fresh temporary folder the current
 * directory, so relative paths such as log/ and translations/ land inside it. After each test,
 * cleanup removes any message handler, clears the log path and restores the old folder. Output is
 * checked in one of two ways: through capture, which collects message text into captured, or by
 * reading the log file back with fileLines.
 */
#include "alldata.h"
#include "dlog.h"
#include "tst_share.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Holds the messages collected by capture; init empties it before each test, so counts start at
// zero.
QStringList captured;

// Keeps only the message text and drops the type and context, so tests compare the bare DLOG or
// warning output.
void capture(QtMsgType, const QMessageLogContext &, const QString &msg)
{
    captured.append(msg);
}

// Reads the file as UTF-8 and returns its lines, or an empty list when it cannot be opened. Empty
// lines are dropped, so a trailing newline adds no entry.
QStringList fileLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Matches the prefix that every log-file line must start with: a date, a time with milliseconds,
// the message type in brackets, then one space.
const QRegularExpression linePattern(
    QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} \\[(Debug|Info|Warning|Critical|Fatal)\\] "));

// Standard error of this process goes to a file while this lives.
class StderrCapture
{
public:
    // Flushes stderr first, so buffered text goes to the old target and not into the file. Then it
    // keeps a duplicate of descriptor 2 and points 2 at the file, which is created or truncated
    // with owner-only permissions.
    explicit StderrCapture(const QString &path)
    {
        std::fflush(stderr);
        saved = ::dup(2);
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, 2);
        ::close(fd);
    }
    // Flushes again, so everything written during the capture reaches the file before the saved
    // descriptor is put back on 2.
    ~StderrCapture()
    {
        std::fflush(stderr);
        ::dup2(saved, 2);
        ::close(saved);
    }
    // Copying is deleted so the saved descriptor is restored and closed exactly once.
    StderrCapture(const StderrCapture &) = delete;
    StderrCapture &operator=(const StderrCapture &) = delete;

private:
    // Duplicate of the original standard error, held until the destructor restores it.
    int saved = -1;
};

} // namespace

// The log handler and file, the ini and language file, names and the small services.
class LogFileTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void debugLineFormat();
    void relativeSource_data();
    void relativeSource();
    void logLine_data();
    void logLine();
    void logPath();
    void handlerWritesUtf8Lines();
    void handlerEmptiesLargeFile_data();
    void handlerEmptiesLargeFile();
    void handlerSerialisesThreads();
    void fatalIsWritten();
    void unwritableLogSaidOnce_data();
    void unwritableLogSaidOnce();
    void readIni();
    void readLanguage_data();
    void readLanguage();
    void nameTables();
    void sceneKeySurvivesClearing();
    void presetNameCut_data();
    void presetNameCut();
    void gbkToString();
    void files();
    void waitMs();

private:
    // Created in init and deleted in cleanup, which removes the folder together with everything
    // the test wrote into it.
    QTemporaryDir *dir = nullptr;
    // Working directory from before init, restored by cleanup so later tests see it unchanged.
    QString oldCurrent;
};

void LogFileTest::init()
{
    dir = new QTemporaryDir;
    QVERIFY(dir->isValid());
    oldCurrent = QDir::currentPath();
    // Relative paths used by the code under test, such as log/, translations/ and sub/a.ini, now
    // resolve inside the temporary folder.
    QDir::setCurrent(dir->path());
    captured.clear();
    // Puts back a known language, because nameTables changes this global.
    LanguageIndex = Language::SimplifiedChinese;
}

void LogFileTest::cleanup()
{
    // The handler and log path are reset even after a failed test, so later messages are not
    // routed into a file inside the deleted folder.
    qInstallMessageHandler(nullptr);
    AllData::setLogPath(QString());
    QDir::setCurrent(oldCurrent);
    delete dir;
    dir = nullptr;
}

void LogFileTest::debugLineFormat()
{
    qInstallMessageHandler(capture);
    const QString name = QStringLiteral("x");
    // The expected number is taken from the line that follows, so the check still holds wherever
    // this test moves in the file.
    const int line = __LINE__ + 1;
    DLOG << "text" << 5 << name << "中文";
    qInstallMessageHandler(nullptr);
    QCOMPARE(captured.size(), 1);
    // DLOG puts the shortened source path and the line number in bracketed fields. A QString
    // argument is quoted, while char-array literals and numbers pass through as written.
    QCOMPARE(captured.first(),
             QStringLiteral("[ share/tst_logfiles.cpp ] [ %1 ] text 5 \"x\" 中文").arg(line));
}

void LogFileTest::relativeSource_data()
{
    // Each row gives a checkout root, a full source path and the text DLOG should show for that
    // path.
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("shown");
    // A src or tests folder directly under the root is removed and the rest kept. A folder named
    // src deeper in the tree, or above the root, stays in place.
    QTest::newRow("program file") << "/work/kemr" << "/work/kemr/src/share/alldata.cpp"
                                  << "share/alldata.cpp";
    QTest::newRow("test file") << "/work/kemr" << "/work/kemr/tests/share/tst_logfiles.cpp"
                               << "share/tst_logfiles.cpp";
    QTest::newRow("top-level file") << "/work/kemr" << "/work/kemr/src/main.cpp" << "main.cpp";
    QTest::newRow("checkout below a folder src, program")
        << "/home/u/src/kemr" << "/home/u/src/kemr/src/SHOW/gatewindows.cpp" << "SHOW/gatewindows.cpp";
    QTest::newRow("checkout below a folder src, test")
        << "/home/u/src/kemr" << "/home/u/src/kemr/tests/share/tst_logfiles.cpp"
        << "share/tst_logfiles.cpp";
    QTest::newRow("checkout named src, test")
        << "/work/src" << "/work/src/tests/share/tst_logfiles.cpp" << "share/tst_logfiles.cpp";
    QTest::newRow("folder src inside the sources")
        << "/work/kemr" << "/work/kemr/src/share/src/x.cpp" << "share/src/x.cpp";
    QTest::newRow("backslashes") << "C:\\w\\kemr" << "C:\\w\\kemr\\src\\share\\alldata.cpp"
                                 << "share\\alldata.cpp";
    // A path outside the root, a root that matches only as a string prefix, or an empty root
    // leaves the whole path unchanged.
    QTest::newRow("outside the root") << "/work/kemr" << "/usr/include/x.h" << "/usr/include/x.h";
    QTest::newRow("root is only a prefix") << "/work/kemr" << "/work/kemr2/src/a.cpp"
                                           << "/work/kemr2/src/a.cpp";
    QTest::newRow("no root") << "" << "/work/kemr/src/a.cpp" << "/work/kemr/src/a.cpp";
}

void LogFileTest::relativeSource()
{
    QFETCH(QString, root);
    QFETCH(QString, path);
    QFETCH(QString, shown);
    // These byte arrays keep the UTF-8 data alive for as long as relativeSource reads the raw
    // pointers.
    const QByteArray rootBytes = root.toUtf8();
    const QByteArray pathBytes = path.toUtf8();
    QCOMPARE(QString::fromUtf8(dlog::relativeSource(pathBytes.constData(), rootBytes.constData())),
             shown);
}

void LogFileTest::logLine_data()
{
    // The type is stored as an int to pass the enum through the data table. Each row checks one
    // bracketed type name.
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("line");
    QTest::newRow("debug") << int(QtDebugMsg) << "2026-12-14 09:05:03.007 [Debug] x";
    QTest::newRow("info") << int(QtInfoMsg) << "2026-12-14 09:05:03.007 [Info] x";
    QTest::newRow("warning") << int(QtWarningMsg) << "2026-12-14 09:05:03.007 [Warning] x";
    QTest::newRow("critical") << int(QtCriticalMsg) << "2026-12-14 09:05:03.007 [Critical] x";
    QTest::newRow("fatal") << int(QtFatalMsg) << "2026-12-14 09:05:03.007 [Fatal] x";
}

void LogFileTest::logLine()
{
    QFETCH(int, type);
    QFETCH(QString, line);
    // Single-digit fields show the zero padding: hour 9 becomes 09, and millisecond 7 becomes 007.
    const QDateTime time(QDate(2026, 12, 14), QTime(9, 5, 3, 7));
    QCOMPARE(AllData::logLine(QtMsgType(type), time, QStringLiteral("x")), line);
}

void LogFileTest::logPath()
{
    const QDateTime start(QDate(2026, 12, 14), QTime(20, 23, 1));
    // The start time becomes part of the file name, with underscores between hour, minute and
    // second, under a log folder relative to the current directory.
    QCOMPARE(AllData::logPathFor(start), QStringLiteral("./log/2026-12-14 20_23_01_KEMR406T.log"));
}

void LogFileTest::handlerWritesUtf8Lines()
{
    const QString path = AllData::logPathFor(QDateTime::currentDateTime());
    // The log folder must not exist yet, which shows it is created by setLogPath or the handler
    // and not by the test.
    QVERIFY(!QDir(QStringLiteral("log")).exists());
    AllData::setLogPath(path);
    qInstallMessageHandler(AllData::messageHandler);
    qDebug() << "hello" << 1;
    // Non-ASCII text passed through the printf form must come back as the same characters when the
    // file is read as UTF-8.
    qWarning("zh %s", "中文");
    qInstallMessageHandler(nullptr);

    const QStringList lines = fileLines(path);
    QCOMPARE(lines.size(), 2);
    QVERIFY(linePattern.match(lines[0]).hasMatch());
    // qDebug separates streamed items with spaces, and the handler writes the message after the
    // bracketed type.
    QVERIFY(lines[0].endsWith(QStringLiteral(" [Debug] hello 1")));
    QVERIFY(lines[1].endsWith(QStringLiteral(" [Warning] zh 中文")));
}

void LogFileTest::handlerEmptiesLargeFile_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("emptied");
    // The limit is 5242880 bytes, which is 5 × 1024 × 1024. One byte below keeps the file, and
    // exactly that size empties it.
    QTest::newRow("5242879 bytes kept") << 5242879 << false;
    QTest::newRow("5242880 bytes emptied") << 5242880 << true;
}

void LogFileTest::handlerEmptiesLargeFile()
{
    QFETCH(int, size);
    QFETCH(bool, emptied);
    const QString path = QStringLiteral("log/big.log");
    QVERIFY(AllData::makeDir(QStringLiteral("log")));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QByteArray line(99, 'a');
        line.append('\n');
        // Builds the file from 100-byte lines: 99 letters and a newline, repeated and then cut to
        // the exact size. For 5242880, 52429 copies give 5242900 bytes, cut to 5242880.
        QByteArray content = line.repeated(size / 100 + 1).left(size);
        QCOMPARE(file.write(content), qint64(size));
    }
    // Sets this global because the handler writes the version into a freshly emptied file.
    SoftwareVersion = QStringLiteral("KEMR406T V1.7.43");
    AllData::setLogPath(path);
    qInstallMessageHandler(AllData::messageHandler);
    qDebug() << "next";
    qInstallMessageHandler(nullptr);

    const QStringList lines = fileLines(path);
    // In both cases the new message is the last line.
    QVERIFY(lines.last().endsWith(QStringLiteral(" [Debug] next")));
    if (!emptied) {
        // A kept file only grows, so its size ends above the starting size.
        QVERIFY(QFileInfo(path).size() > size);
        return;
    }
    // An emptied file holds three lines: a size notice, the software version, then the message.
    // The first two carry DLOG prefixes from the handler's own source file.
    QCOMPARE(lines.size(), 3);
    for (const QString &line : lines)
        QVERIFY(linePattern.match(line).hasMatch());
    QVERIFY(lines[0].contains(QRegularExpression(
        QStringLiteral("\\[Debug\\] \\[ share/alldatalog.cpp \\] \\[ \\d+ \\] 数据超5M》》》》$"))));
    QVERIFY(lines[1].contains(QRegularExpression(
        QStringLiteral("\\[Debug\\] \\[ share/alldatalog.cpp \\] \\[ \\d+ \\] 软件版本： \"KEMR406T V1.7.43\"$"))));
}

void LogFileTest::handlerSerialisesThreads()
{
    const QString path = QStringLiteral("log/threads.log");
    AllData::setLogPath(path);
    qInstallMessageHandler(AllData::messageHandler);
    // Each thread writes 200 lines, each holding 60 copies of its letter followed by a count.
    // noquote leaves the letters unquoted, so a line mixed from both threads fails the pattern
    // below.
    auto writer = [](char tag) {
        for (int i = 0; i < 200; ++i)
            qDebug().noquote() << QString(60, QLatin1Char(tag)) << i;
    };
    QThread *a = QThread::create(writer, 'a');
    QThread *b = QThread::create(writer, 'b');
    a->start();
    b->start();
    QVERIFY(a->wait(20000));
    QVERIFY(b->wait(20000));
    delete a;
    delete b;
    qInstallMessageHandler(nullptr);

    const QStringList lines = fileLines(path);
    // 200 lines from each thread; a lost or merged line changes this count.
    QCOMPARE(lines.size(), 400);
    // Each line must hold one thread's run of letters only, so two writes interleaved within a
    // line fail.
    const QRegularExpression whole(QStringLiteral("\\[Debug\\] (a{60}|b{60}) \\d+$"));
    for (const QString &line : lines)
        QVERIFY2(linePattern.match(line).hasMatch() && whole.match(line).hasMatch(), qPrintable(line));
}

// A child process logs a fatal message: the line is in the file before the process ends.
void LogFileTest::fatalIsWritten()
{
    const QString path = dir->filePath(QStringLiteral("log/fatal.log"));
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child is this same executable, and the log path reaches it only through this environment
    // variable.
    env.insert(QString::fromLatin1(FatalChildVariable), path);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    QVERIFY(child.waitForFinished(30000));
    // A fatal message ends the process abnormally, so either a crash exit or a nonzero exit code
    // is accepted.
    QVERIFY(child.exitStatus() == QProcess::CrashExit || child.exitCode() != 0);
    const QStringList lines = fileLines(path);
    // Exactly one line shows the fatal message was written and flushed before the process stopped.
    QCOMPARE(lines.size(), 1);
    QVERIFY(linePattern.match(lines[0]).hasMatch());
    QVERIFY(lines[0].endsWith(QStringLiteral(" [Fatal] fatal end")));
}

void LogFileTest::unwritableLogSaidOnce_data()
{
    QTest::addColumn<bool>("fileForFolder");   // else a folder stands where the file should be
    QTest::addColumn<QString>("reason");        // empty: the system's reason
    // A plain file named log stops the folder from being made and gives the program's own reason.
    // A folder at the file's path makes opening fail with the system's reason.
    QTest::newRow("a file named log") << true << "a file stands where its folder should be";
    QTest::newRow("a folder named as the file") << false << "";
}

// A log that cannot be written is said once on standard error, with its path and why.
void LogFileTest::unwritableLogSaidOnce()
{
    QFETCH(bool, fileForFolder);
    QFETCH(QString, reason);
    const QString path = QStringLiteral("log/run_KEMR406T.log");
    if (fileForFolder) {
        QFile blocker(QStringLiteral("log"));
        // Opening for writing creates the empty file, which is closed when blocker leaves scope.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    } else {
        // mkpath turns the whole path into folders, its last part included.
        QVERIFY(QDir().mkpath(path));
    }
    const QString errors = dir->filePath(QStringLiteral("stderr.txt"));
    AllData::setLogPath(path);
    {
        // The capture covers both messages, so a second report would show up as a second line.
        StderrCapture capture(errors);
        qInstallMessageHandler(AllData::messageHandler);
        qDebug() << "first";
        qDebug() << "second";
        qInstallMessageHandler(nullptr);
    }
    // Neither case may leave a regular file at the log path.
    QVERIFY(!QFileInfo(path).isFile());
    const QStringList lines = fileLines(errors);
    QCOMPARE(lines.size(), 1);
    // The path in the report is absolute, built from the temporary folder, although setLogPath was
    // given a relative one.
    const QString head = QStringLiteral("KEMR406T: cannot write the log file \"%1\": ")
                             .arg(dir->filePath(path));
    QVERIFY2(lines[0].startsWith(head), qPrintable(lines[0]));
    const QString said = lines[0].mid(head.size());
    // With an empty reason, the test only checks that some system text follows the head.
    if (reason.isEmpty())
        QVERIFY(!said.isEmpty());
    else
        QCOMPARE(said, reason);
}

void LogFileTest::readIni()
{
    // Starts non-empty to show that a failed read still clears the output.
    QString value = QStringLiteral("old");
    // A read fails with an empty file name or an empty key, and writeIni refuses an empty file
    // name.
    QVERIFY(!AllData::readIni(QString(), QStringLiteral("language"), value));
    QVERIFY(value.isEmpty());
    QVERIFY(!AllData::readIni(QStringLiteral("a.ini"), QString(), value));
    QVERIFY(!AllData::writeIni(QString(), QStringLiteral("k"), QStringLiteral("v")));

    // A missing file reads as success with an empty value, and reading does not create the file.
    QVERIFY(AllData::readIni(QStringLiteral("missing.ini"), QStringLiteral("language"), value));
    QVERIFY(value.isEmpty());
    QVERIFY(!QFile::exists(QStringLiteral("missing.ini")));

    // Writing creates the missing sub folder. A key absent from an existing file also reads as an
    // empty value.
    QVERIFY(AllData::writeIni(QStringLiteral("sub/a.ini"), QStringLiteral("language"), QStringLiteral("2")));
    QVERIFY(AllData::readIni(QStringLiteral("sub/a.ini"), QStringLiteral("language"), value));
    QCOMPARE(value, QStringLiteral("2"));
    QVERIFY(AllData::readIni(QStringLiteral("sub/a.ini"), QStringLiteral("other"), value));
    QVERIFY(value.isEmpty());
    // Keys are stored under a single group named config.
    QSettings check(QStringLiteral("sub/a.ini"), QSettings::IniFormat);
    QCOMPARE(check.childGroups(), QStringList{QStringLiteral("config")});
}

void LogFileTest::readLanguage_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("language");
    // Only 0, 1 and 2 are read from the config group. A missing file, other numbers, non-numbers,
    // an empty value, another key or another group all give 0.
    QTest::newRow("no file") << QByteArray() << 0;
    QTest::newRow("0") << QByteArray("[config]\nlanguage=0\n") << 0;
    QTest::newRow("1") << QByteArray("[config]\nlanguage=1\n") << 1;
    QTest::newRow("2") << QByteArray("[config]\nlanguage=2\n") << 2;
    QTest::newRow("7 out of range") << QByteArray("[config]\nlanguage=7\n") << 0;
    QTest::newRow("-1 out of range") << QByteArray("[config]\nlanguage=-1\n") << 0;
    QTest::newRow("garbage") << QByteArray("[config]\nlanguage=zh\n") << 0;
    QTest::newRow("empty value") << QByteArray("[config]\nlanguage=\n") << 0;
    QTest::newRow("missing key") << QByteArray("[config]\nother=2\n") << 0;
    QTest::newRow("other group") << QByteArray("[general]\nlanguage=2\n") << 0;
}

void LogFileTest::readLanguage()
{
    QFETCH(QByteArray, content);
    QFETCH(int, language);
    if (!content.isEmpty()) {
        // An empty row means no file at all; otherwise the translations folder is made before
        // LanguageIniFile is written.
        QVERIFY(AllData::makeDir(QStringLiteral("translations")));
        QFile file(QString::fromLatin1(LanguageIniFile));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QCOMPARE(AllData::readLanguage(), language);
}

void LogFileTest::nameTables()
{
    LanguageIndex = Language::TraditionalChinese;
    // Loading the tables also stores the language index in the language ini file, which is checked
    // below as 1.
    AllData::loadNameTables();
    QCOMPARE(NameTables[Name::OK], QStringLiteral("確認"));
    QCOMPARE(AllData::roleName(ChannelType::RL), QStringLiteral("後左全頻"));
    QString value;
    QVERIFY(AllData::readIni(QString::fromLatin1(LanguageIniFile), QStringLiteral("language"), value));
    QCOMPARE(value, QStringLiteral("1"));

    LanguageIndex = Language::English;
    AllData::loadNameTables();
    QCOMPARE(NameTables[Name::AmpProcessor], QStringLiteral("AMP+Processor"));
    QCOMPARE(AllData::roleName(ChannelType::Off), QStringLiteral("OFF"));
    QCOMPARE(AllData::roleName(ChannelType::FL_H), QStringLiteral("FL-H"));
    QCOMPARE(AllData::roleName(ChannelType::SR), QStringLiteral("SR"));
    QCOMPARE(AllData::roleName(ChannelType::Bypass), QStringLiteral("Bypass"));
    // An index past the role table gives an empty string instead of failing.
    QCOMPARE(AllData::roleName(36), QString());
    for (const QString &word : NameTables)
        QVERIFY(!word.isEmpty());

    // Any other language leaves the words and is stored as it is.
    LanguageIndex = 7;
    // An unknown index keeps the English words loaded before, as Cancel shows, and is written to
    // the file as 7.
    AllData::loadNameTables();
    QCOMPARE(NameTables[Name::Cancel], QStringLiteral("Cancel"));
    QVERIFY(AllData::readIni(QString::fromLatin1(LanguageIniFile), QStringLiteral("language"), value));
    QCOMPARE(value, QStringLiteral("7"));
}

// Start-up clears the program's per-user settings; the scene-file key is kept elsewhere.
void LogFileTest::sceneKeySurvivesClearing()
{
    // Before any key is stored, the default is returned.
    QCOMPARE(AllData::sceneFileKey(), QString::fromLatin1(SceneKeyDefault));
    {
        QSettings scene(QSettings::UserScope, QString::fromLatin1(SceneKeyOrganization),
                        QString::fromLatin1(SceneKeyApplication));
        scene.setValue(QString::fromLatin1(SceneKeyName), QStringLiteral("246810"));
    }
    {
        // Clearing this per-user store must not touch the key kept under the separate scene
        // organisation and application.
        QSettings user(QStringLiteral("KEMR406T"), QStringLiteral("KEMR406T"));
        user.setValue(QStringLiteral("lastFilePath"), QStringLiteral("/tmp/x.znss"));
        user.sync();
        user.clear();
        user.sync();
    }
    QCOMPARE(AllData::sceneFileKey(), QStringLiteral("246810"));
    QSettings scene(QSettings::UserScope, QString::fromLatin1(SceneKeyOrganization),
                    QString::fromLatin1(SceneKeyApplication));
    // Removes the key so later runs start from the default again.
    scene.remove(QString::fromLatin1(SceneKeyName));
}

void LogFileTest::presetNameCut_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<bool>("logged");
    // Latin letters take one GBK byte and these Chinese characters two, so seven fit exactly and
    // an eighth is dropped. With a leading letter the total is 1 + 2×7 = 15 bytes, so the last
    // character goes and 13 bytes remain.
    QTest::newRow("short") << "Club" << "Club" << false;
    QTest::newRow("fourteen bytes") << "ABCDEFGHIJKLMN" << "ABCDEFGHIJKLMN" << false;
    QTest::newRow("fifteen bytes") << "ABCDEFGHIJKLMNO" << "ABCDEFGHIJKLMN" << true;
    QTest::newRow("seven characters") << "声音设置一二三" << "声音设置一二三" << false;
    QTest::newRow("eight characters") << "声音设置一二三四" << "声音设置一二三" << true;
    QTest::newRow("odd cut") << "A声音设置一二三" << "A声音设置一二" << true;
    QTest::newRow("empty") << "" << "" << false;
}

// The cut never leaves half a character; the rest is zero-filled to 14 bytes.
void LogFileTest::presetNameCut()
{
    QFETCH(QString, name);
    QFETCH(QString, kept);
    QFETCH(bool, logged);
    // The handler is installed just around the call, so only its own notice is counted.
    qInstallMessageHandler(capture);
    const QByteArray bytes = AllData::presetNameBytes(name);
    qInstallMessageHandler(nullptr);
    QCOMPARE(bytes.size(), 14);
    const QByteArray expected = QTextCodec::codecForName("GBK")->fromUnicode(kept);
    // The expected bytes are the GBK encoding of the kept text, padded with zeros to 14.
    QCOMPARE(bytes, expected + QByteArray(14 - expected.size(), '\0'));
    // Decoding all 14 bytes returns the kept text, so the zero padding never becomes part of the
    // string.
    QCOMPARE(AllData::gbkToString(bytes, 14), kept);
    QCOMPARE(captured.filter(QStringLiteral("保存的名字大于14字节")).size(), logged ? 1 : 0);
}

void LogFileTest::gbkToString()
{
    // Zero bytes are left out rather than ending the text: A, zero, B over 3 bytes gives AB, and
    // over 2 bytes gives only A. A length beyond the data stops at its end, and a negative length
    // gives an empty string.
    QCOMPARE(AllData::gbkToString(QByteArray::fromHex("410042"), 3), QStringLiteral("AB"));
    QCOMPARE(AllData::gbkToString(QByteArray::fromHex("410042"), 2), QStringLiteral("A"));
    QCOMPARE(AllData::gbkToString(QByteArray::fromHex("c9f9d2f4"), 10), QStringLiteral("声音"));
    QCOMPARE(AllData::gbkToString(QByteArray::fromHex("41"), -1), QString());
}

void LogFileTest::files()
{
    qInstallMessageHandler(capture);
    // Writing into a folder that does not exist fails, logs one open-failure message naming the
    // file, and creates no folder.
    AllData::writeFile(QStringLiteral("nowhere/x.bin"), QByteArray("abc"));
    qInstallMessageHandler(nullptr);
    QVERIFY(!QFile::exists(QStringLiteral("nowhere")));
    QCOMPARE(captured.size(), 1);
    QVERIFY(captured.first().endsWith(QStringLiteral("打开文件 \"nowhere/x.bin\" 失败")));

    AllData::writeFile(QStringLiteral("x.bin"), QByteArray("abc"));
    // A second write replaces the content instead of appending to it.
    AllData::writeFile(QStringLiteral("x.bin"), QByteArray("de"));
    QFile file(QStringLiteral("x.bin"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("de"));

    QVERIFY(AllData::makeDir(QStringLiteral("a/b/c")));
    QVERIFY(QDir(QStringLiteral("a/b/c")).exists());
    // makeDir succeeds on a folder that already exists and fails when a file stands in the path.
    QVERIFY(AllData::makeDir(QStringLiteral("a/b/c")));
    QVERIFY(!AllData::makeDir(QStringLiteral("x.bin/sub")));
}

void LogFileTest::waitMs()
{
    bool fired = false;
    // A zero-delay timer fires only if waitMs runs the event loop.
    QTimer::singleShot(0, this, [&fired] { fired = true; });
    QElapsedTimer clock;
    clock.start();
    AllData::waitMs(0);
    // waitMs(0) returns at once, well under 50 ms.
    QVERIFY(clock.elapsed() < 50);
    AllData::waitMs(120);
    // The clock started before both waits, so this shows at least 120 ms in total.
    QVERIFY(clock.elapsed() >= 120);
    QVERIFY(fired);
    // Without a screen the size stays as it is.
    QCOMPARE(AllData::dpiScale(288), 288);
}

// Runs every test slot of this class with the given command-line arguments and returns qExec's
// result, which is nonzero when a test fails.
int runLogFileTests(int argc, char **argv)
{
    LogFileTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_logfiles.moc"
