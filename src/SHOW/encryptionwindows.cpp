#include "encryptionwindows.h"

#include "alldata.h"

EncryptionWindows::EncryptionWindows(QWidget *parent)
    : QDialog(parent)
{
    setModal(true);
    setTextUI();
}

void EncryptionWindows::setTextUI()
{
    static const char *const titles[] = {"加密", "加密", "Encryption"};
    if (LanguageIndex >= 0 && LanguageIndex <= 2)
        setWindowTitle(QString::fromUtf8(titles[LanguageIndex]));
}
