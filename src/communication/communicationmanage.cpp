/*
 * Wraps one device link and tracks its condition as a ManageState value. A connect call opens the
 * link and records its open kind, or ManageConnectFailed if opening fails. Write and Read reach
 * the link only while it reports open and the state is one of the three open kinds. A link's Error
 * signal sets ManageLinkLost and re-emits it as Exception, which stops traffic until a later
 * connect succeeds.
 */
#include "communicationmanage.h"

#include "comcommunication.h"
#include "dlog.h"
#include "netcommunication.h"
#include "usbcommunication.h"

namespace communication {

CommunicationManage::CommunicationManage() = default;

CommunicationManage::~CommunicationManage()
{
    // Deleting current alone frees the link, since com, net and usb either point at that same
    // object or stay null.
    delete current;
}

bool CommunicationManage::ComConnect(const QString &portName, int baudRate)
{
    DLOG << "串口连接" << current;
    // Only the first connect call creates a link; a later call reopens the link already held,
    // whatever its kind.
    if (!current) {
        com = new ComCommunication(portName, baudRate);
        current = com;
        connect(com, &ComCommunication::Error, this, &CommunicationManage::EX_Disconnect);
    }
    const bool ok = current->Open();
    state = ok ? ManageSerialOpen : ManageConnectFailed;
    return ok;
}

bool CommunicationManage::NetConnect(const QString &host, int port)
{
    this->host = host;
    this->port = port;
    if (!current) {
        net = new NetCommunication(host, port);
        current = net;
        connect(net, &NetCommunication::Error, this, &CommunicationManage::EX_Disconnect);
    }
    const bool ok = current->Open();
    state = ok ? ManageTcpOpen : ManageConnectFailed;
    return ok;
}

bool CommunicationManage::UsbConnect(quint16 vendorId, quint16 productId)
{
    if (!current) {
        usb = new usbcommunication(vendorId, productId);
        current = usb;
        connect(usb, &usbcommunication::Error, this, &CommunicationManage::EX_Disconnect);
    }
    const bool ok = current->Open();
    state = ok ? ManageUsbOpen : ManageConnectFailed;
    return ok;
}

int CommunicationManage::getState() const
{
    return state;
}

void CommunicationManage::setState(int state)
{
    this->state = state;
}

bool CommunicationManage::linkUp() const
{
    return state == ManageSerialOpen || state == ManageTcpOpen || state == ManageUsbOpen;
}

bool CommunicationManage::Open()
{
    // Connecting goes through the three connect operations; this opens nothing.
    return false;
}

bool CommunicationManage::IsOpen()
{
    return current && current->IsOpen();
}

void CommunicationManage::Close()
{
    // Only an open state is reset, so ManageConnectFailed and ManageLinkLost stay readable after
    // Close.
    if (state > 0)
        state = ManageClosed;
    if (current)
        current->Close();
}

void CommunicationManage::Write(const QByteArray &data)
{
    if (IsOpen() && linkUp())
        current->Write(data);
}

QByteArray CommunicationManage::Read()
{
    if (IsOpen() && linkUp())
        return current->Read();
    return QByteArray();
}

void CommunicationManage::EX_Disconnect()
{
    state = ManageLinkLost;
    emit Exception(ManageLinkLost);
}

} // namespace communication
