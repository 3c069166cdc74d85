#ifndef UPDATEDIALOG_H
#define UPDATEDIALOG_H

#include "dialogframe.h"

#include <QByteArray>
#include <QString>

#include <memory>

class TipDialog;

namespace Ui {
class UpdateDialog;
}

// Firmware update: picks and checks a firmware file, prepares its packets in the data
// model and asks the main window to run the transfer.
class UpdateDialog : public DialogFrame
{
    Q_OBJECT

public:
    explicit UpdateDialog(QWidget *parent = nullptr);
    ~UpdateDialog() override;

    // The packet count travels in 16 bits and the image is a whole number of 256-byte
    // blocks, so 65,534 packets of 128 bytes is the largest image a device can be told of.
    static constexpr int PacketSize = 128;
    static constexpr int MaxPackets = 65534;
    static constexpr qint64 MaxFileSize = qint64(MaxPackets) * PacketSize;

    void setTextUI();
    // The image of data filled with 0xFF to a multiple of align, into firmwareData and the
    // firmware globals.
    void loadFirmware(const QByteArray &data, int align);
    // From the Update click until the transfer ends or fails the file cannot change.
    void setTransferRunning(bool running);
    bool isTransferRunning() const { return transferRunning; }

signals:
    void sigsetTime(int ms_R, int ms_W);
    void UpDate_Start();

private slots:
    void on_file_select_clicked();
    void on_lineEdit_address_textChanged(const QString &arg1);
    void on_PB_updata_clicked();
    void on_PB_cancel_clicked();

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void applyFonts() override;

private:
    void updateStates();
    void message(const QString &text);

    std::unique_ptr<Ui::UpdateDialog> ui;
    std::unique_ptr<TipDialog> tipDialog;
    QByteArray firmwareData;
    bool fileAccepted = false;
    bool transferRunning = false;
};

#endif // UPDATEDIALOG_H
