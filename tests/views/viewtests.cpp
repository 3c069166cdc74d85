/*
 * Shared helpers for the view tests: they set up and reset the global data model, turn recorded
 * sigSenderData emissions into integer lists, and build frames to compare against. prepareModel
 * moves the working folder and builds the phase table before its first reset.
 */
#include "viewtests.h"

#include "alldata.h"
#include "frames.h"

#include <QApplication>
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <cstring>

namespace viewtests {

void prepareModel()
{
    // Loading the name tables writes the language file below the working folder.
    static QTemporaryDir workDir;
    // The static folder lives until the program exits, so every later case keeps writing into it.
    QDir::setCurrent(workDir.path());
    AllData::initPhaseTable();
    resetModel();
}

void resetModel()
{
    LanguageIndex = Language::English;
    AllData::loadNameTables();
    AllData::resetDeviceData();
    for (ChannelRecord &record : ChannelData)
        std::memset(record.savedMix, 0, sizeof record.savedMix);
    PhaseAngle.fill(0);
    for (QString &password : ScenePasswords)
        password.clear();
    ModelIndex = 2;
    WindowMaximized = false;
    MaximizeScale = 1.0f;
    FontBaseHeight = 20;
}

QVector<int> args(const QList<QVariant> &emission)
{
    QVector<int> out;
    for (const QVariant &v : emission)
        out << v.toInt();
    return out;
}

QVector<int> lastArgs(const QSignalSpy &spy)
{
    // An empty vector when nothing was emitted, so comparisons fail rather than index an empty
    // spy.
    return spy.isEmpty() ? QVector<int>() : args(spy.last());
}

QByteArray frameFor(const QVector<int> &a)
{
    // Only arguments two to six reach the frame; value() gives 0 past the end, so short lists
    // still build one.
    return AllData::buildCommandFrame(a.value(2), a.value(3), a.value(4), a.value(5), a.value(6));
}

QByteArray expectedFrame(const char *payloadHex)
{
    return emulator::commandFrame(QByteArray::fromHex(payloadHex));
}

bool showActive(QWidget *window)
{
    window->show();
    QApplication::setActiveWindow(window);
    // False if activation does not happen before the wait times out.
    return QTest::qWaitForWindowActive(window);
}

} // namespace viewtests
