#ifndef DSCROLLAREA_H
#define DSCROLLAREA_H

#include <QPoint>
#include <QScrollArea>

// Scroll area whose content is dragged with the left button (with kinetic
// flicking) and which leaves wheel and keys alone while a line edit has the focus.
// A widget created with the area itself as parent while the area has no content yet
// moves into the viewport at once, still empty: setWidget() then finds it in place and
// does not restyle a filled widget tree (the main window's form builds its content so).
class DScrollArea : public QScrollArea
{
    Q_OBJECT

public:
    explicit DScrollArea(QWidget *parent = nullptr);
    ~DScrollArea() override;

    // Which scroll bars a drag moves: 0 both, 1 horizontal, 2 vertical, else none.
    int dragMode = 0;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void childEvent(QChildEvent *event) override;

private:
    QPoint lastDragPos;
    bool dragging = false;
};

#endif // DSCROLLAREA_H
