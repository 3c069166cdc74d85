/*
 * An about dialog that writes the software version, the device version and the model from their
 * globals into its labels each time setTextUI runs. The captions are translated only when the
 * language is known, but the values are always written.
 */
#include "aboutwindows.h"
#include "ui_aboutwindows.h"

#include "alldata.h"

#include <QLabel>

AboutWindows::AboutWindows(QWidget *parent)
    : DialogFrame(parent)
    , ui(new Ui::AboutWindows)
{
    ui->setupUi(this);
    setupFrame();
}

AboutWindows::~AboutWindows() = default;

void AboutWindows::setTextUI()
{
    if (knownLanguage()) {
        setTitleText(AllData::byLanguage("关于", "關於", "AboutDlg"));
        ui->label_1->setText(AllData::byLanguage("软件版本:", "軟件版本:", "SoftWare version:"));
        ui->label_2->setText(AllData::byLanguage("设备版本:", "設備版本:", "Device version:"));
        ui->label_3->setText(AllData::byLanguage("设备型号:", "設備型號:", "Device model:"));
    }
    ui->label_SoftWare->setText(SoftwareVersion);
    // The device version label shows DeviceVersion and McuVersion joined with nothing between
    // them.
    ui->label_DeviceV->setText(DeviceVersion + McuVersion);
    ui->label_DeviceM->setText(DeviceModelName);
}

void AboutWindows::applyFonts()
{
    setDescendantFonts<QLabel>(baseFontPixels(0.6));
}
