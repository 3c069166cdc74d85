/*
 * Implements a counted input block. take() and release() adjust a hold count; the application-wide
 * event filter is installed when the count rises from zero and removed when it falls back to zero.
 * While installed, the filter swallows every event isUserInput() classes as user input, unless its
 * target is a widget whose top-level window is exempt. Each take() needs one matching release();
 * Scope pairs them for a block.
 */
#include "inputhold.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

namespace {

bool isUserInput(const QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    case QEvent::MouseMove:
        // A move with a button held drags; a plain move only hovers.
        return static_cast<const QMouseEvent *>(event)->buttons() != Qt::NoButton;
    default:
        return false;
    }
}

} // namespace

InputHold::InputHold(QObject *parent)
    : QObject(parent)
{
}

InputHold::~InputHold()
{
    if (holds > 0 && qApp)
        qApp->removeEventFilter(this);
}

void InputHold::exempt(QWidget *window)
{
    exempted.append(window);
}

void InputHold::take()
{
    if (holds++ == 0 && qApp)
        qApp->installEventFilter(this);
}

void InputHold::release()
{
    // Surplus releases are ignored, so the count never drops below zero.
    if (holds == 0)
        return;
    if (--holds == 0 && qApp)
        qApp->removeEventFilter(this);
}

bool InputHold::eventFilter(QObject *watched, QEvent *event)
{
    if (holds == 0 || !isUserInput(event))
        return false;
    // A shortcut is sent to its action, not to a widget: held whoever owns it.
    if (event->type() == QEvent::Shortcut)
        return true;
    // Other non-widget targets get their input.
    if (!watched->isWidgetType())
        return false;
    const QWidget *window = static_cast<QWidget *>(watched)->window();
    // QPointer entries turn null when an exempt window is deleted, so such an entry matches
    // nothing.
    for (const QPointer<QWidget> &free : exempted) {
        if (free && free == window)
            return false;
    }
    return true;
}
