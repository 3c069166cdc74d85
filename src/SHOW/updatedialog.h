#ifndef UPDATEDIALOG_H
#define UPDATEDIALOG_H

#include <QDialog>

// Firmware-update dialog. Minimal until its form is built: it only carries its interface.
class UpdateDialog : public QDialog
{
    Q_OBJECT

public:
    explicit UpdateDialog(QWidget *parent = nullptr);

    void setTextUI();

signals:
    void UpDate_Start();
    void sigsetTime(int ms_R, int ms_W);
};

#endif // UPDATEDIALOG_H
