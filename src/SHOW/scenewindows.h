#ifndef SCENEWINDOWS_H
#define SCENEWINDOWS_H

#include <QDialog>
#include <QString>

// Device preset dialog: recall, store and delete presets. Minimal until its form is built: it only carries its interface.
class SceneWindows : public QDialog
{
    Q_OBJECT

public:
    explicit SceneWindows(QWidget *parent = nullptr);

    void setSceneUI(int saveMode);

signals:
    void sigLoadMode(int preset);
    void sigSaveMode(int preset, QString name);
    void sigDeleteMode(int code);
};

#endif // SCENEWINDOWS_H
