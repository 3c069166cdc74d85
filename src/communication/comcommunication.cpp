/*
 * Finds and holds the serial link to the device. Open walks every available port, sets it to
 * 115200 baud, 8 data bits, no parity, one stop bit and no flow control, sends a fixed probe
 * frame, and keeps the first port that answers within 100 ms. While the port is closed, Write does
 * nothing and Read returns an empty array. Port errors other than NoError and TimeoutError are
 * passed on as the Error signal.
 */
#include "comcommunication.h"

#include "dlog.h"
#include "protocol.h"

#include <QSerialPort>
#include <QSerialPortInfo>

namespace communication {

namespace {

const int ProbeWaitMs = 100;
const qint32 LineBaudRate = 115200;

QByteArray probeFrame()
{
    // FA 88, length 2, group 0x40 with record 02, checksum.
    static const char bytes[] = {char(protocol::CommandHead0), char(0x88), char(0x02),
                                 char(protocol::GroupHeartbeat), char(0x02), char(0x44)};
    return QByteArray(bytes, sizeof bytes);
}

} // namespace

ComCommunication::ComCommunication(const QString &portName, int baudRate)
    : baudRate(baudRate), portName(portName)
{
}

ComCommunication::~ComCommunication()
{
    delete serialPort;
}

bool ComCommunication::Open()
{
    const QList<QSerialPortInfo> ports = QSerialPortInfo::availablePorts();
    // An open port is closed and its object reused; otherwise a fresh QSerialPort replaces any
    // earlier one.
    if (IsOpen()) {
        Close();
    } else {
        delete serialPort;
        serialPort = new QSerialPort;
    }
    for (const QSerialPortInfo &info : ports) {
        serialPort->setPort(info);
        if (!serialPort->open(QIODevice::ReadWrite))
            continue;
        serialPort->setBaudRate(LineBaudRate);
        serialPort->setDataBits(QSerialPort::Data8);
        serialPort->setParity(QSerialPort::NoParity);
        serialPort->setStopBits(QSerialPort::OneStop);
        serialPort->setFlowControl(QSerialPort::NoFlowControl);
        Write(probeFrame());
        // Any reply bytes count as an answer and are discarded unread. A silent port is closed and
        // the next one tried; if none answers, Open returns false.
        if (!serialPort->waitForReadyRead(ProbeWaitMs) || serialPort->readAll().isEmpty()) {
            serialPort->close();
            continue;
        }
        // NoError is reported too when an error is cleared, and a timeout of a
        // wait is no loss either.
        connect(serialPort, &QSerialPort::errorOccurred, this,
                [this](QSerialPort::SerialPortError error) {
                    if (error != QSerialPort::NoError && error != QSerialPort::TimeoutError)
                        emit Error();
                });
        return true;
    }
    return false;
}

bool ComCommunication::IsOpen()
{
    return serialPort && serialPort->isOpen();
}

void ComCommunication::Close()
{
    if (IsOpen())
        serialPort->close();
}

void ComCommunication::Write(const QByteArray &data)
{
    if (IsOpen())
        serialPort->write(data);
}

QByteArray ComCommunication::Read()
{
    if (!IsOpen())
        return QByteArray();
    return serialPort->readAll();
}

} // namespace communication
