#ifndef POWERWINDOWS_H
#define POWERWINDOWS_H

#include "dialogframe.h"

#include <memory>

namespace Ui {
class PowerWindows;
}

// Power-saving time: on/off switch, slider of seconds and read-out over PowerSavingTime;
// every change is sent.
class PowerWindows : public DialogFrame
{
    Q_OBJECT

public:
    explicit PowerWindows(QWidget *parent = nullptr);
    ~PowerWindows() override;

    void setTextUI();

signals:
    void sigSenderData(int DataType, int RID, int SID, int CTL = -1, int CH = -1, int num1 = 255,
                       int num2 = 255, int num3 = 255);

private slots:
    void on_horizontalSlider_valueChanged(int value);
    void on_horizontalSlider_sliderReleased();
    void on_toolButton_SW_clicked();

protected:
    void applyFonts() override;

private:
    void showTime();
    void takeSlider(int value);

    std::unique_ptr<Ui::PowerWindows> ui;
    // Clear while the dialog writes its own widgets.
    bool ready = false;
};

#endif // POWERWINDOWS_H
