// Saving scenes to files and loading files into the device, end to end
// through the main window, the worker and the device emulator.

#include "alldata.h"
#include "communicationthread.h"
#include "deviceemulator.h"
#include "dlineedit.h"
#include "mainwindow.h"
#include "modalanswer.h"
#include "scenetests.h"
#include "tipdialog.h"
#include "ui_mainwindow.h"
#include "waitdialog.h"

#include <QDir>
#include <QFileDialog>
#include <QHash>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include <csignal>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using communication::CommunicationThread;
using emulator::DeviceEmulator;
using emulator::DeviceState;
using namespace scenetests;

namespace {

// The longest wait in milliseconds for the link to come up or for a load to finish; connectDevice
// and reloadFrom pass it to QTest::qWaitFor.
const int LoadTimeoutMs = 20000;
// At 20 ms a poll, 3000 polls allow about a minute before an answer gives up waiting for its box.
const int LongTries = 3000;   // polls of 20 ms: a box that follows a whole transfer
// A password slot of six 0xFF bytes, in hex: the form an unset password takes in a file and on the
// device. saveAllScenes shows the mapping, where an empty entry in ScenePasswords is expected as
// this value in the file.
const QString Empty = QStringLiteral("ffffffffffff");
// The expected texts are compared exactly with the label of each box shown, so any change to the
// window's wording has to be made here too.
const QString SaveFailed = QStringLiteral("Save failed!");
const QString Disconnected = QStringLiteral("The device is disconnected!");
const QString NotResponding =
    QStringLiteral("The device is not responding,\nPlease check the corresponding interface!");
const QString FormatText = QStringLiteral("The data format is incorrect");

// What a message box showed.
struct Message {
    // The window title, label text and icon label of a box, recorded before its button is clicked.
    QString title;
    QString text;
    // Kept as a QImage so it can be compared pixel for pixel with a resource scaled to the same
    // size.
    QImage icon;
};

// Scales a resource to exactly the given size, ignoring aspect ratio and with smooth filtering. A
// resource can then be compared with the icon at the size the label showed it.
QImage scaledIcon(const QString &path, const QSize &size)
{
    return QPixmap(path).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).toImage();
}

// A null icon never matches. Otherwise the name is looked up under ":/prefix/image/" and compared
// at the recorded icon's own size. For example, "error.png" gives ":/prefix/image/error.png".
bool showsIcon(const Message &message, const char *name)
{
    return !message.icon.isNull()
           && message.icon == scaledIcon(QStringLiteral(":/prefix/image/%1").arg(QLatin1String(name)),
                                         message.icon.size());
}

// Answers the next message boxes in turn (0 first button, 1 second, -1 close)
// and records what each showed.
class Messages : public QObject
{
public:
    // Arms the first answer at once, before the code under test runs, so the first box is already
    // awaited when it opens. Each box is searched for with the same number of tries.
    explicit Messages(QList<int> answers, int tries = kemrtest::DefaultTries)
        : buttons(std::move(answers)), maxTries(tries)
    {
        // Later answers are armed one at a time from the answer before them, never all up front.
        next();
    }

    // Every box answered, in the order they appeared.
    QList<Message> shown;

    // True only when all answers have been used and the last armed one has finished. With an empty
    // answer list nothing is armed, so done() is true at once.
    bool done() const { return buttons.isEmpty() && (!current || current->finished); }
    // The label texts alone, in order, for comparing with a row's expected message list.
    QStringList texts() const
    {
        QStringList list;
        for (const Message &m : shown)
            list << m.text;
        return list;
    }

private:
    // Takes the next answer from the front of the list. Once the box is clicked, the following
    // answer is armed from a zero-delay timer, so it starts only after control has gone back to
    // the event loop and not while the clicked box is still handling the click.
    void next()
    {
        if (buttons.isEmpty())
            return;
        const int button = buttons.takeFirst();
        current = kemrtest::answerModalOf("TipDialog", [this, button](QDialog *box) -> QString {
            auto *icon = box->findChild<QLabel *>(QStringLiteral("label_icon"));
            auto *text = box->findChild<QLabel *>(QStringLiteral("label_text"));
            // Maps an answer to a button: 0 is pushButton_1, 1 is pushButton_2, and any other
            // value, such as -1, is the close tool button.
            const QString name = button == 0   ? QStringLiteral("pushButton_1")
                                 : button == 1 ? QStringLiteral("pushButton_2")
                                               : QStringLiteral("toolButton_Close");
            auto *target = box->findChild<QAbstractButton *>(name);
            // A non-empty return is a failure text, which later shows as the answer's error. A
            // dialog of this class without the three expected children fails here without being
            // clicked.
            if (!icon || !text || !target)
                return QStringLiteral("not a message box");
            // Recorded before the click, while the box and its labels are certain to exist.
            shown.append({box->windowTitle(), text->text(), icon->pixmap(Qt::ReturnByValue).toImage()});
            target->click();
            // The queued call goes to this object, so no answer is armed once the Messages has
            // gone.
            QTimer::singleShot(0, this, [this] { next(); });
            return QString();
        }, maxTries);
    }

    QList<int> buttons;
    int maxTries;
    kemrtest::ModalAnswerPtr current;
};

// What a file dialog showed.
struct FileDialogSeen {
    QString title;
    QStringList filters;
    // The file selected when the dialog appeared, which is the start path the window suggested;
    // empty if nothing was selected.
    QString start;
    // True when the dialog was opened to save rather than to open.
    bool save = false;
    QString defaultSuffix;
};

// Chooses path in the next file dialog (an empty path cancels it).
kemrtest::ModalAnswerPtr answerFileDialog(const QString &path, FileDialogSeen *seen,
                                          int tries = kemrtest::DefaultTries)
{
    // Records the dialog's setup before acting, so even a cancelled dialog lets a test check its
    // title, filters, start file, mode and default suffix.
    return kemrtest::answerModalOf("QFileDialog", [path, seen](QDialog *box) -> QString {
        auto *dialog = qobject_cast<QFileDialog *>(box);
        seen->title = dialog->windowTitle();
        seen->filters = dialog->nameFilters();
        seen->start = dialog->selectedFiles().value(0);
        seen->save = dialog->acceptMode() == QFileDialog::AcceptSave;
        seen->defaultSuffix = dialog->defaultSuffix();
        // An empty path stands for the user pressing Cancel: the dialog is rejected and the answer
        // still succeeds.
        if (path.isEmpty()) {
            box->reject();
            return QString();
        }
        // The selection is read back below, so the file tested for existence is the one the dialog
        // would return.
        dialog->selectFile(path);
        // An existing target would first ask whether to replace it.
        if (QFileInfo::exists(dialog->selectedFiles().value(0)))
            box->done(QDialog::Accepted);
        else
            box->accept();
        // If the dialog is still visible after accepting, it refused the path, and the path is
        // reported as the failure text.
        return dialog->isVisible() ? QStringLiteral("the dialog kept %1").arg(path) : QString();
    }, tries);
}

// The first top-level WaitDialog found, or nullptr if none exists. Its visibility tells the tests
// whether a transfer's box is still up.
WaitDialog *progressBox()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *box = qobject_cast<WaitDialog *>(w))
            return box;
    }
    return nullptr;
}

// Records the text of the next progress box.
kemrtest::ModalAnswerPtr watchProgressBox(QString *text)
{
    // Only reads the label and returns success without closing anything, so the transfer behind
    // the box goes on. LongTries lets the watcher keep looking for about a minute until the box
    // shows.
    return kemrtest::answerModalOf("WaitDialog", [text](QDialog *box) -> QString {
        if (auto *label = box->findChild<QLabel *>(QStringLiteral("label")))
            *text = label->text();
        return QString();
    }, LongTries);
}

// Twelve stall periods in a row: the progress box gives up and hides itself.
void stallProgressBox()
{
    // With no box, or a box already hidden, nothing is called.
    WaitDialog *box = progressBox();
    // Stops as soon as the box hides, so at most twelve calls are made and none after it has given
    // up.
    for (int i = 0; i < 12 && box && box->isVisible(); ++i)
        box->onTimeoutHide();
}

// Steps run from a timer while the slot under test waits in its modal loop:
// each action runs once its condition holds, in order.
class Script : public QObject
{
public:
    // One handler serves all steps. On each tick it runs every leading step whose condition holds,
    // so several ready steps can run in one tick. A step whose condition is still false holds back
    // all steps after it, which keeps them in order.
    Script()
    {
        connect(&timer, &QTimer::timeout, this, [this] {
            while (!steps.isEmpty() && steps.first().first()) {
                const std::function<void()> action = steps.takeFirst().second;
                action();
            }
            // With nothing left to do the timer stops, so an idle Script costs nothing.
            if (steps.isEmpty())
                timer.stop();
        });
    }
    // Steps are queued before the slot under test starts. The 5 ms timer then fires inside that
    // slot's modal loop, which is how a step can act in the middle of a transfer.
    void when(std::function<bool()> condition, std::function<void()> action)
    {
        steps.append({std::move(condition), std::move(action)});
        timer.start(5);
    }
    // Tests check this right after the slot under test returns. If it is false, the condition
    // never held while the transfer ran.
    bool finished() const { return steps.isEmpty(); }

private:
    QTimer timer;
    QList<QPair<std::function<bool()>, std::function<void()>>> steps;
};

// Every frame the window hands to the worker, in order.
class Outgoing
{
public:
    // Spies on both write signals, CommunicationWriteIO and CommunicationWrite, so a frame is
    // counted whichever of the two the window sends it by. Only frames sent after construction are
    // seen.
    explicit Outgoing(MainWindow *window)
        : io(window, &MainWindow::CommunicationWriteIO),
          awaited(window, &MainWindow::CommunicationWrite)
    {
    }
    // The frame travels as the last argument of each signal. Byte 3 is the group and byte 4 the
    // first payload byte, and firstByte -1 matches any. For example, a frame whose bytes 3 and 4
    // are 0x90 and 3 counts for both count(0x90) and count(0x90, 3). A frame of 3 bytes or fewer
    // never counts.
    int count(int group, int firstByte = -1) const
    {
        int n = 0;
        for (const QSignalSpy *spy : {&io, &awaited}) {
            for (const QList<QVariant> &args : *spy) {
                const QByteArray frame = args.last().toByteArray();
                if (frame.size() > 3 && quint8(frame.at(3)) == group
                    && (firstByte < 0 || (frame.size() > 4 && quint8(frame.at(4)) == firstByte)))
                    ++n;
            }
        }
        return n;
    }

private:
    QSignalSpy io;
    QSignalSpy awaited;
};

// Frames the device received of one group, and their positions.
QList<int> positionsOf(const QList<QByteArray> &frames, int group, int firstByte = -1)
{
    QList<int> positions;
    for (int i = 0; i < frames.size(); ++i) {
        const QByteArray &f = frames.at(i);
        if (f.size() > 3 && quint8(f.at(3)) == group
            && (firstByte < 0 || (f.size() > 4 && quint8(f.at(4)) == firstByte)))
            positions << i;
    }
    return positions;
}

// A list of count copies of text, such as the seven Empty slots of a file with no passwords.
QStringList times(int count, const QString &text)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << text;
    return list;
}

// One first-button answer for each expected message box.
QList<int> zeros(int count)
{
    QList<int> list;
    for (int i = 0; i < count; ++i)
        list << 0;
    return list;
}

// The indices 0 to count-1 in order; range(175) is every batch of one scene, each once.
QList<int> range(int count)
{
    QList<int> list;
    for (int i = 0; i < count; ++i)
        list << i;
    return list;
}

// A scene batch as the device sends it, and an upload acknowledgement.
QByteArray batchPayload(int n, const QByteArray &imageBytes)
{
    // A batch from the device: 0x50, then the index n split into three bytes as n/175, (n/5)%35
    // and n%5, then 40 image bytes starting at 40n. For example, n = 174 gives 0, 34, 4 and image
    // bytes 6960 to 6999, and n = 700 gives 4, 0, 0 and bytes 28000 to 28039.
    QByteArray p = QByteArray::fromHex("50");
    p.append(char(n / 175)).append(char((n / 5) % 35)).append(char(n % 5));
    // mid() returns fewer bytes, or none, past the end of the image, so a batch index beyond it
    // gives a short batch.
    return p + imageBytes.mid(40 * n, 40);
}

QByteArray ackPayload(int n)
{
    // An acknowledgement for batch n: 0x53, then n/175, a zero byte, (n/5)%35, a zero byte and
    // n%5. For example, n = 60 gives 0, 0, 12, 0, 0, and n = 174 gives 0, 0, 34, 0, 4.
    QByteArray p = QByteArray::fromHex("53");
    p.append(char(n / 175)).append(char(0)).append(char((n / 5) % 35));
    return p.append(char(0)).append(char(n % 5));
}

// The lastFilePath value from the window's native user-scope settings. It is empty when unset,
// which the tests read as "no path stored".
QString storedPath()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("KEMR406T"),
                     QStringLiteral("KEMR406T"))
        .value(QStringLiteral("lastFilePath"))
        .toString();
}

// Writes the same lastFilePath entry the window reads, so a test can plant a start path before
// opening a file dialog.
void storePath(const QString &path)
{
    QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("KEMR406T"),
              QStringLiteral("KEMR406T"))
        .setValue(QStringLiteral("lastFilePath"), path);
}

// An empty key removes the entry instead of storing an empty value. init calls it this way so that
// every case starts with no key setting.
void setKeySetting(const QString &key)
{
    QSettings settings(QSettings::UserScope, QString::fromLatin1(SceneKeyOrganization),
                       QString::fromLatin1(SceneKeyApplication));
    if (key.isEmpty())
        settings.remove(QString::fromLatin1(SceneKeyName));
    else
        settings.setValue(QString::fromLatin1(SceneKeyName), key);
}

// True if any active child timer of owner has exactly this interval. The tests check 2000 ms for
// the window's heartbeat.
bool timerRuns(QObject *owner, int interval)
{
    for (QTimer *timer : owner->findChildren<QTimer *>()) {
        if (timer->interval() == interval && timer->isActive())
            return true;
    }
    return false;
}

// The first active child timer with an interval of 100000 or 120000 ms, or nullptr. The fault
// tests stop it by hand and then check that a late answer starts one again.
QTimer *watchdog(QObject *owner)
{
    for (QTimer *timer : owner->findChildren<QTimer *>()) {
        if ((timer->interval() == 100000 || timer->interval() == 120000) && timer->isActive())
            return timer;
    }
    return nullptr;
}

// A drag that enters the window and is dropped there, as the desktop delivers it.
void dropUrl(QWidget *window, const QUrl &url)
{
    // sendEvent delivers synchronously, so the stack-held mime data outlives both events.
    QMimeData mime;
    mime.setUrls({url});
    // The enter event goes first, as a real drag delivers it, so the window sees the same sequence
    // before the drop.
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &enter);
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &drop);
}

// A named pipe, and a writer that keeps trying to open it without waiting: it succeeds only
// once someone has opened the pipe for reading, which would otherwise wait for a writer for
// good. stop() tells whether that happened.
class PipeWatch
{
public:
    // The FIFO is made with owner-only permissions, and made is false if mkfifo failed. The writer
    // thread starts at once and keeps polling until a reader shows up or stop() is called.
    explicit PipeWatch(const QString &path)
        : made(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0),
          writer([this, name = QFile::encodeName(path)] {
              while (!stopping) {
                  // A non-blocking open for writing on a FIFO fails while no process has it open
                  // for reading. A success therefore proves that some reader opened the pipe.
                  const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
                  if (fd >= 0) {
                      opened = true;
                      ::close(fd);
                      return;
                  }
                  // Retries every 20 ms. The flag is checked before each try, so stop() waits at
                  // most one sleep plus one open.
                  std::this_thread::sleep_for(std::chrono::milliseconds(20));
              }
          })
    {
    }
    ~PipeWatch() { stop(); }
    // Joins the thread before reading the result, so opened is final. If the pipe could not be
    // made, stop() also returns true, and the check in rejectedFiles that it is false then fails
    // instead of passing without a pipe.
    bool stop()
    {
        stopping = true;
        if (writer.joinable())
            writer.join();
        return opened || !made;
    }

private:
    bool made;
    std::atomic<bool> stopping{false};
    std::atomic<bool> opened{false};
    // Declared after the flags, so the thread starts only once made, stopping and opened have been
    // initialised.
    std::thread writer;
};

// While it lives, no file of this process may grow past the limit: a write beyond it fails
// (SIGXFSZ ignored) as on a full disk.
class FileSizeLimit
{
public:
    // Ignores SIGXFSZ so that writing past the limit makes the write fail with an error instead of
    // ending the process. Only the soft limit is lowered; the hard limit stays as it was.
    explicit FileSizeLimit(rlim_t bytes)
    {
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        // If the current limits cannot be read, set stays false and the test's isSet() check
        // fails. The signal handler has already been replaced, and the destructor restores it all
        // the same.
        if (::getrlimit(RLIMIT_FSIZE, &previous) != 0)
            return;
        rlimit limit = previous;
        limit.rlim_cur = bytes;
        set = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    // Restores the earlier limits only if they were changed, and always restores the earlier
    // SIGXFSZ handler.
    ~FileSizeLimit()
    {
        if (set)
            ::setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
    }
    bool isSet() const { return set; }

private:
    rlimit previous{};
    void (*previousHandler)(int) = nullptr;
    bool set = false;
};

// Reads a copy of the whole emulator state, lets edit change only its scene faults, then writes
// the copy back, so all other device state is kept.
void setFaults(const std::function<void(emulator::SceneFaults &)> &edit)
{
    DeviceState state = DeviceEmulator::instance().state();
    edit(state.scenes.faults);
    DeviceEmulator::instance().setDeviceState(state);
}

} // namespace

class SceneTransferTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void saveOneScene();
    void saveAllScenes();
    void saveFaults_data();
    void saveFaults();
    void saveOnFullDisk_data();
    void saveOnFullDisk();
    void savePasswords_data();
    void savePasswords();
    void shortPasswords_data();
    void shortPasswords();
    void unsendablePasswords_data();
    void unsendablePasswords();
    void startPath_data();
    void startPath();
    void upload_data();
    void upload();
    void uploadFaults_data();
    void uploadFaults();
    void rejectedFiles_data();
    void rejectedFiles();
    void dragEnter_data();
    void dragEnter();
    void dropQuestion_data();
    void dropQuestion();

private:
    bool connectDevice();
    bool reloadFrom(const QStringList &slotsHex);
    bool linkedAndIdle() const;
    void runUpload(const std::function<void()> &start, bool all);
    QString writeSceneFile(const QString &name, bool all, const QByteArray &image,
                           const QStringList &slotsHex);

    // One window serves every case: it is made in initTestCase and kept linked across cases when
    // possible.
    std::unique_ptr<MainWindow> window;
    // A fresh temporary directory for each case, removed with its files in cleanup.
    std::unique_ptr<QTemporaryDir> dir;
    // Closes a message box nobody answers, so a failing case ends instead of hanging.
    QTimer safetyNet;
    // Consecutive 250 ms ticks during which a visible TipDialog was the active modal widget; 20
    // ticks is five seconds. Any tick without such a box resets the count, but two boxes in a row
    // count together.
    int unansweredTicks = 0;
    // Texts of the boxes the safety net closed. cleanup fails the case if any were closed.
    QStringList unanswered;
};

void SceneTransferTest::initTestCase()
{
    // The emulator is reset before the window exists, so the window's first connection sees a
    // device in its start state.
    DeviceEmulator::instance().reset();
    window = std::make_unique<MainWindow>();
    // The worker reads every millisecond from the connection on, whatever periods the
    // window asks for, so a transfer of 1225 batches takes seconds; the write periods
    // stay as asked.
    CommunicationThread *worker = CommunicationThread::getInstance();
    // A direct connection runs the lambda on the thread that emits, so the 1 ms read period is set
    // as soon as checkout code 3 is reported, without waiting for an event loop.
    connect(worker, &CommunicationThread::CommunicationCheckout, worker, [worker](int code) {
        if (code == 3)
            worker->setTime(1, 100);
    }, Qt::DirectConnection);
    // Every period change the window asks for reaches the worker with a 1 ms read period and the
    // requested write period. Tests still spy on sigsetTime to check the values the window asked
    // for.
    connect(window.get(), &MainWindow::sigsetTime, worker,
            [worker](int, int writeMs) { worker->setTime(1, writeMs); }, Qt::QueuedConnection);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    // Counts ticks and, after 20 ticks of an unanswered box, records its text and rejects it. The
    // failing case then ends at its next wait instead of blocking on the box.
    connect(&safetyNet, &QTimer::timeout, this, [this] {
        auto *box = qobject_cast<TipDialog *>(QApplication::activeModalWidget());
        unansweredTicks = box && box->isVisible() ? unansweredTicks + 1 : 0;
        if (unansweredTicks < 20)
            return;
        unansweredTicks = 0;
        const auto *text = box->findChild<QLabel *>(QStringLiteral("label_text"));
        unanswered << (text ? text->text() : QString());
        box->reject();
    });
    safetyNet.start(250);
}

void SceneTransferTest::cleanupTestCase()
{
    // The window goes before the worker is shut down, so it does not outlive the worker it talks
    // to.
    window.reset();
    CommunicationThread::shutdown();
}

bool SceneTransferTest::linkedAndIdle() const
{
    // All three must hold: the worker's connected flag, the connect button's text, and no visible
    // progress box. The last one makes a wait last through the load that follows a connection.
    return CommunicationThread::isConnected
           && window->form()->toolButton_Connect->text() == QLatin1String("Connected")
           && !(progressBox() && progressBox()->isVisible());
}

bool SceneTransferTest::connectDevice()
{
    // Waits first for any previous link to drop, using qWaitFor's default timeout, so the
    // simulated plug-in is not ignored as a repeat.
    if (!QTest::qWaitFor([] { return !CommunicationThread::isConnected; }))
        return false;
    // Simulates a USB arrival with these vendor and product id strings, and the window starts its
    // connection from that.
    window->onUsbDeviceChange(true, QStringLiteral("28E9"), QStringLiteral("128A"));
    return QTest::qWaitFor([this] { return linkedAndIdle(); }, LoadTimeoutMs);
}

void SceneTransferTest::init()
{
    // 1. A linked window and a device in its start state, no traffic.
    DeviceEmulator &device = DeviceEmulator::instance();
    // A full reconnect and load happens only when the link is down or busy, so most cases reuse
    // the link from the case before.
    if (!linkedAndIdle()) {
        device.reset();
        QVERIFY(connectDevice());
    }
    // The device state and traffic are reset after any reconnect. A case's receivedFrames
    // therefore start empty, and the load's frames are never counted.
    device.setDeviceState(DeviceState());
    device.clearTraffic();

    // 2. Data model and settings as a fresh start leaves them.
    for (QString &password : ScenePasswords)
        password.clear();
    LoadedFileName.clear();
    // The start value that upload expects to see again after a successful upload.
    CurrentPreset = 40;
    FileBuffer.clear();
    // Clears every value in the window's settings store, lastFilePath included, so start paths
    // come only from what a case stores.
    QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("KEMR406T"),
              QStringLiteral("KEMR406T"))
        .clear();
    setKeySetting(QString());
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
}

void SceneTransferTest::cleanup()
{
    // Removing the directory deletes every file a case made.
    dir.reset();
    // The list is copied and emptied before QVERIFY2, which returns on failure, so one case's
    // unanswered boxes are not reported again by the next case.
    const QStringList boxes = unanswered;
    unanswered.clear();
    QVERIFY2(boxes.isEmpty(), qPrintable(QStringLiteral("unanswered: ") + boxes.join(QLatin1String(" | "))));
}

// Builds the plaintext of a one-scene or all-scene file, enciphers it with DefaultKey, writes it
// into the case's directory and returns its path. The result of writeBytes is not checked here.
QString SceneTransferTest::writeSceneFile(const QString &name, bool all, const QByteArray &image,
                                          const QStringList &slotsHex)
{
    const QString path = dir->filePath(name);
    writeBytes(path, encipherBlocks(plaintext(all, image, slotsHex), DefaultKey));
    return path;
}

void SceneTransferTest::saveOneScene()
{
    DeviceEmulator &device = DeviceEmulator::instance();
    ScenePasswords[5] = QStringLiteral("555555");   // not part of a one-scene file
    ScenePasswords[6] = QStringLiteral("123456");
    // Both spies start before the save, so they see every period change and progress value of this
    // save.
    QSignalSpy periods(window.get(), &MainWindow::sigsetTime);
    QSignalSpy progress(window.get(), &MainWindow::sigSetLoad);

    // A name typed without suffix gets ".znss" and the device tag.
    FileDialogSeen seen;
    // The name has no suffix, which checks that the window adds it.
    auto chooser = answerFileDialog(dir->filePath(QStringLiteral("scene")), &seen);
    QString boxText;
    auto box = watchProgressBox(&boxText);
    window->onSavePC();
    QVERIFY2(chooser->answered, qPrintable(chooser->error));
    QCOMPARE(seen.title, QStringLiteral("Save scene file"));
    QCOMPARE(seen.filters, QStringList{QStringLiteral("scenne file(*.znss)")});
    QVERIFY(seen.save);
    // No path is stored after init, so the suggested start file is the suffix alone.
    QCOMPARE(QFileInfo(seen.start).fileName(), QStringLiteral(".znss"));
    QVERIFY(box->answered);
    QCOMPARE(boxText, QStringLiteral("Saving data"));

    // The file holds the device's current scene and the current scene's password.
    const QString saved = dir->filePath(QStringLiteral("scene_KEMR406T.znss"));
    const QByteArray file = readBytes(saved);
    QCOMPARE(file.size(), SingleFileBytes);
    const DeviceState state = device.state();
    // The single slot is slot 6's password as six bytes of hex, not slot 5's, which a one-scene
    // file leaves out.
    QCOMPARE(decipherBlocks(file, DefaultKey),
             plaintext(false, state.scenes.images.left(ImageBytes), {"313233343536"}));
    // The device was asked for batches 0 to 174, each exactly once and in order.
    QCOMPARE(state.scenes.requested, range(175));
    QCOMPARE(storedPath(), saved);

    // The worker's periods change only at the end; the bar ends full.
    QCOMPARE(periods.count(), 1);
    // A one-scene save emits a single period change of 10 and 100 at the end and none at the
    // start.
    QCOMPARE(periods.at(0), (QList<QVariant>{10, 100}));
    QVERIFY(!progress.isEmpty());
    QCOMPARE(progress.last().at(0).toInt(), 100);

    // Back to normal: box closed, heartbeat on, watchdog off, nothing more taken.
    QVERIFY(!progressBox()->isVisible());
    QVERIFY(window->isEnabled());
    QVERIFY(timerRuns(window.get(), 2000));
    QVERIFY(!watchdog(window.get()));
    // The spy starts after the save has ended. A batch arriving late, a second endSceneSave and
    // another batch after it must not trigger any group 0x51 request.
    Outgoing out(window.get());
    window->CommunicationData(batchPayload(174, state.scenes.images));
    window->endSceneSave();
    window->CommunicationData(batchPayload(0, state.scenes.images));
    QCOMPARE(out.count(0x51), 0);
}

void SceneTransferTest::saveAllScenes()
{
    DeviceEmulator &device = DeviceEmulator::instance();
    // The key is the data model's setting.
    setKeySetting(QStringLiteral("246810"));
    // Seven entries, one for each password slot. Empty entries become Empty slots in the file, and
    // the non-ASCII entry appears as six bytes of hex.
    const QStringList passwords = {"111111", "", QStringLiteral("超低音"), "", "555555", "", "777777"};
    for (int i = 0; i < ScenePasswordCount; ++i)
        ScenePasswords[i] = passwords.at(i);
    QSignalSpy periods(window.get(), &MainWindow::sigsetTime);
    QSignalSpy progress(window.get(), &MainWindow::sigSetLoad);

    FileDialogSeen seen;
    auto chooser = answerFileDialog(dir->filePath(QStringLiteral("car.znas")), &seen);
    window->onSaveLocal();
    QVERIFY2(chooser->answered, qPrintable(chooser->error));
    QCOMPARE(seen.filters, QStringList{QStringLiteral("scenne file(*.znas)")});
    QCOMPARE(seen.defaultSuffix, QStringLiteral("znas"));

    const QString saved = dir->filePath(QStringLiteral("car_KEMR406T.znas"));
    const QByteArray file = readBytes(saved);
    QCOMPARE(file.size(), AllFileBytes);
    const DeviceState state = device.state();
    const QByteArray expected =
        plaintext(true, state.scenes.images,
                  {"313131313131", Empty, "b3acb5cdd2f4", Empty, "353535353535", Empty, "373737373737"});
    QCOMPARE(decipherBlocks(file, QStringLiteral("246810")), expected);
    // A second check with OpenSSL when it is available; an empty result means it could not run and
    // the check is skipped.
    const QByteArray byOpenssl = opensslDecipher(saved, "b6af3f19458ec8e6faff8ee1e0440ecb");
    if (!byOpenssl.isEmpty())
        QCOMPARE(byOpenssl, expected);
    // 1225 batches, which is 7 × 175: every batch of all seven scenes once, in order.
    QCOMPARE(state.scenes.requested, range(1225));

    // Transfer periods from the start, normal ones at the end; the bar only moves on.
    QCOMPARE(periods.count(), 2);
    QCOMPARE(periods.first(), (QList<QVariant>{10, 10}));
    QCOMPARE(periods.last(), (QList<QVariant>{10, 100}));
    // Each progress value is at least the one before it, so the bar never moves back.
    for (int i = 1; i < progress.count(); ++i)
        QVERIFY(progress.at(i).at(0).toInt() >= progress.at(i - 1).at(0).toInt());
    QCOMPARE(progress.last().at(0).toInt(), 100);
}

void SceneTransferTest::saveFaults_data()
{
    // The emulator fault to set, by name; "unwritable" sets none and blocks the file instead.
    QTest::addColumn<QString>("fault");
    // The batch index at which the fault hits; -1 where no device fault is set.
    QTest::addColumn<int>("batch");
    QTest::addColumn<bool>("all");
    // Texts of the boxes expected, in order, each answered with its first button.
    QTest::addColumn<QStringList>("messages");
    // True where the fault ends the link, so the case reconnects and checks what the new link
    // sends.
    QTest::addColumn<bool>("linkLost");

    QTest::newRow("short batch") << "short" << 50 << false << QStringList{SaveFailed} << false;
    QTest::newRow("wrong index") << "wrong index" << 50 << false << QStringList{SaveFailed} << false;
    QTest::newRow("wrong index, all scenes") << "wrong index" << 700 << true << QStringList{SaveFailed}
                                             << false;
    // A silent device yields the save failure first and the not-responding box after it, and the
    // link is lost.
    QTest::newRow("silence") << "silence" << 60 << false << QStringList{SaveFailed, NotResponding}
                             << true;
    QTest::newRow("unplug") << "unplug" << 80 << false << QStringList{Disconnected} << true;
    QTest::newRow("file cannot be written") << "unwritable" << -1 << false << QStringList{SaveFailed}
                                            << false;
}

void SceneTransferTest::saveFaults()
{
    QFETCH(QString, fault);
    QFETCH(int, batch);
    QFETCH(bool, all);
    QFETCH(QStringList, messages);
    QFETCH(bool, linkLost);
    DeviceEmulator &device = DeviceEmulator::instance();

    // 1. An older file under the chosen name; a directory where no file can be written.
    const QString name = all ? QStringLiteral("old_KEMR406T.znas") : QStringLiteral("old_KEMR406T.znss");
    const QString target = dir->filePath(name);
    const QByteArray old("an older scene file");
    // A directory under the target name cannot be opened as a file, so the write fails before any
    // data is written.
    if (fault == QLatin1String("unwritable"))
        QVERIFY(QDir(dir->path()).mkdir(name));
    else
        QVERIFY(writeBytes(target, old));
    // Only the field for this row's fault is set; the emulator state was reset in init, so no
    // other fault is active.
    setFaults([&](emulator::SceneFaults &f) {
        if (fault == QLatin1String("short"))
            f.shortBatch = batch;
        else if (fault == QLatin1String("wrong index"))
            f.wrongIndexBatch = batch;
        else if (fault == QLatin1String("silence"))
            f.silentFrom = batch;
        else if (fault == QLatin1String("unplug"))
            f.unplugAt = batch;
    });

    // 2. A silent device: a late batch still restarts the watchdog, then the box stalls.
    Script script;
    bool restarted = false;
    if (fault == QLatin1String("silence")) {
        // Waits until the device has been asked for the batch it stays silent on and the watchdog
        // is running. The late batch is then fed by hand, it must start a fresh watchdog, and the
        // progress box is made to give up.
        script.when([&] { return device.state().scenes.requested.contains(batch) && watchdog(window.get()); },
                    [&] {
                        watchdog(window.get())->stop();
                        window->CommunicationData(batchPayload(batch, device.state().scenes.images));
                        restarted = watchdog(window.get()) != nullptr;
                        stallProgressBox();
                    });
    }
    FileDialogSeen seen;
    auto chooser = answerFileDialog(target, &seen);
    // Each expected box is answered with its first button. LongTries covers a box that shows only
    // after a long part of the transfer.
    Messages shown(zeros(messages.size()), LongTries);
    if (all)
        window->onSaveLocal();
    else
        window->onSavePC();
    QVERIFY2(chooser->answered, qPrintable(chooser->error));
    // The step had to fire during the save itself, inside the slot's modal loop.
    QVERIFY(script.finished());
    if (fault == QLatin1String("silence")) {
        // The box gave up: the save is over before the watchdog ends the link.
        QVERIFY(restarted);
        Outgoing afterStall(window.get());
        // Fed after the box gave up: a further batch must request nothing.
        window->CommunicationData(batchPayload(batch + 1, device.state().scenes.images));
        QCOMPARE(afterStall.count(0x51), 0);
        // The test then calls timeDetectionConnStatus itself; for this row linkedLost expects the
        // link to be gone afterwards.
        window->timeDetectionConnStatus();
    }
    QTRY_VERIFY(shown.done());

    // 3. A clear message, the old file as it was, no file left beside it.
    QCOMPARE(shown.texts(), messages);
    for (const Message &m : shown.shown) {
        QCOMPARE(m.title, QStringLiteral("Error"));
        QVERIFY(showsIcon(m, "error.png"));
    }
    if (fault == QLatin1String("unwritable"))
        QVERIFY(QFileInfo(target).isDir());
    else
        QCOMPARE(readBytes(target), old);
    // Hidden entries are listed too, so a leftover temporary or partial file next to the target
    // would fail this check.
    QCOMPARE(QDir(dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{name});

    // 4. A window that works; the save is over, a late batch asks for nothing.
    QVERIFY(!progressBox()->isVisible());
    QVERIFY(window->isEnabled());
    Outgoing out(window.get());
    // The next batch after the fault, arriving late, must not restart the save with a new request.
    window->CommunicationData(batchPayload(batch + 1, device.state().scenes.images));
    QCOMPARE(out.count(0x51), 0);
    if (linkLost) {
        // The link is expected to drop. The emulator is reset and plugged in again, and the new
        // link's traffic must hold no batch request and exactly one identify frame of group 0xF0
        // with first byte 0.
        QTRY_VERIFY(!CommunicationThread::isConnected);
        device.reset();
        QVERIFY(connectDevice());
        const QList<QByteArray> frames = device.receivedFrames();
        QCOMPARE(positionsOf(frames, 0x51).size(), 0);
        QCOMPARE(positionsOf(frames, 0xF0, 0x00).size(), 1);
    } else {
        QVERIFY(CommunicationThread::isConnected);
        QVERIFY(timerRuns(window.get(), 2000));
        QVERIFY(!watchdog(window.get()));
    }
}

void SceneTransferTest::saveOnFullDisk_data()
{
    QTest::addColumn<bool>("all");
    // The soft file size limit in bytes; a write that would take a file past it fails.
    QTest::addColumn<int>("limit");   // bytes a file may grow to

    // Qt buffers 16384 bytes: the one-scene file stays in the buffer until the end.
    QTest::newRow("one scene, room for 4096 bytes") << false << 4096;
    // One byte less than the whole one-scene file, so everything but the last byte fits.
    QTest::newRow("one scene, one byte short") << false << SingleFileBytes - 1;
    QTest::newRow("all scenes, room for 4096 bytes") << true << 4096;
    QTest::newRow("all scenes, one byte short") << true << AllFileBytes - 1;
}

// A file that cannot be written whole (the process may not make files longer than the
// limit, as on a disk that fills up) leaves the old file exactly as it was and says so.
void SceneTransferTest::saveOnFullDisk()
{
    QFETCH(bool, all);
    QFETCH(int, limit);
    const QString name = all ? QStringLiteral("old_KEMR406T.znas") : QStringLiteral("old_KEMR406T.znss");
    const QString target = dir->filePath(name);
    // The old file is a valid scene file with a different image seed, so any change to it shows in
    // the byte comparison below.
    const QByteArray old = encipherBlocks(plaintext(all, images(all ? 7 : 1, 9),
                                                    times(all ? 7 : 1, Empty)), DefaultKey);
    QVERIFY(writeBytes(target, old));

    FileDialogSeen seen;
    auto chooser = answerFileDialog(target, &seen);
    // Exactly one box, the save failure, answered with its first button.
    Messages shown({0}, LongTries);
    {
        // The limit holds only inside this block. The save and its message box must finish here,
        // and the checks below run without the limit.
        FileSizeLimit full(limit);
        QVERIFY(full.isSet());
        if (all)
            window->onSaveLocal();
        else
            window->onSavePC();
        QVERIFY2(chooser->answered, qPrintable(chooser->error));
        QTRY_VERIFY(shown.done());
    }

    QCOMPARE(shown.texts(), QStringList{SaveFailed});
    QCOMPARE(readBytes(target), old);
    QCOMPARE(QDir(dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{name});
    QVERIFY(!progressBox()->isVisible());
    QVERIFY(CommunicationThread::isConnected);
    QVERIFY(timerRuns(window.get(), 2000));
}

void SceneTransferTest::savePasswords_data()
{
    QTest::addColumn<bool>("all");
    // The ScenePasswords entry that gets the test password.
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("password");
    // True where the save must be refused before the file dialog opens.
    QTest::addColumn<bool>("refused");

    // Entry 6 is the one a one-scene save writes, so only its length counts there. Entry 2 is
    // checked only by an all-scene save, as the rows with entry 2 show.
    QTest::newRow("one scene, current password of five") << false << 6 << "12345" << false;
    QTest::newRow("one scene, current password of seven") << false << 6 << "1234567" << true;
    QTest::newRow("one scene, preset password of seven") << false << 2 << "1234567" << false;
    QTest::newRow("all scenes, preset password of seven") << true << 2 << "1234567" << true;
    // The limit is in bytes of the encoded password, not in characters: the four-character row is
    // refused and the three-character row passes.
    QTest::newRow("all scenes, GBK password of eight bytes") << true << 2 << QStringLiteral("超低音A")
                                                             << true;
    QTest::newRow("all scenes, GBK password of six bytes") << true << 2 << QStringLiteral("超低音")
                                                           << false;
}

void SceneTransferTest::savePasswords()
{
    QFETCH(bool, all);
    QFETCH(int, entry);
    QFETCH(QString, password);
    QFETCH(bool, refused);
    ScenePasswords[entry] = password;

    // A password longer than its slot refuses the save before the file dialog.
    Outgoing out(window.get());
    FileDialogSeen seen;
    // When the save is refused the file dialog must never open, so the search for it gives up
    // after 25 tries. When not refused, the empty path cancels the dialog.
    auto chooser = answerFileDialog(QString(), &seen, refused ? 25 : kemrtest::DefaultTries);
    // With no expected box the answer list is empty, and shown.done() is true at once.
    Messages shown(refused ? QList<int>{0} : QList<int>{}, 25);
    if (all)
        window->onSaveLocal();
    else
        window->onSavePC();
    QTRY_VERIFY(chooser->finished);
    // The file dialog was answered only when the save was not refused.
    QCOMPARE(chooser->answered, !refused);
    QTRY_VERIFY(shown.done());
    if (refused) {
        QCOMPARE(shown.texts(),
                 QStringList{QStringLiteral("A lock password is longer than 6 bytes, the file cannot be saved!")});
        QVERIFY(showsIcon(shown.shown.first(), "error.png"));
    }

    // Refused or cancelled: nothing asked of the device, no file, no stored path.
    QCOMPARE(out.count(0x51), 0);
    // The directory is empty, so neither a file nor a partial file was written.
    QVERIFY(QDir(dir->path()).isEmpty());
    QVERIFY(storedPath().isEmpty());
    QVERIFY(timerRuns(window.get(), 2000));
}

// The device holds these password slots (hex, six bytes each); the window loads them.
bool SceneTransferTest::reloadFrom(const QStringList &slotsHex)
{
    DeviceState state;
    state.records[QByteArray(1, char(0xC0))] =
        QByteArray::fromHex(("c0" + slotsHex.join(QString()) + QString(16, QLatin1Char('f'))).toLatin1());
    DeviceEmulator &device = DeviceEmulator::instance();
    device.setDeviceState(state);
    // Emitting the window's signal from the test closes the worker's link, so the next plug-in
    // starts a full load.
    emit window->ThreadClose();
    if (!QTest::qWaitFor([] { return !CommunicationThread::isConnected; }))
        return false;
    device.clearTraffic();
    window->onUsbDeviceChange(true, QStringLiteral("28E9"), QStringLiteral("128A"));
    // The identify goes out as the load's box opens; the load is over when it closes.
    return QTest::qWaitFor([&device] { return !positionsOf(device.receivedFrames(), 0xF0, 0x00).isEmpty(); },
                           LoadTimeoutMs)
           && QTest::qWaitFor([this] { return linkedAndIdle(); }, LoadTimeoutMs);
}

// The password slots the device holds, in hex.
QStringList deviceSlots()
{
    // Slot i sits at bytes 1+6i to 6+6i of the record, after the leading group byte; slot 6, for
    // example, is bytes 37 to 42.
    const QByteArray record = DeviceEmulator::instance().state().record(0xC0);
    QStringList slotsHex;
    for (int i = 0; i < 7; ++i)
        slotsHex << QString::fromLatin1(record.mid(1 + 6 * i, 6).toHex());
    return slotsHex;
}

void SceneTransferTest::shortPasswords_data()
{
    QTest::addColumn<QString>("action");
    // Each entry is one slot in hex, slot 0 first.
    QTest::addColumn<QStringList>("before");   // the device's slots
    // For the save rows this is instead the slot list expected in the saved file: one slot for a
    // one-scene file, seven for an all-scene file.
    QTest::addColumn<QStringList>("after");    // its slots after the action
    QTest::addColumn<QStringList>("read");     // the passwords a load then reads

    // "ab" followed by zero bytes, as the device may report it; a file slot "12", a zero, "abc".
    const QString ab = QStringLiteral("616200000000");
    const QString locked = QStringLiteral("313233343536");
    const QString twelve = QStringLiteral("313200000000");
    const QString e = Empty;
    QTest::newRow("lock") << "lock" << QStringList{e, ab, e, e, e, e, e}
                          << QStringList{e, ab, e, e, e, e, locked}
                          << QStringList{"", "ab", "", "", "", "", "123456"};
    QTest::newRow("unlock") << "unlock" << QStringList{e, ab, e, e, e, e, locked}
                            << QStringList{e, ab, e, e, e, e, e}
                            << QStringList{"", "ab", "", "", "", "", ""};
    // Preset 4 is index 3 in the onSaveMode call below. The slot under the lock is copied into
    // that preset's slot.
    QTest::newRow("store in preset 4 under the lock ab")
        << "store" << QStringList{e, ab, e, e, e, e, ab} << QStringList{e, ab, e, ab, e, e, ab}
        << QStringList{"", "ab", "", "ab", "", "", "ab"};
    // Preset 2 is index 1 in the onLoadMode call below. Recalling it copies its slot into the
    // current slot 6.
    QTest::newRow("recall preset 2") << "recall" << QStringList{e, ab, e, e, e, e, e}
                                     << QStringList{e, ab, e, e, e, e, ab}
                                     << QStringList{"", "ab", "", "", "", "", "ab"};
    QTest::newRow("delete preset 3") << "delete" << QStringList{e, ab, locked, e, e, e, e}
                                     << QStringList{e, ab, e, e, e, e, e}
                                     << QStringList{"", "ab", "", "", "", "", ""};
    // The file's slot holds "12", a zero byte and "abc". The device ends up with "12" followed by
    // zero bytes, so nothing after the first zero byte is sent.
    QTest::newRow("upload one scene") << "upload one" << QStringList{e, ab, e, e, e, e, e}
                                      << QStringList{e, ab, e, e, e, e, twelve}
                                      << QStringList{"", "ab", "", "", "", "", "12"};
    QTest::newRow("upload all scenes") << "upload all" << QStringList{e, ab, e, e, e, e, e}
                                       << QStringList{e, twelve, e, e, e, e, e}
                                       << QStringList{"", "12", "", "", "", "", ""};
    QTest::newRow("save one scene") << "save one" << QStringList{e, ab, e, e, e, e, ab}
                                    << QStringList{ab} << QStringList{};
    QTest::newRow("save all scenes") << "save all" << QStringList{e, ab, e, e, e, e, e}
                                     << QStringList{e, ab, e, e, e, e, e} << QStringList{};
}

// A password shorter than six bytes, read from the device or a file, goes back unchanged
// (filled with zero bytes) with every other password, and a file can be saved with it.
void SceneTransferTest::shortPasswords()
{
    QFETCH(QString, action);
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    QFETCH(QStringList, read);
    QVERIFY(reloadFrom(before));
    // Checks that the load read "ab" from a slot padded with zero bytes, and nothing from an Empty
    // slot.
    QCOMPARE(ScenePasswords[1], before.at(1) == Empty ? QString() : QStringLiteral("ab"));

    // Types the text into the lock dialog and clicks pushButton_2. A disabled button is reported
    // as the answer's failure instead of being clicked.
    const auto typeInLockDialog = [this](const QString &text) {
        auto answer = kemrtest::answerModalOf("EncryptionWindows", [text](QDialog *d) -> QString {
            d->findChild<DLineEdit *>(QStringLiteral("lineEdit"))->setText(text);
            auto *button = d->findChild<QPushButton *>(QStringLiteral("pushButton_2"));
            if (!button->isEnabled())
                return QStringLiteral("the button is disabled");
            button->click();
            return QString();
        });
        window->onEncryption();
        QVERIFY2(answer->answered, qPrintable(answer->error));
    };
    const bool all = action.endsWith(QLatin1String("all"));
    if (action == QLatin1String("lock") || action == QLatin1String("unlock")) {
        // Lock and unlock type the same password; the before state, slot 6 free or holding it,
        // decides which of the two happens.
        typeInLockDialog(QStringLiteral("123456"));
    } else if (action == QLatin1String("store")) {
        window->onSaveMode(3, QString());
    } else if (action == QLatin1String("recall")) {
        window->onLoadMode(1);
    } else if (action == QLatin1String("delete")) {
        window->onDeleteMode(0x52);
    } else if (action.startsWith(QLatin1String("upload"))) {
        QStringList slotsHex{QStringLiteral("313200616263")};
        if (all)
            slotsHex = QStringList{Empty, QStringLiteral("313200616263"), Empty, Empty, Empty, Empty, Empty};
        const QString path = writeSceneFile(all ? QStringLiteral("p.znas") : QStringLiteral("p.znss"), all,
                                            images(all ? 7 : 1, 5), slotsHex);
        // Goes straight to openFile with the path, without a file dialog. runUpload completes the
        // end of the upload.
        runUpload([&] { window->openFile(path, all); }, all);
    } else {
        const QString path = dir->filePath(all ? QStringLiteral("p_KEMR406T.znas")
                                               : QStringLiteral("p_KEMR406T.znss"));
        FileDialogSeen seen;
        auto chooser = answerFileDialog(path, &seen);
        if (all)
            window->onSaveLocal();
        else
            window->onSavePC();
        QVERIFY2(chooser->answered, qPrintable(chooser->error));
        // The file holds the slots as the device sent them.
        const QByteArray images = DeviceEmulator::instance().state().scenes.images;
        QCOMPARE(decipherBlocks(readBytes(path), DefaultKey),
                 plaintext(all, images.left(all ? 7 * ImageBytes : ImageBytes), after));
        QCOMPARE(deviceSlots(), before);
        return;
    }

    // The device holds every password as read; a load reads them back.
    QTRY_COMPARE(deviceSlots(), after);
    QTRY_VERIFY(linkedAndIdle());
    QVERIFY(reloadFrom(after));
    QCOMPARE(QStringList(ScenePasswords.begin(), ScenePasswords.end()), read);
}

void SceneTransferTest::unsendablePasswords_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("locked");

    // True where the window is locked with DataLock before the action, so unlock is tested from a
    // locked state.
    QTest::newRow("lock in its dialog") << "lock" << false;
    QTest::newRow("unlock in its dialog") << "unlock" << true;
    QTest::newRow("recall in the preset dialog") << "dialog recall" << false;
    QTest::newRow("store in the preset dialog") << "dialog store" << false;
    QTest::newRow("delete in the preset dialog") << "dialog delete" << false;
    QTest::newRow("recall") << "recall" << false;
    QTest::newRow("store") << "store" << true;
    QTest::newRow("delete") << "delete" << false;
    QTest::newRow("upload one scene") << "upload" << false;
}

// A password longer than its six bytes cannot be sent: the action that needed the
// passwords says so, sends nothing and changes neither its dialog nor the data model.
void SceneTransferTest::unsendablePasswords()
{
    QFETCH(QString, action);
    QFETCH(bool, locked);
    // Presets 4 and 5 hold passwords of seven bytes: whichever entry an action replaces,
    // one of them is left to send.
    ScenePasswords[2] = QStringLiteral("2222");
    ScenePasswords[3] = QStringLiteral("1234567");
    ScenePasswords[4] = QStringLiteral("7654321");
    if (locked) {
        DataLock = QStringLiteral("123456");
        // Locks the window, as the overlay check below expects for the locked rows.
        window->onPassword(true);
    }
    // A snapshot of every password, to check that a refused action left all of them as they were.
    const auto passwordsBefore = ScenePasswords;
    // Preset name, loaded file name and current preset act as markers that a refused action must
    // leave unchanged.
    PresetNames[3] = QStringLiteral("Four");
    LoadedFileName = QStringLiteral("before.znss");
    CurrentPreset = 5;
    const QString path = writeSceneFile(QStringLiteral("u.znss"), false, images(1, 7), {"313131313131"});

    Outgoing out(window.get());
    Messages shown({0});
    bool dialogStayed = false;
    // Runs the steps in the dialog, records whether it was still visible afterwards, then rejects
    // it. A refused action should keep its dialog open, so dialogStayed is expected to be true
    // exactly when a dialog was used.
    const auto inDialog = [&](const char *className, const std::function<void(QDialog *)> &steps) {
        auto answer = kemrtest::answerModalOf(className, [steps, &dialogStayed](QDialog *d) -> QString {
            steps(d);
            dialogStayed = d->isVisible();
            d->reject();
            return QString();
        });
        return answer;
    };
    kemrtest::ModalAnswerPtr answer;
    // A store that went on would ask for the name: turned away, so the case ends.
    auto nameBox = kemrtest::answerModalOf("EnterDialog", [](QDialog *d) {
        d->reject();
        return QString();
    });
    if (action == QLatin1String("lock") || action == QLatin1String("unlock")) {
        answer = inDialog("EncryptionWindows", [](QDialog *d) {
            d->findChild<DLineEdit *>(QStringLiteral("lineEdit"))->setText(QStringLiteral("123456"));
            d->findChild<QPushButton *>(QStringLiteral("pushButton_2"))->click();
        });
        window->onEncryption();
    } else if (action.startsWith(QLatin1String("dialog"))) {
        // toolButton_Mode4 selects preset 4 first. Delete rows then press the delete button, and
        // store and recall press OK.
        const QString button = action.endsWith(QLatin1String("delete")) ? QStringLiteral("pushButton_Delete")
                                                                       : QStringLiteral("pushButton_OK");
        answer = inDialog("SceneWindows", [button](QDialog *d) {
            d->findChild<QToolButton *>(QStringLiteral("toolButton_Mode4"))->click();
            d->findChild<QPushButton *>(button)->click();
        });
        // The store dialog is reached through the Save tool button; recall and delete go through
        // the Load tool button.
        if (action.endsWith(QLatin1String("store")))
            window->on_toolButton_Save_clicked();
        else
            window->on_toolButton_Load_clicked();
    } else if (action == QLatin1String("recall")) {
        window->onLoadMode(3);
    } else if (action == QLatin1String("store")) {
        window->onSaveMode(3, QString());
    } else if (action == QLatin1String("delete")) {
        window->onDeleteMode(0x53);
    } else {
        // The remaining row, the one-scene upload, opens the file directly without a dialog.
        window->openFile(path, false);
    }
    if (answer)
        QVERIFY2(answer->answered, qPrintable(answer->error));
    QTRY_VERIFY(shown.done());

    QCOMPARE(shown.texts(), QStringList{QStringLiteral("Operation failed!")});
    QCOMPARE(dialogStayed, bool(answer));
    int sent = 0;
    // None of these groups may have been sent by the refused action.
    for (int group : {0xC0, 0x5A, 0x45, 0x42, 0x90, 0x50, 0xF0})
        sent += out.count(group);
    QCOMPARE(sent, 0);
    QCOMPARE(ScenePasswords, passwordsBefore);
    QCOMPARE(PresetNames[3], QStringLiteral("Four"));
    // Cleared here, since init does not reset PresetNames.
    PresetNames[3].clear();
    QCOMPARE(LoadedFileName, QStringLiteral("before.znss"));
    QCOMPARE(CurrentPreset, 5);
    // The lock overlay must stay as it was before the action: hidden unless the row locked the
    // window.
    QCOMPARE(window->findChild<QLabel *>(QStringLiteral("lockOverlay"))->isHidden(), !locked);
    QVERIFY(window->isEnabled());
    QVERIFY(!progressBox()->isVisible());
    QVERIFY(timerRuns(window.get(), 2000));
    // The lock is undone here, since init does not reset DataLock.
    if (locked) {
        DataLock.clear();
        window->onPassword(false);
    }
}

void SceneTransferTest::startPath_data()
{
    // File name planted as the stored path, or empty for none.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("command");
    // The file name the dialog must suggest.
    QTest::addColumn<QString>("start");

    // The suggestion is the stored file only when its suffix matches the command's kind of file,
    // written exactly in lower case. Otherwise, or when the file is gone, it is the suffix alone.
    // For example, "kept.znas" with savePC gives ".znss".
    QTest::newRow("save one, nothing stored") << "" << "savePC" << ".znss";
    QTest::newRow("save one, one-scene file stored") << "kept.znss" << "savePC" << "kept.znss";
    QTest::newRow("save one, all-scenes file stored") << "kept.znas" << "savePC" << ".znss";
    QTest::newRow("save all, all-scenes file stored") << "kept.znas" << "saveLocal" << "kept.znas";
    QTest::newRow("open one, one-scene file stored") << "kept.znss" << "callPC" << "kept.znss";
    QTest::newRow("open all, one-scene file stored") << "kept.znss" << "callLocal" << ".znas";
    QTest::newRow("open one, stored file gone") << "gone.znss" << "callPC" << ".znss";
    QTest::newRow("save one, suffix in capitals") << "kept.ZNSS" << "savePC" << ".znss";
}

void SceneTransferTest::startPath()
{
    QFETCH(QString, stored);
    QFETCH(QString, command);
    QFETCH(QString, start);
    if (!stored.isEmpty()) {
        const QString path = dir->filePath(stored);
        // A stored name starting with "gone" is stored without any file behind it.
        if (!stored.startsWith(QLatin1String("gone")))
            QVERIFY(writeBytes(path, "x"));
        storePath(path);
    }
    const QString before = storedPath();

    // Cancelled: the stored path stays, nothing is sent.
    Outgoing out(window.get());
    FileDialogSeen seen;
    auto chooser = answerFileDialog(QString(), &seen);
    // Maps each command name to the MainWindow slot that opens that dialog.
    const QHash<QString, void (MainWindow::*)()> commands = {
        {QStringLiteral("savePC"), &MainWindow::onSavePC},
        {QStringLiteral("saveLocal"), &MainWindow::onSaveLocal},
        {QStringLiteral("callPC"), &MainWindow::onCallPC},
        {QStringLiteral("callLocal"), &MainWindow::onCallLocal}};
    (window.get()->*commands.value(command))();
    QVERIFY2(chooser->answered, qPrintable(chooser->error));
    QCOMPARE(QFileInfo(seen.start).fileName(), start);
    const bool save = command.startsWith(QLatin1String("save"));
    const bool all = command.endsWith(QLatin1String("Local"));
    QCOMPARE(seen.save, save);
    QCOMPARE(seen.title, save ? QStringLiteral("Save scene file") : QStringLiteral("Select the open scene file"));
    QCOMPARE(seen.filters,
             QStringList{all ? QStringLiteral("scenne file(*.znas)") : QStringLiteral("scenne file(*.znss)")});
    // A cancelled dialog must not change the stored path.
    QCOMPARE(storedPath(), before);
    QCOMPARE(out.count(0x51) + out.count(0x50) + out.count(0x90) + out.count(0xC0), 0);
}

void SceneTransferTest::runUpload(const std::function<void()> &start, bool all)
{
    // The device's reload comes ten seconds after the end marker: run it at once.
    Script script;
    // Marker 2 ends an all-scene upload and marker 4 a one-scene upload, as upload's marker check
    // shows.
    const int endMarker = all ? 2 : 4;
    // When the device has received the end marker, the step calls endSceneUpload itself.
    script.when([endMarker] { return DeviceEmulator::instance().state().scenes.markers.contains(endMarker); },
                [this] { window->endSceneUpload(); });
    start();
    // The step had to fire while start() was still running, inside the slot's modal loop.
    QVERIFY(script.finished());
}

void SceneTransferTest::upload_data()
{
    QTest::addColumn<bool>("all");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QStringList>("slotsHex");
    QTest::addColumn<QStringList>("passwords");

    // A one-scene file carries only slot 6, so entries 0 to 5 keep the "000000" that upload sets
    // before it starts.
    const QStringList presets = times(6, QStringLiteral("000000"));
    QTest::newRow("one scene") << false << "" << QStringList{"b3acb5cdd2f4"}
                               << presets + QStringList{QStringLiteral("超低音")};
    QTest::newRow("all scenes") << true << ""
                                << QStringList{"313131313131", Empty, "b3acb5cdd2f4", Empty,
                                               "353535353535", Empty, "373737373737"}
                                << QStringList{"111111", "", QStringLiteral("超低音"), "", "555555", "", "777777"};
    // A duplicate or stray acknowledgement at batch 40 must not disturb the order; the Empty slot
    // leaves password 6 empty.
    QTest::newRow("duplicate ack") << false << "duplicate" << QStringList{Empty}
                                   << presets + QStringList{QString()};
    QTest::newRow("stray ack") << false << "stray" << QStringList{Empty} << presets + QStringList{QString()};
}

void SceneTransferTest::upload()
{
    QFETCH(bool, all);
    QFETCH(QString, fault);
    QFETCH(QStringList, slotsHex);
    QFETCH(QStringList, passwords);
    DeviceEmulator &device = DeviceEmulator::instance();
    for (int i = 0; i < 6; ++i)
        ScenePasswords[i] = QStringLiteral("000000");
    LoadedFileName = QStringLiteral("before.znss");
    CurrentPreset = 3;
    // Faults hit at batch 600 for all scenes or 40 for one scene. The stray row always uses 40.
    if (fault == QLatin1String("duplicate"))
        setFaults([all](emulator::SceneFaults &f) { f.duplicateAck = all ? 600 : 40; });
    else if (fault == QLatin1String("stray"))
        setFaults([](emulator::SceneFaults &f) { f.strayAck = 40; });

    // A seeded image set of seven scenes or one scene, which the device must hold afterwards byte
    // for byte.
    const QByteArray image = images(all ? 7 : 1, 99);
    const QString name = all ? QStringLiteral("upload.znas") : QStringLiteral("upload.znss");
    const QString path = writeSceneFile(name, all, image, slotsHex);
    QSignalSpy periods(window.get(), &MainWindow::sigsetTime);
    FileDialogSeen seen;
    auto chooser = answerFileDialog(path, &seen);
    QString boxText;
    auto box = watchProgressBox(&boxText);
    runUpload([&] {
        if (all)
            window->onCallLocal();
        else
            window->onCallPC();
    }, all);
    QVERIFY2(chooser->answered, qPrintable(chooser->error));
    QCOMPARE(seen.title, QStringLiteral("Select the open scene file"));
    QVERIFY(!seen.save);
    QCOMPARE(boxText, QStringLiteral("Updating data"));

    // 1. The device holds the file's images, every batch once and in order.
    const int batches = all ? 1225 : 175;
    const DeviceState state = device.state();
    // Every batch was received exactly once and in order, even with a duplicate or stray
    // acknowledgement.
    QCOMPARE(state.scenes.received, range(batches));
    QCOMPARE(state.scenes.uploaded.left(image.size()), image);
    // Exactly two markers: start then end, 1 and 2 for all scenes or 3 and 4 for one scene.
    QCOMPARE(state.scenes.markers, (QList<int>{all ? 1 : 3, all ? 2 : 4}));

    // 2. Passwords before the start marker, the start marker before the first batch,
    //    one identify after the end marker.
    QByteArray passwordPayload = QByteArray::fromHex("c0");
    for (int i = 0; i < ScenePasswordCount; ++i)
        passwordPayload += i < 6 && !all ? QByteArray("000000") : QByteArray::fromHex(slotsHex.at(all ? i : 0).toLatin1());
    passwordPayload += QByteArray(8, char(0xFF));
    const QList<QByteArray> frames = device.receivedFrames();
    // The frame is built with AllData::commandFrame and must appear exactly as built.
    const int passwordsAt = frames.indexOf(AllData::commandFrame(passwordPayload));
    const QList<int> starts = positionsOf(frames, 0x90, all ? 1 : 3);
    const QList<int> ends = positionsOf(frames, 0x90, all ? 2 : 4);
    const QList<int> batchFrames = positionsOf(frames, 0x50);
    QVERIFY(passwordsAt >= 0);
    QCOMPARE(starts.size(), 1);
    QCOMPARE(ends.size(), 1);
    QVERIFY(passwordsAt < starts.first());
    QVERIFY(starts.first() < batchFrames.first());
    QVERIFY(batchFrames.last() < ends.first());
    // Exactly one identify frame after the end marker: the device's reload.
    int identifies = 0;
    for (int at : positionsOf(frames, 0xF0, 0x00))
        identifies += at > ends.first() ? 1 : 0;
    QCOMPARE(identifies, 1);

    // 3. The data model took the file; the device was loaded again.
    for (int i = 0; i < ScenePasswordCount; ++i)
        QCOMPARE(ScenePasswords[i], passwords.at(i));
    QCOMPARE(LoadedFileName, name);
    // The current preset goes back to its start value after the upload.
    QCOMPARE(CurrentPreset, 40);
    QCOMPARE(storedPath(), path);
    QCOMPARE(periods.first(), (QList<QVariant>{10, 10}));
    QCOMPARE(periods.last(), (QList<QVariant>{10, 100}));
    QVERIFY(linkedAndIdle());
    QVERIFY(window->isEnabled());

    // 4. The upload is over: a late acknowledgement or end sends nothing.
    Outgoing out(window.get());
    // Sent after the upload has ended: a last acknowledgement and another end must send no batch,
    // marker or identify.
    window->CommunicationData(ackPayload(batches - 1));
    window->endSceneUpload();
    QCOMPARE(out.count(0x50) + out.count(0x90) + out.count(0xF0), 0);
}

void SceneTransferTest::uploadFaults_data()
{
    QTest::addColumn<bool>("all");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("batch");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("unplug") << false << "unplug" << 60 << QStringList{Disconnected};
    QTest::newRow("silence") << false << "silence" << 60 << QStringList{NotResponding};
    // Batch -1 is unused: the device is unplugged once the end marker has arrived, just before the
    // reload.
    QTest::newRow("unplug before the reload") << false << "unplug at end" << -1
                                              << QStringList{Disconnected};
}

void SceneTransferTest::uploadFaults()
{
    QFETCH(bool, all);
    QFETCH(QString, fault);
    QFETCH(int, batch);
    QFETCH(QStringList, messages);
    DeviceEmulator &device = DeviceEmulator::instance();
    const QByteArray image = images(all ? 7 : 1, 7);
    const QString path = writeSceneFile(all ? QStringLiteral("f.znas") : QStringLiteral("f.znss"), all,
                                        image, times(all ? 7 : 1, Empty));
    const QByteArray fileBefore = readBytes(path);

    // 1. The fault: the device goes away, or stops answering and the box stalls.
    Script script;
    bool restarted = false;
    if (fault == QLatin1String("unplug"))
        setFaults([batch](emulator::SceneFaults &f) { f.unplugAt = batch; });
    if (fault == QLatin1String("silence")) {
        setFaults([batch](emulator::SceneFaults &f) { f.silentFrom = batch; });
        // Waits until the device has received the batch it stays silent on while the watchdog
        // runs. The acknowledgement is then fed by hand, it must start a fresh watchdog, and the
        // box is made to give up.
        script.when([&] { return device.state().scenes.received.contains(batch) && watchdog(window.get()); },
                    [&] {
                        watchdog(window.get())->stop();
                        window->CommunicationData(ackPayload(batch));
                        restarted = watchdog(window.get()) != nullptr;
                        stallProgressBox();
                    });
    }
    if (fault == QLatin1String("unplug at end"))
        script.when([&] { return device.state().scenes.markers.contains(4); }, [&] { device.unplug(); });
    FileDialogSeen seen;
    auto chooser = answerFileDialog(path, &seen);
    Messages shown(zeros(messages.size()), LongTries);
    if (all)
        window->onCallLocal();
    else
        window->onCallPC();
    QVERIFY2(chooser->answered, qPrintable(chooser->error));
    QVERIFY(script.finished());
    if (fault == QLatin1String("silence")) {
        // The box gave up without a word: the upload is over before the watchdog ends the link.
        QVERIFY(restarted);
        // Giving up shows no box. The not-responding box comes only after timeDetectionConnStatus
        // is called below.
        QVERIFY(shown.shown.isEmpty());
        Outgoing afterStall(window.get());
        window->CommunicationData(ackPayload(batch + 1));
        QCOMPARE(afterStall.count(0x50) + afterStall.count(0x90), 0);
        window->timeDetectionConnStatus();
    }
    QTRY_VERIFY(shown.done());
    QCOMPARE(shown.texts(), messages);
    QVERIFY(showsIcon(shown.shown.first(), "error.png"));

    // 2. A window that works, an unchanged file; the upload's end, when it comes, does nothing.
    QVERIFY(!progressBox()->isVisible());
    QVERIFY(window->isEnabled());
    // An upload only reads the file and must leave its bytes as they were.
    QCOMPARE(readBytes(path), fileBefore);
    QTRY_VERIFY(!CommunicationThread::isConnected);
    Outgoing out(window.get());
    // With the link gone, a late end of the upload must not send an identify.
    window->endSceneUpload();
    QCOMPARE(out.count(0xF0), 0);

    // 3. After reconnecting: no stray command, even when the end comes late.
    device.reset();
    QVERIFY(connectDevice());
    Outgoing late(window.get());
    window->endSceneUpload();
    window->CommunicationData(ackPayload(batch + 1));
    QCOMPARE(late.count(0x50) + late.count(0x90) + late.count(0xC0) + late.count(0xF0), 0);
    const QList<QByteArray> frames = device.receivedFrames();
    QCOMPARE(positionsOf(frames, 0x50).size() + positionsOf(frames, 0x90).size(), 0);
    QCOMPARE(positionsOf(frames, 0xF0, 0x00).size(), 1);
}

void SceneTransferTest::rejectedFiles_data()
{
    QTest::addColumn<QString>("how");
    // File name; "pipe" names become FIFOs, "gone" names are never written, and "web" names are
    // dropped as a web URL.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("icon");

    const QByteArray one = encipherBlocks(plaintext(false, images(1, 3), {Empty}), DefaultKey);
    const QByteArray seven = encipherBlocks(plaintext(true, images(7, 3), times(7, Empty)), DefaultKey);
    const QString error = QStringLiteral("Error");
    QTest::newRow("all scenes through the one-scene command")
        << "callPC" << "wrong.znss" << seven << error << FormatText << "error.png";
    QTest::newRow("one scene through the all-scenes command")
        << "callLocal" << "wrong.znas" << one << error << FormatText << "error.png";
    QTest::newRow("dropped one-scene name holding all scenes")
        << "drop" << "wrong.znss" << seven << error << FormatText << "error.png";
    // The valid one-scene file with six zero bytes appended, so only its length is wrong.
    QTest::newRow("six bytes too many") << "callPC" << "long.znss" << one + QByteArray(6, '\0') << error
                                        << FormatText << "error.png";
    // The first 7008 bytes of the valid file, so only the length is short.
    QTest::newRow("truncated") << "callPC" << "short.znss" << one.left(7008) << error << FormatText
                               << "error.png";
    QTest::newRow("empty") << "callPC" << "empty.znss" << QByteArray() << error << FormatText << "error.png";
    // Enciphered with the all-scene head but only one image, under the one-scene name.
    QTest::newRow("all-scenes head")
        << "callPC" << "head.znss"
        << encipherBlocks(plaintext(true, images(1, 3), {Empty}), DefaultKey) << error << FormatText
        << "error.png";
    // Enciphered with the key "246810" instead of DefaultKey.
    QTest::newRow("other key") << "callPC" << "key.znss"
                               << encipherBlocks(plaintext(false, images(1, 3), {Empty}), "246810")
                               << error << FormatText << "error.png";
    QTest::newRow("dropped file gone") << "drop" << "gone.znss" << QByteArray() << "Prompted"
                                       << "Error in opening data" << "error.png";
    QTest::newRow("pipe through the one-scene command") << "callPC" << "pipe.znss" << QByteArray()
                                                        << "Prompted" << "Error in opening data"
                                                        << "error.png";
    QTest::newRow("dropped pipe") << "drop" << "pipe.znas" << QByteArray() << "Prompted"
                                  << "Error in opening data" << "error.png";
    QTest::newRow("dropped link to a web page")
        << "drop" << "web.znss" << one << error
        << "Please import files with suffixes (. znss) and (. znas)!" << "error.png";
    // A valid file refused only because the link was dropped first, and shown with the remind icon
    // instead of the error icon.
    QTest::newRow("not connected") << "unlinked" << "fine.znss" << one << "Prompted"
                                   << "Device not connected!" << "remind.png";
}

// Puts a bad file, or a good one while unlinked, in the window's way by a command or a drop. The
// single error box must then match, and nothing may be sent, loaded or changed in the data model.
void SceneTransferTest::rejectedFiles()
{
    QFETCH(QString, how);
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(QString, icon);
    const QString path = dir->filePath(name);
    std::unique_ptr<PipeWatch> pipe;
    // PipeWatch makes the FIFO and watches whether anyone opens it for reading. "gone" names leave
    // no file; every other name is written, empty content included.
    if (name.startsWith(QLatin1String("pipe")))
        pipe = std::make_unique<PipeWatch>(path);
    else if (!name.startsWith(QLatin1String("gone")))
        QVERIFY(writeBytes(path, content));
    if (how == QLatin1String("unlinked")) {
        // Clicking the connect button while linked drops the link, and the next case's init
        // connects again.
        window->on_toolButton_Connect_clicked();
        QTRY_VERIFY(!CommunicationThread::isConnected);
    }
    // Marker values that a rejected file must leave untouched.
    ScenePasswords[6] = QStringLiteral("424242");
    LoadedFileName = QStringLiteral("before.znss");
    CurrentPreset = 3;

    // 1. The file reaches openFile through a command or a drop (asked and confirmed).
    Outgoing out(window.get());
    FileDialogSeen seen;
    kemrtest::ModalAnswerPtr chooser;
    const bool drop = how == QLatin1String("drop");
    // A local drop first asks whether to load, and that box is confirmed with its second button
    // before the error box gets its first button. A web drop is refused with a single error box.
    const bool asked = drop && !name.startsWith(QLatin1String("web"));
    Messages shown(asked ? QList<int>{1, 0} : QList<int>{0});
    if (drop) {
        // The web URL uses a reserved name that never resolves.
        dropUrl(window.get(), name.startsWith(QLatin1String("web"))
                                  ? QUrl(QStringLiteral("http://example.invalid/") + name)
                                  : QUrl::fromLocalFile(path));
    } else {
        chooser = answerFileDialog(path, &seen);
        if (how == QLatin1String("callLocal"))
            window->onCallLocal();
        else
            window->onCallPC();
        QVERIFY2(chooser->answered, qPrintable(chooser->error));
    }
    QTRY_VERIFY(shown.done());

    // 2. Its message, and nothing else changed or sent.
    QCOMPARE(shown.shown.size(), asked ? 2 : 1);
    const Message &m = shown.shown.last();
    QCOMPARE(m.title, title);
    QCOMPARE(m.text, text);
    QVERIFY(showsIcon(m, qPrintable(icon)));
    QCOMPARE(out.count(0xC0) + out.count(0x90) + out.count(0x50), 0);
    QCOMPARE(ScenePasswords[6], QStringLiteral("424242"));
    QCOMPARE(LoadedFileName, QStringLiteral("before.znss"));
    QCOMPARE(CurrentPreset, 3);
    // Nothing of the rejected file stays in the shared buffer.
    QVERIFY(FileBuffer.isEmpty());
    QVERIFY(!progressBox()->isVisible());
    QVERIFY(window->isEnabled());
    // A path chosen in the dialog is kept even for a rejected file; a drop keeps none.
    QCOMPARE(storedPath(), drop ? QString() : path);
    // Nobody ever opened the pipe for reading.
    if (pipe)
        QVERIFY(!pipe->stop());
}

void SceneTransferTest::dragEnter_data()
{
    QTest::addColumn<QList<QUrl>>("urls");
    QTest::addColumn<bool>("accepted");

    // Accepted drags have a local first URL whose name ends in a lower-case ".znss" or ".znas".
    // The two-dot and percent-encoded rows show that only the last suffix counts and that the name
    // is decoded first.
    QTest::newRow("one scene") << QList<QUrl>{QUrl::fromLocalFile("/data/a.znss")} << true;
    QTest::newRow("all scenes") << QList<QUrl>{QUrl::fromLocalFile("/data/a.znas")} << true;
    QTest::newRow("two dots") << QList<QUrl>{QUrl::fromLocalFile("/data/a.b.znas")} << true;
    QTest::newRow("encoded name") << QList<QUrl>{QUrl(QStringLiteral("file:///data/my%20car.znss"))} << true;
    // Rejected: capitals, a different final suffix, no dot, a matching file that is only the
    // second URL, and text with no URL.
    QTest::newRow("capitals") << QList<QUrl>{QUrl::fromLocalFile("/data/A.ZNSS")} << false;
    QTest::newRow("other suffix") << QList<QUrl>{QUrl::fromLocalFile("/data/a.znss.bak")} << false;
    QTest::newRow("no dot") << QList<QUrl>{QUrl::fromLocalFile("/data/znss")} << false;
    QTest::newRow("second url only")
        << QList<QUrl>{QUrl::fromLocalFile("/data/a.txt"), QUrl::fromLocalFile("/data/b.znss")} << false;
    QTest::newRow("no url") << QList<QUrl>{} << false;
}

void SceneTransferTest::dragEnter()
{
    QFETCH(QList<QUrl>, urls);
    QFETCH(bool, accepted);
    QMimeData mime;
    // With no URL, the mime data carries the file name as plain text, which must still be refused.
    if (urls.isEmpty())
        mime.setText(QStringLiteral("a.znss"));
    else
        mime.setUrls(urls);
    QDragEnterEvent event(QPoint(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // Starts the event as not accepted, so the result after sending shows only what the window
    // decided.
    event.setAccepted(false);
    QApplication::sendEvent(window.get(), &event);
    QCOMPARE(event.isAccepted(), accepted);
}

void SceneTransferTest::dropQuestion_data()
{
    QTest::addColumn<QString>("name");
    // 0 is the first button, -1 closes the box, and 1 is the second button, which confirms the
    // load.
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("loads");

    QTest::newRow("cancelled") << "drop.znss" << 0 << false;
    QTest::newRow("closed") << "drop.znss" << -1 << false;
    // The space in the name checks that the question shows the decoded file name.
    QTest::newRow("confirmed, name with a space") << "my car.znss" << 1 << true;
}

void SceneTransferTest::dropQuestion()
{
    QFETCH(QString, name);
    QFETCH(int, answer);
    QFETCH(bool, loads);
    DeviceEmulator &device = DeviceEmulator::instance();
    const QByteArray image = images(1, 21);
    const QString path = writeSceneFile(name, false, image, {Empty});

    Outgoing out(window.get());
    Messages shown({answer});
    const auto drop = [&] { dropUrl(window.get(), QUrl::fromLocalFile(path)); };
    // A confirmed drop starts an upload, so it runs under runUpload, which completes the end of
    // the upload; other drops just run.
    if (loads)
        runUpload(drop, false);
    else
        drop();
    // Checked at once without polling: the question is answered while the drop is being delivered,
    // before dropUrl returns.
    QVERIFY(shown.done());
    QCOMPARE(shown.shown.size(), 1);
    QCOMPARE(shown.shown.first().title, QStringLiteral("Warning"));
    QCOMPARE(shown.shown.first().text, QStringLiteral("Whether to load %1?").arg(name));
    QVERIFY(showsIcon(shown.shown.first(), "warn.png"));

    // Only OK loads the file, from the dropped path; a drop stores no path.
    if (loads) {
        QCOMPARE(device.state().scenes.uploaded.left(ImageBytes), image);
        QCOMPARE(LoadedFileName, name);
        QVERIFY(linkedAndIdle());
    } else {
        QCOMPARE(out.count(0xC0) + out.count(0x90) + out.count(0x50), 0);
        QCOMPARE(LoadedFileName, QString());
    }
    QVERIFY(storedPath().isEmpty());
}

// Runs every slot of the test class with the given command-line arguments; QTest::qExec returns 0
// when every case passed.
int runSceneTransferTests(int argc, char **argv)
{
    SceneTransferTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_scenetransfer.moc"
