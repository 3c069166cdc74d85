#ifndef FRAMELESSFRAME_H
#define FRAMELESSFRAME_H

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// Drags a frameless window by its title widget; the events always pass on.
class TitleBarDrag : public QObject
{
    Q_OBJECT
public:
    TitleBarDrag(QWidget *window, QWidget *titleBar);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *window;
    QPoint pressPos;
    bool dragging = false;
};

namespace FramelessFrame {
// The design size, multiplied by MaximizeScale while the main window is maximised.
// With keepOnScreen a scaled size taller than the primary screen falls back to the design size.
QSize scaledSize(QSize designSize, bool keepOnScreen = false);
// Where a window of the given size goes in a screen's free area: centred along each side it
// fits; along a side it does not, shrunk to the area but not below minimum and started at the
// area's edge, so that the title bar is always on screen.
QRect placement(QSize size, QSize minimum, const QRect &area);
// Places the window by placement() in the free area of its screen; it shrinks no further than
// its minimum size.
void placeOnScreen(QWidget *window);
// Lifts the window's size limits, fixes it at size and places it on its screen.
void fixAndCentre(QWidget *window, QSize size);
}

#endif // FRAMELESSFRAME_H
