#include "sensitivitywindows.h"

#include "alldata.h"

SensitivityWindows::SensitivityWindows(QWidget *parent)
    : QDialog(parent)
{
    setModal(true);
    setTextUI();
}

void SensitivityWindows::setTextUI()
{
    static const char *const titles[] = {"灵敏度设置", "靈敏度設置", "Sensitivity setting"};
    if (LanguageIndex >= 0 && LanguageIndex <= 2)
        setWindowTitle(QString::fromUtf8(titles[LanguageIndex]));
}
