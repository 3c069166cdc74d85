/*
 * Runs a TCP client link over a QTcpSocket. Open makes a fresh socket on each call, and only after
 * both host and port are set. Write and Read act only while that socket is connected. Socket
 * errors other than timeouts are passed on as Error.
 */
#include "netcommunication.h"

#include "alldata.h"
#include "dlog.h"

#include <QTcpSocket>

namespace communication {

namespace {

const int ConnectWaitMs = 2000;
const int WriteWaitMs = 30000;
const int ReadWaitMs = 80;

} // namespace

NetCommunication::NetCommunication() = default;

NetCommunication::NetCommunication(const QString &host, int port)
    : host(host), port(port)
{
}

NetCommunication::~NetCommunication()
{
    delete socket;
}

void NetCommunication::setHost(const QString &host)
{
    this->host = host;
}

void NetCommunication::setPort(int port)
{
    this->port = port;
}

bool NetCommunication::Open()
{
    // A port of -1 is the unset default, so Open fails until both a host and a port have been
    // given.
    if (host.isEmpty() || port == -1)
        return false;
    if (IsOpen())
        Close();
    // Any earlier socket is deleted and replaced, even one that never connected, so no connection
    // from an earlier Open is reused.
    delete socket;
    socket = new QTcpSocket;
    socket->connectToHost(host, static_cast<quint16>(port), QIODevice::ReadWrite,
                          QAbstractSocket::AnyIPProtocol);
    if (!socket->waitForConnected(ConnectWaitMs)) {
        socket->abort();
        socket->close();
        return false;
    }
    // Errors count once the connection is up; a timeout of the link's own
    // waits is no loss.
    connect(socket, &QAbstractSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        if (error != QAbstractSocket::SocketTimeoutError)
            emit Error();
    });
    DLOG << " connect to network ";
    return true;
}

bool NetCommunication::IsOpen()
{
    return socket && socket->isOpen() && socket->state() == QAbstractSocket::ConnectedState;
}

void NetCommunication::Close()
{
    if (!IsOpen())
        return;
    // The connections are dropped first, so nothing the socket emits during abort reaches this
    // object's Error signal.
    disconnect(socket, nullptr, this, nullptr);
    socket->abort();
}

void NetCommunication::Write(const QByteArray &data)
{
    if (!IsOpen())
        return;
    DLOG << "data" << AllData::maskedHex(data);
    socket->write(data);
    socket->waitForBytesWritten(WriteWaitMs);
}

QByteArray NetCommunication::Read()
{
    if (!IsOpen())
        return QByteArray();
    // Waits at most ReadWaitMs for data, then returns whatever is buffered, which may be empty.
    socket->waitForReadyRead(ReadWaitMs);
    return socket->readAll();
}

} // namespace communication
