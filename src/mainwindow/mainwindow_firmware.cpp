// Firmware update: the packet transfer and the restart countdown.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "mainwindowshared.h"
#include "protocol.h"
#include "tipdialog.h"
#include "updatedialog.h"
#include "waitdialog.h"

#include <QTimer>

using namespace mainwindow;

namespace {

// Each packet is sent in three pieces covering bytes 0..49, 50..99 and 100..127.
constexpr int PacketSize = UpdateDialog::PacketSize;
constexpr int RebootTickMs = 1000;
// Bytes of a packet carried by each of the three pieces.
constexpr int PieceStart[3] = {0, 50, 100};
constexpr int PieceSize[3] = {50, 50, 28};

// Steps of the device: the bytes after the group byte.
constexpr quint8 StepReady[] = {0x01, 0x00, 0x02};
constexpr quint8 StepWritten[] = {0x01, 0x01, 0xBB};
constexpr quint8 StepFailed[] = {0x01, 0x01, 0xEE};
constexpr quint8 StepPiece = 0x03;

// Compares bytes 1 to 3 of a reply with a three-byte step; the caller has checked that the reply
// has at least four bytes.
bool isStep(const QByteArray &buf, const quint8 (&step)[3])
{
    return at(buf, 1) == step[0] && at(buf, 2) == step[1] && at(buf, 3) == step[2];
}

QString successText()
{
    return AllData::byLanguage("固件升级成功，等待机器重启", "固件升級成功，等待機器重啓",
                               "Firmware upgrade succeeded,Waiting for the machine to restart");
}

} // namespace

void MainWindow::onUpDate_Start()
{
    // The dialog has set the worker's 20 ms periods; the device leads from here on.
    firmwareUpdating = true;
    heartTimer->stop();
    SenderUpData(protocol::GroupFirmware, protocol::GroupFirmware, 0x01, 0x00, 0x01);
}

QByteArray MainWindow::buildUpdataFrame(int packet, int part) const
{
    QByteArray payload;
    payload.append(char(protocol::GroupFirmware));
    payload.append(char(StepPiece));
    // The packet number is written as two bytes, high then low, followed by the piece number:
    // packet 300, piece 2 gives 1, 44, 2.
    payload.append(char((packet >> 8) & 0xFF));
    payload.append(char(packet & 0xFF));
    payload.append(char(part & 0xFF));
    // An out-of-range packet or piece leaves the frame with only its five-byte header.
    if (packet >= 0 && packet < FirmwarePackets.size() && part >= 0 && part < 3)
        payload.append(FirmwarePackets.at(packet).mid(PieceStart[part], PieceSize[part]));
    return AllData::commandFrame(payload);
}

void MainWindow::replyFirmware(const QByteArray &buf)
{
    if (!firmwareUpdating || !fits(buf, 4, "firmware"))
        return;
    const int packets = FirmwarePackets.size();

    if (isStep(buf, StepReady)) {
        // 1. Packet count and byte sum, then the box that the piece requests move.
        const quint32 sum = quint32(FirmwareChecksum);
        // The byte sum is sent as four bytes, most significant first: 0x01020304 gives 1, 2, 3 and
        // 4.
        SenderUpData(protocol::GroupFirmware, protocol::GroupFirmware, 0x02,
                     FirmwareLength / 32768, (FirmwareLength / PacketSize) % 256, int(sum >> 24),
                     int((sum >> 16) & 0xFF), int((sum >> 8) & 0xFF), int(sum & 0xFF));
        progressTimer->stop();
        waitDialog->setText(AllData::byLanguage("更新文件正在写入,请等待......",
                                                "更新文件正在寫入,請等待......",
                                                "Update file is being written, \nPlease wait......"));
        if (!waitDialog->isVisible())
            waitDialog->exec();
        return;
    }

    if (at(buf, 1) == StepPiece) {
        if (!fits(buf, 5, "firmware piece"))
            return;
        // The device names the next piece it wants; the log counts pieces, so packet 4, piece 1 is
        // piece 13.
        const int packet = at(buf, 2) << 8 | at(buf, 3);
        const int part = at(buf, 4);
        DLOG << "更新批数" << 3 * packet + part;
        // A request past the last packet means all packets have gone: the load shows 100, and
        // after 200 ms the final step is sent only if loadGoesOn still accepts the session
        // captured before the wait.
        if (packet >= packets) {
            // A packet after the last: the whole file is there.
            DLOG << "发送结束" << packet;
            emit sigSetLoad(100);
            const int session = linkSession;
            AllData::waitMs(200);
            if (!loadGoesOn(session))
                return;
            SenderUpData(protocol::NoReply, protocol::GroupFirmware, 0x01, 0x01, 0xBB);
            return;
        }
        emit CommunicationWrite(AllData::replyKey(protocol::GroupFirmware),
                                buildUpdataFrame(packet, part));
        // Progress is the requested packet scaled to 0..100 of the packet count.
        emit sigSetLoad(AllData::scaleValue(packet, packets, 100));
        return;
    }

    if (isStep(buf, StepWritten)) {
        emit sigSetText(AllData::byLanguage(
            "文件写入成功,请等待升级完成......", "文件寫入成功,請等待升級完成......",
            "The file was written successfully,\nPlease wait for the upgrade to complete......"));
        updataSuccess(QString());
        return;
    }

    if (isStep(buf, StepFailed)) {
        // A failed check ends the transfer and drops the link before the error is shown.
        firmwareUpdating = false;
        setConnectState(false);
        emit ThreadClose();
        tipDialog->setTipData(1, QStringLiteral(":/prefix/image/error.png"), NameTables[Name::Error],
                              AllData::byLanguage("文件校验不通过，请确保文件正确后再升级",
                                                  "檔案校驗不通過，請確保檔案正確後再陞級",
                                                  "The file verification did not pass. Please ensure "
                                                  "that the file is correct before upgrading"),
                              NameTables[Name::OK], QString(), QString());
        tipDialog->exec();
        if (waitDialog->isVisible())
            waitDialog->dialogHide();
    }
}

// The restart closes the link, restores the worker periods and the main window, and closes the
// update dialog.
void MainWindow::updataSuccess(QString)
{
    // 1. The device restarts: the link goes and the worker gets its normal periods.
    setConnectState(false);
    emit ThreadClose();
    emit sigsetTime(10, 100);
    if (waitDialog->isVisible())
        waitDialog->dialogHide();

    // 2. The dialog is done.
    setEnabled(true);
    updateDialog->setEnabled(true);
    updateDialog->setTransferRunning(false);
    updateDialog->close();

    // 3. The message counts the seconds with dots until the device is back.
    rebootDotCount = 0;
    // The timer runs only while the success message is open: exec blocks until it is dismissed,
    // and the timer stops after that.
    rebootTimer->start(RebootTickMs);
    tipDialog->setTipData(1, QStringLiteral(":/prefix/image/updata_success.png"),
                          NameTables[Name::Warning], successText(), NameTables[Name::OK], QString(),
                          QString());
    tipDialog->exec();
    rebootTimer->stop();
}

void MainWindow::timeReboot()
{
    // The count runs 0..5 and gives one to six dots: at 5 the text has six dots, then the next
    // tick resets the count to 0 and shows one dot.
    if (rebootDotCount > 5)
        rebootDotCount = 0;
    const QString text = successText() + QString(rebootDotCount + 1, QLatin1Char('.'));
    rebootDotCount += 1;
    emit sigTipSetText(text);
}
