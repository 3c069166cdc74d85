#ifndef SOURCERATIOWINDOWS_H
#define SOURCERATIOWINDOWS_H

#include "dialogframe.h"

#include <memory>

namespace Ui {
class SourceRatioWindows;
}

// Main-source attenuation ratio: slider and percent edit over SourceRatio; every change is sent.
class SourceRatioWindows : public DialogFrame
{
    Q_OBJECT

public:
    explicit SourceRatioWindows(QWidget *parent = nullptr);
    ~SourceRatioWindows() override;

    void setTextUI();

signals:
    void sigSenderData(int DataType, int RID, int SID, int CTL = -1, int CH = -1, int num1 = 255,
                       int num2 = 255, int num3 = 255);

public slots:
    // The edit's report: a wheel or Up/Down step (isUpData) or its focus-out.
    void onValueDec(int num, int V, bool isUpData = false);

private slots:
    void on_horizontalSlider_valueChanged(int value);
    void on_lineEdit_Dec_editingFinished();

protected:
    void applyFonts() override;

private:
    void showRatio();
    void sendRatio();

    std::unique_ptr<Ui::SourceRatioWindows> ui;
    // Clear while the dialog writes its own widgets.
    bool ready = false;
};

#endif // SOURCERATIOWINDOWS_H
