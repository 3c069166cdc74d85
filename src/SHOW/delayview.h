#ifndef DELAYVIEW_H
#define DELAYVIEW_H

#include <QList>
#include <QWidget>

#include <memory>

class DLineEdit;
class QButtonGroup;
class QDoubleValidator;
class QTimer;
class QToolButton;

namespace Ui {
class DelayView;
}

// Delay editor of one output in the delay window: slider and ms / cm / inch
// edits over 1/48 ms steps, and the output's delay group.
class DelayView : public QWidget
{
    Q_OBJECT

public:
    explicit DelayView(QWidget *parent = nullptr);
    ~DelayView() override;

    void init(int ch);
    void updateItem(int item);
    void setFontSize();
    void SetOutText(int type);
    QToolButton *getButtonObj(int id) const;

    int output() const { return outputIndex; }
    // True while the moved group members wait for the send timer.
    bool isSendPending() const;

signals:
    void SigSyncData(int CTL, int CH);
    void sigSenderData(int DataType, int RID, int SID, int CTL = -1, int CH = -1, int num1 = 255,
                       int num2 = 255, int num3 = 255);

public slots:
    void onDelaySync(int num);
    void on_horizontalSlider_valueChanged(int value);
    void onMouseReleaseValue(int value);
    void onValue_Delay_ms(int num, int V, bool isUpData = false);
    void onValue_Delay_cm(int num, int V, bool isUpData = false);
    void onValue_Delay_inch(int num, int V, bool isUpData = false);
    void on_lineEdit_ms_editingFinished();
    void on_lineEdit_cm_editingFinished();
    void on_lineEdit_inch_editingFinished();
    void onTimeoutSend();

private:
    void shiftGroup(int delta);
    void applySteps(int steps);
    void applyDelay(int delay);
    void onEditStep(DLineEdit *edit, int V, bool isUpData);
    void onEditTyped(DLineEdit *edit, int unit);
    void showDelay();
    void showGroup();

    std::unique_ptr<Ui::DelayView> ui;
    std::unique_ptr<QButtonGroup> buttonGroup;
    QDoubleValidator *validator = nullptr;
    bool sliderReady = false;
    QTimer *sendTimer = nullptr;
    int outputIndex = 0;
    // Outputs moved with this row and not sent yet, ascending.
    QList<int> movedMembers;
};

#endif // DELAYVIEW_H
