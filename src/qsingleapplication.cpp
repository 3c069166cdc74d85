#include "qsingleapplication.h"

#include "dlog.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QStringList>
#include <QTextStream>

namespace {

const char *const OrganisationName = "Diz";
const char *const ApplicationName = "Min";
constexpr int ContactTimeoutMs = 1000;
constexpr int WriteTimeoutMs = 30000;
constexpr int ReadTimeoutMs = 1000;

// The attributes must be set before the QApplication base exists.
int &withHighDpi(int &argc)
{
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    return argc;
}

} // namespace

QSingleApplication::QSingleApplication(int &argc, char **argv)
    : QApplication(withHighDpi(argc), argv)
{
    setOrganizationName(QString::fromLatin1(OrganisationName));
    setApplicationName(QString::fromLatin1(ApplicationName));
    const QString name = organizationName() + applicationName();

    // 1. Another instance answers: hand it the last argument and step back.
    QLocalSocket socket;
    socket.connectToServer(name, QIODevice::ReadWrite);
    if (socket.waitForConnected(ContactTimeoutMs)) {
        const QStringList args = arguments();
        QTextStream stream(&socket);
        stream << (args.size() >= 2 ? args.last() : QString());
        stream.flush();
        socket.waitForBytesWritten(WriteTimeoutMs);
        running = true;
        DLOG << QStringLiteral("connect ") + name;
        socket.disconnectFromServer();
        return;
    }
    DLOG << QStringLiteral("m_pServer") + name + QString::number(int(socket.error()));

    // 2. First instance: listen for the later ones, on this user's socket only.
    server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server, &QLocalServer::newConnection, this, &QSingleApplication::newLocalConnection);
    if (server->listen(name))
        return;
    DLOG << QStringLiteral("m_pServer") + name + QString::number(int(server->serverError()));
    // 3. A crashed instance leaves its name behind: remove it and listen once more.
    if (server->serverError() == QAbstractSocket::AddressInUseError) {
        QLocalServer::removeServer(name);
        if (server->listen(name))
            return;
    }
    qWarning() << "QSingleApplication: cannot listen on" << name << ":" << server->errorString();
}

void QSingleApplication::newLocalConnection()
{
    if (!server)
        return;
    QLocalSocket *socket = server->nextPendingConnection();
    if (!socket)
        return;
    // The later instance writes its message right after connecting.
    if (socket->bytesAvailable() == 0)
        socket->waitForReadyRead(ReadTimeoutMs);
    message = QTextStream(socket).readAll();
    emit activateWindow();
    delete socket;
}
