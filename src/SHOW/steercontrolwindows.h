#ifndef STEERCONTROLWINDOWS_H
#define STEERCONTROLWINDOWS_H

#include <QDialog>

// Steering-wheel key learning dialog. Minimal until its form is built: it only carries its interface.
class SteerControlWindows : public QDialog
{
    Q_OBJECT

public:
    explicit SteerControlWindows(QWidget *parent = nullptr);

    void setTextUI();

public slots:
    void onDeviceReply(int sub, int line, int slot);

signals:
    void sigSenderData(int DataType, int RID, int SID, int CTL, int CH, int num1, int num2, int num3);
};

#endif // STEERCONTROLWINDOWS_H
