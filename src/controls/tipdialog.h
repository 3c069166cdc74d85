#ifndef TIPDIALOG_H
#define TIPDIALOG_H

#include <QDialog>
#include <QPoint>
#include <QSize>
#include <QTimer>
#include <memory>

namespace Ui {
class TipDialog;
}

// The program's message box: icon, title, text and up to three buttons.
// exec() returns 0 (button 1, Space, Return, Enter), 1 (button 2) or
// -1 (button 3, close button, Escape, any close, hide timer).
class TipDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TipDialog(QWidget *parent = nullptr);
    ~TipDialog() override;

    void setTipData(int mode, const QString &iconPath, const QString &title, const QString &text,
                    const QString &button1Text, const QString &button2Text, const QString &button3Text);

public slots:
    void onTipSetText(const QString &text);
    void onTimeoutHide();
    // Closes the box with -1 when the time has run out.
    void startHideTimer(int msec);

private slots:
    void on_pushButton_1_clicked();
    void on_pushButton_2_clicked();
    void on_pushButton_3_clicked();
    void on_toolButton_Close_clicked();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<Ui::TipDialog> ui;
    QTimer hideTimer;
    QSize designSize;
};

#endif // TIPDIALOG_H
