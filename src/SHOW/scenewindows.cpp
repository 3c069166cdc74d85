#include "scenewindows.h"

#include "alldata.h"

SceneWindows::SceneWindows(QWidget *parent)
    : QDialog(parent)
{
    setModal(true);
    setSceneUI(0);
}

void SceneWindows::setSceneUI(int saveMode)
{
    Q_UNUSED(saveMode)
    static const char *const titles[] = {"预置", "預置", "Preset"};
    if (LanguageIndex >= 0 && LanguageIndex <= 2)
        setWindowTitle(QString::fromUtf8(titles[LanguageIndex]));
}
