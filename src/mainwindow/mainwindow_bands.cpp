// Equaliser bands of the current output, the curve view coupling and the curve buttons.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "cs_slider.h"
#include "ctouchviewpeq.h"
#include "dcombobox.h"
#include "dlineedit.h"
#include "mainwindowshared.h"
#include "protocol.h"

#include <QCheckBox>
#include <QColor>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

using namespace mainwindow;

namespace {
const int CtlBandGain = 0x08;
const int CtlBandQ = 0x09;
const int CtlBandFreq = 0x0A;
const int CtlBandType = 0x0B;
const int MinBandFreq = 20;
const int MaxBandFreq = 40000;
const int MaxGain = 240;
const int MaxQIndex = 295;
} // namespace

void MainWindow::showEqMode(int ch)
{
    const int mode = ChannelData[ch].eqMode;
    if (mode == 0 || mode == 1) {
        const bool peq = mode == 0;
        ui->toolButton_PEQ_GEQ->setStyleSheet(peq ? QString()
                                                  : QString::fromLatin1(ActiveButtonStyle));
        ui->toolButton_PEQ_GEQ->setText(peq ? NameTables[Name::PEQ] : NameTables[Name::GEQ]);
        for (int b = 0; b < BandCount; ++b) {
            getEdit_Q_Obj(b)->setEnabled(peq);
            getEdit_F_Obj(b)->setEnabled(peq);
            getBox_T_Obj(b)->setEnabled(peq);
            getEdit_Q_Obj(b)->setStyleSheet(peq ? QString() : QString::fromLatin1(GreyEditStyle));
            getEdit_F_Obj(b)->setStyleSheet(peq ? QString() : QString::fromLatin1(GreyEditStyle));
            getBox_T_Obj(b)->setStyleSheet(peq ? QString() : QString::fromLatin1(GreyComboStyle));
        }
    }
    ui->widget_EQ_View->setGeqMode(mode);
}

void MainWindow::showBandFreq(int band)
{
    const EqData &eq = ChannelData[currentOutput].eq;
    DLineEdit *edit = getEdit_F_Obj(band);
    edit->setText(QString::number(eq.freq[band]));
    edit->setValue(eq.freq[band], band);
    const int partner = LinkMode != 0 ? firstPartner(currentOutput) : -1;
    if (partner >= 0) {
        ChannelData[partner].eq.freq[band] = eq.freq[band];
        ui->widget_EQ_View->setEqData(&ChannelData[partner].eq, partner);
    }
}

void MainWindow::showBandGain(int band)
{
    const EqData &eq = ChannelData[currentOutput].eq;
    const int gain = eq.gain[band];
    getQSliderObj(band)->setValue(gain);
    getEdit_G_Obj(band)->setText(QString::number(double(AllData::gainToDB(gain)), 'f', 1));
    getCheckBox_Obj(band)->setChecked(gain != 120);
    getEdit_G_Obj(band)->setValue(gain, band);
    const int partner = LinkMode != 0 ? firstPartner(currentOutput) : -1;
    if (partner >= 0) {
        ChannelData[partner].eq.gain[band] = eq.gain[band];
        ui->widget_EQ_View->setEqData(&ChannelData[partner].eq, partner);
    }
    if (allGainsFlat(currentOutput)) {
        ui->toolButton_PEQ_Recover->setText(AllData::byLanguage("恢复", "恢復", "Restore"));
        ui->toolButton_PEQ_Recover->setStyleSheet(QString());
    } else {
        ui->toolButton_PEQ_Recover->setText(AllData::byLanguage("直通", "直通", "Bypass"));
        ui->toolButton_PEQ_Recover->setStyleSheet(QString::fromLatin1(ActiveButtonStyle));
    }
}

void MainWindow::showBandQ(int band)
{
    const EqData &eq = ChannelData[currentOutput].eq;
    getEdit_Q_Obj(band)->setText(AllData::qIndexToText(eq.qIndex[band]));
    getEdit_Q_Obj(band)->setValue(eq.qIndex[band], band);
    const int partner = LinkMode != 0 ? firstPartner(currentOutput) : -1;
    if (partner >= 0) {
        ChannelData[partner].eq.qIndex[band] = eq.qIndex[band];
        ui->widget_EQ_View->setEqData(&ChannelData[partner].eq, partner);
    }
}

void MainWindow::showBandType(int band)
{
    const EqData &eq = ChannelData[currentOutput].eq;
    const int type = eq.bandType[band];
    getBox_T_Obj(band)->setCurrentIndex(type);
    const int partner = LinkMode != 0 ? firstPartner(currentOutput) : -1;
    if (partner >= 0) {
        ChannelData[partner].eq.bandType[band] = eq.bandType[band];
        ui->widget_EQ_View->setEqData(&ChannelData[partner].eq, partner);
    }
    const bool allPass = type == 1 || type == 2;
    getQSliderObj(band)->setEnabled(!allPass);
    getEdit_G_Obj(band)->setEnabled(!allPass);
    getEdit_G_Obj(band)->setStyleSheet(allPass ? QString::fromLatin1(GreyEditStyle) : QString());
}

bool MainWindow::allGainsFlat(int ch) const
{
    for (int b = 0; b < BandCount; ++b) {
        if (ChannelData[ch].eq.gain[b] != 120)
            return false;
    }
    return true;
}

void MainWindow::markBand(int band)
{
    QLabel *const labels[BandCount] = {BAND_MEMBERS(label_num_)};
    for (QLabel *label : labels)
        label->setStyleSheet(QString());
    if (band >= 0 && band < BandCount)
        labels[band]->setStyleSheet(QStringLiteral("QLabel{color: rgb(255,0,0);}"));
}

int MainWindow::getBoxNum(QWidget *box) const
{
    for (int b = 0; b < BandCount; ++b) {
        if (getBox_T_Obj(b) == box)
            return b;
    }
    DLOG << "MainWindow::getBoxNum Error";
    return 0;
}

// The curve view, the red mark and the command that follow a stored band value.
void MainWindow::bandEdited(int band, int ctl)
{
    const EqData &eq = ChannelData[currentOutput].eq;
    ui->widget_EQ_View->setBandData(band, currentOutput, eq.freq[band], eq.qIndex[band], eq.gain[band]);
    markBand(band);
    SenderData(0, protocol::NoReply, protocol::GroupEqBand, ctl, currentOutput, band);
}

void MainWindow::onEditValue_F(int num)
{
    DLineEdit *edit = getEdit_F_Obj(num);
    if (!sendEnabled || !edit)
        return;
    if (!edit->hasFocus()) {
        DLOG << "焦点不存在";
        return;
    }
    const float typed = edit->text().toFloat();
    ChannelData[currentOutput].eq.freq[num] =
        typed > MaxBandFreq ? MaxBandFreq : typed < MinBandFreq ? MinBandFreq : int(typed);
    showBandFreq(num);
    bandEdited(num, CtlBandFreq);
    edit->selectAll();
}

void MainWindow::onEditValue_G(int num)
{
    DLineEdit *edit = getEdit_G_Obj(num);
    if (!sendEnabled || !edit)
        return;
    if (!edit->hasFocus()) {
        DLOG << "焦点不存在";
        return;
    }
    const float dB = qBound(-12.0f, edit->text().toFloat(), 12.0f);
    ChannelData[currentOutput].eq.gain[num] = quint8(AllData::dBToGain(dB));
    showBandGain(num);
    bandEdited(num, CtlBandGain);
    edit->selectAll();
}

void MainWindow::onEditValue_Q(int num)
{
    DLineEdit *edit = getEdit_Q_Obj(num);
    if (!sendEnabled || !edit)
        return;
    if (!edit->hasFocus()) {
        DLOG << "焦点不存在";
        return;
    }
    ChannelData[currentOutput].eq.qIndex[num] = AllData::textToQIndex(edit->text().toDouble());
    showBandQ(num);
    bandEdited(num, CtlBandQ);
    edit->selectAll();
}

void MainWindow::onValue_F(int num, int V, bool isUpData)
{
    if (num < 0 || num >= BandCount)
        return;
    if (!(V >= MinBandFreq && V <= MaxBandFreq)) {
        showBandFreq(num);
        return;
    }
    ChannelData[currentOutput].eq.freq[num] = V;
    showBandFreq(num);
    getEdit_F_Obj(num)->selectAll();
    if (isUpData)
        bandEdited(num, CtlBandFreq);
}

void MainWindow::onValue_G(int num, int V, bool isUpData)
{
    if (num < 0 || num >= BandCount)
        return;
    if (!(V >= 0 && V <= MaxGain)) {
        showBandGain(num);
        return;
    }
    ChannelData[currentOutput].eq.gain[num] = quint8(V);
    showBandGain(num);
    getEdit_G_Obj(num)->selectAll();
    if (isUpData)
        bandEdited(num, CtlBandGain);
}

void MainWindow::onValue_Q(int num, int V, bool isUpData)
{
    if (num < 0 || num >= BandCount)
        return;
    if (!(V >= 0 && V <= MaxQIndex)) {
        showBandQ(num);
        return;
    }
    ChannelData[currentOutput].eq.qIndex[num] = V;
    showBandQ(num);
    getEdit_Q_Obj(num)->selectAll();
    if (isUpData)
        bandEdited(num, CtlBandQ);
}

void MainWindow::all_Slider_DB_slot(int num)
{
    EqData &eq = ChannelData[currentOutput].eq;
    const int value = getQSliderObj(num)->value();
    if (!sendEnabled || value == eq.gain[num])
        return;
    eq.gain[num] = quint8(value);
    ui->widget_EQ_View->setBandData(num, currentOutput, eq.freq[num], eq.qIndex[num], eq.gain[num]);
    showBandGain(num);
    markBand(num);
    SenderData(0, protocol::NoReply, protocol::GroupEqBand, CtlBandGain, currentOutput, num);
}

void MainWindow::all_EqNumBypass_slot(int num)
{
    DLOG << "EQ序号直通切换" << num;
    EqData &eq = ChannelData[currentOutput].eq;
    if (eq.gain[num] == 120) {
        eq.gain[num] = eq.savedGain[num];
        eq.savedGain[num] = 120;
    } else {
        eq.savedGain[num] = eq.gain[num];
        eq.gain[num] = 120;
    }
    showBandGain(num);
    ui->widget_EQ_View->setBandData(num, currentOutput, eq.freq[num], eq.qIndex[num], eq.gain[num]);
    SenderData(0, protocol::NoReply, protocol::GroupEqBand, CtlBandGain, currentOutput, num);
}

void MainWindow::onSwitchEQ_T(int index)
{
    if (!sendEnabled)
        return;
    const int band = getBoxNum(qobject_cast<QWidget *>(sender()));
    EqData &eq = ChannelData[currentOutput].eq;
    eq.bandType[band] = index;
    if (index == 1 || index == 2) {
        // All-pass bands always have 0 dB.
        eq.gain[band] = 120;
        eq.savedGain[band] = 120;
        showBandGain(band);
        SenderData(0, protocol::NoReply, protocol::GroupEqBand, CtlBandGain, currentOutput, band);
    }
    {
        SendSuppressor quiet(this);
        showBandType(band);
        ui->widget_EQ_View->setCurrentEq(&eq, BandCount, currentOutput);
    }
    SenderData(0, protocol::NoReply, protocol::GroupEqBandType, CtlBandType, currentOutput, band);
}

void MainWindow::moveBandFocus(DLineEdit *(MainWindow::*edit)(int) const, int num, bool isSwitch,
                               bool skipAllPass)
{
    if (num < 0 || num >= BandCount)
        return;
    const int step = isSwitch ? 1 : BandCount - 1;
    int target = (num + step) % BandCount;
    // The band that had the focus is not all-pass, so this ends at the latest there.
    while (skipAllPass && target != num) {
        const int type = ChannelData[currentOutput].eq.bandType[target];
        if (type != 1 && type != 2)
            break;
        target = (target + step) % BandCount;
    }
    DLineEdit *next = (this->*edit)(target);
    next->setFocus(Qt::OtherFocusReason);
    next->selectAll();
}

void MainWindow::onSwitchFocus_F(int num, bool isSwitch)
{
    moveBandFocus(&MainWindow::getEdit_F_Obj, num, isSwitch, false);
}

void MainWindow::onSwitchFocus_Q(int num, bool isSwitch)
{
    moveBandFocus(&MainWindow::getEdit_Q_Obj, num, isSwitch, false);
}

void MainWindow::onSwitchFocus_G(int num, bool isSwitch)
{
    moveBandFocus(&MainWindow::getEdit_G_Obj, num, isSwitch, true);
}

void MainWindow::setCurveButton(bool shown, int ch)
{
    QToolButton *button = getButton_EqCurve_Obj(ch);
    if (!button)
        return;
    const int side = int(ui->scrollArea_EQ_Curve->height() * 0.6);
    QPixmap picture(shown ? QStringLiteral(":/prefix/image/Switch_Show.png")
                          : QStringLiteral(":/prefix/image/Switch_Hide.png"));
    if (!picture.isNull() && side > 0) {
        picture = picture.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QStringList parts = channelColor(ch).split(QLatin1Char(','));
        QColor tint(Qt::black);
        if (parts.size() == 3)
            tint = QColor(parts[0].trimmed().toInt(), parts[1].trimmed().toInt(),
                          parts[2].trimmed().toInt());
        QPainter painter(&picture);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(picture.rect(), tint);
        painter.end();
    }
    button->setIcon(QIcon(picture));
    button->setIconSize(QSize(side, side));
    button->setStyleSheet(shown ? QStringLiteral("color: rgb(%1);").arg(channelColor(ch))
                                : QStringLiteral("color: rgb(255,255,255);"));
    ui->widget_EQ_View->setCurveVisible(shown ? 1 : 0, ch);
}

void MainWindow::all_Switch_Curve_slot(int CH)
{
    if (CH < 0 || CH >= StripCount)
        return;
    ChannelData[CH].curveShown = ChannelData[CH].curveShown == 0 ? 1 : 0;
    setCurveButton(ChannelData[CH].curveShown != 0, CH);
    ui->widget_EQ_View->upData();
}

// A drag in the curve view: a band (0..30), the high-pass (100) or the low-pass (200) marker.
void MainWindow::onEQDataChange(int num, int F, int Q, int G)
{
    if (!DataLock.isEmpty() || num == -1)
        return;
    if (num >= 0 && num < BandCount) {
        EqData &eq = ChannelData[currentOutput].eq;
        eq.gain[num] = quint8(G);
        eq.qIndex[num] = Q;
        eq.freq[num] = F;
        showBandGain(num);
        showBandQ(num);
        showBandFreq(num);
        markBand(num);
        SenderData(0, protocol::NoReply, protocol::GroupEqBand, 0x07, currentOutput, num);
        return;
    }
    if (num != CurveHpfId && num != CurveLpfId)
        return;
    const int which = num == CurveHpfId ? 0 : 1;
    {
        SendSuppressor quiet(this);
        storeCrossoverFreq(which, F);
        DLineEdit *edit = which == 0 ? ui->lineEdit_H_Vol : ui->lineEdit_L_Vol;
        edit->setText(QStringLiteral("%1Hz").arg(F));
        edit->setValue(F, 0);
    }
    sendCrossoverFreq(which);
}

void MainWindow::on_toolButton_PEQ_Reset_clicked() {}
void MainWindow::on_toolButton_PEQ_Recover_clicked() {}
void MainWindow::on_toolButton_PEQ_GEQ_clicked() {}
