#ifndef ONOFFWINDOWS_H
#define ONOFFWINDOWS_H

#include <QDialog>

// Power-on and power-off delay dialog. Minimal until its form is built: it only carries its interface.
class OnOffWindows : public QDialog
{
    Q_OBJECT

public:
    explicit OnOffWindows(QWidget *parent = nullptr);

    void setTextUI();

signals:
    void sigSenderData(int DataType, int RID, int SID, int CTL, int CH, int num1, int num2, int num3);
};

#endif // ONOFFWINDOWS_H
