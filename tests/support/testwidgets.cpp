/*
 * Helpers for widget tests. sendMouse builds a QMouseEvent with an explicit button and
 * held-buttons state and delivers it synchronously; press, move, release and drag are built on it.
 * realWheel delivers a wheel event marked spontaneous. setKineticScrolling grabs or ungrabs the
 * QScroller gesture on DScrollArea viewports. MessageCatcher installs a handler that appends
 * messages to file-level lists and forwards them to the handler it replaced; because those lists
 * are shared, only one catcher should live at a time.
 */
#include "testwidgets.h"

#include "dscrollarea.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScroller>
#include <QWidget>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

namespace kemrtest {

void sendMouse(QWidget *widget, QEvent::Type type, const QPoint &pos,
               Qt::MouseButton button, Qt::MouseButtons buttons)
{
    // The global position is derived from pos through the widget's own mapping, so handlers that
    // read either coordinate see matching values.
    QMouseEvent event(type, QPointF(pos), QPointF(widget->mapToGlobal(pos)), button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void leftPress(QWidget *widget, const QPoint &pos)
{
    sendMouse(widget, QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton);
}

void leftMove(QWidget *widget, const QPoint &pos)
{
    sendMouse(widget, QEvent::MouseMove, pos, Qt::NoButton, Qt::LeftButton);
}

void leftRelease(QWidget *widget, const QPoint &pos)
{
    sendMouse(widget, QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton);
}

void leftDrag(QWidget *widget, const QPoint &from, const QPoint &to, int steps)
{
    // Clamping to at least one step avoids a division by zero and still gives one move to `to`.
    steps = qMax(1, steps);
    leftPress(widget, from);
    for (int i = 1; i <= steps; ++i)
        leftMove(widget, from + (to - from) * i / steps);
    leftRelease(widget, to);
}

void realWheel(QWidget *widget, const QPoint &pos, int angleY)
{
    // A spontaneous turn travels up the parents while it is not accepted.
    QWheelEvent turn(QPointF(pos), QPointF(widget->mapToGlobal(pos)), QPoint(), QPoint(0, angleY),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&turn);
    // sendEvent() would clear the spontaneous mark.
    QApplication::instance()->notify(widget, &turn);
}

void setKineticScrolling(QWidget *root, bool on)
{
    // findChildren searches every descendant but leaves out root itself, so a root that is a
    // DScrollArea is added in front.
    QList<DScrollArea *> areas = root->findChildren<DScrollArea *>();
    if (auto *self = qobject_cast<DScrollArea *>(root))
        areas.prepend(self);
    for (DScrollArea *area : areas) {
        // The gesture is grabbed on the viewport, the widget that receives the area's mouse
        // presses.
        if (on)
            QScroller::grabGesture(area->viewport(), QScroller::LeftMouseButtonGesture);
        else
            QScroller::ungrabGesture(area->viewport());
    }
}

namespace {
QStringList caughtWarnings;
QStringList caughtDebug;
QtMessageHandler previousHandler = nullptr;

void catchMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Debug and info lines go to debugLines; every other type, including critical and fatal,
    // counts as a warning.
    if (type == QtDebugMsg || type == QtInfoMsg)
        caughtDebug << message;
    else
        caughtWarnings << message;
    // Forwarding keeps the normal output, for example the test log, while messages are caught.
    if (previousHandler)
        previousHandler(type, context, message);
}
} // namespace

MessageCatcher::MessageCatcher()
{
    // The lists are cleared on construction, not on destruction, so a new catcher starts empty
    // while the old lines can still be read until then.
    caughtWarnings.clear();
    caughtDebug.clear();
    previousHandler = qInstallMessageHandler(catchMessage);
}

MessageCatcher::~MessageCatcher()
{
    // Puts back the handler that was active when this catcher was made; catchers that are nested
    // out of order would restore the wrong one.
    qInstallMessageHandler(previousHandler);
    previousHandler = nullptr;
}

QStringList MessageCatcher::warnings() const
{
    return caughtWarnings;
}

QStringList MessageCatcher::debugLines() const
{
    return caughtDebug;
}

// Substring match, case-sensitive, over warnings and criticals only; debug lines are never
// searched.
bool MessageCatcher::hasWarning(const QString &part) const
{
    for (const QString &line : caughtWarnings) {
        if (line.contains(part))
            return true;
    }
    return false;
}

} // namespace kemrtest
