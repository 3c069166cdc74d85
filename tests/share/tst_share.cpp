#include "alldata.h"
#include "tst_share.h"

#include <QCoreApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

// Runs the data-model test classes; as the child of the fatal-log test it logs one
// fatal message into the file named by the environment and ends there.
int main(int argc, char **argv)
{
    const QByteArray fatalLog = qgetenv(FatalChildVariable);
    if (!fatalLog.isEmpty()) {
        QCoreApplication app(argc, argv);
        AllData::setLogPath(QString::fromLocal8Bit(fatalLog));
        qInstallMessageHandler(AllData::messageHandler);
        qFatal("fatal %s", "end");
    }
    QCoreApplication app(argc, argv);
    // Settings written by the tests stay in a folder of their own.
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir settingsDir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
    int failures = 0;
    failures += runFrameTests(argc, argv);
    failures += runConversionTests(argc, argv);
    failures += runCipherTests(argc, argv);
    failures += runLogFileTests(argc, argv);
    return failures;
}
