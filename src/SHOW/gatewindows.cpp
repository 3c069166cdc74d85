/*
 * Edits NoiseGate, a value from 0 (off) to 70, through a switch, a slider and a DLineEdit whose
 * text comes from AllData::gateToText. Each handler writes the shared value and redraws the other
 * widgets with ready cleared, so their own change signals return early. It then sets ready again
 * and only then sends the value in one GroupOptionA command. The switch keeps the last non-zero
 * value in LastNoiseGate and restores it when turned back on. setTextUI must run first, because
 * ready starts false.
 */
#include "gatewindows.h"
#include "ui_gatewindows.h"

#include "alldata.h"
#include "protocol.h"

#include <QIntValidator>
#include <QLabel>

namespace {

// Highest NoiseGate value; 0 means the gate is off.
const int GateMax = 70;

} // namespace

GateWindows::GateWindows(QWidget *parent)
    : DialogFrame(parent)
    , ui(new Ui::GateWindows)
{
    ui->setupUi(this);
    setupFrame();
    ui->lineEdit_Gate->setValidator(new QIntValidator(-999, 999, this));
    ui->lineEdit_Gate->EditValueType = EditGate;
    connect(ui->lineEdit_Gate, &DLineEdit::RetValue, this, &GateWindows::onValueGate);
}

GateWindows::~GateWindows() = default;

void GateWindows::setTextUI()
{
    ready = false;
    if (knownLanguage())
        setTitleText(AllData::byLanguage("噪声门", "噪聲門", "Noise Gate"));
    showGate();
    ready = true;
}

void GateWindows::showSwitch()
{
    if (!knownLanguage())
        return;
    ui->toolButton_SW->setText(NoiseGate != 0 ? AllData::byLanguage("开", "開", "ON")
                                              : AllData::byLanguage("关", "關", "OFF"));
}

// Switch text, edit and slider from NoiseGate; the caller holds the ready flag clear.
void GateWindows::showGate()
{
    showSwitch();
    ui->lineEdit_Gate->setValue(NoiseGate, 0);
    ui->lineEdit_Gate->setText(AllData::gateToText(NoiseGate));
    ui->horizontalSlider->setValue(NoiseGate);
}

void GateWindows::sendGate()
{
    emit sigSenderData(0, protocol::NoReply, protocol::GroupOptionA, protocol::FieldNoiseGate, -1, NoiseGate);
}

void GateWindows::on_toolButton_SW_clicked()
{
    setFocus(Qt::OtherFocusReason);
    if (NoiseGate != 0) {
        LastNoiseGate = NoiseGate;
        NoiseGate = 0;
    } else {
        // With no remembered value, switching on starts at 1, the lowest on value.
        NoiseGate = LastNoiseGate != 0 ? LastNoiseGate : 1;
    }
    ready = false;
    showGate();
    ready = true;
    sendGate();
}

void GateWindows::on_horizontalSlider_valueChanged(int value)
{
    if (!ready)
        return;
    ready = false;
    NoiseGate = value;
    showSwitch();
    ui->lineEdit_Gate->setValue(value, 0);
    ui->lineEdit_Gate->setText(AllData::gateToText(value));
    ready = true;
    sendGate();
}

void GateWindows::onValueGate(int, int V, bool isUpData)
{
    ready = false;
    // An out-of-range value puts the stored NoiseGate back into the edit and sends nothing.
    if (V < 0 || V > GateMax) {
        ui->lineEdit_Gate->setValue(NoiseGate, 0);
        ready = true;
        return;
    }
    NoiseGate = V;
    // Without isUpData only NoiseGate changes; the widgets stay as the edit drew them and nothing
    // is sent.
    if (!isUpData) {
        ready = true;
        return;
    }
    showGate();
    ready = true;
    sendGate();
}

void GateWindows::on_lineEdit_Gate_editingFinished()
{
    if (!ready || !ui->lineEdit_Gate->hasFocus())
        return;
    // A typed threshold in dB always turns the gate on.
    const int value = qBound(1, int(ui->lineEdit_Gate->text().toDouble()) + 120, GateMax);
    NoiseGate = value;
    ready = false;
    if (knownLanguage())
        ui->toolButton_SW->setText(AllData::byLanguage("开", "開", "ON"));
    ui->lineEdit_Gate->setText(AllData::gateToText(value));
    ui->lineEdit_Gate->setValue(value, 0);
    ui->horizontalSlider->setValue(value);
    ui->lineEdit_Gate->clearFocus();
    ready = true;
    sendGate();
}

void GateWindows::applyFonts()
{
    const int px = baseFontPixels(0.6);
    setDescendantFonts<QLabel>(px);
    ui->toolButton_SW->setFont(frameFont(px));
    ui->lineEdit_Gate->setFont(frameFont(px));
}
