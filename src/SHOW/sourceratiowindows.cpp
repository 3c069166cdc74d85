#include "sourceratiowindows.h"

#include "alldata.h"

SourceRatioWindows::SourceRatioWindows(QWidget *parent)
    : QDialog(parent)
{
    setModal(true);
    setTextUI();
}

void SourceRatioWindows::setTextUI()
{
    static const char *const titles[] = {"主音源衰减比例", "主音源衰減比例", "Master SRC Attenuation Ratio"};
    if (LanguageIndex >= 0 && LanguageIndex <= 2)
        setWindowTitle(QString::fromUtf8(titles[LanguageIndex]));
}
