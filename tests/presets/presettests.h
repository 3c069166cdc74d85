#ifndef PRESETTESTS_H
#define PRESETTESTS_H

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class MainWindow;
class QDialog;
class QTimer;

// Each file runs its own test class with QTest::qExec.
int runDialogFrameTests(int argc, char **argv);
int runPresetDialogTests(int argc, char **argv);
int runPresetTests(int argc, char **argv);
int runFirmwareTests(int argc, char **argv);
int runLinkLossTests(int argc, char **argv);

namespace presettests {

// Once per run: the program's working files go to a temporary folder.
void prepare();
// Before every case: English texts, no presets, names, locks or firmware image, the
// main window not maximised.
void resetModel();

// Steps on the modal boxes a test runs into, one after the other: each step waits until
// the active modal dialog is of its class, then its action runs. An action returns an
// error text, or an empty text when it did its part.
struct ModalStep {
    QString className;
    std::function<QString(QDialog *)> action;
};
struct ModalScript {
    QList<ModalStep> steps;
    int next = 0;
    int tries = 0;
    QString error;
    bool done() const { return !error.isEmpty() || next >= steps.size(); }
};
using ModalScriptPtr = std::shared_ptr<ModalScript>;
// Starts polling at once; a step that finds no box of its class in time, or fails,
// records the error and rejects every modal box from then on, so no test hangs.
ModalScriptPtr runModalScript(const QList<ModalStep> &steps);
bool waitScript(const ModalScriptPtr &script, int timeoutMs = 20000);

// A main window that has connected to a fresh emulator and loaded its data.
std::unique_ptr<MainWindow> connectedWindow();
// The connection by a device arrival notice, as after a replug; true when loaded.
bool reconnect(MainWindow *window);
// Closes the link and waits until the worker has let it go; false when it did not.
bool disconnect(MainWindow *window);

// Frames the emulator received of one command group since the traffic was cleared.
QList<QByteArray> framesOf(int group);
// FA A8, length, payload, checksum for a payload written in hex.
QByteArray frame(const char *payloadHex);
// Whether the main window's 2000 ms heartbeat is running.
bool heartbeatRunning(MainWindow *window);
// The main window's own dialogs (made without parent): the one top-level widget of class T.
template <typename T>
T *topLevel();

} // namespace presettests

#include <QApplication>
#include <QWidget>

template <typename T>
T *presettests::topLevel()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *found = qobject_cast<T *>(widget))
            return found;
    }
    return nullptr;
}

#endif // PRESETTESTS_H
