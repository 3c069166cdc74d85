#ifndef ENTERDIALOG_H
#define ENTERDIALOG_H

#include "dialogframe.h"

#include <QString>

#include <memory>

namespace Ui {
class EnterDialog;
}

// Asks for the name under which a device preset is stored: at most 14 GBK bytes.
class EnterDialog : public DialogFrame
{
    Q_OBJECT

public:
    explicit EnterDialog(QWidget *parent = nullptr);
    ~EnterDialog() override;

    // Prepares an opening with name as the text to edit.
    void setTextUI(const QString &name);

    // A name the device can keep: every character has a GBK code and the codes fit 14 bytes.
    static bool nameFits(const QString &name);

signals:
    void sigEnterName(QString name);

private slots:
    void on_pushButton_1_clicked();
    void on_pushButton_2_clicked();
    void on_lineEdit_textChanged(const QString &text);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void applyFonts() override;

private:
    std::unique_ptr<Ui::EnterDialog> ui;
};

#endif // ENTERDIALOG_H
