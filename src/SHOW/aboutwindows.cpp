#include "aboutwindows.h"

#include "alldata.h"

AboutWindows::AboutWindows(QWidget *parent)
    : QDialog(parent)
{
    setModal(true);
    setTextUI();
}

void AboutWindows::setTextUI()
{
    static const char *const titles[] = {"关于", "關於", "About"};
    if (LanguageIndex >= 0 && LanguageIndex <= 2)
        setWindowTitle(QString::fromUtf8(titles[LanguageIndex]));
}
