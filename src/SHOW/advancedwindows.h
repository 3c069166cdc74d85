#ifndef ADVANCEDWINDOWS_H
#define ADVANCEDWINDOWS_H

#include "dialogframe.h"

#include <memory>

namespace Ui {
class AdvancedWindows;
}

// Advanced settings: main-source attenuation ratio, noise gate and dynamic bass in one
// dialog. Every change is stored in its global and sent at once; nothing in the program
// opens it.
class AdvancedWindows : public DialogFrame
{
    Q_OBJECT

public:
    explicit AdvancedWindows(QWidget *parent = nullptr);
    ~AdvancedWindows() override;

    // Texts of the current language and every widget loaded from the globals; sends nothing.
    void setTextUI();

signals:
    void sigSenderData(int DataType, int RID, int SID, int CTL = -1, int CH = -1, int num1 = 255,
                       int num2 = 255, int num3 = 255);

public slots:
    // Steps (isUpData true) and focus-out reports of the two edits.
    void onValueDec(int num, int V, bool isUpData = false);
    void onValueGate(int num, int V, bool isUpData = false);

private slots:
    void on_widget_GateSW_checkedChanged(bool SW);
    void on_widget_DBassSW_checkedChanged(bool SW);
    void on_lineEdit_Dec_editingFinished();
    void on_lineEdit_Gate_editingFinished();

protected:
    void applyFonts() override;
    bool startsDrag(const QMouseEvent *event) const override;

private:
    void showRatio(int value);
    void showGate(int value);
    void sendRatio();
    void sendGate(int value);

    std::unique_ptr<Ui::AdvancedWindows> ui;
    // False while the dialog writes its own widgets: the typed-entry slots then do nothing.
    bool ready = false;
};

#endif // ADVANCEDWINDOWS_H
