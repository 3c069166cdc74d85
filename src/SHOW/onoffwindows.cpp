/*
 * Shows PowerOnDelay, held in tenths of a second, by finding the on-list item whose text parses to
 * the same tenths. PowerOffDelay is shown through AllData's index conversions. Each pick made
 * while ready stores the new delay and emits its GroupOptionB command with no value argument.
 * Either list can show no item when the device value has none, so the next pick differs from the
 * current item and is sent.
 */
#include "onoffwindows.h"
#include "ui_onoffwindows.h"

#include "alldata.h"
#include "protocol.h"

#include <QLabel>

#include <cmath>

namespace {

// Tenths of a second of an item text in seconds ("3.5" gives 35); -1 for no number.
int itemTenths(const QString &text)
{
    bool ok = false;
    const double seconds = text.toDouble(&ok);
    // Rounding rather than truncating keeps a product such as 2.9999999 at 3.
    return ok ? int(std::lround(seconds * 10)) : -1;
}

} // namespace

OnOffWindows::OnOffWindows(QWidget *parent)
    : DialogFrame(parent)
    , ui(new Ui::OnOffWindows)
{
    ui->setupUi(this);
    setupFrame();
}

OnOffWindows::~OnOffWindows() = default;

void OnOffWindows::setTextUI()
{
    ready = false;
    if (knownLanguage()) {
        setTitleText(AllData::byLanguage("开关机延时", "開關機延時", "On-Off Delay"));
        ui->label_on->setText(AllData::byLanguage("开机延时(单位：s)", "開機延時(單位：s)", "Boot Delay(unit：s)"));
        ui->label_off->setText(
            AllData::byLanguage("关机延时(单位：s)", "關機延時(單位：s)", "Shutdown Delay(unit：s)"));
    }
    // A device value that is not in a list shows no item, so that any pick sends.
    int on = -1;
    for (int i = 0; i < ui->comboBox_on->count(); ++i) {
        if (itemTenths(ui->comboBox_on->itemText(i)) == PowerOnDelay)
            on = i;
    }
    ui->comboBox_on->setCurrentIndex(on);
    const int off = AllData::secondsToDelayIndex(PowerOffDelay);
    // The off value is shown only if converting its index back gives the same value; otherwise no
    // item is shown.
    ui->comboBox_off->setCurrentIndex(AllData::delayIndexToSeconds(off) == PowerOffDelay ? off : -1);
    ready = true;
}

void OnOffWindows::on_comboBox_on_currentIndexChanged(int)
{
    if (!ready)
        return;
    const int tenths = itemTenths(ui->comboBox_on->currentText());
    if (tenths < 0)
        return;
    PowerOnDelay = tenths;
    emit sigSenderData(0, protocol::NoReply, protocol::GroupOptionB, protocol::FieldPowerOnDelay);
}

void OnOffWindows::on_comboBox_off_currentIndexChanged(int index)
{
    if (!ready || index < 0)
        return;
    PowerOffDelay = AllData::delayIndexToSeconds(index);
    emit sigSenderData(0, protocol::NoReply, protocol::GroupOptionB, protocol::FieldPowerOffDelay);
}

void OnOffWindows::applyFonts()
{
    setDescendantFonts<QLabel>(baseFontPixels(0.6));
}
