/*
 * Dialog for the master source attenuation ratio, 0..100 percent, set from a slider or a percent
 * edit. Every path stores the value in SourceRatio, mirrors it onto the other widget and then
 * sends it with sigSenderData. The ready flag is cleared whenever the dialog writes its own
 * widgets, so those writes do not re-enter the handlers and send again.
 */
#include "sourceratiowindows.h"
#include "ui_sourceratiowindows.h"

#include "alldata.h"
#include "protocol.h"

#include <QIntValidator>
#include <QLabel>

namespace {

const int RatioMax = 100;

QString percentText(int value)
{
    return QStringLiteral("%1%").arg(value);
}

} // namespace

SourceRatioWindows::SourceRatioWindows(QWidget *parent)
    : DialogFrame(parent)
    , ui(new Ui::SourceRatioWindows)
{
    ui->setupUi(this);
    setupFrame();
    // The validator lets up to three digits be typed. Values over RatioMax are rejected in
    // onValueDec or clamped in on_lineEdit_Dec_editingFinished.
    ui->lineEdit_Dec->setValidator(new QIntValidator(0, 999, this));
    ui->lineEdit_Dec->EditValueType = EditPercent;
    connect(ui->lineEdit_Dec, &DLineEdit::RetValue, this, &SourceRatioWindows::onValueDec);
}

SourceRatioWindows::~SourceRatioWindows() = default;

void SourceRatioWindows::setTextUI()
{
    ready = false;
    if (knownLanguage()) {
        // The Traditional Chinese texts are the simplified ones.
        setTitleText(AllData::byLanguage("主音源衰减比例", "主音源衰减比例", "Master SRC Attenuation Ratio"));
        ui->label_text->setText(
            AllData::byLanguage("主音源衰减比例:", "主音源衰减比例:", "Master SRC Attenuation Ratio:"));
    }
    showRatio();
    ready = true;
}

// Edit and slider from SourceRatio; the caller holds the ready flag clear.
void SourceRatioWindows::showRatio()
{
    ui->lineEdit_Dec->setValue(SourceRatio, 0);
    ui->lineEdit_Dec->setText(percentText(SourceRatio));
    ui->horizontalSlider->setValue(SourceRatio);
}

// The ratio travels in the record, taken from SourceRatio.
void SourceRatioWindows::sendRatio()
{
    emit sigSenderData(0, protocol::NoReply, protocol::GroupOptionA, protocol::FieldSourceRatio);
}

void SourceRatioWindows::on_horizontalSlider_valueChanged(int value)
{
    if (!ready)
        return;
    // Ready stays clear while the edit is updated, so its own signals cannot send a second time.
    ready = false;
    SourceRatio = value;
    ui->lineEdit_Dec->setValue(value, 0);
    ui->lineEdit_Dec->setText(percentText(value));
    ready = true;
    sendRatio();
}

void SourceRatioWindows::onValueDec(int, int V, bool isUpData)
{
    ready = false;
    // An out-of-range value, e.g. 150, puts the stored ratio back into the edit and sends nothing.
    if (V < 0 || V > RatioMax) {
        ui->lineEdit_Dec->setValue(SourceRatio, 0);
        ready = true;
        return;
    }
    SourceRatio = V;
    // Without isUpData the value is only stored, with no redraw and no send.
    if (!isUpData) {
        ready = true;
        return;
    }
    showRatio();
    ready = true;
    sendRatio();
}

void SourceRatioWindows::on_lineEdit_Dec_editingFinished()
{
    // Without focus nothing is stored, which also stops the clearFocus call below from running
    // this handler again.
    if (!ready || !ui->lineEdit_Dec->hasFocus())
        return;
    // The typed number is clamped, e.g. 250 becomes 100.
    SourceRatio = qBound(0, int(ui->lineEdit_Dec->text().toDouble()), RatioMax);
    ready = false;
    showRatio();
    ui->lineEdit_Dec->clearFocus();
    ready = true;
    sendRatio();
}

void SourceRatioWindows::applyFonts()
{
    setDescendantFonts<QLabel>(baseFontPixels(0.6));
}
