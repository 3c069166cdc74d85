#include "inputvolumewindows.h"

#include "alldata.h"

InputVolumeWindows::InputVolumeWindows(QWidget *parent)
    : QDialog(parent)
{
    setModal(true);
    setTextUI();
}

void InputVolumeWindows::setTextUI()
{
    static const char *const titles[] = {"输入音量", "輸入音量", "Input Vol"};
    if (LanguageIndex >= 0 && LanguageIndex <= 2)
        setWindowTitle(QString::fromUtf8(titles[LanguageIndex]));
}
