#ifndef EDITORFIXTURE_H
#define EDITORFIXTURE_H

// What the editor tests of the main window share: a window per test function
// whose data is reset for every row, a recorder of the frames the window hands
// to the worker, and the commands expected of it.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

class MainWindow;

namespace editortest {

// One command as the window asks for it: group, field, output, values, awaited reply (255 none).
struct Command {
    int sid;
    int ctl;
    int ch;
    int num1 = 255;
    int num2 = 255;
    int rid = 255;
};
using Commands = QList<Command>;
using Action = std::function<void(MainWindow *)>;

// The frames and reply keys of commands, built by the data model from its state now,
// one text per command ("frame-hex / key-hex").
QStringList describe(const Commands &commands);

// Every frame the window hands to the worker, in order, with its reply key.
class SentFrames : public QObject
{
public:
    explicit SentFrames(MainWindow *window);
    QStringList described() const { return sent; }
    int count() const { return sent.size(); }

private:
    QStringList sent;
};

// The window of the running test function: built anew when the function changes
// (or when asked), shown and active; for every call the data model is back at its
// defaults, no lock, link or bridge, English texts, output 0 current, sending on.
class EditorWindow
{
public:
    MainWindow *prepare(bool newWindow = false);
    MainWindow *get() const { return window.get(); }
    void release();

private:
    std::unique_ptr<MainWindow> window;
    QByteArray builtFor;
};

// Third-octave band centres of the flat equaliser, 20 Hz .. 20 kHz.
extern const int IsoFreqs[31];

} // namespace editortest

Q_DECLARE_METATYPE(editortest::Commands)
Q_DECLARE_METATYPE(editortest::Action)

#endif // EDITORFIXTURE_H
