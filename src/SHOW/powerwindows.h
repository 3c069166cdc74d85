#ifndef POWERWINDOWS_H
#define POWERWINDOWS_H

#include <QDialog>

// Power-saving dialog. Minimal until its form is built: it only carries its interface.
class PowerWindows : public QDialog
{
    Q_OBJECT

public:
    explicit PowerWindows(QWidget *parent = nullptr);

    void setTextUI();

signals:
    void sigSenderData(int DataType, int RID, int SID, int CTL, int CH, int num1, int num2, int num3);
};

#endif // POWERWINDOWS_H
