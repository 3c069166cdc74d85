/*
 * Lets the user pick a firmware file by dialog, by typed path or by drag and drop, and validates
 * it on every path change. Validation reads the file up to MaxFileSize, requires the model marker
 * and takes the version after it. loadFirmware then pads the image with 0xFF to 256-byte blocks
 * and publishes its 128-byte packets, length and byte sum into the firmware globals. Update is
 * enabled only for an accepted file while no transfer runs; clicking it reloads the globals and
 * emits the signals that start the transfer, which setTransferRunning later unlocks.
 */
#include "updatedialog.h"

#include "ui_updatedialog.h"

#include "alldata.h"
#include "communicationthread.h"
#include "dlog.h"
#include "tipdialog.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHoverEvent>
#include <QMimeData>
#include <QTextCodec>
#include <QUrl>

using communication::CommunicationThread;

namespace {

// Encoded with the GBK codec before it is searched for among the file's bytes.
const char ModelMarker[] = "KEMR406T-";
// At most this many bytes after the marker form the version text.
const int VersionBytes = 5;
// Block size the image is padded to; each block holds two 128-byte packets.
const int ImageAlign = 256;

} // namespace

UpdateDialog::UpdateDialog(QWidget *parent)
    : DialogFrame(parent)
    , ui(new Ui::UpdateDialog)
{
    ui->setupUi(this);
    setupFrame();
    setAcceptDrops(true);
    updateStates();
}

UpdateDialog::~UpdateDialog() = default;

void UpdateDialog::setTextUI()
{
    ui->lineEdit_address->setPlaceholderText(QString());
    if (knownLanguage()) {
        setTitleText(AllData::byLanguage("固件升级", "固件升級", "Firmware update"));
        ui->label_text->setText(
            AllData::byLanguage("请选择固件文件", "請選擇固件文件", "Please select a firmware file"));
        ui->file_select->setText(AllData::byLanguage("选择文件", "選擇文件", "select file"));
        ui->PB_updata->setText(AllData::byLanguage("更新", "更新", "Update"));
        ui->PB_cancel->setText(AllData::byLanguage("取消", "取消", "Cancel"));
        if (!McuVersion.isEmpty())
            ui->lineEdit_address->setPlaceholderText(
                AllData::byLanguage("当前MCU版本：V", "當前MCU版本：V", "Current MCU version:V")
                + McuVersion);
    }
    // Clears a hover look left on the buttons by dropping the under-mouse flag and sending them a
    // synthetic HoverLeave.
    for (QPushButton *button : {ui->PB_updata, ui->PB_cancel}) {
        button->setAttribute(Qt::WA_UnderMouse, false);
        QHoverEvent leave(QEvent::HoverLeave, QPointF(100, 50), QPointF(0, 0));
        QApplication::sendEvent(button, &leave);
    }
}

void UpdateDialog::loadFirmware(const QByteArray &data, int align)
{
    // 1. The file's bytes, filled with 0xFF to a whole number of blocks.
    QByteArray image = data;
    // Example: a 1000-byte file is 24 bytes short of 1024, four blocks of 256, so 24 bytes of 0xFF
    // are appended. An align of 0 or less leaves the data unpadded.
    if (align > 0 && image.size() % align != 0) {
        const int fill = align - image.size() % align;
        DLOG << "补充" << fill << "个0xff数据";
        image.append(QByteArray(fill, char(0xFF)));
    }

    // 2. Packets of 128 bytes and the byte sum, built before anything is replaced.
    QList<QByteArray> packets;
    // A 1024-byte image gives 8 packets. With padding to 256 every packet is a full 128 bytes.
    packets.reserve(image.size() / PacketSize + 1);
    for (int offset = 0; offset < image.size(); offset += PacketSize)
        packets.append(image.mid(offset, PacketSize));
    // The sum runs over the padded image with bytes taken as unsigned. It wraps at 2^32 and is
    // stored as int.
    quint32 sum = 0;
    for (const char byte : qAsConst(image))
        sum += quint8(byte);

    firmwareData = image;
    FirmwarePackets = packets;
    FirmwareLength = image.size();
    FirmwareChecksum = int(sum);
    DLOG << "更新文件长度：" << FirmwareLength;
    DLOG << "更新文件校验和：" << sum;
}

void UpdateDialog::setTransferRunning(bool running)
{
    transferRunning = running;
    updateStates();
}

void UpdateDialog::updateStates()
{
    // Update needs an accepted file and no running transfer; the path and the file picker are
    // locked only while a transfer runs.
    ui->PB_updata->setEnabled(fileAccepted && !transferRunning);
    ui->lineEdit_address->setEnabled(!transferRunning);
    ui->file_select->setEnabled(!transferRunning);
}

void UpdateDialog::on_file_select_clicked()
{
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("打开数据"), QString(),
                                                      QStringLiteral("KEMR406T Files(*.bin)"));
    if (!path.isEmpty())
        ui->lineEdit_address->setText(path);
}

void UpdateDialog::on_lineEdit_address_textChanged(const QString &arg1)
{
    // 1. Every change of the path leaves the accepted state first.
    fileAccepted = false;
    updateStates();
    const QByteArray marker = QTextCodec::codecForName("GBK")->fromUnicode(QLatin1String(ModelMarker));
    if (arg1.isEmpty()) {
        ui->label_Ver->clear();
        return;
    }

    // 2. Only a regular file is read, and only when its image can be announced.
    const QFileInfo info(arg1);
    QFile file(arg1);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        if (knownLanguage())
            ui->label_Ver->setText(AllData::byLanguage("打开文件失败!", "打開文件失敗!",
                                                       "Failed to open the file!"));
        else
            ui->label_Ver->clear();
        return;
    }
    const QString tooLarge = AllData::byLanguage("文件过大", "文件過大", "File too large");
    // The size is checked twice: first the reported size, then the bytes actually read. Reading
    // one byte past the limit also catches a file that grew in between.
    if (file.size() > MaxFileSize) {
        if (knownLanguage())
            ui->label_Ver->setText(tooLarge);
        return;
    }
    const QByteArray data = file.read(MaxFileSize + 1);
    file.close();
    if (data.size() > MaxFileSize) {
        if (knownLanguage())
            ui->label_Ver->setText(tooLarge);
        return;
    }

    // 3. The model marker in the file's own bytes; without it nothing is replaced.
    const int at = data.indexOf(marker);
    if (at < 0) {
        if (knownLanguage())
            ui->label_Ver->setText(AllData::byLanguage(
                "更新文件型号不正确，无法更新！", "更新文件型號不正確，無法更新！",
                "The update file model is incorrect and cannot be updated!"));
        return;
    }

    // 4. The version: up to five file bytes after the marker, ending at a zero byte.
    QByteArray versionBytes = data.mid(at + marker.size(), VersionBytes);
    // Example: the bytes "1.2", zero, zero after the marker give version "1.2". A marker near the
    // end of the file yields fewer bytes or an empty version.
    const int zero = versionBytes.indexOf('\0');
    if (zero >= 0)
        versionBytes.truncate(zero);
    const QString version = QString::fromUtf8(versionBytes);
    DLOG << "型号解析：" << version << versionBytes.toHex();

    // Only now are firmwareData and the globals replaced, so a rejected file leaves the last
    // accepted image in place.
    loadFirmware(data, ImageAlign);
    if (knownLanguage())
        ui->label_Ver->setText(QStringLiteral("V") + McuVersion
                               + AllData::byLanguage("更新至-->", "更新至-->", "Update to-->")
                               + version);
    fileAccepted = true;
    updateStates();
}

void UpdateDialog::message(const QString &text)
{
    if (!tipDialog)
        tipDialog.reset(new TipDialog);
    tipDialog->setTipData(1, QStringLiteral(":/prefix/image/remind.png"), NameTables[Name::Prompted],
                          text, NameTables[Name::OK], QString(), QString());
    tipDialog->exec();
}

void UpdateDialog::on_PB_updata_clicked()
{
    // Tests the path text, not fileAccepted; the button itself is enabled only for an accepted
    // file.
    if (ui->lineEdit_address->text().isEmpty()) {
        message(AllData::byLanguage("请先选择更新文件!", "請先選擇更新文件!",
                                    "Please select update file!"));
        return;
    }
    if (!CommunicationThread::isConnected) {
        message(AllData::byLanguage("设备未连接!", "設備未連接!", "Device not connected!"));
        return;
    }
    // The accepted file's image goes to the globals again, since a lost link empties them;
    // the main window's transfer ends the lock (success, verification failure, lost link).
    loadFirmware(firmwareData, ImageAlign);
    setTransferRunning(true);
    emit sigsetTime(20, 20);
    emit UpDate_Start();
}

void UpdateDialog::on_PB_cancel_clicked()
{
    done(-1);
}

void UpdateDialog::dragEnterEvent(QDragEnterEvent *event)
{
    const QMimeData *mime = event->mimeData();
    // Drags are refused during a transfer or without URLs. Only a first file whose suffix is
    // exactly "bin" is accepted, compared case-sensitively.
    if (transferRunning || !mime->hasUrls() || mime->urls().isEmpty()) {
        event->ignore();
        return;
    }
    const QString name = mime->urls().first().fileName(QUrl::FullyDecoded);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString suffix = dot >= 0 ? name.mid(dot + 1) : QString();
    DLOG << "拖拽文件:" << name << suffix;
    if (suffix == QLatin1String("bin"))
        event->acceptProposedAction();
    else
        event->ignore();
}

void UpdateDialog::dropEvent(QDropEvent *event)
{
    const QMimeData *mime = event->mimeData();
    if (transferRunning || !mime->hasUrls() || mime->urls().isEmpty())
        return;
    // The local path of the platform (a drive letter path on Windows).
    const QString path = mime->urls().first().toLocalFile();
    DLOG << "最终文件" << path << path.right(3);
    // Setting the path runs the full validation in on_lineEdit_address_textChanged.
    if (path.right(3) == QLatin1String("bin"))
        ui->lineEdit_address->setText(path);
}

void UpdateDialog::showEvent(QShowEvent *event)
{
    DialogFrame::showEvent(event);
    // Every opening reads the file again, unless a transfer of its image is running.
    if (transferRunning)
        return;
    const QString path = ui->lineEdit_address->text();
    // Clearing first makes setText emit textChanged even for an unchanged path, so the file is
    // read and checked again.
    ui->lineEdit_address->clear();
    ui->lineEdit_address->setText(path);
}

void UpdateDialog::applyFonts()
{
    ui->label_text->setFont(frameFont(baseFontPixels(0.6)));
    const QFont buttons = frameFont(heightFontPixels(ui->PB_cancel, 0.5));
    ui->PB_cancel->setFont(buttons);
    ui->PB_updata->setFont(buttons);
    ui->lineEdit_address->setFont(frameFont(heightFontPixels(ui->lineEdit_address, 0.5)));
}
