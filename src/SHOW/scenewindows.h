#ifndef SCENEWINDOWS_H
#define SCENEWINDOWS_H

#include "dialogframe.h"

#include <QString>

#include <memory>

class EnterDialog;
class QButtonGroup;
class QToolButton;
class TipDialog;

namespace Ui {
class SceneWindows;
}

// The six device presets as buttons: recall one (load mode), store into one under a name
// (save mode) or delete one. The main window does the device work on the signals.
class SceneWindows : public DialogFrame
{
    Q_OBJECT

public:
    explicit SceneWindows(QWidget *parent = nullptr);
    ~SceneWindows() override;

    // Prepares an opening: 0 load mode, 1 save mode.
    void setSceneUI(int mode);
    void setTextUI();
    // Preset button 0..5; any other index logs and gives the first button.
    QToolButton *getButtonObj(int index) const;
    int chosenPreset() const { return selectedPreset; }

signals:
    void sigLoadMode(int num);
    void sigSaveMode(int num, QString name = QString());
    void sigDeleteMode(int num);

public slots:
    void onEnterName(QString name);
    void onSelectModel(int num);

private slots:
    void on_pushButton_Delete_clicked();
    void on_pushButton_OK_clicked();

protected:
    void showEvent(QShowEvent *event) override;
    void applyFonts() override;

private:
    bool refusesWithoutLink();
    bool refusesAction();
    bool refusesPasswords(int entry, const QString &password);
    int message(int mode, const char *icon, const QString &text, const QString &button1,
                const QString &button2 = QString());
    EnterDialog *nameDialog();

    std::unique_ptr<Ui::SceneWindows> ui;
    std::unique_ptr<TipDialog> tipDialog;
    std::unique_ptr<EnterDialog> enterDialog;
    QButtonGroup *buttonGroup = nullptr;
    int selectedPreset = -1;
    bool saveMode = false;
    QString shownName;
};

#endif // SCENEWINDOWS_H
