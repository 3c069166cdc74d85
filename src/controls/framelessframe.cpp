#include "framelessframe.h"

#include "alldata.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QWidget>

#include <utility>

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

QRect placement(QSize size, QSize minimum, const QRect &area)
{
    // One side: where it starts and its length.
    const auto side = [](int length, int least, int start, int room) {
        const int fitted = qMin(length, qMax(room, least));
        return std::make_pair(fitted <= room ? start + (room - fitted) / 2 : start, fitted);
    };
    const auto [x, width] = side(size.width(), minimum.width(), area.x(), area.width());
    const auto [y, height] = side(size.height(), minimum.height(), area.y(), area.height());
    return QRect(x, y, width, height);
}

void placeOnScreen(QWidget *window)
{
    // The window's own screen; before it has one, the screen at its centre or the primary one.
    const QScreen *screen = window->screen();
    if (!screen)
        return;
    // The layout may hold the window larger than its minimum size; it still starts at the
    // area's edge then. move() places the corner of a system frame, if there is one.
    const QRect target = placement(window->size(), window->minimumSize(), screen->availableGeometry());
    if (target.size() != window->size())
        window->resize(target.size());
    window->move(target.topLeft());
}

void fixAndCentre(QWidget *window, QSize size)
{
    window->setMinimumSize(0, 0);
    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    window->resize(size);
    window->setFixedSize(size);
    placeOnScreen(window);
}

} // namespace FramelessFrame
