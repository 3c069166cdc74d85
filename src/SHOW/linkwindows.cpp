#include "linkwindows.h"

#include "alldata.h"

LinkWindows::LinkWindows(QWidget *parent)
    : QDialog(parent)
{
    setModal(true);
    setTextUI();
}

void LinkWindows::setTextUI()
{
    static const char *const titles[] = {"输出联调", "輸出聯調", "L/R-Link"};
    if (LanguageIndex >= 0 && LanguageIndex <= 2)
        setWindowTitle(QString::fromUtf8(titles[LanguageIndex]));
}
