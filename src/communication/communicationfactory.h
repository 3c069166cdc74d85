#pragma once

#include <QByteArray>
#include <QObject>

namespace communication {

// One link to the device: USB HID, serial port or TCP.
class CommunicationFactory : public QObject
{
    Q_OBJECT

public:
    CommunicationFactory() : QObject(nullptr) {}

    virtual bool Open() = 0;
    virtual bool IsOpen() = 0;
    virtual void Close() = 0;
    virtual void Write(const QByteArray &data) = 0;
    virtual QByteArray Read() = 0;
};

} // namespace communication
