#ifndef SOURCERATIOWINDOWS_H
#define SOURCERATIOWINDOWS_H

#include <QDialog>

// Main-source attenuation ratio dialog. Minimal until its form is built: it only carries its interface.
class SourceRatioWindows : public QDialog
{
    Q_OBJECT

public:
    explicit SourceRatioWindows(QWidget *parent = nullptr);

    void setTextUI();

signals:
    void sigSenderData(int DataType, int RID, int SID, int CTL, int CH, int num1, int num2, int num3);
};

#endif // SOURCERATIOWINDOWS_H
