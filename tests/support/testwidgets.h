#ifndef TESTWIDGETS_H
#define TESTWIDGETS_H

// Small helpers for widget tests: mouse events with the button state Qt Test
// does not give (QTest::mouseMove carries no buttons in Qt 5.15), the kinetic
// scroller of DScrollArea, and a catcher for Qt's warnings.

#include <QEvent>
#include <QPoint>
#include <QStringList>
#include <QtGlobal>

class QWidget;

namespace kemrtest {

// Sends one mouse event at pos (widget coordinates) with the given button and held buttons.
void sendMouse(QWidget *widget, QEvent::Type type, const QPoint &pos,
               Qt::MouseButton button, Qt::MouseButtons buttons);

// Left-button press, move with the left button held, and release.
void leftPress(QWidget *widget, const QPoint &pos);
void leftMove(QWidget *widget, const QPoint &pos);
void leftRelease(QWidget *widget, const QPoint &pos);

// Press at from, moves in `steps` equal steps to `to` with the left button held, release at to.
void leftDrag(QWidget *widget, const QPoint &from, const QPoint &to, int steps = 4);

// A wheel turn of angleY eighths of a degree over pos, marked spontaneous as a
// real turn is, so an unaccepted turn goes on to the parents (QTest has no wheel).
void realWheel(QWidget *widget, const QPoint &pos, int angleY);

// Switches the kinetic scroller of every DScrollArea in root (root included)
// on or off. It grabs the left button of the viewport and holds synthetic
// presses back, so fixtures that click or drag widgets inside such an area
// switch it off.
void setKineticScrolling(QWidget *root, bool on);

// Collects every warning, critical and debug message logged while it lives
// (one at a time; it restores the previous handler).
class MessageCatcher
{
public:
    MessageCatcher();
    ~MessageCatcher();
    MessageCatcher(const MessageCatcher &) = delete;
    MessageCatcher &operator=(const MessageCatcher &) = delete;

    QStringList warnings() const;             // warnings and criticals
    QStringList debugLines() const;
    bool hasWarning(const QString &part) const;
};

} // namespace kemrtest

#endif // TESTWIDGETS_H
