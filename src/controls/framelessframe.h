#ifndef FRAMELESSFRAME_H
#define FRAMELESSFRAME_H

#include <QObject>
#include <QPoint>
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
// Lifts the window's size limits, fixes it at size and centres it on the primary screen.
void fixAndCentre(QWidget *window, QSize size);
}

#endif // FRAMELESSFRAME_H
