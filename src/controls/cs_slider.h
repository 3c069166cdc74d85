#ifndef CS_SLIDER_H
#define CS_SLIDER_H

#include <QPoint>
#include <QSlider>
#include <QString>
#include <QTimer>
#include <QVector>

class QStyleOptionSlider;

// Slider that steps one unit toward a click, follows drags by the pointer's
// travel and jumps to a mark (or walks toward the pointer) on a long press.
class CS_Slider : public QSlider
{
    Q_OBJECT

public:
    explicit CS_Slider(QWidget *parent = nullptr);
    ~CS_Slider() override;

    void setScale(const QVector<int> &values, const QVector<QString> &labels);

    QString valueText(int value) const;
    int pixelPosToValue(int pos) const;
    int valueToPixel(const QStyleOptionSlider &option, int value) const;

    // Set by owners after the form is built.
    int scaleStyle = 0;
    bool showScaleLabels = true;
    bool &scaleTextVisible = showScaleLabels;   // older name of the same flag
    int markValue = 190;                        // -1: the long press walks toward the pointer
    bool showValueText = false;
    bool showMarkFill = false;

signals:
    void sigPressValue();
    void sigReleaseValue(int value);

public slots:
    void onTimerLPress();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QRect handleRect() const;
    QRect grooveRect() const;
    int handleCentre() const;
    int alongSlider(const QPoint &point) const;

    QTimer longPressTimer;
    int stepDirection = 0;
    QPoint pressPoint;
    bool longPressed = false;
    QVector<int> scaleValues;
    QVector<QString> scaleLabels;
    int grabOffset = 0;
};

#endif // CS_SLIDER_H
