// The dialogs against the device emulator: after a load they show the device's values,
// their changes reach the device through the main window and the worker, the worker's
// send queue keeps every field, and the steering keys are learned end to end.

#include "dialogtests.h"
#include "frames.h"
#include "modalanswer.h"

#include "communicationthread.h"
#include "deviceemulator.h"
#include "gatewindows.h"
#include "inputvolumewindows.h"
#include "mainwindow.h"
#include "onoffwindows.h"
#include "optionreplies.h"
#include "powerwindows.h"
#include "protocol.h"
#include "sensitivitywindows.h"
#include "sourceratiowindows.h"
#include "steercontrolwindows.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QToolButton>
#include <QtTest>

#include <cstring>
#include <map>

using communication::CommunicationThread;
using emulator::DeviceEmulator;
using namespace dialogtest;

namespace {

// Twenty seconds for the window's load, used in connectWindow; QTRY macros without a timeout wait
// only five seconds.
const int LoadTimeoutMs = 20000;

// Looks a descendant up by object name; findChild returns null when the name is not found.
template <class W>
W *child(QWidget *dialog, const char *name)
{
    return dialog->findChild<W *>(QString::fromLatin1(name));
}

// Shorthand for clicks and enabled checks, where the widget's exact type does not matter.
QWidget *widget(QWidget *dialog, const char *name)
{
    return child<QWidget>(dialog, name);
}

// The dialog's requests reach the main window's command slot, as the main window wires its own.
template <class D>
void wire(D *dialog, MainWindow *window)
{
    // Without this a stand-alone dialog's signal reaches nothing, and no request goes to the
    // worker.
    QObject::connect(dialog, &D::sigSenderData, window, &MainWindow::SenderData);
}

// One byte of the record the emulated device holds for a group (and target).
int deviceByte(int group, int pos, const QByteArray &target = QByteArray())
{
    // Groups without a target use the default empty target; group 0x12 is read with a one-byte
    // zero target, which is also payload byte 1 in the sensitivity rows.
    const QByteArray record = DeviceEmulator::instance().state().record(quint8(group), target);
    // Returns -1 while the record is still shorter than pos, so QTRY_COMPARE keeps polling instead
    // of reading past the end. -1 can never equal a byte value.
    return pos < record.size() ? quint8(record.at(pos)) : -1;
}

} // namespace

// Every test uses the DeviceEmulator singleton, reset in init. A window exists only for tests that
// call connectWindow, and cleanup tears it down.
class TestDevice : public QObject
{
    Q_OBJECT

private slots:
    // Each test starts from the emulator's start values with an empty list of received frames,
    // which sendQueueKeepsFields compares exactly.
    void init();
    void cleanup();
    void cleanupTestCase();
    void sendQueueKeepsFields_data();
    void sendQueueKeepsFields();
    void loadedValuesAndChanges();
    void learningScript();

private:
    void connectWindow();
    std::unique_ptr<MainWindow> window;
};

void TestDevice::init()
{
    DeviceEmulator::instance().reset();
    freshModel();
}

void TestDevice::cleanup()
{
    // Only tests that created a window have a connection to close.
    if (window) {
        emit window->ThreadClose();
        // Waits until the static connection flag drops before destroying the window, so the next
        // test begins disconnected.
        QTRY_VERIFY(!CommunicationThread::isConnected);
        window.reset();
    }
}

void TestDevice::cleanupTestCase()
{
    // Runs once, after the last test, for the worker shared by every test.
    CommunicationThread::shutdown();
}

// Shows the main window and waits for it to be exposed before initAfterShow. The load has finished
// once the Connect button reads "Connected".
void TestDevice::connectWindow()
{
    window = std::make_unique<MainWindow>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    window->initAfterShow();
    QTRY_COMPARE_WITH_TIMEOUT(window->findChild<QToolButton *>(QStringLiteral("toolButton_Connect"))->text(),
                              QStringLiteral("Connected"), LoadTimeoutMs);
}

void TestDevice::sendQueueKeepsFields_data()
{
    // Slider actions read "Dialog slider object value". Pick actions read "Dialog pick object
    // text", where the text may contain spaces.
    QTest::addColumn<QStringList>("actions");   // "Dialog action..."
    QTest::addColumn<QStringList>("sent");      // payloads that reach the device, in order

    // Each payload is the group byte followed by fields, with 0xff marking an unchanged field. The
    // player slider's 40 is 0x28 at index 2 and Bluetooth's 30 is 0x1e at index 3. These are the
    // same positions deviceByte reads.
    QTest::newRow("player, Bluetooth, player volumes")
        << QStringList{"InputVolumeWindows slider horizontalSlider_PY 40",
                       "InputVolumeWindows slider horizontalSlider_BT 30",
                       "InputVolumeWindows slider horizontalSlider_PY 41"}
        << QStringList{"13ff28ffffffffffffff", "13ffff1effffffffffff", "13ff29ffffffffffffff"};
    // Two dialogs write the same group 0x42: the gate's 50 is 0x32 at index 5 and the ratio's 60
    // is 0x3c at index 8. The queue must keep the waiting gate field when the ratio frame arrives.
    QTest::newRow("noise gate, ratio, noise gate")
        << QStringList{"GateWindows slider horizontalSlider 50", "SourceRatioWindows slider horizontalSlider 60",
                       "GateWindows slider horizontalSlider 51"}
        << QStringList{"42ffffffff32ffffffffffff", "42ffffffffffffff3cffffff", "42ffffffff33ffffffffffff"};
    // The device byte is the delay text times ten. "4" gives 40 (0x28) at index 6, "2" gives 20
    // (0x14) at index 7, and "5" gives 50 (0x32).
    QTest::newRow("power-on, power-off, power-on delays")
        << QStringList{"OnOffWindows pick comboBox_on 4", "OnOffWindows pick comboBox_off 2",
                       "OnOffWindows pick comboBox_on 5"}
        << QStringList{"43ffffffffff28ff", "43ffffffffffff14", "43ffffffffff32ff"};
    // Byte 1 is the zero target, then one byte per input from index 2 on, sixteen in all. "20 VPP"
    // goes out as 0x7c and "56 VPP" as 0x63.
    QTest::newRow("inputs 1, 2, 1")
        << QStringList{"SensitivityWindows pick comboBox_HL_1 20 VPP", "SensitivityWindows pick comboBox_HL_2 20 VPP",
                       "SensitivityWindows pick comboBox_HL_1 56 VPP"}
        << QStringList{"12007c" + QStringLiteral("ff").repeated(15),
                       "1200ff7c" + QStringLiteral("ff").repeated(14),
                       "120063" + QStringLiteral("ff").repeated(15)};
    // The saving time fills bytes 4 and 5 high byte first: 300 is 0x012c and 301 is 0x012d. It
    // shares group 0x43 with the power-off delay.
    QTest::newRow("power saving, power-off delay, power saving")
        << QStringList{"PowerWindows slider horizontalSlider 300", "OnOffWindows pick comboBox_off 2",
                       "PowerWindows slider horizontalSlider 301"}
        << QStringList{"43ffffff012cffff", "43ffffffffffff14", "43ffffff012dffff"};
    // The same field twice in a row: the later value takes the waiting one's place.
    QTest::newRow("Bluetooth twice after the player")
        << QStringList{"InputVolumeWindows slider horizontalSlider_PY 40",
                       "InputVolumeWindows slider horizontalSlider_BT 30",
                       "InputVolumeWindows slider horizontalSlider_BT 31"}
        << QStringList{"13ff28ffffffffffffff", "13ffff1fffffffffffff"};
}

// Three quick changes, all queued before the next write tick: each field reaches the device, in order.
void TestDevice::sendQueueKeepsFields()
{
    QFETCH(QStringList, actions);
    QFETCH(QStringList, sent);

    // A worker of its own, without a main window, so the test decides when requests are queued and
    // when the write ticks run.
    CommunicationThread worker;
    worker.UsbInit(protocol::UsbVendorId, protocol::UsbProductId);
    // The worker is only useful after UsbInit finds the emulated device with the protocol's vendor
    // and product ids.
    QVERIFY(CommunicationThread::isConnected);
    // One dialog per name, even when several actions use it. Each has a recorder that keeps the
    // frames it requests.
    std::map<QString, AnyDialog> dialogs;
    std::vector<std::unique_ptr<Requests>> recorders;
    for (const QString &action : actions) {
        const QString name = action.section(QLatin1Char(' '), 0, 0);
        if (dialogs.count(name))
            continue;
        AnyDialog any = makeDialog(name);
        recorders.push_back(std::make_unique<Requests>(any.dialog.get()));
        // setTextUI fills the widgets before they are shown and changed.
        any.setTextUI();
        any.dialog->show();
        dialogs.emplace(name, std::move(any));
    }
    // Each request goes to the worker's queue as the main window hands it over.
    int taken = 0;
    for (const QString &action : actions) {
        const QString name = action.section(QLatin1Char(' '), 0, 0);
        // words[0] is the kind, words[1] the object name, and the rest is the value.
        const QStringList words = action.section(QLatin1Char(' '), 1).split(QLatin1Char(' '));
        QWidget *target = dialogs.at(name).dialog->findChild<QWidget *>(words.value(1));
        QVERIFY2(target, qPrintable(action));
        if (words.value(0) == QLatin1String("slider")) {
            static_cast<QSlider *>(target)->setValue(words.value(2).toInt());
        } else {
            auto *box = static_cast<QComboBox *>(target);
            // Pick texts such as "20 VPP" contain a space, so the remaining words are joined back
            // together before findText.
            box->setCurrentIndex(box->findText(words.mid(2).join(QLatin1Char(' '))));
        }
        // Hands each recorded frame to the worker as the main window would. Clearing afterwards
        // stops the next action from resending it.
        for (const auto &r : recorders) {
            for (const QByteArray &frame : r->frames)
                worker.IOWrite(frame);
            taken += r->frames.size();
            r->clear();
        }
    }
    // Each of the three actions produced exactly one request.
    QCOMPARE(taken, 3);
    // The ticks run only after all three writes are queued. Since the frame comparison is exact, a
    // spare tick that sent anything extra would fail the test.
    for (int tick = 0; tick < 5; ++tick)
        worker.timerWrite();

    QList<QByteArray> expected;
    for (const QByteArray &payload : hexList(sent))
        expected << emulator::commandFrame(payload);
    // The order must match. In the last row only two frames arrive, because Bluetooth 31 took the
    // place of the waiting 30.
    QCOMPARE(DeviceEmulator::instance().receivedFrames(), expected);
}

// After a load every dialog opens with the device's values; a change in each reaches the device.
void TestDevice::loadedValuesAndChanges()
{
    // connectWindow performs a full load from the emulator.
    connectWindow();
    DeviceEmulator &device = DeviceEmulator::instance();
    // The globals must already hold the emulator's start values, or the widget checks below would
    // test nothing.
    QCOMPARE(NoiseGate, 45);
    QCOMPARE(PowerSavingTime, 120);

    GateWindows gate;
    SourceRatioWindows ratio;
    OnOffWindows onOff;
    PowerWindows power;
    InputVolumeWindows volumes;
    SensitivityWindows sensitivity;
    wire(&gate, window.get());
    wire(&ratio, window.get());
    wire(&onOff, window.get());
    wire(&power, window.get());
    wire(&volumes, window.get());
    wire(&sensitivity, window.get());
    // Shown first, then filled by setTextUI from the loaded values.
    for (auto *dialog : std::initializer_list<DialogFrame *>{&gate, &ratio, &onOff, &power, &volumes, &sensitivity})
        dialog->show();
    gate.setTextUI();
    ratio.setTextUI();
    onOff.setTextUI();
    power.setTextUI();
    volumes.setTextUI();
    sensitivity.setTextUI();

    // The emulated device's start values.
    QCOMPARE(child<QLineEdit>(&gate, "lineEdit_Gate")->text(), QStringLiteral("-75dB"));
    QCOMPARE(child<QSlider>(&gate, "horizontalSlider")->value(), 45);
    QCOMPARE(child<QLineEdit>(&ratio, "lineEdit_Dec")->text(), QStringLiteral("35%"));
    QCOMPARE(child<QComboBox>(&onOff, "comboBox_on")->currentText(), QStringLiteral("4.5"));
    QCOMPARE(child<QComboBox>(&onOff, "comboBox_off")->currentText(), QStringLiteral("1.5"));
    QCOMPARE(child<QLineEdit>(&power, "lineEdit_time")->text(), QStringLiteral("120s"));
    QCOMPARE(child<QToolButton>(&power, "toolButton_SW")->text(), QStringLiteral("ON"));
    QCOMPARE(child<QLabel>(&volumes, "label_PY")->text(), QStringLiteral("31"));
    QCOMPARE(child<QLabel>(&volumes, "label_BT")->text(), QStringLiteral("32"));
    QCOMPARE(child<QLabel>(&volumes, "label_OC")->text(), QStringLiteral("35"));
    QCOMPARE(child<QLabel>(&volumes, "label_CA")->text(), QStringLiteral("36"));
    // Indices 0 and 15 are the first and last of the sixteen inputs.
    QCOMPARE(sensitivity.getComboBox_Obj(0)->currentText(), QStringLiteral("38 VPP"));
    QCOMPARE(sensitivity.getComboBox_Obj(15)->currentText(), QStringLiteral("44 VPP"));

    // Each change reaches the device through the signal, MainWindow::SenderData and the worker.
    child<QSlider>(&gate, "horizontalSlider")->setValue(50);
    child<QSlider>(&ratio, "horizontalSlider")->setValue(60);
    child<QComboBox>(&onOff, "comboBox_on")->setCurrentIndex(8);    // "7"
    child<QComboBox>(&onOff, "comboBox_off")->setCurrentIndex(7);   // "2"
    child<QSlider>(&power, "horizontalSlider")->setValue(300);
    child<QSlider>(&volumes, "horizontalSlider_PY")->setValue(44);
    child<QSlider>(&volumes, "horizontalSlider_CA")->setValue(7);
    sensitivity.getComboBox_Obj(4)->setCurrentIndex(6);             // "56 VPP"

    // QTRY is needed because the write travels through the worker's write timer.
    QTRY_COMPARE(deviceByte(0x42, 5), 50);
    QTRY_COMPARE(deviceByte(0x42, 8), 60);
    // Choice "7" is stored as 70, and "2" on the next line as 20.
    QTRY_COMPARE(deviceByte(0x43, 6), 70);
    QTRY_COMPARE(deviceByte(0x43, 7), 20);
    // Rebuilds the two-byte saving time, high byte first.
    QTRY_COMPARE(deviceByte(0x43, 4) << 8 | deviceByte(0x43, 5), 300);
    QTRY_COMPARE(deviceByte(0x13, 2), 44);
    QTRY_COMPARE(deviceByte(0x13, 9), 7);
    // Combo box 4 is input 5 at index 6. "56 VPP" is stored as 99 (0x63), as in the sensitivity
    // row of the queue data.
    QTRY_COMPARE(deviceByte(0x12, 6, QByteArray(1, '\0')), 99);

    // The device reports the changed records at its next load.
    QList<QByteArray> loaded = emulator::optionPayloads(device.state());
    // By their byte positions, entry 0 carries the sensitivity change, entry 2 the gate and entry
    // 3 the power-off delay.
    QCOMPARE(quint8(loaded[0].at(6)), quint8(99));
    QCOMPARE(quint8(loaded[2].at(5)), quint8(50));
    QCOMPARE(quint8(loaded[3].at(7)), quint8(20));
}

// Enter learning, name functions, press keys, a refused and a confirmed save, close.
void TestDevice::learningScript()
{
    connectWindow();
    DeviceEmulator &device = DeviceEmulator::instance();
    SteerControlWindows *dialog = nullptr;
    // The dialog belongs to the main window, so it is found among the top-level widgets; the last
    // match wins.
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (auto *steer = qobject_cast<SteerControlWindows *>(top))
            dialog = steer;
    }
    QVERIFY(dialog);
    dialog->setTextUI();
    dialog->show();
    auto click = [dialog](const char *name) { QTest::mouseClick(widget(dialog, name), Qt::LeftButton); };
    // Returns an empty string for a hidden label, so a stale text on a hidden label does not count
    // as shown.
    auto shown = [dialog](int line, int function) {
        QLabel *label = dialog->voltageLabel(line, function);
        return label->isVisible() ? label->text() : QString();
    };

    click("pushButton_enter");
    QTRY_VERIFY(device.state().steer.learning);
    click("toolButton_Mute");
    QTRY_COMPARE(device.state().steer.function, int(SteerControlWindows::Mute));
    // 5 is the column byte the dialog sends for Mute, as in the frame "ff02ffff05ff".
    QCOMPARE(device.state().steer.position, 5);
    emulator::pressSteerKey(0, 2048);
    // The voltages fit level × 3.3 / 4095 to two places: 2048 gives 1.650, shown as 1.65V, and
    // 3000 gives 2.42V.
    QTRY_COMPARE(shown(0, SteerControlWindows::Mute), QStringLiteral("1.65V"));
    // The main window stores a reported key in the global SteerKeys table at [line][slot].
    QCOMPARE(int(SteerKeys[0][0].adcValue), 2048);
    QTRY_VERIFY(device.state().steer.keys.value(0).acknowledged);

    click("toolButton_Next");
    QTRY_COMPARE(device.state().steer.function, int(SteerControlWindows::Next));
    emulator::pressSteerKey(1, 3000);
    QTRY_COMPARE(shown(1, SteerControlWindows::Next), QStringLiteral("2.42V"));
    QCOMPARE(dialog->keyLabel(1, SteerControlWindows::Next)->text(), QStringLiteral("Key2"));

    // A key too close to the first one: the save is refused.
    click("toolButton_AddVol");
    QTRY_COMPARE(device.state().steer.function, int(SteerControlWindows::VolumeUp));
    emulator::pressSteerKey(0, 2030);
    QTRY_COMPARE(shown(0, SteerControlWindows::VolumeUp), QStringLiteral("1.64V"));
    // Arms an answer for the modal tip before the click that opens it; the tip would otherwise
    // block the test.
    auto refused = kemrtest::answerTip(0);
    click("pushButton_save");
    QVERIFY2(refused->answered, qPrintable(refused->error));
    QVERIFY(dialog->hasConflict());

    // Learned again, apart: saved and confirmed by the device.
    click("pushButton_enter");
    // Entering learning again hides the keys learned before.
    QVERIFY(shown(0, SteerControlWindows::Mute).isEmpty());
    click("toolButton_Mute");
    QTRY_COMPARE(device.state().steer.function, int(SteerControlWindows::Mute));
    emulator::pressSteerKey(0, 2048);
    QTRY_COMPARE(shown(0, SteerControlWindows::Mute), QStringLiteral("1.65V"));
    click("toolButton_AddVol");
    QTRY_COMPARE(device.state().steer.function, int(SteerControlWindows::VolumeUp));
    // 1000 is 1048 away from 2048, so the two keys no longer conflict.
    emulator::pressSteerKey(0, 1000);
    QTRY_COMPARE(shown(0, SteerControlWindows::VolumeUp), QStringLiteral("0.81V"));
    QTRY_VERIFY(device.state().steer.keys.value(1).acknowledged);
    click("pushButton_save");
    QTRY_VERIFY(dialog->isSaveConfirmed());
    QCOMPARE(device.state().steer.saved.size(), 2);
    QVERIFY(!device.state().steer.learning);

    click("toolButton_Close");
    QVERIFY(!dialog->isVisible());
    // The device saw Enter twice and then Save twice: the confirmed save, plus the Save that
    // closing after a confirmed save sends. The refused save sent nothing.
    QTRY_COMPARE(device.state().steer.actions, (QList<int>{0x00, 0x00, 0x01, 0x01}));
    QCOMPARE(SteerKeys[0][1].functionIndex, int(SteerControlWindows::VolumeUp));

    // Replies reach the hidden dialog too: learning on, then the key of the same reply.
    window->CommunicationData(hex("e100" "02" "0800" "07" "00"));
    // An enabled function button shows the dialog is in learning state.
    QVERIFY(widget(dialog, "toolButton_Mute")->isEnabled());
    QCOMPARE(int(SteerKeys[0][7].adcValue), 2048);
    QCOMPARE(dialog->voltageLabel(0, SteerControlWindows::Mute)->text(), QStringLiteral("1.65V"));
    // A slot or line out of range stores nothing but still passes the event.
    dialog->setTextUI();
    QVERIFY(!dialog->isSaveConfirmed());
    // A byte copy of the whole key table, compared with memcmp after the two replies.
    const auto keys = SteerKeys;
    // Slot 0x40 = 64 is beyond slot 63. Action 01 is the save code, and it is still passed on.
    window->CommunicationData(hex("e101" "02" "0800" "40" "00"));
    window->CommunicationData(hex("e1ff" "02" "0800" "00" "04"));
    QVERIFY(std::memcmp(&keys, &SteerKeys, sizeof keys) == 0);
    QVERIFY(dialog->isSaveConfirmed());
}

// Runs every slot of TestDevice; qExec returns zero when all pass.
int runDeviceTests(int argc, char **argv)
{
    TestDevice tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "tst_dialogsdevice.moc"
