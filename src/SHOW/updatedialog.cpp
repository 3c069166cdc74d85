#include "updatedialog.h"

#include "alldata.h"

UpdateDialog::UpdateDialog(QWidget *parent)
    : QDialog(parent)
{
    setModal(true);
    setTextUI();
}

void UpdateDialog::setTextUI()
{
    static const char *const titles[] = {"固件升级", "固件升級", "Firmware update"};
    if (LanguageIndex >= 0 && LanguageIndex <= 2)
        setWindowTitle(QString::fromUtf8(titles[LanguageIndex]));
}
