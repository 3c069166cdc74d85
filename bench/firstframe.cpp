// Ends the process once the first main window has painted its first frame, so a run
// measures start-up only. Installed when the application object is created.

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

class FirstFrameExit : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!painted && event->type() == QEvent::Paint && watched->isWidgetType()
            && static_cast<QWidget *>(watched)->isWindow() && qobject_cast<QMainWindow *>(watched)) {
            painted = true;
            // The frame reaches the screen when this paint returns; end at the next turn of the loop.
            QTimer::singleShot(0, [] {
                std::fflush(nullptr);
                std::_Exit(0);
            });
        }
        return false;
    }

private:
    bool painted = false;
};

void installFirstFrameExit()
{
    qApp->installEventFilter(new FirstFrameExit(qApp));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installFirstFrameExit)
