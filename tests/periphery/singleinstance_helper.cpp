// One instance of the single-instance application for the tests. A later instance prints
// "running"; the first prints "listening " and the full path of its socket, then "activate "
// and the message of every contact, and quits after SINGLE_INSTANCE_CONTACTS contacts
// (default 1). A first instance without a listening server prints "alone" and quits.

#include "qsingleapplication.h"

#include <QLocalServer>

#include <cstdio>

namespace {

void say(const QString &line)
{
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QSingleApplication app(argc, argv);
    if (app.isRunning()) {
        say(QStringLiteral("running"));
        return 0;
    }
    const QLocalServer *server = app.findChild<QLocalServer *>();
    if (!server || !server->isListening()) {
        say(QStringLiteral("alone"));
        return 0;
    }
    say(QStringLiteral("listening ") + server->fullServerName());

    const int expected = qMax(1, qEnvironmentVariableIntValue("SINGLE_INSTANCE_CONTACTS"));
    int contacts = 0;
    QObject::connect(&app, &QSingleApplication::activateWindow, &app, [&] {
        say(QStringLiteral("activate ") + app.lastMessage());
        if (++contacts == expected)
            QCoreApplication::quit();
    });
    return app.exec();
}
