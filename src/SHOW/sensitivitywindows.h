#ifndef SENSITIVITYWINDOWS_H
#define SENSITIVITYWINDOWS_H

#include <QDialog>

// High-level input sensitivity dialog. Minimal until its form is built: it only carries its interface.
class SensitivityWindows : public QDialog
{
    Q_OBJECT

public:
    explicit SensitivityWindows(QWidget *parent = nullptr);

    void setTextUI();

signals:
    void sigSenderData(int DataType, int RID, int SID, int CTL, int CH, int num1, int num2, int num3);
};

#endif // SENSITIVITYWINDOWS_H
