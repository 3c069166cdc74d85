#ifndef LOGINWINDOWS_H
#define LOGINWINDOWS_H

#include "dialogframe.h"

#include <memory>

class MainWindow;

namespace Ui {
class LoginWindows;
}

// Start dialog: asks which model of the device family is connected, then shows and starts
// the main window it built and kept hidden. Nothing in the program opens it.
class LoginWindows : public DialogFrame
{
    Q_OBJECT

public:
    explicit LoginWindows(QWidget *parent = nullptr);
    ~LoginWindows() override;

    // Reads the language setting and sets the texts.
    void initLanguage();
    // The main window the dialog built; it lives as long as the dialog.
    MainWindow *mainWindow() const { return mainWin.get(); }

public slots:
    // Texts of the current language, then the dialog is shown.
    void enterIDSelect();

private slots:
    void on_pushButton_OK_clicked();
    void on_comboBox_Mode_currentIndexChanged(int index);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void setTexts();

    std::unique_ptr<Ui::LoginWindows> ui;
    std::unique_ptr<MainWindow> mainWin;
};

#endif // LOGINWINDOWS_H
