#include "alldata.h"
#include "scenetests.h"
#include "testsuites.h"

#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

// Runs every test class; "tst_scenes <class> [function...]" runs one class.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Settings, the log folder and the language file stay in folders of their own.
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir settingsDir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
    QTemporaryDir workDir;
    QDir::setCurrent(workDir.path());
    LanguageIndex = Language::English;
    AllData::initPhaseTable();
    AllData::loadNameTables();
    return kemrtest::runSuites(argc, argv, {
        {"SceneFormatTest", runSceneFormatTests},
        {"SceneTransferTest", runSceneTransferTests},
    });
}
