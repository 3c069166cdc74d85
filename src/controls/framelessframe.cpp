#include "framelessframe.h"

#include "alldata.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QWidget>

TitleBarDrag::TitleBarDrag(QWidget *window, QWidget *titleBar)
    : QObject(window)
    , window(window)
{
    titleBar->installEventFilter(this);
}

bool TitleBarDrag::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const QPointF local = static_cast<QMouseEvent *>(event)->localPos();
        dragging = true;
        pressPos = QPoint(qRound(local.x()), qRound(local.y()));
        break;
    }
    case QEvent::MouseButtonRelease:
        dragging = false;
        break;
    case QEvent::MouseMove:
        if (dragging) {
            const QPointF global = static_cast<QMouseEvent *>(event)->screenPos();
            window->move(qRound(global.x()) - pressPos.x(), qRound(global.y()) - pressPos.y());
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

namespace FramelessFrame {

QSize scaledSize(QSize designSize, bool keepOnScreen)
{
    if (!WindowMaximized)
        return designSize;
    const QSize scaled(qRound(designSize.width() * MaximizeScale), qRound(designSize.height() * MaximizeScale));
    if (keepOnScreen) {
        const QScreen *screen = QGuiApplication::primaryScreen();
        if (screen && screen->geometry().height() < scaled.height())
            return designSize;
    }
    return scaled;
}

void fixAndCentre(QWidget *window, QSize size)
{
    window->setMinimumSize(0, 0);
    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    window->resize(size);
    window->setFixedSize(size);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QSize screenSize = screen->geometry().size();
        window->move((screenSize.width() - size.width()) / 2, (screenSize.height() - size.height()) / 2);
    }
}

} // namespace FramelessFrame
