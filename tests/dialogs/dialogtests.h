#ifndef DIALOGTESTS_H
#define DIALOGTESTS_H

// Helpers shared by the dialog tests: a fresh data model, every dialog by name, and a
// recorder that turns a dialog's requests into frames as the main window would.

#include "alldata.h"
#include "dialogframe.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// Each file runs its own test class with QTest::qExec.
int runFrameTests(int argc, char **argv);
int runValueDialogTests(int argc, char **argv);
int runSteerTests(int argc, char **argv);
int runDeviceTests(int argc, char **argv);

namespace dialogtest {

// The data model as the main window leaves it after its reset, English texts, the
// main window not maximised and its load button 40 pixels high.
void freshModel();

// One dialog of this program, made by its class name, with its own setTextUI.
struct AnyDialog {
    std::unique_ptr<DialogFrame> dialog;
    std::function<void()> setTextUI;
    bool sends = false;   // it has sigSenderData
};
AnyDialog makeDialog(const QString &className);
// The class names of every dialog built on the frame here.
QStringList dialogNames();

// Every request of a dialog, as the frame the main window builds from it at once.
class Requests : public QObject
{
public:
    explicit Requests(DialogFrame *dialog);
    QList<QByteArray> frames;
    QList<QList<int>> args;
    void clear();
    void take(int DataType, int RID, int SID, int CTL, int CH, int num1, int num2, int num3);
};

QByteArray hex(const char *text);
QList<QByteArray> hexList(const QStringList &texts);

} // namespace dialogtest

#endif // DIALOGTESTS_H
