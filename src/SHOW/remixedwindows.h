/*
 * Declares the mixer dialog that owns the twenty mixer columns and the 22 row labels. It forwards
 * the columns' device requests through its own sigSenderData.
 */
#ifndef REMIXEDWINDOWS_H
#define REMIXEDWINDOWS_H

#include <QDialog>
#include <QPoint>
#include <QSize>

#include <memory>

class QLabel;
class RemixedView;

namespace Ui {
class RemixedWindows;
}

// The mixer dialog: one mixer column per output beside the row labels of the 22 inputs.
class RemixedWindows : public QDialog
{
    Q_OBJECT

public:
    explicit RemixedWindows(QWidget *parent = nullptr);
    ~RemixedWindows() override;

    void setTextUI();
    void RemixInit(int num);
    // Null for any num outside 0..OutputMax-1.
    RemixedView *getViewObj(int num) const;
    // Null for any num outside 0..21.
    QLabel *getLabelObj(int num) const;

signals:
    void sigSenderData(int DataType, int RID, int SID, int CTL = -1, int CH = -1, int num1 = 255,
                       int num2 = 255, int num3 = 255);

public slots:
    void onSwitchFocus(int num, bool isSwitch);
    void onHoverButton(int num);
    void onLeftButton(int num);
    void on_toolButton_Close_clicked();

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<Ui::RemixedWindows> ui;
    // Filled from the form in the constructor and scaled on each show.
    QSize designSize{-1, -1};
};

#endif // REMIXEDWINDOWS_H
