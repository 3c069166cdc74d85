/*
 * Binds each of four rows, a slider and its value label, to one member of InputVolumes and to the
 * protocol field of its command. setTextUI copies the stored volumes into the widgets with ready
 * cleared. After that, each slider move goes through changeRow, which stores the value, updates
 * the label and emits a GroupInputVolume command for that row's field with no value argument. The
 * rows array fixes the order player, Bluetooth, optical, coaxial, which matches the index each
 * slot passes.
 */
#include "inputvolumewindows.h"
#include "ui_inputvolumewindows.h"

#include "alldata.h"
#include "protocol.h"

#include <QLabel>

InputVolumeWindows::InputVolumeWindows(QWidget *parent)
    : DialogFrame(parent)
    , ui(new Ui::InputVolumeWindows)
    , rows{{&InputVolumes.player, nullptr, nullptr, protocol::FieldVolumePlayer},
           {&InputVolumes.bluetooth, nullptr, nullptr, protocol::FieldVolumeBluetooth},
           {&InputVolumes.optical, nullptr, nullptr, protocol::FieldVolumeOptical},
           {&InputVolumes.coaxial, nullptr, nullptr, protocol::FieldVolumeCoaxial}}
{
    ui->setupUi(this);
    setupFrame();
    rows[0].slider = ui->horizontalSlider_PY;
    rows[0].value = ui->label_PY;
    rows[1].slider = ui->horizontalSlider_BT;
    rows[1].value = ui->label_BT;
    rows[2].slider = ui->horizontalSlider_OC;
    rows[2].value = ui->label_OC;
    rows[3].slider = ui->horizontalSlider_CA;
    rows[3].value = ui->label_CA;
}

InputVolumeWindows::~InputVolumeWindows() = default;

void InputVolumeWindows::setTextUI()
{
    ready = false;
    if (knownLanguage()) {
        setTitleText(AllData::byLanguage("输入音量", "輸入音量", "Input Vol"));
        ui->label_text_PY->setText(AllData::byLanguage("播放器", "播放器", "Player"));
        ui->label_text_BT->setText(AllData::byLanguage("蓝牙", "藍牙", "BT"));
        ui->label_text_OC->setText(AllData::byLanguage("光纤", "光纖", "Optical"));
        ui->label_text_CA->setText(AllData::byLanguage("同轴", "同軸", "Coaxial"));
    }
    // Sliders are set while ready is clear, so changeRow does not send each stored volume back to
    // the device.
    for (const Row &row : rows)
        row.slider->setValue(*row.volume);
    // The label shows the stored volume, also one beyond the slider's range.
    for (const Row &row : rows)
        row.value->setText(QString::number(*row.volume));
    ready = true;
}

// The volume travels in the record, taken from InputVolumes.
void InputVolumeWindows::changeRow(const Row &row, int value)
{
    if (!ready)
        return;
    ready = false;
    *row.volume = value;
    row.value->setText(QString::number(value));
    // The slider is written while ready is clear, so this cannot re-enter changeRow or send twice.
    row.slider->setValue(*row.volume);
    ready = true;
    emit sigSenderData(0, protocol::NoReply, protocol::GroupInputVolume, row.field);
}

void InputVolumeWindows::on_horizontalSlider_PY_valueChanged(int value)
{
    changeRow(rows[0], value);
}

void InputVolumeWindows::on_horizontalSlider_BT_valueChanged(int value)
{
    changeRow(rows[1], value);
}

void InputVolumeWindows::on_horizontalSlider_OC_valueChanged(int value)
{
    changeRow(rows[2], value);
}

void InputVolumeWindows::on_horizontalSlider_CA_valueChanged(int value)
{
    changeRow(rows[3], value);
}

void InputVolumeWindows::applyFonts()
{
    setDescendantFonts<QLabel>(baseFontPixels(0.6));
}
