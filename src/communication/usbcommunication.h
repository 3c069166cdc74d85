#pragma once

#include "communicationfactory.h"
#include "protocol.h"

struct hid_device_;

namespace communication {

// The USB HID link: one 64-byte report per write, one report per read.
// This is the only file that calls hidapi; it runs in the worker thread only.
class usbcommunication : public CommunicationFactory
{
    Q_OBJECT

public:
    static constexpr int ReportSize = protocol::ReportSize;

    usbcommunication(quint16 vendorId, quint16 productId);
    ~usbcommunication() override;

    bool Open() override;
    bool IsOpen() override;
    void Close() override;
    void Write(const QByteArray &data) override;
    QByteArray Read() override;

    // Releases hidapi's own resources once no link is open any more.
    static void releaseLibrary();

signals:
    void Error();

private:
    hid_device_ *device = nullptr;
    quint16 vid;
    quint16 pid;
};

} // namespace communication
