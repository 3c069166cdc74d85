/*
 * Routes Qt messages into a log file. messageHandler formats each message with logLine and appends
 * it to LogFilePath, creating the folder first and restarting the file once it grows past
 * LogSizeLimit. One process-wide mutex serialises writers and guards LogFilePath with setLogPath.
 * A per-thread flag sends messages raised inside the handler straight to standard error. Write
 * failures are reported once per path on standard error.
 */
#include "alldata.h"

#include "dlog.h"

#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

#include <cstdio>

namespace {

// Size in bytes above which the next write truncates the file instead of appending.
constexpr qint64 LogSizeLimit = 5242879;

QMutex &logMutex()
{
    // Function-local static, so the mutex is created on first use.
    static QMutex mutex;
    return mutex;
}

// Set while this thread runs the handler: messages raised inside are not fed back.
thread_local bool inHandler = false;

// A note of the handler itself, in the form DLOG gives.
QString note(int line, const char *text)
{
    QString result;
    // QDebug puts a space after each item; trimmed removes the trailing one.
    QDebug(&result) << "[" << dlog::relativeSource(__FILE__) << "]" << "[" << line << "]"
                    << text;
    return result.trimmed();
}

QString versionNote(int line)
{
    QString result;
    QDebug(&result) << "[" << dlog::relativeSource(__FILE__) << "]" << "[" << line << "]"
                    << "软件版本：" << SoftwareVersion;
    return result.trimmed();
}

// Says once per log path on standard error that the log cannot be written, and why;
// the messages themselves are dropped. Runs under the log mutex.
void reportUnwritableLog(const QString &path, const QString &reason)
{
    static QString reported;
    const QString file = QFileInfo(path).absoluteFilePath();
    // Only the last reported path is kept, so a different failing path resets it and is reported
    // in turn.
    if (reported == file)
        return;
    reported = file;
    std::fprintf(stderr, "KEMR406T: cannot write the log file \"%s\": %s\n",
                 file.toLocal8Bit().constData(), reason.toLocal8Bit().constData());
}

} // namespace

void AllData::setLogPath(const QString &path)
{
    QMutexLocker lock(&logMutex());
    LogFilePath = path;
}

QString AllData::logPathFor(const QDateTime &start)
{
    // The path is relative to the working directory, and the time uses underscores, so no colons
    // appear in the file name.
    return QStringLiteral("./log/") + start.toString(QStringLiteral("yyyy-MM-dd hh_mm_ss"))
           + QStringLiteral("_KEMR406T.log");
}

// Message types not listed keep the Debug label.
QString AllData::logLine(QtMsgType type, const QDateTime &time, const QString &msg)
{
    const char *level = "[Debug]";
    switch (type) {
    case QtDebugMsg:
        break;
    case QtInfoMsg:
        level = "[Info]";
        break;
    case QtWarningMsg:
        level = "[Warning]";
        break;
    case QtCriticalMsg:
        level = "[Critical]";
        break;
    case QtFatalMsg:
        level = "[Fatal]";
        break;
    }
    return QStringLiteral("%1 %2 %3")
        .arg(time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")), QLatin1String(level), msg);
}

void AllData::messageHandler(QtMsgType type, const QMessageLogContext &context,
                             const QString &msg)
{
    Q_UNUSED(context)
    if (inHandler) {
        std::fprintf(stderr, "%s\n", msg.toLocal8Bit().constData());
        return;
    }
    inHandler = true;
    QMutexLocker lock(&logMutex());

    const QDateTime now = QDateTime::currentDateTime();
    const QString line = logLine(type, now, msg);
    // A fatal message ends the process once the handler returns: keep it on stderr too.
    if (type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());

    QFile file(LogFilePath);
    const QString folder = QFileInfo(LogFilePath).absolutePath();
    // An empty LogFilePath writes nothing to any file.
    if (!LogFilePath.isEmpty() && !makeDir(folder)) {
        const QFileInfo blocker(folder);
        reportUnwritableLog(LogFilePath, blocker.exists() && !blocker.isDir()
                                             ? QStringLiteral("a file stands where its folder should be")
                                             : QStringLiteral("its folder cannot be created"));
    } else if (!LogFilePath.isEmpty()) {
        QByteArray text;
        QIODevice::OpenMode openMode = QIODevice::WriteOnly | QIODevice::Append;
        // Past the limit, the file is truncated and restarted with a size note and the software
        // version ahead of the message.
        if (QFileInfo(LogFilePath).size() > LogSizeLimit) {
            openMode = QIODevice::WriteOnly | QIODevice::Truncate;
            text += logLine(QtDebugMsg, now, note(__LINE__, "数据超5M》》》》"))
                        .toUtf8()
                    + '\n';
            text += logLine(QtDebugMsg, now, versionNote(__LINE__)).toUtf8() + '\n';
        }
        text += line.toUtf8() + '\n';
        if (file.open(openMode)) {
            file.write(text);
            file.flush();
            file.close();
        } else {
            reportUnwritableLog(LogFilePath, file.errorString());
        }
    }
    // Cleared before the lock is released on return, so the next message on this thread is logged
    // normally.
    inHandler = false;
}
