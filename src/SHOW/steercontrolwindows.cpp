#include "steercontrolwindows.h"

#include "alldata.h"

SteerControlWindows::SteerControlWindows(QWidget *parent)
    : QDialog(parent)
{
    setModal(true);
    setTextUI();
}

void SteerControlWindows::setTextUI()
{
    static const char *const titles[] = {"方向盘控制", "方向盤控制", "Steering Wheel Control"};
    if (LanguageIndex >= 0 && LanguageIndex <= 2)
        setWindowTitle(QString::fromUtf8(titles[LanguageIndex]));
}

void SteerControlWindows::onDeviceReply(int sub, int line, int slot)
{
    // Learning replies are shown once the dialog has its key table.
    Q_UNUSED(sub)
    Q_UNUSED(line)
    Q_UNUSED(slot)
}
