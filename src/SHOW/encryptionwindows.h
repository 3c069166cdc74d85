#ifndef ENCRYPTIONWINDOWS_H
#define ENCRYPTIONWINDOWS_H

#include <QDialog>

// Data-lock password dialog. Minimal until its form is built: it only carries its interface.
class EncryptionWindows : public QDialog
{
    Q_OBJECT

public:
    explicit EncryptionWindows(QWidget *parent = nullptr);

    void setTextUI();

signals:
    void sigPassword(bool isEncryption);
    void sigClearData();
    void sigSenderData(int DataType, int RID, int SID, int CTL, int CH, int num1, int num2, int num3);
};

#endif // ENCRYPTIONWINDOWS_H
