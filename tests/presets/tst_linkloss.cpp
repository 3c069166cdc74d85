// Device actions that wait before they go on (preset recall, store and delete, the data
// clear and the factory reset, the firmware transfer's end, the scene save's end) when the
// link ends during a wait: nothing of the action goes on, no box opens, no later message
// comes. A new link that comes up meanwhile loads on its own and the old action stays out
// of its way. Actions whose box (a question, the preset name, the file dialog) is confirmed
// after the link ended say so and do nothing.

#include "presettests.h"

#include "alldata.h"
#include "communicationthread.h"
#include "deviceemulator.h"
#include "mainwindow.h"
#include "modalanswer.h"
#include "tipdialog.h"
#include "waitdialog.h"

#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <array>
#include <functional>
#include <memory>

using communication::CommunicationThread;
using emulator::DeviceEmulator;

namespace {

const QString Disconnected = QStringLiteral("The device is disconnected!");
const QString ResetQuestion = QStringLiteral("Do you want to restore factory settings?");

// Every frame the window hands to the worker from its start on.
class Sent
{
public:
    explicit Sent(MainWindow *window)
    {
        QObject::connect(window, &MainWindow::CommunicationWriteIO, &guard,
                         [this](const QByteArray &frame) { frames << frame; });
        QObject::connect(window, &MainWindow::CommunicationWrite, &guard,
                         [this](const QByteArray &, const QByteArray &frame) { frames << frame; });
    }
    // Frames of a group (and first record byte) at or after position from.
    int count(int group, int firstByte = -1, int from = 0) const
    {
        int n = 0;
        for (int i = from; i < frames.size(); ++i) {
            const QByteArray &f = frames.at(i);
            if (f.size() > 4 && quint8(f.at(3)) == group && (firstByte < 0 || quint8(f.at(4)) == firstByte))
                ++n;
        }
        return n;
    }
    QList<QByteArray> frames;

private:
    QObject guard;
};

QString boxText(QDialog *box)
{
    auto *label = box->findChild<QLabel *>(QStringLiteral("label_text"));
    return label ? label->text() : QString();
}

// Counts each showing of a widget.
class ShowCounter : public QObject
{
public:
    explicit ShowCounter(QWidget *widget) { widget->installEventFilter(this); }
    int shown = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            ++shown;
        return false;
    }
};

// Answers every message box with its first button (the reset question with OK) unless told
// to hold it, and keeps its text; counts each showing of the progress box.
class Boxes : public QObject
{
public:
    explicit Boxes(std::function<bool(const QString &)> holds) : hold(std::move(holds))
    {
        connect(&timer, &QTimer::timeout, this, [this] {
            auto *tip = qobject_cast<TipDialog *>(QApplication::activeModalWidget());
            if (!tip || !tip->isVisible())
                return;
            const QString text = boxText(tip);
            if (hold(text))
                return;
            texts << text;
            const bool question = text == ResetQuestion;
            tip->findChild<QPushButton *>(question ? QStringLiteral("pushButton_2")
                                                   : QStringLiteral("pushButton_1"))
                ->click();
        });
        timer.start(5);
    }
    QStringList texts;
    ShowCounter progress{presettests::topLevel<WaitDialog>()};

private:
    std::function<bool(const QString &)> hold;
    QTimer timer;
};

// Chooses path in a save's file dialog.
QString acceptFile(QDialog *box, const QString &path)
{
    qobject_cast<QFileDialog *>(box)->selectFile(path);
    box->accept();
    return box->isVisible() ? QStringLiteral("the dialog kept %1").arg(path) : QString();
}

kemrtest::ModalAnswerPtr chooseFile(const QString &path)
{
    return kemrtest::answerModalOf("QFileDialog", [path](QDialog *box) { return acceptFile(box, path); },
                                   1500);
}

// The current scene's name under the master volume.
QString sceneLabel(MainWindow *window)
{
    return window->findChild<QLabel *>(QStringLiteral("label_Sound_V"))->text();
}

bool watchdogRuns(MainWindow *window)
{
    for (const QTimer *timer : window->findChildren<QTimer *>()) {
        if (timer->interval() == 100000 && timer->isActive())
            return true;
    }
    return false;
}

} // namespace

class LinkLossTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void actionStopsWhenLinkEnds_data();
    void actionStopsWhenLinkEnds();
    void confirmAfterLinkEnds_data();
    void confirmAfterLinkEnds();

private:
    std::unique_ptr<MainWindow> window;
};

void LinkLossTest::init()
{
    presettests::resetModel();
    DeviceEmulator::instance().reset();
}

void LinkLossTest::cleanup()
{
    QVERIFY(presettests::disconnect(window.get()));
    window.reset();
}

void LinkLossTest::actionStopsWhenLinkEnds_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("wait");     // what shows that the action waits
    QTest::addColumn<bool>("newLink");     // a new link comes up right after the end
    QTest::addColumn<bool>("silent");      // the new link's device never answers its load

    QTest::newRow("recall, 100 ms after the passwords") << "recall" << "passwords" << false << false;
    QTest::newRow("recall, 1000 ms after the recall") << "recall" << "recall" << false << false;
    QTest::newRow("recall, 1000 ms, new link") << "recall" << "recall" << true << false;
    QTest::newRow("store, 500 ms after the end") << "store" << "end" << false << false;
    QTest::newRow("delete, 500 ms after the end") << "delete" << "end" << false << false;
    QTest::newRow("clear, reload delay") << "clear" << "reload" << false << false;
    QTest::newRow("clear, reload delay, new link") << "clear" << "reload" << true << false;
    QTest::newRow("refused clear, its message") << "refused clear" << "message" << false << false;
    QTest::newRow("refused clear, its message, new link") << "refused clear" << "message" << true << false;
    QTest::newRow("reset, reload delay, new link") << "reset" << "reload" << true << false;
    QTest::newRow("firmware, 200 ms before the end notice") << "firmware" << "end" << false << false;
    QTest::newRow("scene save, 500 ms after the file") << "save" << "file" << false << false;
    QTest::newRow("scene save, 500 ms, new link") << "save" << "file" << true << false;
    // The new link's load outlasts the save's wait: its watchdog must still run after it.
    QTest::newRow("scene save, 500 ms, new link that stalls") << "save" << "file" << true << true;
}

void LinkLossTest::actionStopsWhenLinkEnds()
{
    QFETCH(QString, action);
    QFETCH(QString, wait);
    QFETCH(bool, newLink);
    QFETCH(bool, silent);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString saved = dir.filePath(QStringLiteral("scene_KEMR406T.znss"));
    emulator::DeviceState state;
    if (action == QLatin1String("refused clear"))
        state.clearStatus = 1;
    DeviceEmulator::instance().setDeviceState(state);
    window = presettests::connectedWindow();
    QVERIFY(window);
    Sent sent(window.get());
    QSignalSpy load(window.get(), &MainWindow::sigSetLoad);

    // 1. The link ends as soon as the action waits, as the worker reports an unplug; a new
    //    link is opened at once where the row asks for one.
    int sentAtEnd = -1;
    int shownAtEnd = -1;
    int textsAtEnd = -1;
    const QString refused = QStringLiteral("Operation failed!");
    Boxes boxes([&](const QString &text) { return text == refused && sentAtEnd < 0; });
    const std::function<bool()> waits = [&]() -> bool {
        if (wait == QLatin1String("passwords"))
            return sent.count(0xC0) > 0;
        if (wait == QLatin1String("recall"))
            return sent.count(0x5A) > 0;
        if (wait == QLatin1String("end"))
            return !load.isEmpty() && load.last().at(0).toInt() == 100;
        if (wait == QLatin1String("reload"))
            return window->findChild<QTimer *>(QStringLiteral("reloadDeviceDataTimer")) != nullptr;
        if (wait == QLatin1String("file"))
            return QFileInfo::exists(saved);
        auto *tip = qobject_cast<TipDialog *>(QApplication::activeModalWidget());
        return tip && boxText(tip) == refused;
    };
    QTimer trigger;
    connect(&trigger, &QTimer::timeout, this, [&] {
        if (sentAtEnd >= 0 || !waits())
            return;
        trigger.stop();
        sentAtEnd = sent.frames.size();
        shownAtEnd = boxes.progress.shown;
        textsAtEnd = boxes.texts.size();
        window->CommunicationCheckout(-2);
        DeviceEmulator::instance().setSilent(silent);
        if (newLink)
            emit window->CommunicationStart(DeviceEmulator::VendorId, DeviceEmulator::ProductId);
    });
    trigger.start(1);

    // 2. The action.
    if (action == QLatin1String("recall")) {
        window->onLoadMode(2);
    } else if (action == QLatin1String("store")) {
        window->onSaveMode(2, QString());
    } else if (action == QLatin1String("delete")) {
        window->onDeleteMode(0x52);
    } else if (action == QLatin1String("reset")) {
        window->onReset();
    } else if (action.endsWith(QLatin1String("clear"))) {
        window->onClearData();
    } else if (action == QLatin1String("save")) {
        // Batch requests go out at once instead of every 100 ms.
        emit window->sigsetTime(1, 1);
        auto chooser = chooseFile(dir.filePath(QStringLiteral("scene")));
        window->onSavePC();
        QVERIFY2(chooser->answered, qPrintable(chooser->error));
    } else {
        FirmwarePackets = {QByteArray(128, '\x11')};
        FirmwareLength = 128;
        FirmwareChecksum = 0x880;
        window->onUpDate_Start();
    }
    QVERIFY(QTest::qWaitFor([&] { return sentAtEnd >= 0; }, 20000));
    if (newLink) {
        QVERIFY(QTest::qWaitFor([] { return CommunicationThread::isConnected.load(); }, 5000));
        QVERIFY(QTest::qWaitFor([this] { return !presettests::topLevel<WaitDialog>()->isVisible(); }, 20000));
        auto *connect = window->findChild<QToolButton *>(QStringLiteral("toolButton_Connect"));
        if (!silent)
            QVERIFY(QTest::qWaitFor([connect] { return connect->text() == QLatin1String("Connected"); }, 20000));
    }
    // Whatever the action would still do runs now: a reload delay ends at once.
    if (QTimer *reload = window->findChild<QTimer *>(QStringLiteral("reloadDeviceDataTimer"))) {
        reload->stop();
        QMetaObject::invokeMethod(reload, "timeout", Qt::DirectConnection);
    }
    QTest::qWait(50);

    // 3. The link's one message (a message box still open keeps it from showing); after the
    //    end only a new link's own load went out and showed its box.
    const QStringList later = boxes.texts.mid(textsAtEnd);
    if (wait == QLatin1String("message"))
        QVERIFY2(later.isEmpty() || later == QStringList{Disconnected}, qPrintable(later.join(QLatin1Char('|'))));
    else
        QCOMPARE(later, QStringList{Disconnected});
    QCOMPARE(sent.count(0xF0, 0x00, sentAtEnd), newLink ? 1 : 0);
    QCOMPARE(sent.count(0x5A, -1, sentAtEnd) + sent.count(0x23, -1, sentAtEnd), 0);
    if (!newLink)
        QCOMPARE(sent.frames.size(), sentAtEnd);
    // A new link that comes up inside the save's box loads without a box of its own: the
    // window has one progress box, and it is still running there.
    if (action != QLatin1String("save"))
        QCOMPARE(boxes.progress.shown - shownAtEnd, newLink ? 1 : 0);
    QVERIFY(!presettests::topLevel<WaitDialog>()->isVisible());
    // A load that got no answer still waits for its device, without a heartbeat.
    QCOMPARE(watchdogRuns(window.get()), silent);
    QCOMPARE(presettests::heartbeatRunning(window.get()), newLink && !silent);
    QVERIFY(window->isEnabled());
}

void LinkLossTest::confirmAfterLinkEnds_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("name");         // typed into the preset name box
    QTest::addColumn<QString>("refusal");      // what the confirmation says

    const QString presetDialog = QStringLiteral("Device not connect");
    const QString window = QStringLiteral("Device not connected!");
    QTest::newRow("preset delete, its question") << "delete" << "" << presetDialog;
    QTest::newRow("preset store, a new name") << "store" << "Live" << presetDialog;
    QTest::newRow("preset store, the shown name") << "store" << "Old" << presetDialog;
    QTest::newRow("clear data, its question") << "clear" << "" << window;
    QTest::newRow("scene save, its file dialog") << "save" << "" << window;
}

// The link ends while the box that stands between the action's check and its commands is
// open; the box is then confirmed.
void LinkLossTest::confirmAfterLinkEnds()
{
    QFETCH(QString, action);
    QFETCH(QString, name);
    QFETCH(QString, refusal);

    // Preset 2 is named "Old" and has a password of its own; the clear needs a locked device.
    emulator::DeviceState state;
    state.presets.stored[2] = true;
    state.presets.names[2] = "Old";
    QByteArray passwords = QByteArray::fromHex("c0ffffffffffffffffffffffff") + "222222";
    for (int i = 3; i < 6; ++i)
        passwords += QByteArray(6, char(0xFF));
    passwords += action == QLatin1String("clear") ? QByteArray("123456") : QByteArray(6, char(0xFF));
    state.records[QByteArray::fromHex("c0")] = passwords + QByteArray(8, char(0xFF));
    DeviceEmulator::instance().setDeviceState(state);
    window = presettests::connectedWindow();
    QVERIFY(window);
    QCOMPARE(PresetNames[2], QStringLiteral("Old"));
    QCOMPARE(ScenePasswords[2], QStringLiteral("222222"));
    QCOMPARE(DataLock.isEmpty(), action != QLatin1String("clear"));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    Sent sent(window.get());
    ShowCounter progress(presettests::topLevel<WaitDialog>());

    // What the window holds once the link has ended, before the box is confirmed.
    int sentAtEnd = -1;
    std::array<QString, ScenePasswordCount> passwordsAtEnd;
    std::array<QString, PresetCount> namesAtEnd;
    int presetAtEnd = -1;
    QString labelAtEnd;
    QStringList messages;
    const auto endLink = [&]() -> QString {
        window->CommunicationCheckout(-2);
        if (!QTest::qWaitFor([] { return !CommunicationThread::isConnected; }, 5000))
            return QStringLiteral("the link did not close");
        sentAtEnd = sent.frames.size();
        passwordsAtEnd = ScenePasswords;
        namesAtEnd = PresetNames;
        presetAtEnd = CurrentPreset;
        labelAtEnd = sceneLabel(window.get());
        return QString();
    };
    const auto click = [](QDialog *box, const char *button) -> QString {
        auto *target = box->findChild<QAbstractButton *>(QLatin1String(button));
        if (!target || !target->isVisible())
            return QStringLiteral("no %1").arg(QLatin1String(button));
        target->click();
        return QString();
    };
    const presettests::ModalStep answerMessage{QStringLiteral("TipDialog"), [&](QDialog *box) {
        messages << boxText(box);
        return click(box, "pushButton_1");
    }};

    // 1. Open the box, end the link while it is open, then confirm it.
    QList<presettests::ModalStep> steps;
    const auto confirmStep = [&](const QString &className, const std::function<QString(QDialog *)> &confirm) {
        steps << presettests::ModalStep{className, [&, confirm](QDialog *box) {
            if (qobject_cast<TipDialog *>(box))
                messages << boxText(box);
            const QString failure = endLink();
            return failure.isEmpty() ? confirm(box) : failure;
        }};
        steps << answerMessage << answerMessage;
    };
    const auto closeStep = [&](const QString &className) {
        steps << presettests::ModalStep{className, [](QDialog *box) {
            box->reject();
            return QString();
        }};
    };
    if (action == QLatin1String("delete") || action == QLatin1String("store")) {
        const bool store = action == QLatin1String("store");
        steps << presettests::ModalStep{QStringLiteral("SceneWindows"), [&, store](QDialog *box) {
            box->findChild<QToolButton *>(QStringLiteral("toolButton_Mode3"))->click();
            return click(box, store ? "pushButton_OK" : "pushButton_Delete");
        }};
        if (store) {
            confirmStep(QStringLiteral("EnterDialog"), [&](QDialog *box) {
                box->findChild<QLineEdit *>(QStringLiteral("lineEdit"))->setText(name);
                return click(box, "pushButton_2");
            });
        } else {
            confirmStep(QStringLiteral("TipDialog"), [&](QDialog *box) { return click(box, "pushButton_2"); });
        }
        closeStep(QStringLiteral("SceneWindows"));
    } else if (action == QLatin1String("clear")) {
        steps << presettests::ModalStep{QStringLiteral("EncryptionWindows"),
                                        [&](QDialog *box) { return click(box, "pushButton_1"); }};
        confirmStep(QStringLiteral("TipDialog"), [&](QDialog *box) { return click(box, "pushButton_2"); });
        closeStep(QStringLiteral("EncryptionWindows"));
    } else {
        confirmStep(QStringLiteral("QFileDialog"), [&](QDialog *box) {
            return acceptFile(box, dir.filePath(QStringLiteral("scene")));
        });
    }
    const presettests::ModalScriptPtr script = presettests::runModalScript(steps);
    if (action == QLatin1String("delete"))
        window->on_toolButton_Load_clicked();
    else if (action == QLatin1String("store"))
        window->on_toolButton_Save_clicked();
    else if (action == QLatin1String("clear"))
        window->onEncryption();
    else
        window->onSavePC();
    QVERIFY(presettests::waitScript(script));
    QVERIFY2(script->error.isEmpty(), qPrintable(script->error));

    // 2. The link's message, then the refusal; nothing sent, no progress box, nothing changed
    //    (the dialog stayed open until the script closed it).
    QStringList expected{QStringLiteral("The device is disconnected!"), refusal};
    if (action == QLatin1String("delete"))
        expected.prepend(QStringLiteral("Are you sure to delete the built-in sound Old?"));
    else if (action == QLatin1String("clear"))
        expected.prepend(QStringLiteral("Do you want to clear all data?"));
    QCOMPARE(messages, expected);
    QCOMPARE(sent.frames.size(), sentAtEnd);
    QCOMPARE(progress.shown, 0);
    QVERIFY(ScenePasswords == passwordsAtEnd);
    QVERIFY(PresetNames == namesAtEnd);
    QCOMPARE(CurrentPreset, presetAtEnd);
    QCOMPARE(sceneLabel(window.get()), labelAtEnd);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
    QVERIFY(window->isEnabled());
    QVERIFY(!watchdogRuns(window.get()));
}

int runLinkLossTests(int argc, char **argv)
{
    LinkLossTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_linkloss.moc"
