#ifndef INPUTVOLUMEWINDOWS_H
#define INPUTVOLUMEWINDOWS_H

#include "dialogframe.h"

#include <memory>

class QLabel;
class QSlider;

namespace Ui {
class InputVolumeWindows;
}

// Input volumes of the player, Bluetooth, optical and coaxial sources; every change is sent.
class InputVolumeWindows : public DialogFrame
{
    Q_OBJECT

public:
    explicit InputVolumeWindows(QWidget *parent = nullptr);
    ~InputVolumeWindows() override;

    void setTextUI();

signals:
    void sigSenderData(int DataType, int RID, int SID, int CTL = -1, int CH = -1, int num1 = 255,
                       int num2 = 255, int num3 = 255);

private slots:
    void on_horizontalSlider_PY_valueChanged(int value);
    void on_horizontalSlider_BT_valueChanged(int value);
    void on_horizontalSlider_OC_valueChanged(int value);
    void on_horizontalSlider_CA_valueChanged(int value);

protected:
    void applyFonts() override;

private:
    // One row: the volume it edits, its widgets and the field of its command.
    struct Row {
        qint32 *volume;
        QSlider *slider;
        QLabel *value;
        int field;
    };
    void changeRow(const Row &row, int value);

    std::unique_ptr<Ui::InputVolumeWindows> ui;
    Row rows[4];
    // Clear while the dialog writes its own widgets.
    bool ready = false;
};

#endif // INPUTVOLUMEWINDOWS_H
