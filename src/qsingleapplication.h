#ifndef QSINGLEAPPLICATION_H
#define QSINGLEAPPLICATION_H

#include <QApplication>
#include <QString>

class QLocalServer;

// Application object that lets one instance do the work: a later instance hands its last
// argument to the first one over a local socket in this user's private folder and only
// marks itself as running; the first one signals activateWindow() at every such contact.
class QSingleApplication : public QApplication
{
    Q_OBJECT

public:
    QSingleApplication(int &argc, char **argv);

    // True when another instance answered at construction.
    bool isRunning() const { return running; }
    // What the latest later instance handed over (empty before the first contact).
    QString lastMessage() const { return message; }

signals:
    void activateWindow();

public slots:
    void newLocalConnection();

private:
    QLocalServer *server = nullptr;
    QString message;
    bool running = false;
};

#endif // QSINGLEAPPLICATION_H
