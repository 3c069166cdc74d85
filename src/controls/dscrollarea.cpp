/*
 * Implements a scroll area whose content can be panned in two ways. A QScroller on the viewport
 * gives kinetic flicking with the left button, and the mouse handlers move the scroll bars by the
 * pointer's travel between move events, limited by dragMode. The press handler records the start
 * point and sets dragging, each move uses and updates lastDragPos, and release clears both. Wheel
 * and key events are ignored, and so pass to the parent, whenever the application's focus widget
 * is any QLineEdit.
 */
#include "dscrollarea.h"

#include <QApplication>
#include <QChildEvent>
#include <QEasingCurve>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QScroller>
#include <QScrollerProperties>

namespace {
bool lineEditHasFocus()
{
    return qobject_cast<QLineEdit *>(QApplication::focusWidget()) != nullptr;
}
}

DScrollArea::DScrollArea(QWidget *parent)
    : QScrollArea(parent)
{
    // The viewport, not the area, receives the mouse, so the scroller and its left-button gesture
    // are bound to it; the OutQuad curve with deceleration factor 0.2 shapes how a flick slows
    // down.
    QScroller *scroller = QScroller::scroller(viewport());
    QScroller::grabGesture(viewport(), QScroller::LeftMouseButtonGesture);
    QScrollerProperties properties = scroller->scrollerProperties();
    properties.setScrollMetric(QScrollerProperties::ScrollingCurve, QEasingCurve(QEasingCurve::OutQuad));
    properties.setScrollMetric(QScrollerProperties::DecelerationFactor, 0.2);
    scroller->setScrollerProperties(properties);
}

DScrollArea::~DScrollArea() = default;

void DScrollArea::mousePressEvent(QMouseEvent *event)
{
    // Other buttons are ignored so they reach the parent, and they never start a drag.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    lastDragPos = event->localPos().toPoint();
    dragging = true;
}

void DScrollArea::mouseMoveEvent(QMouseEvent *event)
{
    if (!dragging || !(event->buttons() & Qt::LeftButton))
        return;
    const QPoint pos = event->localPos().toPoint();
    // Content moves against the pointer: dragging from x 100 to x 90 adds 10 to the horizontal
    // value; setValue() keeps the result inside the bar's range.
    if (dragMode == 0 || dragMode == 1)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + (lastDragPos.x() - pos.x()));
    if (dragMode == 0 || dragMode == 2)
        verticalScrollBar()->setValue(verticalScrollBar()->value() + (lastDragPos.y() - pos.y()));
    lastDragPos = pos;
}

void DScrollArea::mouseReleaseEvent(QMouseEvent *)
{
    dragging = false;
    // The drag ends on any button's release, not only the left one.
    lastDragPos = QPoint(0, 0);
}

void DScrollArea::wheelEvent(QWheelEvent *event)
{
    // Stepping a value edit with the wheel must not scroll the area.
    if (lineEditHasFocus()) {
        event->ignore();
        return;
    }
    QScrollArea::wheelEvent(event);
}

void DScrollArea::keyPressEvent(QKeyEvent *event)
{
    if (lineEditHasFocus()) {
        event->ignore();
        return;
    }
    QScrollArea::keyPressEvent(event);
}

void DScrollArea::childEvent(QChildEvent *event)
{
    QScrollArea::childEvent(event);
    // Only additions made while the area has no content widget are moved; after setWidget()
    // children stay where they were added.
    if (event->type() != QEvent::ChildAdded || widget())
        return;
    QWidget *child = qobject_cast<QWidget *>(event->child());
    // The viewport itself and top-level windows parented to the area, such as dialogs, keep their
    // parent.
    if (child && child != viewport() && !child->isWindow())
        child->setParent(viewport());
}
