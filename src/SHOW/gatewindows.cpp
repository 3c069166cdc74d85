#include "gatewindows.h"

#include "alldata.h"

GateWindows::GateWindows(QWidget *parent)
    : QDialog(parent)
{
    setModal(true);
    setTextUI();
}

void GateWindows::setTextUI()
{
    static const char *const titles[] = {"噪声门", "噪聲門", "Noise Gate"};
    if (LanguageIndex >= 0 && LanguageIndex <= 2)
        setWindowTitle(QString::fromUtf8(titles[LanguageIndex]));
}
