/*
 * A dialog that edits three globals (SourceRatio, NoiseGate and DynamicBass) and sends each change
 * at once through sigSenderData. Values arrive either as steps reported by an edit's RetValue
 * signal or as typed text taken on editingFinished. Both paths clamp the value, store the global,
 * redraw the edit and send. The ready flag is lowered while the dialog writes its own widgets, and
 * the typed-entry slots return while it is down. The gate switch saves NoiseGate in LastNoiseGate
 * when turned off, so turning it back on restores that threshold.
 */
#include "advancedwindows.h"
#include "ui_advancedwindows.h"

#include "alldata.h"
#include "dlog.h"
#include "protocol.h"

#include <QDoubleValidator>
#include <QIntValidator>
#include <QLabel>
#include <QMouseEvent>

namespace {

// The ratio is a percentage from 0 to 100. The gate is 1 to 70 when on, and 0 means off.
constexpr int RatioMax = 100;
constexpr int GateMax = 70;
constexpr int GateMin = 1;
// A typed threshold t (dB) is stored as t + 120.
constexpr int GateOffsetDb = 120;

QString percentText(int value)
{
    return QStringLiteral("%1%").arg(value);
}

} // namespace

AdvancedWindows::AdvancedWindows(QWidget *parent)
    : DialogFrame(parent)
    , ui(new Ui::AdvancedWindows)
{
    ui->setupUi(this);
    setupFrame();

    // The range is far wider than 0 to 100, so the edit accepts larger numbers and the slot clamps
    // them. For example, 150 becomes 100.
    auto *ratioValidator = new QDoubleValidator(0, 99999, 0, this);
    ratioValidator->setNotation(QDoubleValidator::StandardNotation);
    ui->lineEdit_Dec->setValidator(ratioValidator);
    ui->lineEdit_Dec->EditValueType = EditPercent;
    connect(ui->lineEdit_Dec, &DLineEdit::RetValue, this, &AdvancedWindows::onValueDec);

    // A typed dB value is accepted here and offset later. For example, -60 is stored as 60.
    ui->lineEdit_Gate->setValidator(new QIntValidator(-999, 999, this));
    ui->lineEdit_Gate->EditValueType = EditGate;
    connect(ui->lineEdit_Gate, &DLineEdit::RetValue, this, &AdvancedWindows::onValueGate);

    for (SwitchButton *sw : {ui->widget_GateSW, ui->widget_DBassSW}) {
        sw->setBgColor(QColor(10, 10, 10), QColor(10, 10, 10));
        sw->setSliderColor(QColor(65, 65, 65), QColor(65, 65, 65));
        sw->setTextColor(QColor(140, 140, 140), QColor(220, 0, 0));
    }
    // ready is raised only after every widget is set up.
    ready = true;
}

AdvancedWindows::~AdvancedWindows()
{
    // A focused edit reports its focus-out while the widgets are torn down, after the form
    // is gone: its signals must no longer reach this dialog.
    ui->lineEdit_Dec->disconnect(this);
    ui->lineEdit_Gate->disconnect(this);
}

void AdvancedWindows::setTextUI()
{
    ready = false;
    // Focus moves to the dialog first, so neither edit keeps the focus while its text is
    // rewritten. With ready down, any editingFinished this causes is ignored.
    setFocus(Qt::OtherFocusReason);
    showRatio(SourceRatio);
    ui->widget_GateSW->setChecked(NoiseGate != 0);
    showGate(NoiseGate);
    ui->widget_DBassSW->setChecked(DynamicBass != 0);

    if (knownLanguage()) {
        setTitleText(AllData::byLanguage("高级", "高級", "Advanced"));
        ui->label_1->setText(AllData::byLanguage("主音源衰减比例:", "主音源衰減比例:",
                                                 "Main SRC attenuation ratio:"));
        ui->label_2->setText(AllData::byLanguage("噪声门开关:", "噪聲門開關:", "Noisegate Switch:"));
        ui->label_3->setText(AllData::byLanguage("动态低音开关:", "動態低音開關:", "Dynamic bass Switch:"));
        const QString off = AllData::byLanguage("关", "關", "OFF");
        const QString on = AllData::byLanguage("开", "開", "ON");
        ui->widget_GateSW->setText(off, on);
        ui->widget_DBassSW->setText(off, on);
    }
    ready = true;
}

void AdvancedWindows::showRatio(int value)
{
    // The edit is given both the number and its text, for example 35 and "35%".
    ui->lineEdit_Dec->setValue(value, 0);
    ui->lineEdit_Dec->setText(percentText(value));
}

void AdvancedWindows::showGate(int value)
{
    ui->lineEdit_Gate->setValue(value, 0);
    ui->lineEdit_Gate->setText(AllData::gateToText(value));
}

void AdvancedWindows::sendRatio()
{
    // The frame takes the ratio from SourceRatio.
    emit sigSenderData(0, protocol::NoReply, protocol::GroupOptionA, protocol::FieldSourceRatio, -1,
                       255, 255, 255);
}

void AdvancedWindows::sendGate(int value)
{
    emit sigSenderData(0, protocol::NoReply, protocol::GroupOptionA, protocol::FieldNoiseGate, -1,
                       value, 255, 255);
}

void AdvancedWindows::onValueDec(int, int V, bool isUpData)
{
    ready = false;
    // For an out-of-range step, the edit is reset to the stored ratio and nothing is sent.
    if (V < 0 || V > RatioMax) {
        ui->lineEdit_Dec->setValue(SourceRatio, 0);
        ready = true;
        return;
    }
    SourceRatio = V;
    // Only a step redraws and sends. A focus-out report just stores the value. ready goes back up
    // before the frame is emitted.
    if (isUpData) {
        showRatio(V);
        ready = true;
        sendRatio();
        return;
    }
    ready = true;
}

void AdvancedWindows::on_lineEdit_Dec_editingFinished()
{
    // Typing is taken over only with Return or Enter in the focused edit.
    if (!ready || !ui->lineEdit_Dec->hasFocus())
        return;
    // The typed number is truncated and then clamped to 0..100.
    const int typed = int(ui->lineEdit_Dec->text().toDouble());
    ready = false;
    SourceRatio = qBound(0, typed, RatioMax);
    showRatio(SourceRatio);
    // Losing the focus here raises another editingFinished; the hasFocus test at the top makes
    // that call return.
    ui->lineEdit_Dec->clearFocus();
    sendRatio();
    ready = true;
}

void AdvancedWindows::onValueGate(int, int V, bool isUpData)
{
    ready = false;
    // Steps accept 0 to 70, including 0, which means the gate is off.
    if (V < 0 || V > GateMax) {
        ui->lineEdit_Gate->setValue(NoiseGate, 0);
        ready = true;
        return;
    }
    NoiseGate = V;
    if (isUpData) {
        // Stepping down to 0 turns the gate off; LastNoiseGate stays.
        ui->widget_GateSW->setChecked(V != 0);
        showGate(V);
        ready = true;
        sendGate(V);
        return;
    }
    ready = true;
}

void AdvancedWindows::on_lineEdit_Gate_editingFinished()
{
    if (!ready || !ui->lineEdit_Gate->hasFocus())
        return;
    // The typed dB value plus 120 is clamped to 1..70. For example, -60 gives 60, -30 gives 90
    // (capped to 70) and -130 gives -10 (raised to 1).
    int value = int(ui->lineEdit_Gate->text().toDouble()) + GateOffsetDb;
    if (value > GateMax)
        value = GateMax;
    else if (value <= 0)
        value = GateMin;
    NoiseGate = value;
    ready = false;
    // A typed threshold always turns the gate on.
    ui->widget_GateSW->setChecked(true);
    showGate(value);
    ui->lineEdit_Gate->clearFocus();
    sendGate(value);
    ready = true;
}

void AdvancedWindows::on_widget_GateSW_checkedChanged(bool SW)
{
    DLOG << "进来了" << SW;
    setFocus(Qt::OtherFocusReason);
    if (SW) {
        // Turning the gate on restores the kept threshold, or 1 if none was kept. Turning it off
        // keeps the current threshold before storing 0.
        NoiseGate = LastNoiseGate != 0 ? LastNoiseGate : GateMin;
    } else {
        LastNoiseGate = NoiseGate;
        NoiseGate = 0;
    }
    // ready is down only while the edit is redrawn; the frame is sent afterwards.
    ready = false;
    showGate(NoiseGate);
    ready = true;
    sendGate(NoiseGate);
}

void AdvancedWindows::on_widget_DBassSW_checkedChanged(bool SW)
{
    setFocus(Qt::OtherFocusReason);
    DynamicBass = SW ? 1 : 0;
    // The frame takes the switch state from DynamicBass.
    emit sigSenderData(0, protocol::NoReply, protocol::GroupOptionA, protocol::FieldDBass, -1, 255,
                       255, 255);
}

void AdvancedWindows::applyFonts()
{
    // Labels take 60% of the base size. The two edits and two switches share one font sized from
    // the bass switch's height.
    setDescendantFonts<QLabel>(baseFontPixels(0.6));
    const QFont font = frameFont(heightFontPixels(ui->widget_DBassSW, 0.5));
    const QList<QWidget *> controls{ui->lineEdit_Dec, ui->lineEdit_Gate, ui->widget_GateSW,
                                    ui->widget_DBassSW};
    for (QWidget *widget : controls)
        widget->setFont(font);
}

bool AdvancedWindows::startsDrag(const QMouseEvent *event) const
{
    // Only a left-button press on a window that is not maximised starts a drag.
    return event->button() == Qt::LeftButton && !(windowState() & Qt::WindowMaximized);
}
