// The main window against the device emulator through the real worker:
// connecting, loading, replies, connection codes and device notifications.

#include "alldata.h"
#include "channelwindows.h"
#include "communicationthread.h"
#include "cs_slider.h"
#include "deviceemulator.h"
#include "dlineedit.h"
#include "frames.h"
#include "loadreplies.h"
#include "mainwindow.h"
#include "modalanswer.h"
#include "ui_mainwindow.h"
#include "usbdevicemonitor.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QtTest>

#include <cstring>
#include <memory>

using communication::CommunicationThread;
using emulator::DeviceEmulator;

namespace {

// Upper bound for a full connect and load, used when waiting for "Connected".
const int LoadTimeoutMs = 20000;

// What a failure message box showed.
struct Shown {
    QString title;
    QString text;
    QString button;
    QImage icon;
    QString connectText;
};

// Closes the next message box with its first button and records what it showed.
kemrtest::ModalAnswerPtr answerMessage(MainWindow *window, Shown *shown)
{
    // Returns an error text when the dialog lacks the expected button, icon or text label.
    // Otherwise it records what the box shows and clicks its first button, which closes it.
    return kemrtest::answerModal([window, shown](QDialog *box) {
        auto *button = box->findChild<QPushButton *>(QStringLiteral("pushButton_1"));
        auto *icon = box->findChild<QLabel *>(QStringLiteral("label_icon"));
        auto *text = box->findChild<QLabel *>(QStringLiteral("label_text"));
        if (!button || !icon || !text)
            return QStringLiteral("not a message box");
        shown->title = box->windowTitle();
        shown->text = text->text();
        shown->button = button->text();
        shown->icon = icon->pixmap(Qt::ReturnByValue).toImage();
        shown->connectText = window->form()->toolButton_Connect->text();
        button->click();
        return QString();
    });
}

// Scales the resource image to the size of the shown pixmap. The comparison in codeTexts holds
// only if the box scales the image the same way.
QImage scaledIcon(const QString &path, const QSize &size)
{
    return QPixmap(path)
        .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .toImage();
}

// Counts exact copies of the frame among all frames the emulator has received since its traffic
// was last cleared.
int countFrames(const QByteArray &frame)
{
    return DeviceEmulator::instance().receivedFrames().count(frame);
}

QByteArray bytes(const char *hex)
{
    return QByteArray::fromHex(hex);
}

} // namespace

// The test functions run in declaration order and share one window, the worker and the emulator's
// state. Later functions rely on earlier ones. For example, arrivalReconnects expects the master
// level of 30 that editsReachDevice sent, and codeTexts expects bulkLoad to have disconnected.
class TestConnection : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void devicePath_data();
    void devicePath();
    void startupLoad();
    void editsReachDevice();
    void replyRulings();
    void replyGroups();
    void wideChannelValues_data();
    void wideChannelValues();
    void badReplies_data();
    void badReplies();
    void unplugged();
    void arrivalReconnects();
    void missingRepliesRetried();
    void silentDevice();
    void watchdogClosesFirst();
    void openFails();
    void bulkLoad();
    void codeTexts_data();
    void codeTexts();

private:
    void connectByArrival();
    std::unique_ptr<MainWindow> window;
    Ui::MainWindow *ui = nullptr;
};

// One window serves all functions. The emulator is reset and the English name tables are loaded
// before it is built.
void TestConnection::initTestCase()
{
    DeviceEmulator::instance().reset();
    LanguageIndex = Language::English;
    AllData::loadNameTables();
    window = std::make_unique<MainWindow>();
    ui = window->form();
}

// The window is destroyed before the worker is shut down.
void TestConnection::cleanupTestCase()
{
    window.reset();
    CommunicationThread::shutdown();
}

// Waits until the link is down, then emits the monitor's device-arrival signal with the emulator's
// vendor and product ids. It then waits up to LoadTimeoutMs for the whole load to finish and the
// button to read "Connected".
void TestConnection::connectByArrival()
{
    auto *monitor = window->findChild<communication::UsbDeviceMonitor *>();
    QVERIFY(monitor);
    QTRY_VERIFY(!CommunicationThread::isConnected);
    emit monitor->deviceChanged(true, QStringLiteral("28E9"), QStringLiteral("128A"));
    QTRY_COMPARE_WITH_TIMEOUT(ui->toolButton_Connect->text(), QStringLiteral("Connected"),
                              LoadTimeoutMs);
}

// cutDevicePath takes the vendor and product ids from the second '#' field. They are returned in
// upper case, as the "lower case" row shows, and the row expects four characters each, joined by
// '&'. Anything else gives valid false and empty texts.
void TestConnection::devicePath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("vendor");
    QTest::addColumn<QString>("product");

    QTest::newRow("usual") << "\\\\?\\USB#VID_28E9&PID_128A#0001#{a5dcbf10-6530-11d2-901f-00c04fb951ed}"
                           << true << "28E9" << "128A";
    QTest::newRow("lower case") << "\\\\?\\usb#vid_28e9&pid_128a#0001#{guid}" << true << "28E9"
                                << "128A";
    QTest::newRow("other device") << "\\\\?\\USB#VID_046D&PID_C52B#x" << true << "046D" << "C52B";
    QTest::newRow("no second field") << "\\\\?\\USB" << false << "" << "";
    QTest::newRow("no ampersand") << "\\\\?\\USB#VID_28E9PID_128A#x" << false << "" << "";
    QTest::newRow("short ids") << "\\\\?\\USB#VID_2&PID_1#x" << false << "" << "";
    QTest::newRow("empty") << "" << false << "" << "";
    QTest::newRow("only hashes") << "##&#" << false << "" << "";
}

void TestConnection::devicePath()
{
    QFETCH(QString, path);
    QFETCH(bool, valid);
    QFETCH(QString, vendor);
    QFETCH(QString, product);
    const communication::DevicePathIds ids = communication::cutDevicePath(path);
    QCOMPARE(ids.valid, valid);
    QCOMPARE(ids.vendorText, vendor);
    QCOMPARE(ids.productText, product);
}

// initAfterShow arms the automatic connect. Once the load is done, the button is green, sending is
// on, no connect is pending and progress is back at 0. The expected widget values follow the
// emulator's formulas. For band 7 on output 0, the gain is 120 + 7 - 6 + 0 = 121.
void TestConnection::startupLoad()
{
    DeviceEmulator &device = DeviceEmulator::instance();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    window->initAfterShow();
    QVERIFY(window->isAutoConnectPending());

    QTRY_COMPARE_WITH_TIMEOUT(ui->toolButton_Connect->text(), QStringLiteral("Connected"),
                              LoadTimeoutMs);
    QVERIFY(ui->toolButton_Connect->styleSheet().contains(QLatin1String("rgb(66, 196, 35)")));
    QVERIFY(window->isSendEnabled());
    QVERIFY(!window->isAutoConnectPending());
    QCOMPARE(window->progressPercent(), 0);
    QCOMPARE(DeviceModelName, QStringLiteral("EMU-406T"));

    // Identify and the three phases went out once each.
    QCOMPARE(countFrames(AllData::buildCommandFrame(0xF0, -1, -1, 0)), 1);
    QCOMPARE(countFrames(AllData::buildCommandFrame(0xF0, -1, -1, 1)), 1);
    QCOMPARE(countFrames(AllData::buildCommandFrame(0xF0, -1, -1, 2)), 1);
    QCOMPARE(countFrames(AllData::buildCommandFrame(0xF0, -1, -1, 3)), 1);
    for (int phase = 0; phase < 3; ++phase)
        QCOMPARE(window->pendingReplyCount(phase), 0);

    // The heartbeat follows and its reply brings the versions.
    QTRY_VERIFY_WITH_TIMEOUT(countFrames(bytes("faa8024002" "44")) >= 1, 5000);
    QTRY_COMPARE(DeviceVersion, QStringLiteral("D100"));
    QCOMPARE(McuVersion, QStringLiteral("M100"));

    // The widgets show the emulator's values.
    QCOMPARE(ui->verticalSlider_Vol->value(), 45);
    QCOMPARE(ui->lineEdit_Main_Vol->text(), AllData::volumeToText(45));
    auto *level3 = window->getCHnumWidObj(3)->findChild<QSlider *>(QStringLiteral("verticalSlider_CH_Vol"));
    QVERIFY(level3);
    QCOMPARE(level3->value(), 553);
    QCOMPARE(int(ChannelData[2].mute), 1);
    QCOMPARE(int(ChannelData[3].mute), 0);
    QCOMPARE(int(ChannelData[4].channelType), 13);
    QCOMPARE(int(ChannelData[5].delay), 96 * 6);
    QCOMPARE(int(ChannelData[5].phase), 1);
    QCOMPARE(int(ChannelData[7].mix[4]), (7 * 3 + 4) % 50);
    QCOMPARE(int(ChannelData[7].mix[MixInput::PlayerL]), 17);
    QCOMPARE(MainSource, int(SourceCode::Bluetooth));
    QCOMPARE(MixSource, int(SourceCode::Optical));

    // The expected crossover texts depend on the current output. Output 2 gives "42Hz" for the
    // high-pass and "17800Hz" for the low-pass.
    const int out = window->currentOutputIndex();
    QCOMPARE(ui->lineEdit_H_Vol->text(), QStringLiteral("%1Hz").arg(40 + out));
    QCOMPARE(ui->lineEdit_L_Vol->text(), QStringLiteral("%1Hz").arg(18000 - 100 * out));
    QCOMPARE(ui->comboBox_HS->currentIndex(), int(FilterSlope::Oct18));
    QCOMPARE(ui->comboBox_LT->currentIndex(), int(FilterType::Bessel));
    for (int b : {0, 7, 30}) {
        const int gain = 120 + (b % 13) - 6 + out % 3;
        QCOMPARE(window->getQSliderObj(b)->value(), gain);
        // The Q text is passed through textToQIndex and back, so the expected text is whatever the
        // model's Q steps make of the emulator's value. For band 7 that value is 1.7.
        QCOMPARE(window->getEdit_F_Obj(b)->text(), QString::number(ThirdOctaveFreqs[b] + out));
        QCOMPARE(window->getEdit_Q_Obj(b)->text(),
                 AllData::qIndexToText(AllData::textToQIndex((1000 + 100 * (b % 10)) / 1000.0)));
    }
    QCOMPARE(int(ChannelData[12].eq.gain[9]), 120 + 9 - 6 + 0);
    // Clears the emulator's traffic so that frame counts in later functions start from zero.
    device.clearTraffic();
}

// Edits on the widgets must reach the emulator's stored records. The EQ record is keyed by the
// output byte followed by the band byte, and its last byte must become the new gain.
void TestConnection::editsReachDevice()
{
    QVERIFY(CommunicationThread::isConnected);
    DeviceEmulator &device = DeviceEmulator::instance();
    ui->verticalSlider_Vol->setValue(30);
    QTRY_VERIFY(device.state().record(0x01, bytes("f0")).startsWith(bytes("01f01e00")));

    const int out = window->currentOutputIndex();
    window->getQSliderObj(3)->setValue(150);
    QByteArray target;
    target.append(char(out));
    target.append(char(3));
    QTRY_COMPARE(device.state().record(0x20, target).right(1), QByteArray(1, char(150)));
    QCOMPARE(int(ChannelData[out].eq.gain[3]), 150);
}

// Calls CommunicationData directly, bypassing the worker, so each reply is handled synchronously.
// The whole InputVolumes struct is compared byte for byte to prove that the sensitivity reply
// touches nothing in it.
void TestConnection::replyRulings()
{
    // 0x12 with byte 1 = 0: sixteen sensitivity codes, input volumes untouched.
    const InputVolumeSet volumes = InputVolumes;
    QByteArray sens = bytes("1200");
    for (int i = 0; i < HighLevelInputCount; ++i)
        sens.append(char(100 + i));
    window->CommunicationData(sens);
    for (int i = 0; i < HighLevelInputCount; ++i)
        QCOMPARE(SensitivityCodes[i], 100 + i);
    QVERIFY(std::memcmp(&volumes, &InputVolumes, sizeof volumes) == 0);
    window->CommunicationData(bytes("1301" "21" "22" "ff" "23" "24" "25" "ff" "26"));
    QCOMPARE(InputVolumes.player, 0x21);
    QCOMPARE(InputVolumes.coaxial, 0x26);

    // The master level reply leaves the send flag as it found it.
    for (bool before : {false, true}) {
        window->setSendEnabled(before);
        window->CommunicationData(bytes("02f03c00ffffffffffffffffffffffff"));
        QCOMPARE(window->isSendEnabled(), before);
        QCOMPARE(ChannelData[MasterRecord].level, 60);
        QCOMPARE(ui->verticalSlider_Vol->value(), 60);
        window->CommunicationData(bytes("10f10506"));
        QCOMPARE(window->isSendEnabled(), before);
        QCOMPARE(MainSource, 5);
    }
    window->CommunicationData(bytes("10f1" "02" "06"));

    // A reply 0x01 stores the master level but leaves the slider alone.
    window->CommunicationData(bytes("01f02d00ffffffffffffffffffffffff"));
    QCOMPARE(ChannelData[MasterRecord].level, 45);
    QCOMPARE(ui->verticalSlider_Vol->value(), 60);

    // Mute and role bits.
    window->CommunicationData(bytes("0108ffffffffffffffffffffffffffc5"));
    QCOMPARE(int(ChannelData[8].channelType), 5);
    window->CommunicationData(bytes("0108ffffffffffffffffffffffffff7f"));
    QCOMPARE(int(ChannelData[8].mute), 1);
    QCOMPARE(int(ChannelData[8].channelType), 5);
}

// These replies travel through the emulator and the worker, so they arrive asynchronously. The
// first value of each group is awaited with QTRY, and the remaining values from the same reply are
// then checked directly.
void TestConnection::replyGroups()
{
    // Each group through the emulator and the worker.
    DeviceEmulator &device = DeviceEmulator::instance();
    auto send = [&device](const char *hex) {
        device.sendFrame(emulator::replyFrame(QByteArray::fromHex(hex)));
    };
    send("1604" "03" "01" "0123");
    QTRY_COMPARE(int(PhaseAngle[4]), 0x123);
    QCOMPARE(int(ChannelData[4].delaySync), 3);
    QCOMPARE(int(ChannelData[4].sync), 1);
    send("200657" "03e8" "07d0" "64" "0fa0" "0194" "8c");
    QTRY_COMPARE(int(ChannelData[6].eq.gain[15]), 0x8c);
    QCOMPARE(int(ChannelData[6].eq.freq[14]), 1000);
    QCOMPARE(int(ChannelData[6].eq.gain[14]), 100);
    QCOMPARE(int(ChannelData[6].eq.qIndex[15]), 295);
    send("210605" "03");
    QTRY_COMPARE(int(ChannelData[6].eq.bandType[5]), 3);
    send("4406" "01" "01");
    QTRY_COMPARE(ChannelData[6].eqMode, 1);
    QCOMPARE(ChannelData[6].recoverState, 1);
    send("42ff" "ffff" "01" "50" "01" "00" "03" "ff" "ff" "01");
    QTRY_COMPARE(GateLevel, 0x50);
    QCOMPARE(LinkMode, 1);
    QCOMPARE(SourceRatio, 3);
    QCOMPARE(BridgeMode, 1);
    send("43" "02" "05" "06" "0102" "03" "04");
    QTRY_COMPARE(PowerSavingTime, 0x102);
    QCOMPARE(ReverseVolume, 2);
    QCOMPARE(BootSource, 6);
    QCOMPARE(PowerOffDelay, 4);
    send("4502" "5365743300");
    QTRY_COMPARE(PresetNames[2], QStringLiteral("Set3"));
    // Each of the ScenePasswordCount entries is six bytes. Entry i is "12345" followed by the
    // digit i, so entry 6 is "123456". Entry 1 contains a 0xFF byte and is expected to come out
    // empty. Eight zero bytes close the payload.
    QByteArray passwords = bytes("c0");
    for (int i = 0; i < ScenePasswordCount; ++i)
        passwords += i == 1 ? bytes("3132ff343536") : QByteArray("12345") + char('0' + i);
    passwords += QByteArray(8, '\0');
    device.sendFrame(emulator::replyFrame(passwords));
    QTRY_COMPARE(ScenePasswords[6], QStringLiteral("123456"));
    QVERIFY(ScenePasswords[1].isEmpty());
    send("e1ff" "02" "0123" "05" "01");
    QTRY_COMPARE(int(SteerKeys[1][5].keyCode), 0x123);
    QCOMPARE(SteerKeys[1][5].keyFunction, 2);
    // Cleared so that later functions do not start with a preset password set.
    ScenePasswords[6].clear();
    // The role reset of reply 0x42.
    window->CommunicationData(bytes("42ffffffffffffffff01ffff"));
    QCOMPARE(int(ChannelData[0].channelType), 6);
    QCOMPARE(int(ChannelData[19].channelType), 35);
}

// Delay, high-pass and low-pass are 16-bit fields in output 5's record. In the first row, "01ff"
// gives 511, "00ff" gives 255 and "22ff" gives 8959. A low byte of 0xFF is a real value, so only a
// high byte of 0xFF leaves the field unchanged.
void TestConnection::wideChannelValues_data()
{
    QTest::addColumn<QByteArray>("reply");   // output 5's record, delay, high-pass, low-pass
    QTest::addColumn<int>("delay");
    QTest::addColumn<int>("hpf");
    QTest::addColumn<int>("lpf");

    // Values set before each row: delay 100, high-pass 40 Hz, low-pass 8885 Hz.
    QTest::newRow("low byte 0xFF is a value") << bytes("0105ffff" "01ff" "00ff" "ffff" "22ff" "ffffffff")
                                              << 511 << 255 << 8959;
    QTest::newRow("19967 Hz") << bytes("0105ffff" "ffff" "ffff" "ffff" "4dff" "ffffffff") << 100 << 40
                              << 19967;
    QTest::newRow("high byte 0xFF: not set") << bytes("0105ffff" "ff10" "ff00" "ffff" "ff22" "ffffffff")
                                             << 100 << 40 << 8885;
    QTest::newRow("plain values") << bytes("0105ffff" "0030" "0050" "ffff" "2710" "ffffffff") << 48 << 80
                                  << 10000;
}

// A delay or crossover frequency is absent only when its high byte is 0xFF.
void TestConnection::wideChannelValues()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, delay);
    QFETCH(int, hpf);
    QFETCH(int, lpf);
    // Known values are set before each row, so the rows where a field is not set show it
    // unchanged.
    ChannelData[5].delay = 100;
    ChannelData[5].eq.hpfFreq = 40;
    ChannelData[5].eq.lpfFreq = 8885;
    window->CommunicationData(reply);
    QCOMPARE(int(ChannelData[5].delay), delay);
    QCOMPARE(int(ChannelData[5].eq.hpfFreq), hpf);
    QCOMPARE(int(ChannelData[5].eq.lpfFreq), lpf);
}

// Each payload is cut short, names an output, record, preset, slot or line that the handler
// rejects, or is a kind the window ignores in its current state. None of them may change the
// model.
void TestConnection::badReplies_data()
{
    QTest::addColumn<QByteArray>("payload");
    const char *const rows[][2] = {
        {"channel short", "01"},
        {"channel index only", "0105"},
        {"channel no record", "0115" "3c00ffffffffffffffffffffffff00"},
        {"channel half level", "0105" "3c"},
        {"mixer short", "10"},
        {"mixer high no record", "100015" "01020304050607080910111213141516"},
        {"mixer high short", "100003" "0102"},
        {"mixer rows short", "1001f0" "0102030405"},
        {"mixer row no record", "100122" "010203040506"},
        {"sources short", "10f1"},
        {"sensitivity short", "120001"},
        {"volumes short", "1301"},
        {"extras no output", "1615" "01020304"},
        {"extras no record", "1640" "01020304"},
        {"band short", "2005"},
        {"band no record", "2030" "05" "0064" "03e8" "78"},
        {"band all short", "2001a0" "0064"},
        {"band pair short", "200155" "006403e878"},
        {"type no record", "2130" "0501"},
        {"types short", "2101a0" "0102"},
        {"type short", "2101"},
        {"state no record", "4430" "0101"},
        {"preset no preset", "4509" "41"},
        {"preset short", "45"},
        {"passwords short", "c0" "313233"},
        {"steer short", "e100"},
        {"steer no slot", "e1ff" "01" "0102" "40" "00"},
        {"steer no line", "e1ff" "01" "0102" "00" "04"},
        {"identify short", "70"},
        {"identify other model", "7003000000"},
        {"end marker short", "f001"},
        {"end marker unknown", "f002f100"},
        {"progress short", "4800"},
        {"options short", "4200"},
        {"options b short", "4301"},
        {"versions short", "41"},
        {"unknown", "0700112233"},
        {"firmware while idle", "2301020304"},
    };
    for (const auto &row : rows)
        QTest::newRow(row[0]) << QByteArray::fromHex(row[1]);
}

void TestConnection::badReplies()
{
    QFETCH(QByteArray, payload);
    // Snapshots of the model arrays. The plain arrays are compared byte for byte, and the preset
    // names with QCOMPARE because they hold QStrings.
    const auto before = ChannelData;
    const auto keys = SteerKeys;
    const auto names = PresetNames;
    window->CommunicationData(payload);
    QVERIFY(std::memcmp(&before, &ChannelData, sizeof before) == 0);
    QVERIFY(std::memcmp(&keys, &SteerKeys, sizeof keys) == 0);
    QCOMPARE(names, PresetNames);
    // Through the emulator and the worker as well, whole and cut short.
    DeviceEmulator::instance().sendFrame(emulator::replyFrame(payload));
    DeviceEmulator::instance().queueReport(emulator::replyFrame(payload).left(3).leftJustified(64, '\0'));
    QTest::qWait(30);
    QVERIFY(std::memcmp(&before, &ChannelData, sizeof before) == 0);
}

// The answer is installed before the unplug, because the modal box opens while the test waits.
// When the box is shown, the button already reads "Not Connect". Afterwards the model name, device
// version, current preset and file buffer are reset. The replug only restores the emulator; it
// does not reconnect.
void TestConnection::unplugged()
{
    QVERIFY(CommunicationThread::isConnected);
    FileBuffer = QByteArray("old scene");
    Shown shown;
    auto answer = answerMessage(window.get(), &shown);
    DeviceEmulator::instance().unplug();
    QVERIFY(kemrtest::waitFinished(answer, 5000));
    QVERIFY2(answer->answered, qPrintable(answer->error));
    QCOMPARE(shown.text, QStringLiteral("The device is disconnected!"));
    QCOMPARE(shown.connectText, QStringLiteral("Not Connect"));
    QTRY_VERIFY(!CommunicationThread::isConnected);
    QCOMPARE(ui->toolButton_Connect->styleSheet(), QString());
    QVERIFY(DeviceModelName.isEmpty());
    QVERIFY(DeviceVersion.isEmpty());
    QCOMPARE(CurrentPreset, 40);
    QVERIFY(FileBuffer.isEmpty());
    QVERIFY(!window->isAutoConnectPending());
    DeviceEmulator::instance().replug();
}

// An arrival from another vendor and a removal of our device must not open the device. A real
// arrival opens it once, and the load brings back the master level of 30. A further arrival while
// linked must not open it again, which is checked after 600 ms.
void TestConnection::arrivalReconnects()
{
    // Another device, or ours while linked, only logs.
    DeviceEmulator &device = DeviceEmulator::instance();
    const int opens = device.openCount();
    window->onUsbDeviceChange(true, QStringLiteral("046D"), QStringLiteral("C52B"));
    window->onUsbDeviceChange(false, QStringLiteral("28E9"), QStringLiteral("128A"));
    QTest::qWait(100);
    QCOMPARE(device.openCount(), opens);

    ChannelData[MasterRecord].level = 0;
    connectByArrival();
    QCOMPARE(device.openCount(), opens + 1);
    QCOMPARE(ChannelData[MasterRecord].level, 30);   // the edit made before the unplug

    window->onUsbDeviceChange(true, QStringLiteral("28E9"), QStringLiteral("128A"));
    QTest::qWait(600);
    QCOMPARE(device.openCount(), opens + 1);
}

// The emulator drops replies in the channel phase six times and in the band phase three times. The
// channel phase frame is therefore sent 7 times (1 + 6) and the band phase frame 4 times. The
// retry counter is back at 0 once the load completes.
void TestConnection::missingRepliesRetried()
{
    // Disconnect with the button, then a load whose channel phase is short six times.
    QVERIFY(CommunicationThread::isConnected);
    window->on_toolButton_Connect_clicked();   // the first click of the run is always taken
    QCOMPARE(ui->toolButton_Connect->text(), QStringLiteral("Not Connect"));
    QTRY_VERIFY(!CommunicationThread::isConnected);

    DeviceEmulator &device = DeviceEmulator::instance();
    emulator::DeviceState state = device.state();
    state.shortRounds[0] = 6;
    state.shortRounds[2] = 3;
    device.setDeviceState(state);
    device.clearTraffic();
    connectByArrival();
    const QByteArray channels = AllData::buildCommandFrame(0xF0, -1, -1, 1);
    const QByteArray bands = AllData::buildCommandFrame(0xF0, -1, -1, 3);
    QCOMPARE(countFrames(channels), 7);
    QCOMPARE(countFrames(bands), 4);
    QCOMPARE(window->loadRetryCount(), 0);
}

// The 1600 ms wait lets the button accept a new click. With the device silent, a heartbeat gets no
// reply. Once the worker's resends run out, the "not responding" box appears and the link goes
// down.
void TestConnection::silentDevice()
{
    // Disconnect with the button (it takes clicks 1500 ms apart), then connect again.
    QTest::qWait(1600);
    window->on_toolButton_Connect_clicked();
    QTRY_VERIFY(!CommunicationThread::isConnected);
    connectByArrival();
    DeviceEmulator &device = DeviceEmulator::instance();
    device.setSilent(true);
    Shown shown;
    auto answer = answerMessage(window.get(), &shown);
    // A short write period makes the worker's resends run out within a second.
    emit window->sigsetTime(10, 1);
    window->timeHeart();
    QVERIFY(kemrtest::waitFinished(answer, 10000));
    QVERIFY2(answer->answered, qPrintable(answer->error));
    QCOMPARE(shown.text,
             QStringLiteral("The device is not responding,\nPlease check the corresponding interface!"));
    QCOMPARE(shown.connectText, QStringLiteral("Not Connect"));
    QTRY_VERIFY(!CommunicationThread::isConnected);
    device.setSilent(false);
}

// The answer is checked without waiting, so the box appears within timeDetectionConnStatus itself.
// The link is marked down before the box shows. Afterwards no further heartbeat goes out within
// 2.5 s, and the button stays at "Not Connect".
void TestConnection::watchdogClosesFirst()
{
    connectByArrival();
    Shown shown;
    auto answer = answerMessage(window.get(), &shown);
    window->timeDetectionConnStatus();
    QVERIFY2(answer->answered, qPrintable(answer->error));
    QCOMPARE(shown.connectText, QStringLiteral("Not Connect"));
    QTRY_VERIFY(!CommunicationThread::isConnected);

    // A late end marker finds no link: the window does not claim a connection.
    const int heartbeats = countFrames(bytes("faa8024002" "44"));
    QTest::qWait(2500);
    QCOMPARE(countFrames(bytes("faa8024002" "44")), heartbeats);
    QCOMPARE(ui->toolButton_Connect->text(), QStringLiteral("Not Connect"));
}

// When opening the device fails on arrival, the USB timeout box is shown and the button stays at
// "Not Connect". The failure switch is turned off again for the later functions.
void TestConnection::openFails()
{
    DeviceEmulator &device = DeviceEmulator::instance();
    device.setOpenFails(true);
    Shown shown;
    auto answer = answerMessage(window.get(), &shown);
    window->onUsbDeviceChange(true, QStringLiteral("28E9"), QStringLiteral("128A"));
    QVERIFY(kemrtest::waitFinished(answer, 5000));
    QCOMPARE(shown.text,
             QStringLiteral("USB Connection timeout,\nPlease check your USB connection!"));
    QCOMPARE(ui->toolButton_Connect->text(), QStringLiteral("Not Connect"));
    device.setOpenFails(false);
}

// With bulk load, the frame for phase 2 is never sent, yet the EQ gains still arrive. They are
// zeroed first so the check proves the load: channel 9, band 5 gets 120 + 5 - 6 + 0 = 119. The
// final disconnect leaves the link down, which codeTexts requires.
void TestConnection::bulkLoad()
{
    DeviceEmulator &device = DeviceEmulator::instance();
    emulator::DeviceState state = device.state();
    state.bulkLoad = true;
    device.setDeviceState(state);
    for (auto &record : ChannelData)
        record.eq.gain[5] = 0;
    device.clearTraffic();
    connectByArrival();
    QCOMPARE(countFrames(AllData::buildCommandFrame(0xF0, -1, -1, 2)), 0);
    QCOMPARE(int(ChannelData[9].eq.gain[5]), 120 + 5 - 6 + 0);
    QCOMPARE(window->getQSliderObj(5)->value(),
             int(ChannelData[window->currentOutputIndex()].eq.gain[5]));
    state = device.state();
    state.bulkLoad = false;
    device.setDeviceState(state);

    // The button takes clicks 1500 ms apart.
    QTest::qWait(1600);
    window->on_toolButton_Connect_clicked();
    QTRY_VERIFY(!CommunicationThread::isConnected);
}

// Seven codes in three languages give 21 rows. Codes from -9 to -7, which in this table is only
// -7, expect the update-failed icon; every other code expects the error icon.
void TestConnection::codeTexts_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("icon");

    const QString error = QStringLiteral(":/prefix/image/error.png");
    const QString failed = QStringLiteral(":/prefix/image/updata_failed.png");
    struct Row {
        int code;
        const char *texts[3];
    };
    const Row rows[] = {
        {-2, {"设备已断开!", "設備已斷開!", "The device is disconnected!"}},
        {-3, {"设备未响应,请检查相应的接口!", "設備未響應,請檢查相應的接口!",
              "The device is not responding,\nPlease check the corresponding interface!"}},
        {-4, {"USB连接超时,请检查你的USB连接!", "USB連接超時,請檢查你的USB連接!",
              "USB Connection timeout,\nPlease check your USB connection!"}},
        {-6, {"串口连接超时,请检查你的串口连接!", "串口連接超時,請檢查你的串口連接!",
              "Port Connection timeout,\nPlease check your Port connection!"}},
        {-7, {"USB连接超时,请检查你的USB连接!", "USB連接超時,請檢查你的USB連接!",
              "USB Connection timeout,\nPlease check your USB connection!"}},
        {-8, {"网络连接超时,请检查你的网络连接!", "網絡連接超時,請檢查你的網絡連接!",
              "Network Connection timeout,\nPlease check your network connection!"}},
        {-10, {"数据错误!", "數據錯誤!", "Data error!"}},
    };
    for (const Row &row : rows) {
        for (int lang = 0; lang < 3; ++lang) {
            QTest::addRow("%d lang %d", row.code, lang)
                << lang << row.code << QString::fromUtf8(row.texts[lang])
                << (row.code <= -7 && row.code >= -9 ? failed : error);
        }
    }
}

// The row's language is active only while CommunicationCheckout builds the box. It is switched
// back to English right away, then briefly to the row's language again so the title and button can
// be checked against that language's name table. The shown icon must equal the expected resource
// scaled to the icon's own size.
void TestConnection::codeTexts()
{
    QFETCH(int, language);
    QFETCH(int, code);
    QFETCH(QString, text);
    QFETCH(QString, icon);
    QVERIFY(!CommunicationThread::isConnected);
    LanguageIndex = language;
    AllData::loadNameTables();
    Shown shown;
    auto answer = answerMessage(window.get(), &shown);
    window->CommunicationCheckout(code);
    LanguageIndex = Language::English;
    AllData::loadNameTables();
    QVERIFY2(answer->answered, qPrintable(answer->error));
    QCOMPARE(shown.text, text);
    QVERIFY(!shown.title.isEmpty());
    QVERIFY(!shown.button.isEmpty());
    LanguageIndex = language;
    AllData::loadNameTables();
    QCOMPARE(shown.title, NameTables[Name::Error]);
    QCOMPARE(shown.button, NameTables[Name::OK]);
    LanguageIndex = Language::English;
    AllData::loadNameTables();
    QVERIFY(!shown.icon.isNull());
    QCOMPARE(shown.icon, scaledIcon(icon, shown.icon.size()));
}

QTEST_MAIN(TestConnection)
#include "tst_connection.moc"
