// The device data load: identify, the three phases and the finish.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "ctouchviewpeq.h"
#include "inputhold.h"
#include "mainwindowshared.h"
#include "protocol.h"
#include "waitdialog.h"

#include <QTimer>

using namespace mainwindow;

// Every step of the load below checks, after each of its waits, that its link is still up
// (loadGoesOn); a reply after the link closed starts nothing.

void MainWindow::replyIdentify(const QByteArray &buf)
{
    if (!fits(buf, 2, "identify") || at(buf, 1) != ModelIndex)
        return;
    const int session = linkSession;
    if (!loadGoesOn(session))
        return;
    connWatchdogTimer->stop();
    // Whoever asked for it (link, preset recall, scene upload, reset), a load retries afresh.
    loadRetries = 0;
    QByteArray name = buf.mid(5);
    const int zero = name.indexOf('\0');
    if (zero >= 0)
        name.truncate(zero);
    DeviceModelName = QString::fromUtf8(name);
    AllData::waitMs(200);
    if (!loadGoesOn(session))
        return;
    SenderData(1, protocol::ReplyLoadEnd, protocol::GroupLoad, -1, -1, protocol::LoadChannels);
}

void MainWindow::replyLoadEnd(const QByteArray &buf)
{
    if (!fits(buf, 4, "end marker"))
        return;
    const int session = linkSession;
    if (!loadGoesOn(session))
        return;
    const QByteArray marker = buf.mid(1, 3);
    if (marker == QByteArray::fromHex("01f100")) {
        if (pendingReplies[ChannelPhase] != 0 && loadRetries <= 5) {
            DLOG << "接收 通道 数据不完整，重新获取" << loadRetries;
            ++loadRetries;
            AllData::waitMs(100);
            if (!loadGoesOn(session))
                return;
            SenderData(1, protocol::ReplyLoadEnd, protocol::GroupLoad, -1, -1, protocol::LoadChannels);
            return;
        }
        loadRetries = 0;
        if (progressValue <= 10) {
            progressTimer->start(10);
            AllData::waitMs(100);
            if (!loadGoesOn(session))
                return;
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
            if (!loadGoesOn(session))
                return;
            SenderData(2, protocol::ReplyLoadEnd, protocol::GroupLoad, -1, -1, protocol::LoadMixer);
            return;
        }
        loadRetries = 0;
        if (progressValue <= 20) {
            progressTimer->start(10);
            AllData::waitMs(100);
            if (!loadGoesOn(session))
                return;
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
            if (!loadGoesOn(session))
                return;
            SenderData(3, protocol::GroupEqBand, protocol::GroupLoad, -1, -1, protocol::LoadEqualiser);
            return;
        }
        loadRetries = 0;
        finishLoad(true);
    }
}

void MainWindow::CommunicationAllData(QByteArray buf)
{
    const int session = linkSession;
    if (!loadGoesOn(session))
        return;
    // What the user changed now would be overwritten by the records below.
    InputHold::Scope held(*inputHold);
    progressTimer->start(10);
    progressTarget = 99;
    AllData::waitMs(1000);
    if (!loadGoesOn(session))
        return;
    QByteArray stream = buf;
    for (;;) {
        const QByteArray record = AllData::takeBulkRecord(stream);
        if (record.isEmpty())
            break;
        CommunicationData(record);
    }
    finishLoad(false);
}

void MainWindow::finishLoad(bool afterPhases)
{
    // Steps F1 (after the phases) or the bulk path's own opening, then F2. A link that closes
    // during a wait leaves the window as the failure left it, able to send again.
    // Sending is off until the end, so the user's input is held back until then: the progress
    // box does that while it shows, but it may have given up on a slow device.
    InputHold::Scope held(*inputHold);
    const int session = linkSession;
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
    if (!loadGoesOn(session)) {
        sendEnabled = true;
        return;
    }
    sendEnabled = false;
    if (waitDialog->isVisible()) {
        progressValue = 100;
        progressTarget = 100;
    }
    // The chart takes every output in turn with no paint between: it draws once, after.
    ui->widget_EQ_View->holdRedraws(true);
    for (int i = 0; i < qBound(0, OutputCount, OutputMax); ++i)
        ui->widget_EQ_View->setCurrentEq(&ChannelData[i].eq, BandCount, i);
    setSceneLabel(CurrentPreset);
    // The lock display follows the password the device reported; the rest of the window its data.
    if (!DataLock.isEmpty())
        init(currentOutput);
    onPassword(!DataLock.isEmpty());
    ui->widget_EQ_View->holdRedraws(false);
    AllData::waitMs(300);
    if (!loadGoesOn(session)) {
        sendEnabled = true;
        return;
    }
    hideDialogs();
    setConnectState(true);
    connWatchdogTimer->stop();
    heartTimer->start(HeartbeatMs);
    sendEnabled = true;
}
