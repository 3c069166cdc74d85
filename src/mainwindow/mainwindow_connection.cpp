// Connecting to the device: USB notices, connection codes, watchdog, heartbeat, progress box and command sending.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "communicationthread.h"
#include "mainwindowshared.h"
#include "protocol.h"
#include "tipdialog.h"
#include "updatedialog.h"
#include "usbdevicemonitor.h"
#include "waitdialog.h"

#include <QAction>
#include <QSerialPortInfo>
#include <QTimer>

#ifdef Q_OS_WIN
#include <windows.h>
#include <dbt.h>
#endif

using communication::CommunicationThread;
using namespace mainwindow;

void MainWindow::initLink()
{
    // These timers drive the connection watchdog, the heartbeat and the wait-dialog progress.
    connect(connWatchdogTimer, &QTimer::timeout, this, &MainWindow::timeDetectionConnStatus);
    connect(heartTimer, &QTimer::timeout, this, &MainWindow::timeHeart);
    connect(progressTimer, &QTimer::timeout, this, &MainWindow::timeProgress);
    registerUsbNotify();
}

void MainWindow::registerUsbNotify()
{
#ifdef Q_OS_WIN
    // On Windows the window registers for device-interface notices of the given class, and they
    // reach nativeEvent as WM_DEVICECHANGE.
    DEV_BROADCAST_DEVICEINTERFACE_W filter = {};
    filter.dbcc_size = sizeof(filter);
    filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    filter.dbcc_classguid = {0xA5DCBF10, 0x6530, 0x11D2, {0x90, 0x1F, 0x00, 0xC0, 0x4F, 0xB9, 0x51, 0xED}};
    RegisterDeviceNotificationW(HWND(winId()), &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
#else
    // On other platforms a UsbDeviceMonitor owned by the window feeds the same onUsbDeviceChange
    // handler.
    auto *monitor = new communication::UsbDeviceMonitor(this);
    connect(monitor, &communication::UsbDeviceMonitor::deviceChanged, this,
            &MainWindow::onUsbDeviceChange);
#endif
}

bool MainWindow::nativeEvent(const QByteArray &eventType, void *message, long *result)
{
#ifdef Q_OS_WIN
    const MSG *msg = static_cast<const MSG *>(message);
    // Only arrival and remove-complete notices with a device-interface header are used. Paths that
    // cutDevicePath marks invalid are ignored.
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
    // The result is always false, so Qt goes on with its normal handling of every message.
    Q_UNUSED(eventType)
    Q_UNUSED(result)
#ifndef Q_OS_WIN
    Q_UNUSED(message)
#endif
    return false;
}

void MainWindow::onUsbDeviceChange(bool arrived, const QString &vendorText, const QString &productText)
{
    bool okV = false;
    bool okP = false;
    // Both ids are parsed as hexadecimal. The ok flags are not checked, and the numbers serve only
    // the log and CommunicationStart.
    const quint16 vid = quint16(vendorText.toUInt(&okV, 16));
    const quint16 pid = quint16(productText.toUInt(&okP, 16));
    // A removal is only logged; the disconnect itself comes through CommunicationCheckout codes.
    if (!arrived) {
        DLOG << "移除设备:" << ("VID_" + vendorText) << ("PID_" + productText);
        return;
    }
    DLOG << "插入设备:" << "VID=" << vendorText << vid << "PID" << productText << pid;
    // An automatic start needs no current connection, exactly these id strings and a visible
    // window. The text is compared as written, so lowercase ids do not match.
    if (CommunicationThread::isConnected || vendorText != QLatin1String("28E9")
        || productText != QLatin1String("128A") || isHidden())
        return;
    rebootTimer->stop();
    tipDialog->close();
    setFocus();
    AllData::waitMs(500);
    // Sending is switched on before the worker is asked to start, so the load's first command is
    // not dropped.
    sendEnabled = true;
    emit CommunicationStart(vid, pid);
}

void MainWindow::on_toolButton_Connect_clicked()
{
    // The button does nothing while an automatic connect is pending.
    if (autoConnectPending)
        return;
    clickTimes[0] = QTime::currentTime();
    const int elapsed = clickTimes[1].isValid() ? clickTimes[1].msecsTo(clickTimes[0]) : 0;
    // A click under 1499 ms after the last accepted click is dropped. For example, clicks at 0 ms
    // and 800 ms: the second gives elapsed 800 and returns. A gap over 1500 ms, or none yet, makes
    // the click the new reference.
    if (elapsed > 1500 || elapsed <= 0)
        clickTimes[1] = clickTimes[0];
    else if (elapsed < 1499)
        return;

    // The button does what it reads: a loaded device is disconnected; otherwise it connects,
    // and a link whose load never finished is replaced by a fresh one (the worker closes it
    // when it opens the new link). Either way nothing of the old load goes on.
    CommunicationThread *worker = CommunicationThread::getInstance();
    // setLinkUp bumps linkSession, so any load step still waiting from before fails loadGoesOn.
    setLinkUp(false);
    connWatchdogTimer->stop();
    heartTimer->stop();
    if (shownConnected) {
        setConnectState(false);
        // Close runs 300 ms later, queued to the worker object.
        QTimer::singleShot(300, worker, &CommunicationThread::Close);
        return;
    }
    setFocus();
    AllData::waitMs(100);
    // The progress target stays 0, so the bar stays still until code 1 or 3 raises the target to
    // 20.
    emit CommunicationStart(protocol::UsbVendorId, protocol::UsbProductId);
    progressValue = 0;
    progressTarget = 0;
    // execWaitDialog blocks in the dialog's exec unless the dialog is already visible.
    execWaitDialog(loadText());
}

void MainWindow::CommunicationCheckout(int Checkout)
{
    DLOG << "MainWindow::CommunicationCheckout>>>>" << Checkout;
    QString text;
    // This first switch only picks the message for failure codes; other codes leave the text
    // empty.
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
    case 1:
    case 3:
        // Load start: identify, then the phases follow the replies. A finish of an earlier
        // link may still be waiting with sending switched off; this load must send.
        setLinkUp(true);
        sendEnabled = true;
        // The load starts with the identify request, and the later phases are driven by the
        // replies.
        SenderData(0, protocol::ReplyIdentify, protocol::GroupLoad, -1, -1, protocol::LoadIdentify);
        loadRetries = 0;
        // If the watchdog fires before being stopped, timeDetectionConnStatus reports code -3.
        connWatchdogTimer->start(WatchdogMs);
        heartTimer->stop();
        progressValue = 0;
        // At one step per 50 ms tick, the bar reaches the target of 20 after about one second.
        progressTarget = 20;
        execWaitDialog(loadText());
        break;
    case 4:
    case 5:
        setLinkUp(true);
        // SenderUpData does not check sendEnabled, so this frame goes out whatever that flag
        // holds.
        SenderUpData(0x23, 0x23, 1, 0, 1);
        break;
    case -2:
    case -3:
    case -4:
    case -5:
    case -6:
    case -10: {
        setLinkUp(false);
        if (Checkout == -2)
            emit ThreadClose();
        // The link is gone before anything is shown, so a late reply finds it closed.
        connWatchdogTimer->stop();
        heartTimer->stop();
        hideDialogs();
        setEnabled(true);
        setConnectState(false);
        // The error box appears only for attempts that were not automatic; an automatic attempt
        // fails silently.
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
    // These codes show the failure image and re-enable the window, but leave the link state,
    // timers and connect button as they are.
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
    DLOG << "MainWindow::timeDetectionConnStatus：通信超时";
    // Close the link and stop both timers before the message runs its own event loop.
    connWatchdogTimer->stop();
    heartTimer->stop();
    emit ThreadClose();
    // Code -3 runs the same teardown and shows the "not responding" message.
    CommunicationCheckout(-3);
    QTimer::singleShot(300, CommunicationThread::getInstance(), &CommunicationThread::Close);
}

void MainWindow::setLinkUp(bool up)
{
    linkUp = up;
    // Every change of link state gives a new session number. For example, a step captured at
    // session 4 sees 5 after a disconnect, and loadGoesOn(4) returns false.
    ++linkSession;
}

// A load step that waited goes on only while the link it began on is still the one up.
bool MainWindow::loadGoesOn(int session) const
{
    if (linkUp && session == linkSession)
        return true;
    DLOG << "load step dropped, its link has closed";
    return false;
}

void MainWindow::timeHeart()
{
    // Each heartbeat tick asks the device for its info.
    SenderData(0, protocol::ReplyDeviceInfo, protocol::GroupHeartbeat);
}

void MainWindow::setConnectState(bool connected)
{
    shownConnected = connected;
    if (connected) {
        if (tipDialog->isVisible())
            tipDialog->close();
    } else {
        // Disconnecting forgets the device identity, the loaded file, the preset, the scene label
        // and all running transfers.
        firmwareUpdating = false;
        LoadedFileName.clear();
        DeviceModelName.clear();
        McuVersion.clear();
        DeviceVersion.clear();
        CurrentPreset = NoPreset;
        setSceneLabel(NoPreset);
        clearTransfers();
    }
    // Progress is reset on both connect and disconnect.
    progressValue = 0;
    progressTarget = 0;
    // Only the four preset file actions, found by object name, follow the connection state.
    for (QAction *action : findChildren<QAction *>()) {
        const QString name = action->objectName();
        if (name == QLatin1String("callPCAction") || name == QLatin1String("savePCAction")
            || name == QLatin1String("callLocalAction") || name == QLatin1String("saveLocalAction"))
            action->setEnabled(connected);
    }
    showConnectButton();
}

// The button shows the connection the window last set, not the worker's link: a link whose
// load has not finished is not a connected device.
void MainWindow::showConnectButton()
{
    if (shownConnected) {
        ui->toolButton_Connect->setStyleSheet(
            QStringLiteral("QToolButton{background-color: rgb(66, 196, 35);}"));
        ui->toolButton_Connect->setText(AllData::byLanguage("已连接", "已連接", "Connected"));
    } else {
        ui->toolButton_Connect->setStyleSheet(QString());
        ui->toolButton_Connect->setText(AllData::byLanguage("未连接", "未連接", "Not Connect"));
    }
}

// A reply after a reconnection must find no transfer of the old link running.
void MainWindow::clearTransfers()
{
    sceneSaving = false;
    sceneUploading = false;
    allScenes = false;
    firmwareUpdating = false;
    // updateDialog may be null here, so it is checked before use.
    if (updateDialog)
        updateDialog->setTransferRunning(false);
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
    progressTimer->stop();
}

void MainWindow::execWaitDialog(const QString &text)
{
    // Opening the wait dialog clears the pending automatic-connect flag.
    autoConnectPending = false;
    // Progress ticks every 50 ms through timeProgress.
    progressTimer->start(50);
    waitDialog->setText(text);
    // If the dialog is already open, only its text changes; a second exec would start another
    // modal loop.
    if (waitDialog->isVisible())
        return;
    waitDialog->exec();
}

void MainWindow::timeProgress()
{
    // Progress climbs by one per tick and stops at the target; for example 19 toward 20 gives 20
    // and then stays. A lower target pulls the value down to it.
    progressValue = qMin(progressValue + 1, progressTarget);
    if (waitDialog->isVisible())
        emit sigSetLoad(progressValue);
}

void MainWindow::SenderData(int DataType, int RID, int SID, int CTL, int CH, int num1, int num2,
                            int num3)
{
    if (!sendEnabled)
        return;
    // DataType 1 to 3 record an expected reply count in pendingReplies, and 0 leaves those counts
    // alone.
    switch (DataType) {
    case 1: pendingReplies[0] = 17; break;
    case 2: pendingReplies[1] = 33; break;
    case 3: pendingReplies[2] = 496; break;
    default: break;
    }
    const QByteArray frame = AllData::buildCommandFrame(SID, CTL, CH, num1, num2, num3);
    // RID 255 sends through the IO write with no reply key; any other RID is keyed by
    // replyKey(RID).
    if (RID == 255)
        emit CommunicationWriteIO(frame);
    else
        emit CommunicationWrite(AllData::replyKey(RID), frame);
}

void MainWindow::SenderUpData(int RID, int SID, int num1, int num2, int num3, int num4, int num5,
                              int num6, int num7)
{
    QByteArray payload;
    // The payload is the SID low byte followed by each argument that is not -1. For example,
    // (0x23, 0x23, 1, 0, 1) gives the bytes 0x23, 0x01, 0x00, 0x01.
    payload.append(char(SID & 0xFF));
    for (int value : {num1, num2, num3, num4, num5, num6, num7}) {
        if (value != -1)
            payload.append(char(value & 0xFF));
    }
    const QByteArray frame = AllData::commandFrame(payload);
    if (RID == 255)
        emit CommunicationWriteIO(frame);
    else
        emit CommunicationWrite(AllData::replyKey(RID), frame);
}

void MainWindow::onTimeoutFlash() {}

void MainWindow::timeCheckSerialPorts()
{
    // Ports are listed only on the first tick, as "name#description" entries; later ticks do
    // nothing.
    if (!serialPortsListed) {
        const auto ports = QSerialPortInfo::availablePorts();
        for (const QSerialPortInfo &port : ports)
            knownSerialPorts << QStringLiteral("%1#%2").arg(port.portName(), port.description());
        serialPortsListed = true;
    }
}
