#pragma once

#include "communicationfactory.h"

#include <QString>

class QSerialPort;

namespace communication {

// The serial link: finds the device by probing every port of the machine.
class ComCommunication : public CommunicationFactory
{
    Q_OBJECT

public:
    ComCommunication(const QString &portName, int baudRate);
    ~ComCommunication() override;

    bool Open() override;
    bool IsOpen() override;
    void Close() override;
    void Write(const QByteArray &data) override;
    QByteArray Read() override;

signals:
    void Error();

private:
    QSerialPort *serialPort = nullptr;
    int baudRate;
    QString portName;
};

} // namespace communication
