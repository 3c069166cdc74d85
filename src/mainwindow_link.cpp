// MainWindow's side of the device link: connecting, loading the device state and
// dispatching every reply.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "aboutwindows.h"
#include "alldata.h"
#include "communicationthread.h"
#include "ctouchviewpeq.h"
#include "dlog.h"
#include "protocol.h"
#include "scenewindows.h"
#include "steercontrolwindows.h"
#include "tipdialog.h"
#include "updatedialog.h"
#include "usbdevicemonitor.h"
#include "waitdialog.h"

#include <QAction>
#include <QTimer>

#ifdef Q_OS_WIN
#include <windows.h>
#include <dbt.h>
#endif

using communication::CommunicationThread;

namespace {

const int WatchdogMs = 100000;
const int HeartbeatMs = 2000;
const int ChannelPhase = 0;
const int MixerPhase = 1;
const int EqualiserPhase = 2;
const int NoPreset = 40;

QString loadText()
{
    return AllData::byLanguage("加载设备数据中，请稍等。", "加載設備數據中，請稍等。",
                               "Please wait while loading the device data.");
}

// Reads the byte as unsigned, so values above 0x7F compare correctly against the protocol
// constants instead of turning negative; callers check the length with fits before any position
// they read.
quint8 at(const QByteArray &buf, int pos)
{
    return quint8(buf.at(pos));
}

// A byte counts only when it lies inside the buffer and is not protocol::NotSet, so a short reply
// or an unset field leaves the stored value untouched.
bool present(const QByteArray &buf, int pos)
{
    return pos < buf.size() && at(buf, pos) != protocol::NotSet;
}

// Big-endian 16-bit value from two bytes: 0x03 then 0xE8 gives 1000. The second byte is not
// range-checked here, so the caller's fits must cover pos + 1.
int word(const QByteArray &buf, int pos)
{
    return at(buf, pos) << 8 | at(buf, pos + 1);
}

// Text of fixed positions up to the first zero byte, in the local 8-bit code page.
QString localText(const QByteArray &buf, int from, int count)
{
    // mid clamps to the buffer, so a count past the end yields fewer bytes; only the part before
    // the first zero byte is decoded.
    QByteArray bytes = buf.mid(from, count);
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    return QString::fromLocal8Bit(bytes);
}

// Drops a reply that does not fit its layout; the caller returns at once.
bool fits(const QByteArray &buf, int size, const char *what)
{
    if (buf.size() >= size)
        return true;
    DLOG << "reply dropped, too short:" << what << buf.toHex(' ');
    return false;
}

// Accepts records 0 to ChannelRecordCount - 1; any other index is logged with the whole reply and
// refused.
bool validRecord(int r, const QByteArray &buf)
{
    if (r >= 0 && r < ChannelRecordCount)
        return true;
    DLOG << "reply dropped, no such record:" << r << buf.toHex(' ');
    return false;
}

// NotSet maps to record 0 and the master output byte to MasterRecord; every other byte passes
// through unchanged, so validRecord must still check it. Handlers that test for NotSet first never
// reach the record-0 case, but replyChannel does not test, so it can.
int recordOf(quint8 byte)
{
    if (byte == protocol::NotSet)
        return 0;
    if (byte == protocol::MasterOutputByte)
        return MasterRecord;
    return byte;
}

// Five-byte band group: frequency, Q x 1000, gain.
void storeBand(EqData &eq, int band, const QByteArray &buf, int pos)
{
    // Frequency and Q are big-endian words; Q arrives multiplied by 1000, so 0x05DC (1500) becomes
    // 1.5 before textToQIndex turns it into an index. Gain is stored as the raw byte.
    eq.freq[band] = word(buf, pos);
    eq.qIndex[band] = AllData::textToQIndex(word(buf, pos + 2) / 1000.0);
    eq.gain[band] = at(buf, pos + 4);
}

// Layout: group byte, record byte, selector, then five-byte band groups from byte 3. A record byte
// of NotSet drops the reply before any record is resolved.
void replyEqBand(const QByteArray &buf)
{
    if (!fits(buf, 3, "band") || at(buf, 1) == protocol::NotSet)
        return;
    const int r = recordOf(at(buf, 1));
    if (!validRecord(r, buf))
        return;
    // Selectors 0 to 30 carry one band at that index. 0x50 to 0x5E carry a pair starting at 2 *
    // (selector - 0x50), so 0x53 gives bands 6 and 7. 0x5F carries band 30 alone, and 0xA0 carries
    // all BandCount bands from 0. Any other selector keeps the default of two bands from band 0.
    const int selector = at(buf, 2);
    int first = 0;
    int count = 2;
    if (selector <= 30) {
        first = selector;
        count = 1;
    } else if (selector >= 0x50 && selector <= 0x5E) {
        first = 2 * (selector - 0x50);
    } else if (selector == 0x5F) {
        first = 30;
        count = 1;
    } else if (selector == 0xA0) {
        count = BandCount;
    }
    // The length is checked only once the count is known: 3 header bytes plus 5 per group, so a
    // pair needs 13 bytes.
    if (!fits(buf, 3 + 5 * count, "band groups"))
        return;
    for (int i = 0; i < count; ++i)
        storeBand(ChannelData[r].eq, first + i, buf, 3 + 5 * i);
}

// Byte 2 below BandCount sets that one band's type from byte 3. With 0xA0, BandCount types follow
// from byte 3 in band order. Other values change nothing.
void replyEqType(const QByteArray &buf)
{
    if (!fits(buf, 4, "band type") || at(buf, 1) == protocol::NotSet)
        return;
    const int r = recordOf(at(buf, 1));
    if (!validRecord(r, buf))
        return;
    const int band = at(buf, 2);
    if (band < BandCount) {
        ChannelData[r].eq.bandType[band] = at(buf, 3);
    } else if (band == 0xA0 && fits(buf, 3 + BandCount, "band types")) {
        for (int b = 0; b < BandCount; ++b)
            ChannelData[r].eq.bandType[b] = at(buf, 3 + b);
    }
}

// The same handler serves two groups with different layouts, told apart by the group byte and a
// zero in byte 1.
void replyInputs(const QByteArray &buf)
{
    if (!fits(buf, 2, "input"))
        return;
    if (at(buf, 0) == protocol::GroupSensitivity && at(buf, 1) == 0) {
        // Sensitivity codes only; the input volumes stay as they are.
        if (!fits(buf, 2 + HighLevelInputCount, "sensitivity"))
            return;
        // One code per high-level input from byte 2; unset bytes keep the earlier code.
        for (int i = 0; i < HighLevelInputCount; ++i) {
            if (present(buf, 2 + i))
                SensitivityCodes[i] = at(buf, 2 + i);
        }
        return;
    }
    // The volume layout needs 10 bytes so that byte 9 exists. Bytes 4 and 8 are not read.
    if (!fits(buf, 10, "input volumes"))
        return;
    if (present(buf, 2))
        InputVolumes.player = at(buf, 2);
    if (present(buf, 3))
        InputVolumes.bluetooth = at(buf, 3);
    if (present(buf, 5))
        InputVolumes.lowLevel = at(buf, 5);
    if (present(buf, 6))
        InputVolumes.highLevel = at(buf, 6);
    if (present(buf, 7))
        InputVolumes.optical = at(buf, 7);
    if (present(buf, 9))
        InputVolumes.coaxial = at(buf, 9);
}

void replyExtras(const QByteArray &buf)
{
    if (!fits(buf, 6, "output extras"))
        return;
    // The record byte is used directly rather than through recordOf, so only a byte that already
    // is a valid record index is accepted.
    const int r = at(buf, 1);
    if (!validRecord(r, buf))
        return;
    if (present(buf, 2))
        ChannelData[r].delaySync = at(buf, 2);
    if (present(buf, 3))
        ChannelData[r].sync = at(buf, 3);
    // Bytes 4 and 5 form a signed angle: 0xFF 0x4C is 65356, which is -180 as qint16. Only byte 4
    // is tested for NotSet, and only outputs have a PhaseAngle slot.
    if (present(buf, 4)) {
        if (r < OutputMax)
            PhaseAngle[r] = qint16(word(buf, 4));
        else
            DLOG << "phase angle dropped, no such output:" << r;
    }
}

void replyOptionsB(const QByteArray &buf)
{
    if (!fits(buf, 8, "options"))
        return;
    if (present(buf, 1))
        ReverseVolume = at(buf, 1);
    if (present(buf, 2))
        VocalEnhancement = at(buf, 2);
    if (present(buf, 3))
        BootSource = at(buf, 3);
    // The power-saving time spans bytes 4 and 5, but only byte 4 is tested for NotSet.
    if (present(buf, 4))
        PowerSavingTime = word(buf, 4);
    if (present(buf, 6))
        PowerOnDelay = at(buf, 6);
    if (present(buf, 7))
        PowerOffDelay = at(buf, 7);
}

// Byte 1 is the preset index; every byte from position 2 on is name text.
void replyPresetName(const QByteArray &buf)
{
    if (!fits(buf, 2, "preset name") || at(buf, 1) == protocol::NotSet)
        return;
    const int preset = at(buf, 1);
    if (preset >= PresetCount) {
        DLOG << "preset name dropped, no such preset:" << preset;
        return;
    }
    // Every zero byte is removed, not just the trailing padding, and the remaining bytes go to
    // AllData::gbkToString with their count.
    QByteArray name = buf.mid(2);
    name.replace('\0', QByteArray());
    PresetNames[preset] = AllData::gbkToString(name, name.size());
}

// Layout: one group byte, then ScenePasswordCount fixed groups of PasswordLength bytes.
void replyPasswords(const QByteArray &buf)
{
    if (!fits(buf, 1 + ScenePasswordCount * PasswordLength, "passwords"))
        return;
    for (int i = 0; i < ScenePasswordCount; ++i) {
        const QByteArray group = buf.mid(1 + i * PasswordLength, PasswordLength);
        // A group with any NotSet byte means no password, so the stored one is cleared. Otherwise
        // the text runs up to the first zero byte.
        if (group.contains(char(protocol::NotSet)))
            ScenePasswords[i].clear();
        else
            ScenePasswords[i] = localText(group, 0, PasswordLength);
    }
}

// Puts back the send flag found on entry, whatever the handler set meanwhile.
class SendFlagKeeper
{
public:
    // Unlike a suppressor it does not clear the flag itself. The handler clears sendEnabled after
    // constructing it, and every return path, early ones included, restores the value found on
    // entry.
    explicit SendFlagKeeper(MainWindow *w) : window(w), saved(w->isSendEnabled()) {}
    ~SendFlagKeeper() { window->setSendEnabled(saved); }
    SendFlagKeeper(const SendFlagKeeper &) = delete;
    SendFlagKeeper &operator=(const SendFlagKeeper &) = delete;

private:
    MainWindow *window;
    bool saved;
};

} // namespace

// 1. Timers and device notifications.
void MainWindow::initLink()
{
    // Called once, since each call would add another connection to each timer and a second device
    // registration.
    connect(connWatchdogTimer, &QTimer::timeout, this, &MainWindow::timeDetectionConnStatus);
    connect(heartTimer, &QTimer::timeout, this, &MainWindow::timeHeart);
    connect(progressTimer, &QTimer::timeout, this, &MainWindow::timeProgress);
    registerUsbNotify();
}

void MainWindow::registerUsbNotify()
{
#ifdef Q_OS_WIN
    // On Windows the window registers for interface notifications of one device class, so
    // WM_DEVICECHANGE reaches nativeEvent. Elsewhere a UsbDeviceMonitor parented to the window
    // reports the same changes through onUsbDeviceChange.
    DEV_BROADCAST_DEVICEINTERFACE_W filter = {};
    filter.dbcc_size = sizeof(filter);
    filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    filter.dbcc_classguid = {0xA5DCBF10, 0x6530, 0x11D2, {0x90, 0x1F, 0x00, 0xC0, 0x4F, 0xB9, 0x51, 0xED}};
    RegisterDeviceNotificationW(HWND(winId()), &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
#else
    auto *monitor = new communication::UsbDeviceMonitor(this);
    connect(monitor, &communication::UsbDeviceMonitor::deviceChanged, this,
            &MainWindow::onUsbDeviceChange);
#endif
}

// Only arrival and removal-complete messages with a device-interface header go on, and only when
// cutDevicePath finds both ids in the path.
bool MainWindow::nativeEvent(const QByteArray &eventType, void *message, long *result)
{
#ifdef Q_OS_WIN
    const MSG *msg = static_cast<const MSG *>(message);
    if (msg && msg->message == WM_DEVICECHANGE
        && (msg->wParam == DBT_DEVICEARRIVAL || msg->wParam == DBT_DEVICEREMOVECOMPLETE)) {
        const auto *header = reinterpret_cast<const DEV_BROADCAST_HDR *>(msg->lParam);
        if (header && header->dbch_devicetype == DBT_DEVTYP_DEVICEINTERFACE) {
            const auto *iface = reinterpret_cast<const DEV_BROADCAST_DEVICEINTERFACE_W *>(header);
            const QString path = QString::fromWCharArray(iface->dbcc_name);
            const communication::DevicePathIds ids = communication::cutDevicePath(path);
            if (ids.valid)
                onUsbDeviceChange(msg->wParam == DBT_DEVICEARRIVAL, ids.vendorText, ids.productText);
        }
    }
#endif
    // Returning false lets Qt handle every message normally, the device messages included.
    Q_UNUSED(eventType)
    Q_UNUSED(result)
#ifndef Q_OS_WIN
    Q_UNUSED(message)
#endif
    return false;
}

// 2. Arrival and removal of a USB device.
void MainWindow::onUsbDeviceChange(bool arrived, const QString &vendorText, const QString &productText)
{
    // The hex texts are parsed for logging and for CommunicationStart; a parse failure leaves the
    // value 0.
    bool okV = false;
    bool okP = false;
    const quint16 vid = quint16(vendorText.toUInt(&okV, 16));
    const quint16 pid = quint16(productText.toUInt(&okP, 16));
    // A removal is only logged; an open link is left for the communication layer to report.
    if (!arrived) {
        DLOG << "移除设备:" << ("VID_" + vendorText) << ("PID_" + productText);
        return;
    }
    DLOG << "插入设备:" << "VID=" << vendorText << vid << "PID" << productText << pid;
    // Auto-connect starts only when no link is open, both ids match these exact upper-case texts,
    // and the window is shown.
    if (CommunicationThread::isConnected || vendorText != QLatin1String("28E9")
        || productText != QLatin1String("128A") || isHidden())
        return;
    // Stops the reboot timer and closes any tip before the short wait, then turns sending on
    // before the start signal, using the ids parsed from the notification.
    rebootTimer->stop();
    tipDialog->close();
    setFocus();
    AllData::waitMs(500);
    sendEnabled = true;
    emit CommunicationStart(vid, pid);
}

// 3. Connection codes, the Connect button, watchdog and heartbeat.
void MainWindow::on_toolButton_Connect_clicked()
{
    // Clicks are ignored while an automatic connection is pending.
    if (autoConnectPending)
        return;
    // A 1500 ms debounce. A click more than 1500 ms after the last accepted one, or not after it
    // at all, is accepted and becomes the new reference. One at 1499 or 1500 ms is accepted
    // without moving it. Anything sooner, for example 400 ms, is dropped.
    clickTimes[0] = QTime::currentTime();
    const int elapsed = clickTimes[1].isValid() ? clickTimes[1].msecsTo(clickTimes[0]) : 0;
    if (elapsed > 1500 || elapsed <= 0)
        clickTimes[1] = clickTimes[0];
    else if (elapsed < 1499)
        return;

    CommunicationThread *worker = CommunicationThread::getInstance();
    // When connected, the button disconnects. The heartbeat stops and the UI resets at once, while
    // Close runs 300 ms later in the worker object's thread.
    if (CommunicationThread::isConnected) {
        heartTimer->stop();
        setConnectState(false);
        QTimer::singleShot(300, worker, &CommunicationThread::Close);
        return;
    }
    // When not connected, the button starts the link with the protocol's fixed ids and opens the
    // wait box from progress 0. execWaitDialog also clears autoConnectPending, so later failures
    // show their message.
    setFocus();
    AllData::waitMs(100);
    emit CommunicationStart(protocol::UsbVendorId, protocol::UsbProductId);
    progressValue = 0;
    progressTarget = 0;
    execWaitDialog(loadText());
}

void MainWindow::CommunicationCheckout(int Checkout)
{
    DLOG << "MainWindow::CommunicationCheckout>>>>" << Checkout;
    QString text;
    // The first switch only picks the message text for the failure codes; codes without a case
    // leave it empty.
    switch (Checkout) {
    case -2: text = AllData::byLanguage("设备已断开!", "設備已斷開!", "The device is disconnected!"); break;
    case -3:
        text = AllData::byLanguage("设备未响应,请检查相应的接口!", "設備未響應,請檢查相應的接口!",
                                   "The device is not responding,\nPlease check the corresponding interface!");
        break;
    case -4:
    case -7:
        text = AllData::byLanguage("USB连接超时,请检查你的USB连接!", "USB連接超時,請檢查你的USB連接!",
                                   "USB Connection timeout,\nPlease check your USB connection!");
        break;
    case -5:
    case -8:
        text = AllData::byLanguage("网络连接超时,请检查你的网络连接!", "網絡連接超時,請檢查你的網絡連接!",
                                   "Network Connection timeout,\nPlease check your network connection!");
        break;
    case -6:
    case -9:
        text = AllData::byLanguage("串口连接超时,请检查你的串口连接!", "串口連接超時,請檢查你的串口連接!",
                                   "Port Connection timeout,\nPlease check your Port connection!");
        break;
    case -10: text = AllData::byLanguage("数据错误!", "數據錯誤!", "Data error!"); break;
    default: break;
    }

    switch (Checkout) {
    // Codes 1 and 3 begin the load. An identify request is sent, the watchdog covers the whole
    // sequence, and the bar creeps towards 20 until the identify reply moves the load on.
    case 1:
    case 3:
        // Load start: identify, then the phases follow the replies.
        SenderData(0, protocol::ReplyIdentify, protocol::GroupLoad, -1, -1, protocol::LoadIdentify);
        loadRetries = 0;
        connWatchdogTimer->start(WatchdogMs);
        heartTimer->stop();
        progressValue = 0;
        progressTarget = 20;
        execWaitDialog(loadText());
        break;
    case 4:
    case 5:
        SenderUpData(0x23, 0x23, 1, 0, 1);
        break;
    case -2:
    case -3:
    case -4:
    case -5:
    case -6:
    // Failure codes close everything; only -2 also signals the thread to close. The error box
    // appears only for a user-started attempt, and autoConnectPending is cleared afterwards either
    // way.
    case -10: {
        if (Checkout == -2)
            emit ThreadClose();
        // The link is gone before anything is shown, so a late reply finds it closed.
        connWatchdogTimer->stop();
        heartTimer->stop();
        hideDialogs();
        setEnabled(true);
        setConnectState(false);
        if (!autoConnectPending) {
            tipDialog->setTipData(1, QStringLiteral(":/prefix/image/error.png"), NameTables[Name::Error],
                                  text, NameTables[Name::OK], QString(), QString());
            tipDialog->exec();
        }
        autoConnectPending = false;
        connWatchdogTimer->stop();
        heartTimer->stop();
        break;
    }
    // Codes -7 to -9 show their box and re-enable the window, but they leave the timers and the
    // connect state as they are.
    case -7:
    case -8:
    case -9:
        if (!autoConnectPending) {
            tipDialog->setTipData(1, QStringLiteral(":/prefix/image/updata_failed.png"),
                                  NameTables[Name::Error], text, NameTables[Name::OK], QString(),
                                  QString());
            tipDialog->exec();
        }
        autoConnectPending = false;
        setEnabled(true);
        break;
    default: break;
    }
}

void MainWindow::timeDetectionConnStatus()
{
    // A load that the identify reply or finishLoad did not stop within WatchdogMs lands here and
    // is reported as code -3.
    DLOG << "MainWindow::timeDetectionConnStatus：通信超时";
    // Close the link and stop both timers before the message runs its own event loop.
    connWatchdogTimer->stop();
    heartTimer->stop();
    emit ThreadClose();
    CommunicationCheckout(-3);
    // Close is scheduled only after CommunicationCheckout returns, and that includes the error box
    // when one is shown.
    QTimer::singleShot(300, CommunicationThread::getInstance(), &CommunicationThread::Close);
}

void MainWindow::timeHeart()
{
    // The reply to each tick arrives with ReplyDeviceInfo, which CommunicationData sends to
    // replyVersions without logging it.
    SenderData(0, protocol::ReplyDeviceInfo, protocol::GroupHeartbeat);
}

void MainWindow::setConnectState(bool connected)
{
    // Disconnecting also clears the device identity, the loaded file name, the current preset and
    // every transfer, so the next link starts from nothing. Both states reset the progress values.
    const QString text = connected ? AllData::byLanguage("已连接", "已連接", "Connected")
                                   : AllData::byLanguage("未连接", "未連接", "Not Connect");
    if (connected) {
        ui->toolButton_Connect->setStyleSheet(
            QStringLiteral("QToolButton{background-color: rgb(66, 196, 35);}"));
        if (tipDialog->isVisible())
            tipDialog->close();
    } else {
        ui->toolButton_Connect->setStyleSheet(QString());
        firmwareUpdating = false;
        LoadedFileName.clear();
        DeviceModelName.clear();
        McuVersion.clear();
        DeviceVersion.clear();
        CurrentPreset = NoPreset;
        clearTransfers();
    }
    progressValue = 0;
    progressTarget = 0;
    // The four file actions are found by object name anywhere below the window and are enabled
    // only while connected.
    for (QAction *action : findChildren<QAction *>()) {
        const QString name = action->objectName();
        if (name == QLatin1String("callPCAction") || name == QLatin1String("savePCAction")
            || name == QLatin1String("callLocalAction") || name == QLatin1String("saveLocalAction"))
            action->setEnabled(connected);
    }
    ui->toolButton_Connect->setText(text);
}

// A reply after a reconnection must find no transfer of the old link running.
void MainWindow::clearTransfers()
{
    // The firmware length and checksum return to 0 along with the buffers, so a new update starts
    // from empty state.
    sceneSaving = false;
    sceneUploading = false;
    allScenes = false;
    firmwareUpdating = false;
    saveBuffer.clear();
    savePath.clear();
    FileBuffer.clear();
    FirmwarePackets.clear();
    FirmwareLength = 0;
    FirmwareChecksum = 0;
}

void MainWindow::hideDialogs()
{
    if (tipDialog->isVisible())
        tipDialog->close();
    if (waitDialog->isVisible())
        waitDialog->dialogHide();
    // Stopping the progress timer keeps the bar values from moving while no box is shown.
    progressTimer->stop();
}

// 4. Progress box.
void MainWindow::execWaitDialog(const QString &text)
{
    // Opening the box ends any pending automatic attempt, so later failures show their message.
    autoConnectPending = false;
    // At 50 ms per one-step tick, going from 0 to a target of 20 takes about one second.
    progressTimer->start(50);
    waitDialog->setText(text);
    // When the box is already open, only its text changes and the call returns at once. Otherwise
    // waitDialog->exec is called, and the caller continues after it returns.
    if (waitDialog->isVisible())
        return;
    waitDialog->exec();
}

void MainWindow::timeProgress()
{
    // The value steps once per tick and is clamped to the target: value 18 with target 20 gives
    // 19, 20, 20. If the target is lower than the value, the value drops to the target.
    progressValue = qMin(progressValue + 1, progressTarget);
    if (waitDialog->isVisible())
        emit sigSetLoad(progressValue);
}

// 5. Replies.
void MainWindow::CommunicationData(QByteArray buf)
{
    // Device-info replies arrive every heartbeat and go straight to replyVersions, before the
    // logging below.
    if (buf.isEmpty())
        return;
    const int code = at(buf, 0);
    if (code == protocol::ReplyDeviceInfo) {
        replyVersions(buf);
        return;
    }
    // For the password group only the group byte is logged, so the password bytes stay out of the
    // log.
    if (code == protocol::GroupPasswords)
        DLOG << "MUC 上传的数据(已解析):" << buf.left(1).toHex(' ');
    else
        DLOG << "MUC 上传的数据(已解析):" << buf.toHex(' ');

    switch (code) {
    case protocol::GroupOutput:
    case protocol::GroupOutputAlt:
        // A phase counter drops, never below 0, before the reply is parsed. A reply therefore
        // counts towards the phase even if its parser then drops it.
        if (pendingReplies[ChannelPhase] > 0)
            --pendingReplies[ChannelPhase];
        replyChannel(buf);
        break;
    case protocol::GroupMixer:
    case protocol::GroupMixerAlt:
        if (pendingReplies[MixerPhase] > 0)
            --pendingReplies[MixerPhase];
        replyMixer(buf);
        break;
    case protocol::GroupSensitivity:
    case protocol::GroupInputVolume: replyInputs(buf); break;
    case protocol::GroupOutputExtra: replyExtras(buf); break;
    case protocol::GroupEqBand:
        if (pendingReplies[EqualiserPhase] > 0)
            --pendingReplies[EqualiserPhase];
        replyEqBand(buf);
        break;
    case protocol::GroupEqBandType: replyEqType(buf); break;
    case protocol::GroupFirmware:
        // The firmware-update steps are not wired to replies yet; dropped.
        break;
    case protocol::GroupOptionA: replyOptions(buf); break;
    case protocol::GroupOptionB: replyOptionsB(buf); break;
    case protocol::GroupEqState:
        // Byte 1 selects the record through recordOf. Byte 2 holds the recover state, and
        // sigsetTime is emitted only when that byte is set; byte 3 holds the equaliser mode.
        if (!fits(buf, 2, "equaliser state") || at(buf, 1) == protocol::NotSet)
            break;
        if (!validRecord(recordOf(at(buf, 1)), buf))
            break;
        if (present(buf, 2)) {
            emit sigsetTime(10, 100);
            ChannelData[recordOf(at(buf, 1))].recoverState = at(buf, 2);
        }
        if (present(buf, 3))
            ChannelData[recordOf(at(buf, 1))].eqMode = at(buf, 3);
        break;
    case protocol::GroupPresetName: replyPresetName(buf); break;
    case protocol::GroupClearData:
        // The reload after a clear or reset belongs to the data-lock commands.
        break;
    case protocol::ReplyProgress: replyProgress(buf); break;
    case protocol::ReplyIdentify: replyIdentify(buf); break;
    case protocol::GroupPasswords: replyPasswords(buf); break;
    case protocol::GroupSteerKeys: replySteer(buf); break;
    case protocol::ReplyLoadEnd: replyLoadEnd(buf); break;
    default: break;
    }
}

// Byte 1 is the record; bytes 2 to 15 are optional fields, each applied only when present.
void MainWindow::replyChannel(const QByteArray &buf)
{
    if (!fits(buf, 2, "channel"))
        return;
    const int r = recordOf(at(buf, 1));
    if (!validRecord(r, buf))
        return;
    ChannelRecord &rec = ChannelData[r];
    if (present(buf, 2)) {
        const bool hasDigit = present(buf, 3);
        // The level joins the decimal texts of bytes 2 and 3, with "0" when byte 3 is unset: 12
        // and 5 give 125, while 12 alone gives 120. Other records take the joined value only when
        // byte 3 is set. The master takes a tenth of it, so both examples store 12.
        const int n = (QString::number(at(buf, 2))
                       + (hasDigit ? QString::number(at(buf, 3)) : QStringLiteral("0")))
                          .toInt();
        if (r != MasterRecord) {
            if (hasDigit)
                rec.level = n;
        } else if (!hasDigit) {
            rec.level = n / 10;
        } else {
            // For the master with both bytes, the slider and the display follow only for the
            // alternate output group and only while the user is not holding the slider. Sending is
            // off during those updates.
            SendFlagKeeper keeper(this);
            rec.level = n / 10;
            sendEnabled = false;
            if (at(buf, 0) == protocol::GroupOutputAlt && !volumeSliderHeld) {
                ui->verticalSlider_Vol->setValue(rec.level);
                showMasterVolume(rec.level);
            }
        }
    }
    // Two-byte fields are applied only when both bytes are set.
    if (present(buf, 4) && present(buf, 5))
        rec.delay = quint16(word(buf, 4));
    if (present(buf, 6) && present(buf, 7))
        rec.eq.hpfFreq = word(buf, 6);
    if (present(buf, 8))
        rec.eq.hpfSlope = at(buf, 8);
    if (present(buf, 9))
        rec.eq.hpfType = at(buf, 9);
    if (present(buf, 10) && present(buf, 11))
        rec.eq.lpfFreq = word(buf, 10);
    if (present(buf, 12))
        rec.eq.lpfSlope = at(buf, 12);
    if (present(buf, 13))
        rec.eq.lpfType = at(buf, 13);
    if (present(buf, 14))
        rec.phase = at(buf, 14);
    if (present(buf, 15)) {
        // Byte 15 packs mute into the top two bits and the channel type into the low six: 0x45
        // gives mute 1 and type 5. Mute values 2 and 3, and types above Bypass, are ignored. The
        // master mute display refreshes whenever the byte is present.
        const int m = at(buf, 15) >> 6;
        if (m == 0 || m == 1)
            rec.mute = quint8(m);
        if (r == MasterRecord)
            showMasterMute();
        const int t = at(buf, 15) & 0x3F;
        if (t <= ChannelType::Bypass)
            rec.channelType = quint8(t);
    }
}

void MainWindow::replyMixer(const QByteArray &buf)
{
    if (!fits(buf, 3, "mixer"))
        return;
    const int form = at(buf, 1);
    // Form 0xF1 carries the main and mix sources in bytes 2 and 3. They are applied to the widgets
    // with sending off.
    if (form == 0xF1) {
        if (!fits(buf, 4, "sources"))
            return;
        SendFlagKeeper keeper(this);
        sendEnabled = false;
        MainSource = at(buf, 2);
        MixSource = at(buf, 3);
        setMain_Sound(MainSource);
        setMix_Sound(MixSource);
        return;
    }
    // The six bytes of a row fill these mix slots in this order.
    static const int extraOrder[6] = {MixInput::PlayerL,  MixInput::PlayerR, MixInput::OpticalL,
                                      MixInput::OpticalR, MixInput::LowL,    MixInput::LowR};
    const int target = at(buf, 2);
    // Form 0 carries one level per high-level input from byte 3 for a single record; targets 0xFF
    // and 0xF0 are refused.
    if (form == 0x00) {
        if (target == 0xFF || target == 0xF0 || !validRecord(target, buf)
            || !fits(buf, 3 + HighLevelInputCount, "mix levels"))
            return;
        for (int i = 0; i < HighLevelInputCount; ++i) {
            if (present(buf, 3 + i))
                ChannelData[target].mix[i] = at(buf, 3 + i);
        }
    } else if (form == 0x01 && target == 0xF0) {
        // Form 1 with target 0xF0 carries a six-byte row for each output in turn, so output 2's
        // row sits at bytes 15 to 20.
        const int outputs = qBound(0, OutputCount, OutputMax);
        if (!fits(buf, 3 + 6 * outputs, "mix rows"))
            return;
        for (int ch = 0; ch < outputs; ++ch) {
            for (int i = 0; i < 6; ++i) {
                if (present(buf, 3 + 6 * ch + i))
                    ChannelData[ch].mix[extraOrder[i]] = at(buf, 3 + 6 * ch + i);
            }
        }
    } else if (form == 0x01) {
        // Any other form-1 target carries one row at bytes 3 to 8, hence 9 bytes. Forms other than
        // 0, 1 and 0xF1 change nothing.
        if (target == 0xFF || !validRecord(target, buf) || !fits(buf, 9, "mix row"))
            return;
        for (int i = 0; i < 6; ++i) {
            if (present(buf, 3 + i))
                ChannelData[target].mix[extraOrder[i]] = at(buf, 3 + i);
        }
    }
}

void MainWindow::replyVersions(const QByteArray &buf)
{
    if (!fits(buf, 12, "versions"))
        return;
    // Bytes 4 to 7 hold the device version text and bytes 8 to 11 the MCU version text. The about
    // window is refreshed in preference to the update dialog when both are visible.
    DeviceVersion = localText(buf, 4, 4);
    McuVersion = localText(buf, 8, 4);
    if (aboutWindows && aboutWindows->isVisible())
        aboutWindows->setTextUI();
    else if (updateDialog && updateDialog->isVisible())
        updateDialog->setTextUI();
}

void MainWindow::replyOptions(const QByteArray &buf)
{
    if (!fits(buf, 12, "options"))
        return;
    const int event = at(buf, 1);
    // Preset events in these ranges are only logged; the option bytes that follow are still
    // applied.
    if (event <= 5 || (event >= 0x28 && event <= 0x2D))
        DLOG << "preset event not handled here:" << event;
    if (present(buf, 4))
        LinkMode = at(buf, 4);
    if (present(buf, 5))
        GateLevel = at(buf, 5);
    if (present(buf, 6))
        DBassOn = at(buf, 6);
    if (present(buf, 7))
        AmpMode = at(buf, 7);
    if (present(buf, 8))
        SourceRatio = at(buf, 8);
    if (present(buf, 11))
        BridgeMode = at(buf, 11);
    static const quint8 defaultRoles[OutputMax] = {6,  12, 14, 17, 13, 16, 19, 20, 27, 31,
                                                   28, 32, 29, 33, 22, 23, 35, 35, 35, 35};
    // Byte 9 set to 1 gives every output its default role from the table. Set to 2, it clears the
    // roles of the first OutputCount outputs. Any other value leaves the roles unchanged.
    if (at(buf, 9) == 1) {
        for (int ch = 0; ch < OutputMax; ++ch)
            ChannelData[ch].channelType = defaultRoles[ch];
    } else if (at(buf, 9) == 2) {
        for (int ch = 0; ch < qBound(0, OutputCount, OutputMax); ++ch)
            ChannelData[ch].channelType = 0;
    }
}

void MainWindow::replyProgress(const QByteArray &buf)
{
    // Progress is shown only while the wait box is open, and only for kinds 0 and 1.
    if (!fits(buf, 3, "progress") || !waitDialog->isVisible())
        return;
    const int kind = at(buf, 1);
    if (kind != 0 && kind != 1)
        return;
    const int percent = at(buf, 2);
    emit sigSetLoad(percent);
    // Below 100 percent only the bar moves. At 100 percent, kind 0 also refreshes a visible scene
    // window and kind 1 restarts the heartbeat.
    if (percent < 100)
        return;
    if (kind == 0 && sceneWindows && sceneWindows->isVisible())
        sceneWindows->setSceneUI(0);
    AllData::waitMs(500);
    setEnabled(true);
    waitDialog->dialogHide();
    if (kind == 1)
        heartTimer->start(HeartbeatMs);
}

void MainWindow::replySteer(const QByteArray &buf)
{
    if (!fits(buf, 7, "steering key"))
        return;
    // Events 0 to 5 map to these sub-codes for the steering window; event 2, and events of 6 or
    // more, notify nothing.
    static const int subs[6] = {0x34, 0x35, -1, 0x36, 0x37, 0x38};
    const int event = at(buf, 1);
    if (event < 6 && subs[event] >= 0)
        steerControlWindows->onDeviceReply(subs[event], -1, -1);
    // Function bytes of 6 or more become -1. An unset byte 3 gives key code 0xFFFF, otherwise
    // bytes 3 and 4 are read as a word.
    const int function = at(buf, 2) < 6 ? at(buf, 2) : -1;
    const int value = at(buf, 3) == protocol::NotSet ? 0xFFFF : word(buf, 3);
    const int slot = at(buf, 5);
    const int line = at(buf, 6);
    // Slot and line are unsigned bytes, so only their upper bounds need checking.
    if (slot >= SteerKeySlots || line >= SteerKeyRows)
        return;
    SteerKeys[line][slot].keyCode = quint16(value);
    SteerKeys[line][slot].keyFunction = function;
    steerControlWindows->onDeviceReply(0x32, line, slot);
}

// 6. Load sequence.
void MainWindow::replyIdentify(const QByteArray &buf)
{
    // Replies for any other model index are ignored, so the watchdog keeps running for them.
    if (!fits(buf, 2, "identify") || at(buf, 1) != ModelIndex)
        return;
    connWatchdogTimer->stop();
    // The model name starts at byte 5 and ends at the first zero byte; a reply shorter than that
    // gives an empty name.
    QByteArray name = buf.mid(5);
    const int zero = name.indexOf('\0');
    if (zero >= 0)
        name.truncate(zero);
    DeviceModelName = QString::fromUtf8(name);
    AllData::waitMs(200);
    // The channel phase is requested next; its end marker arrives in replyLoadEnd.
    SenderData(1, protocol::ReplyLoadEnd, protocol::GroupLoad, -1, -1, protocol::LoadChannels);
}

void MainWindow::replyLoadEnd(const QByteArray &buf)
{
    if (!fits(buf, 4, "end marker"))
        return;
    // Bytes 1 to 3 name the phase that ended: channels, mixer, then equaliser.
    const QByteArray marker = buf.mid(1, 3);
    if (marker == QByteArray::fromHex("01f100")) {
        // While replies are missing, the phase is requested again. With the count starting at 0,
        // this allows up to six retries here (three for the equaliser), after which the load moves
        // on regardless.
        if (pendingReplies[ChannelPhase] != 0 && loadRetries <= 5) {
            DLOG << "接收 通道 数据不完整，重新获取" << loadRetries;
            ++loadRetries;
            AllData::waitMs(100);
            SenderData(1, protocol::ReplyLoadEnd, protocol::GroupLoad, -1, -1, protocol::LoadChannels);
            return;
        }
        loadRetries = 0;
        // If the bar is still at 10 or below, it jumps to 10 and creeps towards 20. Otherwise it
        // keeps its target, ticking every 100 ms.
        if (progressValue <= 10) {
            progressTimer->start(10);
            AllData::waitMs(100);
            progressValue = 10;
            progressTarget = 20;
        }
        progressTimer->start(100);
        SenderData(2, protocol::ReplyLoadEnd, protocol::GroupLoad, -1, -1, protocol::LoadMixer);
    } else if (marker == QByteArray::fromHex("02ffff")) {
        if (pendingReplies[MixerPhase] != 0 && loadRetries <= 5) {
            DLOG << "接收 混音 数据不完整，重新获取" << loadRetries;
            ++loadRetries;
            AllData::waitMs(100);
            SenderData(2, protocol::ReplyLoadEnd, protocol::GroupLoad, -1, -1, protocol::LoadMixer);
            return;
        }
        loadRetries = 0;
        // After the mixer phase the bar starts from at least 20 and creeps towards 99 during the
        // equaliser phase.
        if (progressValue <= 20) {
            progressTimer->start(10);
            AllData::waitMs(100);
            progressValue = 20;
            progressTarget = 99;
        }
        progressTimer->start(100);
        SenderData(3, protocol::GroupEqBand, protocol::GroupLoad, -1, -1, protocol::LoadEqualiser);
    } else if (marker == QByteArray::fromHex("03f100")) {
        if (pendingReplies[EqualiserPhase] != 0 && loadRetries <= 2) {
            DLOG << "接收 均衡 数据不完整，重新获取" << loadRetries;
            ++loadRetries;
            AllData::waitMs(100);
            SenderData(3, protocol::GroupEqBand, protocol::GroupLoad, -1, -1, protocol::LoadEqualiser);
            return;
        }
        loadRetries = 0;
        finishLoad(true);
    }
}

void MainWindow::CommunicationAllData(QByteArray buf)
{
    // The bulk path fills the bar towards 99, then feeds each record of the stream through
    // CommunicationData as if it were a separate reply.
    progressTimer->start(10);
    progressTarget = 99;
    AllData::waitMs(1000);
    QByteArray stream = buf;
    for (;;) {
        const QByteArray record = AllData::takeBulkRecord(stream);
        // The first empty record ends the stream.
        if (record.isEmpty())
            break;
        CommunicationData(record);
    }
    finishLoad(false);
}

void MainWindow::finishLoad(bool afterPhases)
{
    // Steps F1 (after the phases) or the bulk path's own opening, then F2.
    sendEnabled = false;
    setMain_Sound(MainSource);
    setMix_Sound(MixSource);
    setEnabled(true);
    if (afterPhases) {
        progressTimer->start(10);
        AllData::waitMs(1000);
    } else {
        AllData::waitMs(100);
    }
    sendEnabled = false;
    // The bar is set to 100 only when the box is still showing.
    if (waitDialog->isVisible()) {
        progressValue = 100;
        progressTarget = 100;
    }
    // The curve view receives a pointer to the equaliser data of each output before the current
    // output is shown.
    for (int i = 0; i < qBound(0, OutputCount, OutputMax); ++i)
        ui->widget_EQ_View->setCurrentEq(&ChannelData[i].eq, BandCount, i);
    init(currentOutput);
    AllData::waitMs(300);
    hideDialogs();
    setConnectState(true);
    // The watchdog stops and the heartbeat starts only after the window shows the link as
    // connected.
    connWatchdogTimer->stop();
    heartTimer->start(HeartbeatMs);
    sendEnabled = true;
}
