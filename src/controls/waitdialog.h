#ifndef WAITDIALOG_H
#define WAITDIALOG_H

#include <QDialog>
#include <QSize>
#include <QTimer>
#include <memory>

namespace Ui {
class WaitDialog;
}

// The program's modal progress box. Only dialogHide() closes it; when the
// percentage stalls the bar fades, and after twelve stalled periods the box
// hides itself.
class WaitDialog : public QDialog
{
    Q_OBJECT

public:
    explicit WaitDialog(QWidget *parent = nullptr);
    ~WaitDialog() override;

    int stallPeriods() const { return stallCount; }

signals:
    void sigHide();

public slots:
    void setLoad(int percent);
    void setText(const QString &text);
    void dialogHide();
    void onTimeoutHide();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::unique_ptr<Ui::WaitDialog> ui;
    QTimer stallTimer;
    QSize designSize;
    bool closeAllowed = false;
    int stallCount = 0;
};

#endif // WAITDIALOG_H
