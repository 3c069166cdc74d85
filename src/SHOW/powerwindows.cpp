#include "powerwindows.h"
#include "ui_powerwindows.h"

#include "alldata.h"
#include "protocol.h"

#include <QLabel>

PowerWindows::PowerWindows(QWidget *parent)
    : DialogFrame(parent)
    , ui(new Ui::PowerWindows)
{
    ui->setupUi(this);
    setupFrame();
}

PowerWindows::~PowerWindows() = default;

void PowerWindows::setTextUI()
{
    ready = false;
    if (knownLanguage())
        setTitleText(AllData::byLanguage("省电模式", "省電模式", "Power Saving Mode"));
    showTime();
    ready = true;
}

// Switch, read-out and slider from PowerSavingTime; the caller holds the ready flag clear.
void PowerWindows::showTime()
{
    ui->toolButton_SW->setText(PowerSavingTime != 0 ? QStringLiteral("ON") : QStringLiteral("OFF"));
    ui->lineEdit_time->setText(QStringLiteral("%1s").arg(PowerSavingTime));
    ui->horizontalSlider->setValue(PowerSavingTime);
}

void PowerWindows::takeSlider(int value)
{
    ready = false;
    PowerSavingTime = value;
    ui->toolButton_SW->setText(QStringLiteral("ON"));
    ui->lineEdit_time->setText(QStringLiteral("%1s").arg(value));
    ready = true;
    emit sigSenderData(0, protocol::NoReply, protocol::GroupOptionB, protocol::FieldPowerSaving);
}

void PowerWindows::on_horizontalSlider_valueChanged(int value)
{
    if (ready)
        takeSlider(value);
}

// The handle stands at an end of its range while the time is off or outside the range;
// letting it go there takes its position over as a pick, as a list would.
void PowerWindows::on_horizontalSlider_sliderReleased()
{
    if (ready && ui->horizontalSlider->value() != PowerSavingTime)
        takeSlider(ui->horizontalSlider->value());
}

void PowerWindows::on_toolButton_SW_clicked()
{
    setFocus(Qt::OtherFocusReason);
    if (PowerSavingTime != 0) {
        LastPowerSavingTime = PowerSavingTime;
        PowerSavingTime = 0;
    } else {
        PowerSavingTime = LastPowerSavingTime;
    }
    ready = false;
    showTime();
    ready = true;
    emit sigSenderData(0, protocol::NoReply, protocol::GroupOptionB, protocol::FieldPowerSaving);
}

void PowerWindows::applyFonts()
{
    const int px = baseFontPixels(0.6);
    setDescendantFonts<QLabel>(px);
    ui->toolButton_SW->setFont(frameFont(px));
    ui->lineEdit_time->setFont(frameFont(px));
}
