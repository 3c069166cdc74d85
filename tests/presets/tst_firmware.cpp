// The firmware update: the file check over sizes and marker positions, drops, the
// transfer end to end through the emulator, the locked dialog and the transfer faults.

#include "presettests.h"

#include "alldata.h"
#include "communicationthread.h"
#include "deviceemulator.h"
#include "mainwindow.h"
#include "modalanswer.h"
#include "updatedialog.h"
#include "waitdialog.h"

#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include <memory>

using communication::CommunicationThread;
using emulator::DeviceEmulator;
using presettests::frame;
using presettests::framesOf;

namespace {

// 65534 packets of 128 bytes is 8388352 bytes. A file of exactly this size is accepted and one
// byte more is refused, as the fileCheck rows show.
const int Limit = 65534 * 128;
// The fileCheck rows expect this text to be matched case-sensitively: a lower-case marker is
// refused as the wrong model.
const QByteArray Marker("KEMR406T-");

template <typename W>
W *child(QWidget *parent, const char *name)
{
    return parent->findChild<W *>(QString::fromLatin1(name));
}

// File bytes: a pattern without the marker, and the marker text at an offset.
QByteArray fileBytes(int size, int at, const QByteArray &marker)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + 3) & 0x7F);
    // An offset of -1 means no marker; otherwise marker.size() bytes starting at that offset are
    // overwritten.
    if (at >= 0)
        bytes.replace(at, marker.size(), marker);
    return bytes;
}

// The image the device must get: the file, 0xFF up to a multiple of 256.
QByteArray padded(const QByteArray &file)
{
    // A 300-byte file has 300 % 256 = 44, so 212 bytes of 0xFF make it 512; a 512-byte file gets
    // (256 - 0) % 256 = 0 fill bytes.
    return file + QByteArray((256 - file.size() % 256) % 256, char(0xFF));
}

quint32 byteSum(const QByteArray &bytes)
{
    // Even at Limit, the sum is at most 8388352 x 255, which is about 2.1e9, so it stays below the
    // quint32 range.
    quint32 sum = 0;
    for (char c : bytes)
        sum += quint8(c);
    return sum;
}

QString writeFile(const QTemporaryDir &dir, const QByteArray &bytes)
{
    const QString path = dir.filePath(QStringLiteral("firmware.bin"));
    QFile file(path);
    // An empty path means the write failed; callers check for it with QVERIFY.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

// The states the Update click locks: Update, path edit, chooser, drops.
struct Locks {
    bool update = false;
    bool path = false;
    bool chooser = false;
    bool drop = false;
};

bool acceptsDrag(QWidget *dialog, const QString &name)
{
    QMimeData mime;
    if (!name.isEmpty())
        mime.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/") + name)});
    QDragEnterEvent event(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // The event is ignored before sending, so isAccepted afterwards reflects only the dialog's own
    // handler.
    event.ignore();
    QApplication::sendEvent(dialog, &event);
    return event.isAccepted();
}

Locks locksOf(QWidget *dialog)
{
    // The order matches the Locks fields. The drop field asks whether a ".bin" file would be
    // accepted, which a free dialog does.
    return {child<QPushButton>(dialog, "PB_updata")->isEnabled(),
            child<QLineEdit>(dialog, "lineEdit_address")->isEnabled(),
            child<QPushButton>(dialog, "file_select")->isEnabled(),
            acceptsDrag(dialog, QStringLiteral("next.bin"))};
}

} // namespace

class FirmwareTest : public QObject
{
    Q_OBJECT

private slots:
    // Each case starts with a fresh model and emulator, and with the link marked as not connected.
    void init();
    void cleanup();

    void fileCheck_data();
    void fileCheck();
    void texts_data();
    void texts();
    void drops_data();
    void drops();
    void withoutDevice();
    void transfer_data();
    void transfer();
    void transferFaults_data();
    void transferFaults();

private:
    // Kept as a member so that cleanup disconnects and destroys the window even when a case fails
    // early.
    std::unique_ptr<MainWindow> window;
};

void FirmwareTest::init()
{
    presettests::resetModel();
    DeviceEmulator::instance().reset();
    CommunicationThread::isConnected = false;
}

void FirmwareTest::cleanup()
{
    // In cases that never made a window, the pointer is null, and disconnect then only waits for
    // the flag.
    QVERIFY(presettests::disconnect(window.get()));
    window.reset();
}

void FirmwareTest::fileCheck_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("at");
    QTest::addColumn<QByteArray>("marker");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("packets");

    // McuVersion is set to 1.10 below, so accepted rows show "V1.10Update to-->" followed by the
    // version found after the marker.
    const QByteArray v = Marker + "V1.23";
    const QString wrongModel = QStringLiteral("The update file model is incorrect and cannot be updated!");
    QTest::newRow("empty") << 0 << -1 << QByteArray() << "" << wrongModel << 0;
    QTest::newRow("1 byte") << 1 << -1 << QByteArray() << "" << wrongModel << 0;
    // 127 bytes pad to 256, which is 2 packets of 128; the marker at offset 0 still lies within
    // the file.
    QTest::newRow("127, marker first") << 127 << 0 << v << "" << "V1.10Update to-->V1.23" << 2;
    QTest::newRow("128, marker inside") << 128 << 60 << v << "" << "V1.10Update to-->V1.23" << 2;
    // The version takes only file bytes: none are left after the marker.
    QTest::newRow("129, marker last") << 129 << 120 << Marker << "" << "V1.10Update to-->" << 2;
    // The version text stops at the first zero byte, so only "1.2" follows the marker.
    QTest::newRow("1000, version ends at zero") << 1000 << 500 << Marker + QByteArray("1.2\0\0", 5) << ""
                                                << "V1.10Update to-->1.2" << 8;
    QTest::newRow("512, no fill") << 512 << 300 << v << "" << "V1.10Update to-->V1.23" << 4;
    // 8388352 is 32767 x 256, so no fill is added and the image is exactly 65534 packets.
    QTest::newRow("the limit") << Limit << 1000 << v << "" << "V1.10Update to-->V1.23" << 65534;
    QTest::newRow("one over") << Limit + 1 << 1000 << v << "" << "File too large" << 0;
    QTest::newRow("lower-case marker") << 300 << 10 << QByteArray("kemr406t-V1.23") << "" << wrongModel << 0;
    // A "." path is replaced below by the temporary folder itself, which cannot be read as a file.
    QTest::newRow("a folder") << 0 << -1 << QByteArray() << "." << "Failed to open the file!" << 0;
    QTest::newRow("a device file") << 0 << -1 << QByteArray() << "/dev/zero" << "Failed to open the file!"
                                   << 0;
}

void FirmwareTest::fileCheck()
{
    QFETCH(int, size);
    QFETCH(int, at);
    QFETCH(QByteArray, marker);
    QFETCH(QString, path);
    QFETCH(QString, label);
    QFETCH(int, packets);

    QTemporaryDir dir;
    const QByteArray bytes = fileBytes(size, at, marker);
    // An empty path column means the generated bytes are written to a file; other paths are used
    // as given.
    if (path.isEmpty())
        path = writeFile(dir, bytes);
    else if (path == QLatin1String("."))
        path = dir.path();
    QVERIFY(!path.isEmpty());

    // An image from before, which a refused file must leave alone.
    const QList<QByteArray> before{QByteArray(128, 'S'), QByteArray(128, 'T')};
    FirmwarePackets = before;
    FirmwareLength = 256;
    FirmwareChecksum = 1234;
    McuVersion = QStringLiteral("1.10");

    UpdateDialog dialog;
    dialog.setTextUI();
    // Setting the text is enough to run the check; the label and the Update state are read
    // straight after it.
    child<QLineEdit>(&dialog, "lineEdit_address")->setText(path);
    QCOMPARE(child<QLabel>(&dialog, "label_Ver")->text(), label);
    QCOMPARE(child<QPushButton>(&dialog, "PB_updata")->isEnabled(), packets > 0);
    if (packets == 0) {
        QCOMPARE(FirmwarePackets, before);
        QCOMPARE(FirmwareLength, 256);
        QCOMPARE(FirmwareChecksum, 1234);
        return;
    }
    const QByteArray image = padded(bytes);
    QCOMPARE(FirmwarePackets.size(), packets);
    // Each packet is 128 bytes, so the length equals the padded image size, for example 8 x 128 =
    // 1024 for the 1000-byte row.
    QCOMPARE(FirmwareLength, packets * 128);
    QCOMPARE(FirmwareLength, image.size());
    // The checksum covers the fill too: a 1000-byte file adds 24 x 255 to the sum of its own
    // bytes.
    QCOMPARE(quint32(FirmwareChecksum), byteSum(bytes) + quint32(image.size() - size) * 255);
    QByteArray joined;
    for (const QByteArray &packet : qAsConst(FirmwarePackets)) {
        QCOMPARE(packet.size(), 128);
        joined += packet;
    }
    QVERIFY(joined == image);

    // Emptying the path leaves the accepted state; the image stays.
    child<QLineEdit>(&dialog, "lineEdit_address")->clear();
    QVERIFY(!child<QPushButton>(&dialog, "PB_updata")->isEnabled());
    QCOMPARE(child<QLabel>(&dialog, "label_Ver")->text(), QString());
    QCOMPARE(FirmwarePackets.size(), packets);
}

void FirmwareTest::texts_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("mcu");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("placeholder");

    QTest::newRow("zh-CN") << 0 << "1.10"
                           << QStringList{"固件升级", "请选择固件文件", "选择文件", "更新", "取消"}
                           << "当前MCU版本：V1.10";
    // With no MCU version known, the placeholder stays empty.
    QTest::newRow("zh-TW") << 1 << ""
                           << QStringList{"固件升級", "請選擇固件文件", "選擇文件", "更新", "取消"} << "";
    QTest::newRow("en") << 2 << "1.10"
                        << QStringList{"Firmware update", "Please select a firmware file", "select file",
                                       "Update", "Cancel"}
                        << "Current MCU version:V1.10";
}

void FirmwareTest::texts()
{
    QFETCH(int, language);
    QFETCH(QString, mcu);
    QFETCH(QStringList, texts);
    QFETCH(QString, placeholder);

    // The language and version are set before the dialog is made; setTextUI then reads them.
    LanguageIndex = language;
    McuVersion = mcu;
    UpdateDialog dialog;
    dialog.setTextUI();
    QCOMPARE(dialog.windowTitle(), texts.at(0));
    QCOMPARE(child<QLabel>(&dialog, "label_tip")->text(), texts.at(0));
    QCOMPARE(child<QLabel>(&dialog, "label_text")->text(), texts.at(1));
    QCOMPARE(child<QPushButton>(&dialog, "file_select")->text(), texts.at(2));
    QCOMPARE(child<QPushButton>(&dialog, "PB_updata")->text(), texts.at(3));
    QCOMPARE(child<QPushButton>(&dialog, "PB_cancel")->text(), texts.at(4));
    QCOMPARE(child<QLineEdit>(&dialog, "lineEdit_address")->placeholderText(), placeholder);
}

void FirmwareTest::drops_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");

    // Only a lower-case ".bin" ending is accepted; the file named in the drag need not exist.
    QTest::newRow("bin") << "fw.bin" << true;
    QTest::newRow("upper-case suffix") << "fw.BIN" << false;
    QTest::newRow("bin inside the name") << "fw.bin.txt" << false;
    QTest::newRow("no suffix") << "fw" << false;
    QTest::newRow("no file") << "" << false;
}

void FirmwareTest::drops()
{
    QFETCH(QString, name);
    QFETCH(bool, accepted);

    UpdateDialog dialog;
    QCOMPARE(acceptsDrag(&dialog, name), accepted);
    if (!accepted)
        return;

    // The drop puts the local path into the path edit, which checks it.
    QTemporaryDir dir;
    const QString path = writeFile(dir, fileBytes(300, 0, Marker + "V2.00"));
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    // The dropped file holds the marker at offset 0, so the check passes and Update becomes
    // enabled.
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &drop);
    QCOMPARE(child<QLineEdit>(&dialog, "lineEdit_address")->text(), path);
    QVERIFY(child<QPushButton>(&dialog, "PB_updata")->isEnabled());
}

void FirmwareTest::withoutDevice()
{
    QTemporaryDir dir;
    UpdateDialog dialog;
    dialog.show();
    child<QLineEdit>(&dialog, "lineEdit_address")->setText(writeFile(dir, fileBytes(300, 0, Marker + "V2.00")));
    QSignalSpy start(&dialog, &UpdateDialog::UpDate_Start);
    QSignalSpy periods(&dialog, &UpdateDialog::sigsetTime);
    // Set up before the click, because the click opens the tip box in its own event loop.
    auto answer = kemrtest::answerTip(0);
    child<QPushButton>(&dialog, "PB_updata")->click();
    QVERIFY2(answer->answered, qPrintable(answer->error));
    QCOMPARE(answer->text, QStringLiteral("Device not connected!"));
    QCOMPARE(answer->title, QStringLiteral("Prompted"));
    // Neither the start signal nor the period change may be emitted when no device is connected.
    QCOMPARE(start.count() + periods.count(), 0);
    QVERIFY(child<QPushButton>(&dialog, "PB_updata")->isEnabled());
    QVERIFY(!dialog.isTransferRunning());
}

void FirmwareTest::transfer_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("packets");

    // 200 bytes pad to 256, which is 2 packets; 300 bytes pad to 512, which is 4 packets.
    QTest::newRow("one block") << 200 << 2;
    QTest::newRow("two blocks with fill") << 300 << 4;
}

void FirmwareTest::transfer()
{
    QFETCH(int, size);
    QFETCH(int, packets);

    window = presettests::connectedWindow();
    QVERIFY(window);
    // The window owns its update dialog as a parentless top-level widget, so the dialog is found
    // among the top-level widgets.
    auto *dialog = presettests::topLevel<UpdateDialog>();
    QVERIFY(dialog);
    QTemporaryDir dir;
    const QByteArray bytes = fileBytes(size, 40, Marker + "V1.23");
    dialog->setTextUI();
    child<QLineEdit>(dialog, "lineEdit_address")->setText(writeFile(dir, bytes));
    QVERIFY(child<QPushButton>(dialog, "PB_updata")->isEnabled());

    Locks afterClick;
    Locks writing;
    QString progressText;
    QStringList messages;
    auto script = presettests::runModalScript({
        {QStringLiteral("UpdateDialog"), [&](QDialog *d) {
             // This runs inside the event loop of dialog->exec() below, and the locks are read at
             // once after the click.
             child<QPushButton>(d, "PB_updata")->click();
             afterClick = locksOf(d);
             return QString();
         }},
        {QStringLiteral("WaitDialog"), [&](QDialog *box) {
             progressText = child<QLabel>(box, "label")->text();
             // Read from the update dialog itself while the wait box is shown over it.
             writing = locksOf(dialog);
             return QString();
         }},
        {QStringLiteral("TipDialog"), [&](QDialog *tip) {
             // The countdown adds one to six dots, one more each second.
             messages << child<QLabel>(tip, "label_text")->text();
             for (int tick = 0; tick < 7; ++tick) {
                 // Each call stands in for one second of the countdown, so seven calls and the
                 // first text give the eight messages checked below.
                 window->timeReboot();
                 messages << child<QLabel>(tip, "label_text")->text();
             }
             // The comma operator clicks OK first and then returns an empty text.
             return child<QPushButton>(tip, "pushButton_1")->click(), QString();
         }},
    });
    // exec returns only after the update dialog has closed.
    dialog->exec();
    QVERIFY(presettests::waitScript(script));
    QVERIFY2(script->error.isEmpty(), qPrintable(script->error));

    // The device got the padded image, its packet count and byte sum, piece by piece.
    const QByteArray image = padded(bytes);
    const emulator::FirmwareSink sink = DeviceEmulator::instance().state().firmware;
    QVERIFY(sink.started);
    QCOMPARE(sink.announcedPackets, packets);
    QCOMPARE(sink.announcedSum, byteSum(image));
    QVERIFY(sink.image == image);
    QCOMPARE(sink.badPieces, 0);
    QList<QPair<int, int>> order;
    // Each packet arrives as three pieces in order, so 2 packets give (0,0) through (1,2), which
    // is six pieces.
    for (int p = 0; p < packets; ++p)
        order << qMakePair(p, 0) << qMakePair(p, 1) << qMakePair(p, 2);
    QCOMPARE(sink.pieces, order);
    QVERIFY(sink.endNotice);
    const QList<QByteArray> sent = framesOf(0x23);
    QCOMPARE(sent.first(), frame("23010001"));
    // The last byte is the checksum: 04+23+01+00+01 = 0x29, the sum of the length and payload
    // bytes.
    QCOMPARE(sent.first(), QByteArray::fromHex("faa804230100" "0129"));
    // Likewise, 04+23+01+01+bb = 0xe4.
    QCOMPARE(sent.last(), QByteArray::fromHex("faa8042301" "01bbe4"));
    // The second frame announces the packet count as two bytes, with a high byte of 0 for these
    // small counts, then the byte sum as four bytes, high byte first.
    QCOMPARE(sent.at(1), frame(QByteArray::fromHex("2302").append(char(0)).append(char(packets))
                                   .append(char(byteSum(image) >> 24)).append(char(byteSum(image) >> 16))
                                   .append(char(byteSum(image) >> 8)).append(char(byteSum(image)))
                                   .toHex().constData()));
    // The three frames are the start, the announcement and the end, plus one frame for each piece.
    QCOMPARE(sent.size(), 3 + 3 * packets);

    // The window: box full and closed, link closed, dialog closed and free again.
    QCOMPARE(progressText, QStringLiteral("Update file is being written, \nPlease wait......"));
    // The wait box still exists after closing and keeps its last value of 100.
    QCOMPARE(child<QProgressBar>(presettests::topLevel<WaitDialog>(), "progressBar")->value(), 100);
    QVERIFY(!dialog->isVisible());
    // The link is closed after the upgrade, because the device restarts.
    QVERIFY(QTest::qWaitFor([] { return !CommunicationThread::isConnected; }));
    QCOMPARE(child<QToolButton>(window.get(), "toolButton_Connect")->text(), QStringLiteral("Not Connect"));
    QVERIFY(window->isEnabled());
    // Every lock holds from the click through the whole transfer, and all are released afterwards.
    QVERIFY(!afterClick.update && !afterClick.path && !afterClick.chooser && !afterClick.drop);
    QVERIFY(!writing.update && !writing.path && !writing.chooser && !writing.drop);
    const Locks after = locksOf(dialog);
    QVERIFY(after.update && after.path && after.chooser && after.drop);
    const QString text = QStringLiteral("Firmware upgrade succeeded,Waiting for the machine to restart");
    QCOMPARE(messages, QStringList({text, text + ".", text + "..", text + "...", text + "....",
                                    text + ".....", text + "......", text + "."}));
}

void FirmwareTest::transferFaults_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");

    QTest::newRow("silence") << "silence"
                             << "The device is not responding,\nPlease check the corresponding interface!";
    QTest::newRow("unplugged") << "unplug" << "The device is disconnected!";
    QTest::newRow("verification failed")
        << "verify"
        << "The file verification did not pass. Please ensure that the file is correct before upgrading";
}

void FirmwareTest::transferFaults()
{
    QFETCH(QString, fault);
    QFETCH(QString, message);

    emulator::DeviceState state;
    // With a stall after 4 pieces, the device stops after packet 0's three pieces and the first
    // piece of packet 1; -1 means no stall.
    state.firmware.stallAfterPieces = fault == QLatin1String("verify") ? -1 : 4;
    state.firmware.failVerification = fault == QLatin1String("verify");
    DeviceEmulator::instance().setDeviceState(state);
    window = presettests::connectedWindow();
    QVERIFY(window);
    DeviceEmulator &device = DeviceEmulator::instance();
    auto *dialog = presettests::topLevel<UpdateDialog>();
    QTemporaryDir dir;
    // 600 bytes pad to 768, which is the 6 packets checked at the end of the case.
    child<QLineEdit>(dialog, "lineEdit_address")->setText(writeFile(dir, fileBytes(600, 0, Marker + "V1.23")));

    Locks writing;
    Locks afterFault;
    QString shown;
    auto script = presettests::runModalScript({
        {QStringLiteral("UpdateDialog"), [](QDialog *d) {
             child<QPushButton>(d, "PB_updata")->click();
             return QString();
         }},
        {QStringLiteral("WaitDialog"), [&](QDialog *) {
             writing = locksOf(dialog);
             if (fault == QLatin1String("verify"))
                 return QString();
             // The device stops in the middle of the second packet.
             if (!QTest::qWaitFor([&device] { return device.state().firmware.pieces.size() >= 4; }))
                 return QStringLiteral("the transfer did not start");
             if (fault == QLatin1String("unplug"))
                 device.unplug();
             else
                 emit window->sigsetTime(10, 1);   // the worker's resends run out within a second
             return QString();
         }},
        {QStringLiteral("TipDialog"), [&](QDialog *tip) {
             shown = child<QLabel>(tip, "label_text")->text();
             return child<QPushButton>(tip, "pushButton_1")->click(), QString();
         }},
        {QStringLiteral("UpdateDialog"), [&](QDialog *d) {
             afterFault = locksOf(d);
             return child<QPushButton>(d, "PB_cancel")->click(), QString();
         }},
    });
    dialog->exec();
    QVERIFY(presettests::waitScript(script));
    QVERIFY2(script->error.isEmpty(), qPrintable(script->error));

    // A clear message, the dialog free again, the window disconnected but working.
    QCOMPARE(shown, message);
    QVERIFY(!writing.update && !writing.path && !writing.chooser && !writing.drop);
    QVERIFY(afterFault.update && afterFault.path && afterFault.chooser && afterFault.drop);
    // The wait box must be hidden after the fault, not left over the window.
    QVERIFY(!presettests::topLevel<WaitDialog>()->isVisible());
    QVERIFY(window->isEnabled());
    QVERIFY(QTest::qWaitFor([] { return !CommunicationThread::isConnected; }));
    QCOMPARE(child<QToolButton>(window.get(), "toolButton_Connect")->text(), QStringLiteral("Not Connect"));

    // Connected again, nothing of the old transfer goes out.
    device.replug();
    device.clearTraffic();
    QVERIFY(presettests::reconnect(window.get()));
    // Replies from the old transfer, fed in after reconnecting, must not restart the sending.
    window->CommunicationData(QByteArray::fromHex("2303000100"));
    window->CommunicationData(QByteArray::fromHex("23010002"));
    QVERIFY(presettests::heartbeatRunning(window.get()));
    // Waiting for a group 0x40 frame shows that traffic flows before checking that no group 0x23
    // frame went out.
    QVERIFY(QTest::qWaitFor([] { return !framesOf(0x40).isEmpty(); }, 5000));
    QCOMPARE(framesOf(0x23), QList<QByteArray>());

    // A new attempt from the same dialog sends the whole file again.
    device.act([](emulator::DeviceState &s) {
        s.firmware.stallAfterPieces = -1;
        s.firmware.failVerification = false;
        return QList<QByteArray>();
    });
    // Only the closing tip needs a script here, because Update is clicked directly on the dialog,
    // which is still open.
    auto again = presettests::runModalScript({{QStringLiteral("TipDialog"), [](QDialog *tip) {
        return child<QPushButton>(tip, "pushButton_1")->click(), QString();
    }}});
    child<QPushButton>(dialog, "PB_updata")->click();
    QVERIFY(presettests::waitScript(again));
    QVERIFY2(again->error.isEmpty(), qPrintable(again->error));
    const emulator::FirmwareSink sink = device.state().firmware;
    // The whole 6-packet image is announced and sent again, not just the rest after the stall.
    QCOMPARE(sink.announcedPackets, 6);
    QVERIFY(sink.image == padded(fileBytes(600, 0, Marker + "V1.23")));
    QVERIFY(sink.endNotice);
}

int runFirmwareTests(int argc, char **argv)
{
    // Called from main when the firmware suite is built in.
    FirmwareTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_firmware.moc"
