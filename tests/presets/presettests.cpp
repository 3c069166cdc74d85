/*
 * Helpers shared by the preset and firmware tests. A modal script drives dialogs that open in
 * nested event loops: poll reschedules itself with single-shot timers and holds only a weak
 * pointer, so polling ends once the test drops its ModalScriptPtr. The connection helpers bring a
 * MainWindow online against the emulator by sending a device arrival notice, then waiting for the
 * connect button to read Connected. prepare runs once per run and resetModel before each case,
 * restoring the global fields that cases change. framesOf and frame read or build the emulator's
 * traffic.
 */
#include "presettests.h"

#include "alldata.h"
#include "communicationthread.h"
#include "deviceemulator.h"
#include "frames.h"
#include "mainwindow.h"

#include <QDialog>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using communication::CommunicationThread;
using emulator::DeviceEmulator;

namespace presettests {

namespace {

const int PollMs = 10;
// At a 10 ms poll, 1500 tries give a step about 15 s to find its dialog before it fails.
const int MaxTries = 1500;
// Used only by reconnect, for the wait until the connect button reads Connected.
const int LoadTimeoutMs = 20000;

// A hidden widget or a non-QDialog modal widget both give null, so poll keeps waiting instead of
// acting on it.
QDialog *activeModalDialog()
{
    auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    return dialog && dialog->isVisible() ? dialog : nullptr;
}

void poll(std::weak_ptr<ModalScript> weak)
{
    // The lock fails once the test has released the script, and polling then stops for good.
    const ModalScriptPtr script = weak.lock();
    if (!script)
        return;
    QDialog *dialog = activeModalDialog();
    if (!script->error.isEmpty()) {
        // After a failure every box is turned away until none is left.
        if (dialog) {
            dialog->reject();
            QTimer::singleShot(PollMs, [weak] { poll(weak); });
        }
        return;
    }
    // When all steps are done, polling stops, and any later modal box is left to the test itself.
    if (script->next >= script->steps.size())
        return;
    const ModalStep &step = script->steps.at(script->next);
    // The class name must match exactly, for example "TipDialog"; a different dialog or no dialog
    // both count as one more try.
    if (!dialog || QString::fromLatin1(dialog->metaObject()->className()) != step.className) {
        if (++script->tries > MaxTries) {
            script->error = QStringLiteral("step %1: no %2 appeared").arg(script->next).arg(step.className);
            // After a timeout, poll runs once more at once, so the error branch rejects any box
            // still open.
            QTimer::singleShot(0, [weak] { poll(weak); });
            return;
        }
        QTimer::singleShot(PollMs, [weak] { poll(weak); });
        return;
    }
    // The next step polls inside whatever event loop this action starts.
    const auto action = step.action;
    // next is advanced before the action runs, so the poll fired from inside the action's nested
    // loop looks at the following step and not this one again.
    const int index = script->next++;
    script->tries = 0;
    QTimer::singleShot(PollMs, [weak] { poll(weak); });
    const QString failure = action(dialog);
    // Only the first error is kept, so a failure recorded during a nested loop is not overwritten
    // by this action's result.
    if (!failure.isEmpty() && script->error.isEmpty())
        script->error = QStringLiteral("step %1 (%2): %3").arg(index).arg(step.className, failure);
}

} // namespace

void prepare()
{
    // The static folder lives until the program exits; once it is made current, relative file
    // paths used by the program land inside it.
    static QTemporaryDir workDir;
    QDir::setCurrent(workDir.path());
    AllData::initPhaseTable();
    resetModel();
}

void resetModel()
{
    LanguageIndex = Language::English;
    AllData::loadNameTables();
    for (QString &name : PresetNames)
        name.clear();
    for (QString &password : ScenePasswords)
        password.clear();
    CurrentPreset = 40;
    LoadedFileName.clear();
    FirmwarePackets.clear();
    FirmwareLength = 0;
    FirmwareChecksum = 0;
    McuVersion.clear();
    DeviceVersion.clear();
    WindowMaximized = false;
    MaximizeScale = 1.0f;
    FontBaseHeight = 20;
}

ModalScriptPtr runModalScript(const QList<ModalStep> &steps)
{
    auto script = std::make_shared<ModalScript>();
    script->steps = steps;
    std::weak_ptr<ModalScript> weak = script;
    // The zero delay means polling starts only once the caller enters an event loop, such as
    // dialog->exec().
    QTimer::singleShot(0, [weak] { poll(weak); });
    return script;
}

bool waitScript(const ModalScriptPtr &script, int timeoutMs)
{
    // qWaitFor keeps processing events, so the timer-driven polls run while waiting; the result is
    // false on timeout.
    return QTest::qWaitFor([&script] { return script->done(); }, timeoutMs);
}

std::unique_ptr<MainWindow> connectedWindow()
{
    auto window = std::make_unique<MainWindow>();
    window->show();
    // Null on any failure, so callers check the result with QVERIFY(window).
    if (!QTest::qWaitForWindowExposed(window.get()))
        return nullptr;
    if (!reconnect(window.get()))
        return nullptr;
    // Clearing the traffic after the load means framesOf sees only what the case itself causes.
    DeviceEmulator::instance().clearTraffic();
    return window;
}

bool reconnect(MainWindow *window)
{
    // Any previous link must be gone first, or the arrival notice below would meet a connection
    // that is still open.
    if (!QTest::qWaitFor([] { return !CommunicationThread::isConnected; }, 5000))
        return false;
    window->onUsbDeviceChange(true, QStringLiteral("28E9"), QStringLiteral("128A"));
    // A read every millisecond takes the load's few hundred reports in well under a second.
    if (!QTest::qWaitFor([] { return CommunicationThread::isConnected.load(); }, 5000))
        return false;
    emit window->sigsetTime(1, 100);
    auto *connect = window->findChild<QToolButton *>(QStringLiteral("toolButton_Connect"));
    // A missing button or a text other than exactly "Connected" within LoadTimeoutMs gives false.
    return connect && QTest::qWaitFor([connect] { return connect->text() == QLatin1String("Connected"); },
                                      LoadTimeoutMs);
}

bool disconnect(MainWindow *window)
{
    // With a null window, nothing is closed and the function only waits for the flag.
    if (window)
        emit window->ThreadClose();
    return QTest::qWaitFor([] { return !CommunicationThread::isConnected; }, 5000);
}

QList<QByteArray> framesOf(int group)
{
    QList<QByteArray> frames;
    for (const QByteArray &f : DeviceEmulator::instance().receivedFrames()) {
        // Byte 3 is the command group, after FA A8 and the length; in faa8042301000129, the group
        // is 0x23.
        if (f.size() > 3 && quint8(f.at(3)) == group)
            frames << f;
    }
    return frames;
}

QByteArray frame(const char *payloadHex)
{
    // For example, "23010001" becomes faa80423010001 29, where 0x29 = 04+23+01+00+01, as the
    // firmware test checks.
    return emulator::commandFrame(QByteArray::fromHex(payloadHex));
}

bool heartbeatRunning(MainWindow *window)
{
    for (const QTimer *timer : window->findChildren<QTimer *>()) {
        // The first active child timer with a 2000 ms interval counts as the heartbeat.
        if (timer->interval() == 2000 && timer->isActive())
            return true;
    }
    return false;
}

} // namespace presettests
