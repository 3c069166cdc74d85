#include "qsingleapplication.h"

#include "dlog.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStringList>
#include <QTextStream>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

const char *const OrganisationName = "Diz";
const char *const ApplicationName = "Min";
constexpr int ContactTimeoutMs = 1000;
constexpr int WriteTimeoutMs = 30000;
constexpr int ReadTimeoutMs = 1000;
// Each holder keeps the lock for one contact try and a listen, so this covers many waiting
// instances.
constexpr int LockTimeoutMs = 30000;

// The attributes must be set before the QApplication base exists.
int &withHighDpi(int &argc)
{
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    return argc;
}

#ifdef Q_OS_UNIX

// A real directory (no link) of this user with mode 0700.
bool isPrivateFolder(const QString &path)
{
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode)
           && info.st_uid == ::geteuid() && (info.st_mode & 07777) == S_IRWXU;
}

// This user's folder for the socket and its lock: XDG_RUNTIME_DIR when it is private as the
// XDG base directory rules require, else a folder named after the user id in the temporary
// folder. Empty when neither is private: another user may have planted the latter.
QString privateFolder(const QString &name)
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (QDir::isAbsolutePath(runtime) && isPrivateFolder(runtime))
        return QDir::cleanPath(runtime);

    const QString own = QDir::tempPath() + QStringLiteral("/%1-%2").arg(name).arg(::geteuid());
    const QByteArray encoded = QFile::encodeName(own);
    // The umask may have cleared bits of a folder made here.
    if (::mkdir(encoded.constData(), S_IRWXU) == 0)
        ::chmod(encoded.constData(), S_IRWXU);
    return isPrivateFolder(own) ? own : QString();
}

enum class Entry { None, OwnSocket, Other };

// What lies at path in the private folder; a link is never followed.
Entry entryAt(const QString &path)
{
    struct stat info;
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return Entry::None;
    return S_ISSOCK(info.st_mode) && info.st_uid == ::geteuid() ? Entry::OwnSocket : Entry::Other;
}

#endif

} // namespace

QSingleApplication::QSingleApplication(int &argc, char **argv)
    : QApplication(withHighDpi(argc), argv)
{
    setOrganizationName(QString::fromLatin1(OrganisationName));
    setApplicationName(QString::fromLatin1(ApplicationName));
    const QString name = organizationName() + applicationName();

#ifdef Q_OS_UNIX
    // The socket lives in a folder only this user may enter, so no other user receives the
    // message or answers as the first instance.
    const QString folder = privateFolder(name);
    if (folder.isEmpty()) {
        qWarning() << "QSingleApplication: no private folder for the socket" << name;
        return;
    }
    const QString path = folder + QLatin1Char('/') + name;
#else
    // A named pipe; UserAccessOption below keeps it to this user.
    const QString folder = QDir::tempPath();
    const QString path = name;
#endif

    // Of several instances started together, one at a time tries to connect and listens, so
    // exactly one becomes first. A lock left by a killed instance counts as stale.
    QLockFile lock(folder + QLatin1Char('/') + name + QStringLiteral(".lock"));
    if (!lock.tryLock(LockTimeoutMs)) {
        qWarning() << "QSingleApplication: cannot lock" << name << ":" << int(lock.error());
        return;
    }

    // 1. Another instance answers: hand it the last argument and step back.
    QLocalSocket socket;
    bool mayConnect = true;
#ifdef Q_OS_UNIX
    const Entry entry = entryAt(path);
    mayConnect = entry == Entry::OwnSocket;
    if (entry == Entry::Other) {
        // Every instance runs as this user, so anything else here is no instance of ours;
        // only root can have put it into this folder. Unlinking the name in a folder that
        // no one else may change touches nothing outside it.
        DLOG << QStringLiteral("QSingleApplication: removing a foreign file at ") + name;
        ::unlink(QFile::encodeName(path).constData());
    }
#endif
    if (mayConnect) {
        socket.connectToServer(path, QIODevice::ReadWrite);
        if (socket.waitForConnected(ContactTimeoutMs)) {
            lock.unlock();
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
    }
    DLOG << QStringLiteral("m_pServer") + name + QString::number(int(socket.error()));

    // 2. First instance: listen for the later ones, on this user's socket only. The lock
    // is held until the server listens, where later instances then find it. With an access
    // option set, Qt binds the socket in a fresh folder and renames it over the name, so a
    // socket left by a killed instance is simply replaced.
    server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server, &QLocalServer::newConnection, this, &QSingleApplication::newLocalConnection);
    if (server->listen(path))
        return;
    DLOG << QStringLiteral("m_pServer") + name + QString::number(int(server->serverError()));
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
