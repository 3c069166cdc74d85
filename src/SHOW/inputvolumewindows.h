#ifndef INPUTVOLUMEWINDOWS_H
#define INPUTVOLUMEWINDOWS_H

#include <QDialog>

// Input-volume dialog. Minimal until its form is built: it only carries its interface.
class InputVolumeWindows : public QDialog
{
    Q_OBJECT

public:
    explicit InputVolumeWindows(QWidget *parent = nullptr);

    void setTextUI();

signals:
    void sigSenderData(int DataType, int RID, int SID, int CTL, int CH, int num1, int num2, int num3);
};

#endif // INPUTVOLUMEWINDOWS_H
