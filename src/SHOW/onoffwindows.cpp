#include "onoffwindows.h"

#include "alldata.h"

OnOffWindows::OnOffWindows(QWidget *parent)
    : QDialog(parent)
{
    setModal(true);
    setTextUI();
}

void OnOffWindows::setTextUI()
{
    static const char *const titles[] = {"开关机延时", "開關機延時", "On-Off Delay"};
    if (LanguageIndex >= 0 && LanguageIndex <= 2)
        setWindowTitle(QString::fromUtf8(titles[LanguageIndex]));
}
