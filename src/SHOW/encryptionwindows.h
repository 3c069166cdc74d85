#ifndef ENCRYPTIONWINDOWS_H
#define ENCRYPTIONWINDOWS_H

#include "dialogframe.h"

#include <memory>

class TipDialog;

namespace Ui {
class EncryptionWindows;
}

// Data-lock dialog: sets the lock password of the current scene, lifts it with the same
// password, or asks to clear all device data when the password is forgotten.
class EncryptionWindows : public DialogFrame
{
    Q_OBJECT

public:
    explicit EncryptionWindows(QWidget *parent = nullptr);
    ~EncryptionWindows() override;

    // Empty entry, OK disabled, texts for the current language and lock state.
    void setTextUI();

signals:
    void sigPassword(bool isEncryption);
    void sigClearData();
    void sigSenderData(int DataType, int RID, int SID, int CTL = -1, int CH = -1, int num1 = 255,
                       int num2 = 255, int num3 = 255);

private slots:
    void on_pushButton_1_clicked();
    void on_pushButton_2_clicked();
    void on_lineEdit_textChanged(const QString &text);

protected:
    void closeEvent(QCloseEvent *event) override;
    void applyFonts() override;

private:
    // The device must be there to lock, unlock or clear; otherwise says so and returns false.
    bool deviceConnected();

    std::unique_ptr<Ui::EncryptionWindows> ui;
    std::unique_ptr<TipDialog> tipDialog;
    // The lock state the texts were drawn for.
    bool shownLocked = false;
};

#endif // ENCRYPTIONWINDOWS_H
