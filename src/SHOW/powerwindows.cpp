#include "powerwindows.h"

#include "alldata.h"

PowerWindows::PowerWindows(QWidget *parent)
    : QDialog(parent)
{
    setModal(true);
    setTextUI();
}

void PowerWindows::setTextUI()
{
    static const char *const titles[] = {"节能模式", "節能模式", "Power Saving Mode"};
    if (LanguageIndex >= 0 && LanguageIndex <= 2)
        setWindowTitle(QString::fromUtf8(titles[LanguageIndex]));
}
