#ifndef GATEWINDOWS_H
#define GATEWINDOWS_H

#include "dialogframe.h"

#include <memory>

namespace Ui {
class GateWindows;
}

// Noise gate: on/off switch, slider and threshold edit over NoiseGate; every change is sent.
class GateWindows : public DialogFrame
{
    Q_OBJECT

public:
    explicit GateWindows(QWidget *parent = nullptr);
    ~GateWindows() override;

    void setTextUI();

signals:
    void sigSenderData(int DataType, int RID, int SID, int CTL = -1, int CH = -1, int num1 = 255,
                       int num2 = 255, int num3 = 255);

public slots:
    // The edit's report: a wheel or Up/Down step (isUpData) or its focus-out.
    void onValueGate(int num, int V, bool isUpData = false);

private slots:
    void on_toolButton_SW_clicked();
    void on_horizontalSlider_valueChanged(int value);
    void on_lineEdit_Gate_editingFinished();

protected:
    void applyFonts() override;

private:
    void showSwitch();
    void showGate();
    void sendGate();

    std::unique_ptr<Ui::GateWindows> ui;
    // Clear while the dialog writes its own widgets.
    bool ready = false;
};

#endif // GATEWINDOWS_H
