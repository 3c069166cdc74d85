// High-pass and low-pass crossover of the current output.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "ctouchviewpeq.h"
#include "dcombobox.h"
#include "dlineedit.h"
#include "mainwindowshared.h"
#include "protocol.h"

#include <algorithm>

using namespace mainwindow;

namespace {
const int MinCrossover = 20;
const int MaxCrossover = 40000;
} // namespace

// Crossover widgets of the current output; callers suppress sending.
void MainWindow::showCrossover()
{
    // Copies the stored crossover of the current output into the combos and frequency edits; each
    // edit gets both its text (with a Hz suffix) and its numeric value.
    const EqData &eq = ChannelData[currentOutput].eq;
    ui->comboBox_LT->setCurrentIndex(eq.lpfType);
    ui->comboBox_HT->setCurrentIndex(eq.hpfType);
    ui->comboBox_LS->setCurrentIndex(eq.lpfSlope);
    ui->comboBox_HS->setCurrentIndex(eq.hpfSlope);
    // The type box is usable only while the slope code is not 1; the low-pass box follows the same
    // rule.
    ui->comboBox_HT->setEnabled(eq.hpfSlope != 1);
    ui->comboBox_LT->setEnabled(eq.lpfSlope != 1);
    ui->lineEdit_H_Vol->setText(QStringLiteral("%1Hz").arg(eq.hpfFreq));
    ui->lineEdit_H_Vol->setValue(eq.hpfFreq, 0);
    ui->lineEdit_L_Vol->setText(QStringLiteral("%1Hz").arg(eq.lpfFreq));
    ui->lineEdit_L_Vol->setValue(eq.lpfFreq, 0);
}

// which picks the filter (0 high-pass, 1 low-pass) and slope picks the slope box over the type
// box; the index goes into the current output and any linked partner, redraws the view and then
// becomes the command value.
void MainWindow::crossoverComboChanged(int which, bool slope, int index)
{
    // Returns at once while sending is suppressed, so index changes made by code (showCrossover,
    // or the type box set below) neither store nor send.
    if (!sendEnabled)
        return;
    // Resolves which of the four one-byte fields the index belongs to, so one lambda serves both
    // the current output and the partner.
    auto store = [which, slope, index](EqData &eq) {
        quint8 &field = which == 0 ? (slope ? eq.hpfSlope : eq.hpfType)
                                   : (slope ? eq.lpfSlope : eq.lpfType);
        field = quint8(index);
    };
    EqData &eq = ChannelData[currentOutput].eq;
    store(eq);
    // A negative partner means no linked output; otherwise the partner gets the same field and its
    // curve is redrawn in the view.
    const int partner = linkedPartner();
    if (partner >= 0) {
        store(ChannelData[partner].eq);
        ui->widget_EQ_View->setEqData(&ChannelData[partner].eq, partner);
    }
    const int type = which == 0 ? eq.hpfType : eq.lpfType;
    const int slopeCode = which == 0 ? eq.hpfSlope : eq.lpfSlope;
    ui->widget_EQ_View->setFilter(which, type, slopeCode);
    // After a slope change the type box is enabled or disabled for the new slope; when enabled it
    // is set back to the stored type without sending a second command.
    if (slope) {
        SendSuppressor quiet(this);
        DComboBox *typeBox = which == 0 ? ui->comboBox_HT : ui->comboBox_LT;
        typeBox->setEnabled(slopeCode != 1);
        if (slopeCode != 1)
            typeBox->setCurrentIndex(type);
    }
    const int ctl = which == 0 ? (slope ? protocol::FieldHpfSlope : protocol::FieldHpfType)
                               : (slope ? protocol::FieldLpfSlope : protocol::FieldLpfType);
    // The combo index itself is the command value, sent for the current output only.
    SenderData(0, protocol::NoReply, protocol::GroupOutput, ctl, currentOutput, index);
}

void MainWindow::on_comboBox_HT_currentIndexChanged(int index)
{
    // Every combo handler stops while the editor is locked, before any state is touched.
    if (editorLocked())
        return;
    crossoverComboChanged(0, false, index);
}

void MainWindow::on_comboBox_HS_currentIndexChanged(int index)
{
    if (editorLocked())
        return;
    crossoverComboChanged(0, true, index);
}

void MainWindow::on_comboBox_LT_currentIndexChanged(int index)
{
    if (editorLocked())
        return;
    crossoverComboChanged(1, false, index);
}

void MainWindow::on_comboBox_LS_currentIndexChanged(int index)
{
    if (editorLocked())
        return;
    crossoverComboChanged(1, true, index);
}

// Stores a crossover frequency in the current output and its linked partner.
void MainWindow::storeCrossoverFreq(int which, int freq)
{
    (which == 0 ? ChannelData[currentOutput].eq.hpfFreq : ChannelData[currentOutput].eq.lpfFreq) = freq;
    // The partner takes the same frequency as the current output.
    const int partner = linkedPartner();
    if (partner >= 0) {
        EqData &other = ChannelData[partner].eq;
        (which == 0 ? other.hpfFreq : other.lpfFreq) = freq;
        ui->widget_EQ_View->setEqData(&other, partner);
    }
}

void MainWindow::sendCrossoverFreq(int which)
{
    const EqData &eq = ChannelData[currentOutput].eq;
    const int freq = which == 0 ? eq.hpfFreq : eq.lpfFreq;
    const int ctl = which == 0 ? protocol::FieldHpfFreq : protocol::FieldLpfFreq;
    // The frequency goes out as two bytes, high then low: 20000 gives 78 and 32, since 78 * 256 +
    // 32 = 20000; the highest allowed value, 40000, gives 156 and 64, so both stay within a byte.
    SenderData(0, protocol::NoReply, protocol::GroupOutput, ctl, currentOutput, freq / 256, freq % 256);
}

void MainWindow::onValue_H(int num, int V, bool isUpData)
{
    if (editorLocked())
        return;
    Q_UNUSED(num)
    const EqData &eq = ChannelData[currentOutput].eq;
    // A value outside 20..40000 is rejected and the edit is set back to the stored frequency.
    if (V < MinCrossover || V > MaxCrossover) {
        ui->lineEdit_H_Vol->setValue(eq.hpfFreq, 0);
        return;
    }
    // The high-pass may not rise above the low-pass: V = 500 with a low-pass of 320 stores 320.
    storeCrossoverFreq(0, std::min(V, int(eq.lpfFreq)));
    ui->lineEdit_H_Vol->setValue(eq.hpfFreq, 0);
    // Without isUpData only the stored value and the edit's number change; the edit text, the view
    // marker and the device are left as they are.
    if (!isUpData)
        return;
    {
        SendSuppressor quiet(this);
        ui->lineEdit_H_Vol->setText(QString::number(eq.hpfFreq));
        ui->widget_EQ_View->setBandData(CurveHpfId, currentOutput, eq.hpfFreq, 0, 0);
    }
    sendCrossoverFreq(0);
}

void MainWindow::onValue_L(int num, int V, bool isUpData)
{
    if (editorLocked())
        return;
    Q_UNUSED(num)
    const EqData &eq = ChannelData[currentOutput].eq;
    if (V < MinCrossover || V > MaxCrossover) {
        ui->lineEdit_L_Vol->setValue(eq.lpfFreq, 0);
        return;
    }
    // The low-pass may not fall below the high-pass: V = 100 with a high-pass of 320 stores 320.
    storeCrossoverFreq(1, std::max(V, int(eq.hpfFreq)));
    ui->lineEdit_L_Vol->setValue(eq.lpfFreq, 0);
    if (!isUpData)
        return;
    {
        SendSuppressor quiet(this);
        ui->lineEdit_L_Vol->setText(QString::number(eq.lpfFreq));
        ui->widget_EQ_View->setBandData(CurveLpfId, currentOutput, eq.lpfFreq, 0, 0);
    }
    sendCrossoverFreq(1);
}

void MainWindow::on_lineEdit_H_Vol_editingFinished()
{
    if (editorLocked())
        return;
    // Only typed text is handled; the value is clamped before it is stored.
    if (!typedInto(ui->lineEdit_H_Vol))
        return;
    const EqData &eq = ChannelData[currentOutput].eq;
    // Text that does not parse as a number gives 0, which the clamp below raises to 20.
    const int typed = int(ui->lineEdit_H_Vol->text().toDouble());
    // Clamped to 20 and to the lower of the low-pass and 40000: 10 becomes 20, and 50000 with a
    // low-pass of 20000 becomes 20000.
    storeCrossoverFreq(0, std::max(MinCrossover, std::min(typed, std::min(int(eq.lpfFreq), MaxCrossover))));
    ui->widget_EQ_View->setBandData(CurveHpfId, currentOutput, eq.hpfFreq, 0, 0);
    ui->lineEdit_H_Vol->setText(QStringLiteral("%1Hz").arg(eq.hpfFreq));
    ui->lineEdit_H_Vol->setValue(eq.hpfFreq, 0);
    ui->lineEdit_H_Vol->clearFocus();
    sendCrossoverFreq(0);
}

void MainWindow::on_lineEdit_L_Vol_editingFinished()
{
    if (editorLocked())
        return;
    if (!typedInto(ui->lineEdit_L_Vol))
        return;
    const EqData &eq = ChannelData[currentOutput].eq;
    const int typed = int(ui->lineEdit_L_Vol->text().toDouble());
    // Clamped to 20..40000 first, then raised to the high-pass: 100 with a high-pass of 320
    // becomes 320.
    storeCrossoverFreq(1, std::max(std::min(std::max(typed, MinCrossover), MaxCrossover), int(eq.hpfFreq)));
    ui->widget_EQ_View->setBandData(CurveLpfId, currentOutput, eq.lpfFreq, 0, 0);
    ui->lineEdit_L_Vol->setText(QStringLiteral("%1Hz").arg(eq.lpfFreq));
    ui->lineEdit_L_Vol->setValue(eq.lpfFreq, 0);
    ui->lineEdit_L_Vol->clearFocus();
    sendCrossoverFreq(1);
}

// Crossover of output ch for its role; the view takes the output as its current curve.
void MainWindow::setDefaultCrossover(int ch)
{
    // Fills both crossover frequencies only when the output's channelType appears in the switch;
    // for example type 3 gives 70 and 320 Hz.
    EqData &eq = ChannelData[ch].eq;
    int hpf = -1;
    int lpf = -1;
    switch (ChannelData[ch].channelType) {
    case 0: case 35: hpf = 20; lpf = 20000; break;
    case 1: case 7: case 13: case 16: case 19: case 27: case 31: hpf = 3400; lpf = 20000; break;
    case 2: case 8: case 25: case 26: case 28: case 32: hpf = 600; lpf = 1900; break;
    case 3: case 9: case 14: case 17: case 20: case 29: case 33: hpf = 70; lpf = 320; break;
    case 4: case 10: hpf = 600; lpf = 20000; break;
    case 5: case 11: hpf = 70; lpf = 1900; break;
    case 6: case 12: case 21: hpf = 70; lpf = 20000; break;
    case 15: case 18: case 30: case 34: hpf = 80; lpf = 20000; break;
    case 22: case 23: case 24: hpf = 27; lpf = 55; break;
    // Any other type leaves hpf at -1, so the stored crossover is left as it is.
    default: break;
    }
    if (hpf > 0) {
        eq.hpfFreq = hpf;
        eq.lpfFreq = lpf;
        eq.hpfSlope = FilterSlope::Oct12;
        eq.lpfSlope = FilterSlope::Oct12;
        eq.hpfType = FilterType::Bessel;
        eq.lpfType = FilterType::Bessel;
    }
    // The view takes this output as its current curve in every case, including when nothing was
    // filled in.
    ui->widget_EQ_View->setCurrentEq(&eq, BandCount, ch);
}
