// Data lock, data clear and factory reset, and the reload that follows them.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "aboutwindows.h"
#include "channelwindows.h"
#include "communicationthread.h"
#include "cs_slider.h"
#include "ctouchviewpeq.h"
#include "dcombobox.h"
#include "delaywindows.h"
#include "dlineedit.h"
#include "gatewindows.h"
#include "inputvolumewindows.h"
#include "mainwindowshared.h"
#include "onoffwindows.h"
#include "oneshottimer.h"
#include "powerwindows.h"
#include "protocol.h"
#include "remixedwindows.h"
#include "sensitivitywindows.h"
#include "sourceratiowindows.h"
#include "steercontrolwindows.h"
#include "tipdialog.h"
#include "waitdialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>

using communication::CommunicationThread;
using namespace mainwindow;

namespace {

const int ReloadDelayMs = 3000;
// The focus policy an editor had before the lock took it out of the focus chain.
const char FocusPolicyKey[] = "focusPolicyBeforeLock";

} // namespace

// Closes the settings dialogs that show device data, in this order.
void MainWindow::closeSettingsDialogs()
{
    // A dialog not built yet is not open either.
    QWidget *const dialogs[] = {remixedWindows.built(),     delayWindows.built(),
                                gateWindows.built(),        inputVolumeWindows.built(),
                                sourceRatioWindows.built(), onOffWindows.built(),
                                powerWindows.built(),       aboutWindows.built(),
                                steerControlWindows.get(),  sensitivityWindows.built()};
    for (QWidget *dialog : dialogs) {
        if (dialog && dialog->isVisible())
            dialog->close();
    }
}

// The band columns, the crossover and the curve as the neutral equaliser; the data is not touched.
void MainWindow::showNeutralEditors()
{
    SendSuppressor quiet(this);
    const EqData neutral = neutralEqData();
    for (int b = 0; b < BandCount; ++b) {
        getQSliderObj(b)->setValue(neutral.gain[b]);
        getEdit_G_Obj(b)->setText(QString::number(double(AllData::gainToDB(neutral.gain[b])), 'f', 1));
        getEdit_G_Obj(b)->setStyleSheet(QString());
        getCheckBox_Obj(b)->setChecked(false);
        getEdit_Q_Obj(b)->setText(AllData::qIndexToText(neutral.qIndex[b]));
        getEdit_F_Obj(b)->setText(QString::number(double(neutral.freq[b]), 'f', 1));
        getBox_T_Obj(b)->setCurrentIndex(neutral.bandType[b]);
    }
    ui->toolButton_PEQ_Recover->setText(AllData::byLanguage("直通", "直通", "Bypass"));
    ui->toolButton_PEQ_Recover->setStyleSheet(QString::fromLatin1(ActiveButtonStyle));

    ui->lineEdit_H_Vol->setText(QStringLiteral("%1Hz").arg(neutral.hpfFreq));
    ui->widget_EQ_View->setBandData(CurveHpfId, currentOutput, neutral.hpfFreq, 0, 0);
    ui->lineEdit_L_Vol->setText(QStringLiteral("%1Hz").arg(neutral.lpfFreq));
    ui->widget_EQ_View->setBandData(CurveLpfId, currentOutput, neutral.lpfFreq, 0, 0);
    ui->comboBox_HT->setCurrentIndex(neutral.hpfType);
    ui->comboBox_LT->setCurrentIndex(neutral.lpfType);
    ui->comboBox_HS->setCurrentIndex(neutral.hpfSlope);
    ui->comboBox_LS->setCurrentIndex(neutral.lpfSlope);

    showNeutralCurve();
}

// Takes the editors under the lock notice out of the keyboard focus chain, or gives them
// their own focus policy back.
void MainWindow::setEditorsFocusable(bool focusable)
{
    QWidget *const areas[] = {ui->scrollArea_EQ_Curve, ui->widget_EQ_View, ui->widget_eqName,
                              ui->widget_eqParam,      ui->widget_Bypass,  ui->widget_LCut};
    for (QWidget *area : areas) {
        QList<QWidget *> widgets = area->findChildren<QWidget *>();
        widgets.prepend(area);
        for (QWidget *widget : qAsConst(widgets)) {
            const QVariant saved = widget->property(FocusPolicyKey);
            if (focusable && saved.isValid()) {
                widget->setFocusPolicy(Qt::FocusPolicy(saved.toInt()));
                widget->setProperty(FocusPolicyKey, QVariant());
            } else if (!focusable && !saved.isValid() && widget->focusPolicy() != Qt::NoFocus) {
                widget->setProperty(FocusPolicyKey, int(widget->focusPolicy()));
                widget->setFocusPolicy(Qt::NoFocus);
            }
        }
    }
}

// Every editor slot asks this first: while the data is locked it stores and sends nothing,
// and a user's change is drawn over with the flat display again.
bool MainWindow::editorLocked()
{
    if (DataLock.isEmpty())
        return false;
    // A refresh that runs with sending held back draws what it must itself.
    if (sendEnabled)
        showNeutralEditors();
    return true;
}

void MainWindow::onPassword(bool isEncryption)
{
    if (isEncryption) {
        // 1. No editor keeps the keyboard focus or takes it again while the notice covers it.
        setFocus(Qt::OtherFocusReason);
        setEditorsFocusable(false);
        // 2. The dialogs that show device data close.
        closeSettingsDialogs();
        {
            SendSuppressor quiet(this);
            // 3. The red notice over the equaliser area, between the tool row and the strips.
            lockOverlay->setStyleSheet(
                QStringLiteral("color: rgb(255, 0, 0);background-color: rgba(0, 0, 0, 100);"));
            const int top = ui->TitleWidget->height() + ui->widget_T->height();
            const int bottom = ui->centralWidget->height() - ui->scrollArea_CH->height() - 1;
            lockOverlay->setGeometry(
                QRect(QPoint(0, top), QPoint(ui->centralWidget->width() - 1, bottom)));
            lockOverlay->setText(AllData::byLanguage("数据已加密", "數據已加密", "Data encrypted"));
            lockOverlay->show();
            lockOverlay->raise();

            // 4. A flat equaliser in place of the real one.
            showNeutralEditors();

            // 5. No strip highlighted, no extra curve; curveShown keeps its value.
            for (int i = 0; i < qBound(0, OutputCount, StripCount); ++i) {
                SetStyleCH(i, false);
                setCurveButton(false, i);
            }
            ui->widget_EQ_View->upData();
        }
    } else {
        closeSettingsDialogs();
        lockOverlay->hide();
        setEditorsFocusable(true);
        for (int i = 0; i < StripCount; ++i)
            setCurveButton(ChannelData[i].curveShown != 0, i);
        ui->widget_EQ_View->upData();
        init(currentOutput);
    }

    // Common end: texts, the strips' own cover, the bridge cover of OUT15 and OUT16.
    setTextUI();
    for (int ch = 0; ch < StripCount; ++ch)
        getCHnumWidObj(ch)->setLocked(isEncryption);
    if (BridgeMode != 0) {
        getCHnumWidObj(14)->setBridge(false);
        getCHnumWidObj(15)->setBridge(BridgeMode != 0);
    }
}

void MainWindow::onClearData()
{
    if (!CommunicationThread::isConnected)
        return;
    // The device learns that no scene and no preset is locked any more.
    for (QString &password : ScenePasswords)
        password.clear();
    SenderData(0, protocol::NoReply, protocol::GroupPasswords, protocol::FieldPasswords, -1);
    startDataWipe(AllData::byLanguage("正在清除数据", "正在清除數據", "Clearing data"));
}

void MainWindow::onReset()
{
    tipDialog->setTipData(2, QStringLiteral(":/prefix/image/warn.png"), NameTables[Name::Warning],
                          AllData::byLanguage("是否恢复出厂设置?", "是否恢復出廠設置?",
                                              "Do you want to restore factory settings?"),
                          NameTables[Name::Cancel], NameTables[Name::OK], QString());
    if (tipDialog->exec() != 1)
        return;
    if (!CommunicationThread::isConnected) {
        tipDialog->setTipData(1, QStringLiteral(":/prefix/image/error.png"), NameTables[Name::Prompted],
                              AllData::byLanguage("设备未连接!", "設備未連接!", "Device not connected!"),
                              NameTables[Name::OK], QString(), QString());
        tipDialog->exec();
        return;
    }
    startDataWipe(AllData::byLanguage("正在恢复出厂设置", "正在恢復出廠設置",
                                      "Restoring factory settings"));
}

// The device wipes its data under the progress box; its reply 0x46 carries on.
void MainWindow::startDataWipe(const QString &waitText)
{
    setEnabled(false);
    CurrentPreset = NoPreset;
    LoadedFileName.clear();
    for (int ch = 0; ch < qBound(0, OutputCount, StripCount); ++ch) {
        for (quint8 &held : ChannelData[ch].eq.savedGain)
            held = 120;
    }
    progressValue = 0;
    progressTarget = 10;
    heartTimer->stop();
    SenderData(0, protocol::GroupClearData, protocol::GroupClearData, -1, -1, 0, 0);
    const int session = linkSession;
    execWaitDialog(waitText);
    // A refused wipe closed the box to say so and started a reload: the load shows in it again.
    if (reloadAfterRefusal && loadGoesOn(session) && connWatchdogTimer->isActive())
        execWaitDialog(loadText());
    reloadAfterRefusal = false;
}

void MainWindow::replyClearData(const QByteArray &buf)
{
    if (!fits(buf, 2, "clear data"))
        return;
    // The reload belongs to this link: after its end, a new link loads on its own.
    const int session = linkSession;
    if (at(buf, 1) == 0) {
        startOneShot(this, ReloadDelayMs, QStringLiteral("reloadDeviceDataTimer"), [this, session] {
            if (loadGoesOn(session))
                reloadDeviceData();
        });
        return;
    }

    // The device refused: say so, and load what it holds so the window shows it again.
    if (waitDialog->isVisible())
        waitDialog->dialogHide();
    setEnabled(true);
    tipDialog->setTipData(1, QStringLiteral(":/prefix/image/error.png"), NameTables[Name::Error],
                          AllData::operationFailedText(),
                          NameTables[Name::OK], QString(), QString());
    tipDialog->exec();
    if (!loadGoesOn(session))
        return;
    // A failed clear has already emptied the passwords on both sides.
    if (!lockOverlay->isHidden() && DataLock.isEmpty())
        onPassword(false);
    reloadDeviceData();
    reloadAfterRefusal = true;
}

void MainWindow::reloadDeviceData()
{
    // The device is gone: nothing to load, and no watchdog that would report it a second time.
    if (!CommunicationThread::isConnected) {
        DLOG << "reload dropped, no device";
        return;
    }
    SenderData(0, protocol::ReplyIdentify, protocol::GroupLoad, -1, -1, protocol::LoadIdentify);
    connWatchdogTimer->start(WatchdogMs);
    heartTimer->stop();
    if (progressValue <= 5) {
        progressValue = 10;
        progressTarget = 80;
    }
    emit sigSetText(loadText());
}

void MainWindow::onWaitHidden()
{
    setEnabled(true);
}
