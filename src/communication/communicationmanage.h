#pragma once

#include "communicationfactory.h"

#include <QString>

namespace communication {

class ComCommunication;
class NetCommunication;
class usbcommunication;

// ManageState: the state of a connection facade.
enum ManageState {
    ManageClosed = 0,
    ManageSerialOpen = 1,
    ManageTcpOpen = 2,
    ManageUsbOpen = 3,
    ManageConnectFailed = -1,
    ManageLinkLost = -2
};

// Holds the one link of a connection request and passes data only while it is open.
class CommunicationManage : public CommunicationFactory
{
    Q_OBJECT

public:
    CommunicationManage();
    ~CommunicationManage() override;

    bool ComConnect(const QString &portName, int baudRate);
    bool NetConnect(const QString &host, int port);
    bool UsbConnect(quint16 vendorId, quint16 productId);

    int getState() const;
    void setState(int state);
    bool linkUp() const;

    bool Open() override;
    bool IsOpen() override;
    void Close() override;
    void Write(const QByteArray &data) override;
    QByteArray Read() override;

signals:
    void Exception(int code);

public slots:
    void EX_Disconnect();

private:
    CommunicationFactory *current = nullptr;
    NetCommunication *net = nullptr;
    ComCommunication *com = nullptr;
    usbcommunication *usb = nullptr;
    QString host;
    int port = -1;
    int state = ManageClosed;
};

} // namespace communication
