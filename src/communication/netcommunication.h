/*
 * Declares the TCP link, which owns a socket made by Open and keeps the host and port until Open
 * uses them.
 */
#pragma once

#include "communicationfactory.h"

#include <QString>

class QTcpSocket;

namespace communication {

// The TCP link to the device's access point.
class NetCommunication : public CommunicationFactory
{
    Q_OBJECT

public:
    NetCommunication();
    NetCommunication(const QString &host, int port);
    ~NetCommunication() override;

    void setHost(const QString &host);
    void setPort(int port);

    bool Open() override;
    bool IsOpen() override;
    void Close() override;
    void Write(const QByteArray &data) override;
    QByteArray Read() override;

signals:
    void Error();

private:
    QTcpSocket *socket = nullptr;
    QString host;
    // -1 means no port was set, and Open refuses to connect while the port holds it.
    int port = -1;
};

} // namespace communication
