/*
 * Declares the delay dialog, which holds one DelayView row per output, passes their send and sync
 * signals on, and sizes itself from its design size when shown.
 */
#ifndef DELAYWINDOWS_H
#define DELAYWINDOWS_H

#include <QDialog>
#include <QPoint>
#include <QSize>

#include <memory>

class DelayView;

namespace Ui {
class DelayWindows;
}

// The delay dialog: twenty delay rows, one per output, in a scrolling grid.
class DelayWindows : public QDialog
{
    Q_OBJECT

public:
    explicit DelayWindows(QWidget *parent = nullptr);
    ~DelayWindows() override;

    void setTextUI();
    void initRow(int ch);
    DelayView *getChWidObj(int ch) const;

signals:
    void SigSyncData(int CTL, int CH);
    void sigSenderData(int DataType, int RID, int SID, int CTL = -1, int CH = -1, int num1 = 255,
                       int num2 = 255, int num3 = 255);

public slots:
    void onUpDataUI(int CTL, int CH);
    void on_toolButton_Close_clicked();

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<Ui::DelayWindows> ui;
    // The form's size, stored in the constructor; -1 x -1 until then.
    QSize designSize{-1, -1};
};

#endif // DELAYWINDOWS_H
