// The 31 equaliser band columns of the current output: display, edits and keyboard focus.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "cs_slider.h"
#include "ctouchviewpeq.h"
#include "dcombobox.h"
#include "dlineedit.h"
#include "mainwindowshared.h"
#include "protocol.h"

#include <QCheckBox>
#include <QLabel>
#include <QToolButton>

using namespace mainwindow;

namespace {
// Inclusive range for a band frequency. A typed value is clamped into it, while onValue_F rejects
// a value outside it and shows the stored value again.
const int MinBandFreq = 20;
const int MaxBandFreq = 40000;
// Highest gain step that onValue_G accepts. Gains are stored as steps, and FlatGain is the step
// the code treats as an untouched band for the checkbox, the bypass toggle and the Restore button.
const int MaxGain = 240;
// Highest Q index that onValue_Q accepts.
const int MaxQIndex = 295;
const int FlatGain = 120;

// Bands of type AP1 or AP2 have their gain slider and edit disabled. They are forced to FlatGain
// when chosen, and gain focus steps over them.
bool isAllPass(int type)
{
    return type == EqBandType::AP1 || type == EqBandType::AP2;
}

// The linked partner takes one field of a band from output `from`; its curve copy follows.
template <typename T>
void mirrorBand(CTouchViewPEQ *view, int from, int partner, T (EqData::*field)[BandCount], int band)
{
    // linkedPartner gives -1 when there is no link, so nothing is mirrored.
    if (partner < 0)
        return;
    // Only the one element of the named array is copied. The partner's whole EqData then goes to
    // the view so its curve is redrawn.
    EqData &to = ChannelData[partner].eq;
    (to.*field)[band] = (ChannelData[from].eq.*field)[band];
    view->setEqData(&to, partner);
}
} // namespace

int MainWindow::linkedPartner() const
{
    // A partner is looked up only while LinkMode is non-zero. The -1 otherwise stops every
    // mirrorBand call.
    return LinkMode != 0 ? firstPartner(currentOutput) : -1;
}

void MainWindow::showBandFreq(int band)
{
    const EqData &eq = ChannelData[currentOutput].eq;
    DLineEdit *edit = getEdit_F_Obj(band);
    edit->setText(QString::number(eq.freq[band]));
    // The edit gets both the text and the numeric value with its band index.
    edit->setValue(eq.freq[band], band);
    // Each show call mirrors its field. So even a plain refresh of the current output overwrites
    // that field on the linked output.
    mirrorBand(ui->widget_EQ_View, currentOutput, linkedPartner(), &EqData::freq, band);
}

void MainWindow::showBandGain(int band)
{
    const int gain = ChannelData[currentOutput].eq.gain[band];
    // A slider that fires all_Slider_DB_slot here finds the value equal to the stored gain, and
    // that slot returns without sending.
    getQSliderObj(band)->setValue(gain);
    getEdit_G_Obj(band)->setText(QString::number(double(AllData::gainToDB(gain)), 'f', 1));
    // The checkbox reads as "band active". For example, a stored 120 (FlatGain) clears it and 121
    // sets it.
    getCheckBox_Obj(band)->setChecked(gain != FlatGain);
    getEdit_G_Obj(band)->setValue(gain, band);
    mirrorBand(ui->widget_EQ_View, currentOutput, linkedPartner(), &EqData::gain, band);
    // One band leaving or reaching flat can change the whole-equaliser button, so the button is
    // re-evaluated on every gain display.
    showRecoverButton();
}

// The whole-equaliser bypass button offers a restore while every gain is flat.
void MainWindow::showRecoverButton()
{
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
    mirrorBand(ui->widget_EQ_View, currentOutput, linkedPartner(), &EqData::qIndex, band);
}

void MainWindow::showBandType(int band)
{
    const int type = ChannelData[currentOutput].eq.bandType[band];
    // The combo index is the stored type value itself.
    getBox_T_Obj(band)->setCurrentIndex(type);
    mirrorBand(ui->widget_EQ_View, currentOutput, linkedPartner(), &EqData::bandType, band);
    const bool allPass = isAllPass(type);
    // All-pass types lock and grey the gain controls; any other type gives them back the default
    // look.
    getQSliderObj(band)->setEnabled(!allPass);
    getEdit_G_Obj(band)->setEnabled(!allPass);
    setLook(getEdit_G_Obj(band), allPass ? QString::fromLatin1(GreyEditStyle) : QString());
}

bool MainWindow::allGainsFlat(int ch) const
{
    // Returns at the first band off flat. For example, a single band at 121 makes the result
    // false.
    for (int b = 0; b < BandCount; ++b) {
        if (ChannelData[ch].eq.gain[b] != FlatGain)
            return false;
    }
    return true;
}

void MainWindow::markBand(int band)
{
    // labels[band] is used as the label of band, so the list order must follow band order.
    QLabel *const labels[BandCount] = {BAND_MEMBERS(label_num_)};
    for (QLabel *label : labels)
        label->setStyleSheet(QString());
    if (band >= 0 && band < BandCount)
        labels[band]->setStyleSheet(QStringLiteral("QLabel{color: rgb(255,0,0);}"));
}

int MainWindow::getBoxNum(QWidget *box) const
{
    // Linear search over the type combos. A widget that is none of them, null included, gives -1
    // with a log line.
    for (int b = 0; b < BandCount; ++b) {
        if (getBox_T_Obj(b) == box)
            return b;
    }
    DLOG << "MainWindow::getBoxNum Error";
    return -1;
}

void MainWindow::sendBand(int ctl, int band)
{
    // Type changes go to their own group; frequency, gain and Q share GroupEqBand.
    const int group = ctl == protocol::FieldEqType ? protocol::GroupEqBandType : protocol::GroupEqBand;
    // DataType 0 records no pending reply, and SenderData drops the frame while sendEnabled is
    // false.
    SenderData(0, protocol::NoReply, group, ctl, currentOutput, band);
}

// The curve view, the red mark and the command that follow a stored band value.
void MainWindow::bandEdited(int band, int ctl)
{
    const EqData &eq = ChannelData[currentOutput].eq;
    // The view gets the band's stored frequency, Q and gain before the mark and the command, so
    // the order is curve, red label, then send.
    ui->widget_EQ_View->setBandData(band, currentOutput, eq.freq[band], eq.qIndex[band], eq.gain[band]);
    markBand(band);
    sendBand(ctl, band);
}

// A typed value counts on Return or Enter only, while its edit still has the focus.
bool MainWindow::typedInto(QLineEdit *edit) const
{
    // Edits made by code while sending is off are not taken as typed input.
    if (!sendEnabled || !edit)
        return false;
    // A value whose edit has lost focus is dropped, so leaving a field does not submit it.
    if (!edit->hasFocus()) {
        DLOG << "焦点不存在";
        return false;
    }
    return true;
}

void MainWindow::onEditValue_F(int num)
{
    if (editorLocked())
        return;
    DLineEdit *edit = getEdit_F_Obj(num);
    if (!typedInto(edit))
        return;
    const float typed = edit->text().toFloat();
    // Worked values: "50000" stores 40000, "5" stores 20, and "440.7" stores 440 by truncation.
    // Text that is not a number reads as 0 and becomes 20.
    ChannelData[currentOutput].eq.freq[num] =
        typed > MaxBandFreq ? MaxBandFreq : typed < MinBandFreq ? MinBandFreq : int(typed);
    // The display and the linked partner are updated before bandEdited sends the command.
    showBandFreq(num);
    bandEdited(num, protocol::FieldEqFreq);
    // The text is reselected so the next keystroke replaces the whole value.
    edit->selectAll();
}

void MainWindow::onEditValue_G(int num)
{
    if (editorLocked())
        return;
    DLineEdit *edit = getEdit_G_Obj(num);
    if (!typedInto(edit))
        return;
    // The typed dB is clamped to ±12 before conversion. For example, "15" is taken as 12.0 and
    // "-20" as -12.0.
    const float dB = qBound(-12.0f, edit->text().toFloat(), 12.0f);
    ChannelData[currentOutput].eq.gain[num] = quint8(AllData::dBToGain(dB));
    showBandGain(num);
    bandEdited(num, protocol::FieldEqGain);
    edit->selectAll();
}

void MainWindow::onEditValue_Q(int num)
{
    if (editorLocked())
        return;
    DLineEdit *edit = getEdit_Q_Obj(num);
    if (!typedInto(edit))
        return;
    // textToQIndex picks the index, and showBandQ then writes that index's own text back. The edit
    // can therefore show a value other than the one typed.
    ChannelData[currentOutput].eq.qIndex[num] = AllData::textToQIndex(edit->text().toDouble());
    showBandQ(num);
    bandEdited(num, protocol::FieldEqQ);
    edit->selectAll();
}

void MainWindow::onValue_F(int num, int V, bool isUpData)
{
    if (editorLocked())
        return;
    // A band number outside the columns is ignored outright.
    if (num < 0 || num >= BandCount)
        return;
    // An out-of-range value is not stored. The stored frequency is shown again, undoing what the
    // widget displayed.
    if (V < MinBandFreq || V > MaxBandFreq) {
        showBandFreq(num);
        return;
    }
    ChannelData[currentOutput].eq.freq[num] = V;
    showBandFreq(num);
    getEdit_F_Obj(num)->selectAll();
    // Without isUpData the stored value, display and partner change, but the curve band, the red
    // mark and the command are left out.
    if (isUpData)
        bandEdited(num, protocol::FieldEqFreq);
}

void MainWindow::onValue_G(int num, int V, bool isUpData)
{
    if (editorLocked())
        return;
    if (num < 0 || num >= BandCount)
        return;
    if (V < 0 || V > MaxGain) {
        showBandGain(num);
        return;
    }
    // V is already within 0..240, so it fits the quint8 gain.
    ChannelData[currentOutput].eq.gain[num] = quint8(V);
    showBandGain(num);
    getEdit_G_Obj(num)->selectAll();
    if (isUpData)
        bandEdited(num, protocol::FieldEqGain);
}

void MainWindow::onValue_Q(int num, int V, bool isUpData)
{
    if (editorLocked())
        return;
    if (num < 0 || num >= BandCount)
        return;
    if (V < 0 || V > MaxQIndex) {
        showBandQ(num);
        return;
    }
    ChannelData[currentOutput].eq.qIndex[num] = V;
    showBandQ(num);
    getEdit_Q_Obj(num)->selectAll();
    if (isUpData)
        bandEdited(num, protocol::FieldEqQ);
}

void MainWindow::all_Slider_DB_slot(int num)
{
    if (editorLocked())
        return;
    EqData &eq = ChannelData[currentOutput].eq;
    const int value = getQSliderObj(num)->value();
    // A refresh sets the slider to the stored gain, which ends here.
    if (!sendEnabled || value == eq.gain[num])
        return;
    // From here on this does what bandEdited does, with showBandGain placed between the curve
    // update and the mark.
    eq.gain[num] = quint8(value);
    ui->widget_EQ_View->setBandData(num, currentOutput, eq.freq[num], eq.qIndex[num], eq.gain[num]);
    showBandGain(num);
    markBand(num);
    sendBand(protocol::FieldEqGain, num);
}

void MainWindow::all_EqNumBypass_slot(int num)
{
    if (editorLocked())
        return;
    DLOG << "EQ序号直通切换" << num;
    if (num < 0 || num >= BandCount)
        return;
    EqData &eq = ChannelData[currentOutput].eq;
    // This toggle swaps against savedGain. Gain 130 becomes 120 with 130 saved, and a second press
    // restores 130 and resets the save to 120. A flat band with nothing saved stays at 120.
    if (eq.gain[num] == FlatGain) {
        eq.gain[num] = eq.savedGain[num];
        eq.savedGain[num] = FlatGain;
    } else {
        eq.savedGain[num] = eq.gain[num];
        eq.gain[num] = FlatGain;
    }
    showBandGain(num);
    ui->widget_EQ_View->setBandData(num, currentOutput, eq.freq[num], eq.qIndex[num], eq.gain[num]);
    // Unlike the other edits, this gain command does not move the red mark.
    sendBand(protocol::FieldEqGain, num);
}

void MainWindow::onSwitchEQ_T(int index)
{
    if (editorLocked())
        return;
    if (!sendEnabled)
        return;
    // A change that comes from no band's combo changes no band.
    const int band = getBoxNum(qobject_cast<QWidget *>(sender()));
    if (band < 0)
        return;
    EqData &eq = ChannelData[currentOutput].eq;
    eq.bandType[band] = index;
    // Choosing all-pass flattens both the gain and the saved gain, so the bypass toggle cannot
    // bring an old gain back. The gain command goes out before the type command.
    if (isAllPass(index)) {
        eq.gain[band] = FlatGain;
        eq.savedGain[band] = FlatGain;
        showBandGain(band);
        sendBand(protocol::FieldEqGain, band);
    }
    {
        // The refresh runs inside the SendSuppressor scope, which closes before the type command
        // below is sent.
        SendSuppressor quiet(this);
        showBandType(band);
        // The whole EqData goes to the view, since a new type reshapes the curve beyond one band's
        // values.
        ui->widget_EQ_View->setCurrentEq(&eq, BandCount, currentOutput);
    }
    sendBand(protocol::FieldEqType, band);
}

void MainWindow::moveBandFocus(DLineEdit *(MainWindow::*edit)(int) const, int num, bool isSwitch,
                               bool skipAllPass)
{
    if (num < 0 || num >= BandCount)
        return;
    // A step of BandCount - 1 under modulo is one band back. For example, going back from band 0
    // lands on the last band.
    const int step = isSwitch ? 1 : BandCount - 1;
    int target = (num + step) % BandCount;
    // Only gain focus skips all-pass bands, because their gain edits are disabled.
    if (skipAllPass) {
        // One round at most: with every band an all-pass the focus stays where it is.
        while (isAllPass(ChannelData[currentOutput].eq.bandType[target])) {
            if (target == num)
                return;
            target = (target + step) % BandCount;
        }
    }
    DLineEdit *next = (this->*edit)(target);
    // The target edit gets focus and selected text, so typing replaces its value.
    next->setFocus(Qt::OtherFocusReason);
    next->selectAll();
}

void MainWindow::onSwitchFocus_F(int num, bool isSwitch)
{
    if (editorLocked())
        return;
    moveBandFocus(&MainWindow::getEdit_F_Obj, num, isSwitch, false);
}

void MainWindow::onSwitchFocus_Q(int num, bool isSwitch)
{
    if (editorLocked())
        return;
    moveBandFocus(&MainWindow::getEdit_Q_Obj, num, isSwitch, false);
}

void MainWindow::onSwitchFocus_G(int num, bool isSwitch)
{
    if (editorLocked())
        return;
    moveBandFocus(&MainWindow::getEdit_G_Obj, num, isSwitch, true);
}
