#ifndef GATEWINDOWS_H
#define GATEWINDOWS_H

#include <QDialog>

// Noise-gate dialog. Minimal until its form is built: it only carries its interface.
class GateWindows : public QDialog
{
    Q_OBJECT

public:
    explicit GateWindows(QWidget *parent = nullptr);

    void setTextUI();

signals:
    void sigSenderData(int DataType, int RID, int SID, int CTL, int CH, int num1, int num2, int num3);
};

#endif // GATEWINDOWS_H
