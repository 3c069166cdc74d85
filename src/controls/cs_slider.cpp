/*
 * Extends QSlider with press handling of its own. A press records where it landed relative to the
 * handle and starts a one-shot timer. Releasing on the same point before the timer fires steps one
 * unit toward the press, and moving the pointer drags the handle through a pixel-to-value mapping.
 * If the timer fires, the press counts as long: it jumps toward markValue, or, when markValue is
 * -1, pages repeatedly toward the pointer. Painting adds tick lines and labels from setScale, an
 * optional fill between the handle and the mark, and a value text.
 */
#include "cs_slider.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

namespace {
// A press held this long becomes a long press, and walking then repeats every WalkRepeatMs.
const int LongPressMs = 700;
const int WalkRepeatMs = 50;
}

CS_Slider::CS_Slider(QWidget *parent)
    : QSlider(parent)
    , longPressTimer(this)
{
    longPressTimer.setObjectName(QStringLiteral("longPressTimer"));
    longPressTimer.setSingleShot(true);
    connect(&longPressTimer, &QTimer::timeout, this, &CS_Slider::onTimerLPress);
}

CS_Slider::~CS_Slider() = default;

void CS_Slider::setScale(const QVector<int> &values, const QVector<QString> &labels)
{
    scaleValues = values;
    scaleLabels = labels;
}

QRect CS_Slider::handleRect() const
{
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    return style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this);
}

QRect CS_Slider::grooveRect() const
{
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    return style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, this);
}

int CS_Slider::handleCentre() const
{
    const QRect handle = handleRect();
    return orientation() == Qt::Vertical ? (handle.top() + handle.bottom()) / 2
                                         : (handle.left() + handle.right()) / 2;
}

int CS_Slider::alongSlider(const QPoint &point) const
{
    return orientation() == Qt::Vertical ? point.y() : point.x();
}

int CS_Slider::pixelPosToValue(int pos) const
{
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, this);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this);
    int span;
    int start;
    // The usable span is the groove less the handle's length, because the handle's leading edge
    // moves that far between minimum and maximum.
    if (orientation() == Qt::Horizontal) {
        span = groove.width() - handle.width();
        start = groove.left();
    } else {
        span = groove.height() - handle.height();
        start = groove.top();
    }
    // pos is taken as the handle's leading edge, which is why drag callers subtract grabOffset
    // first.
    return QStyle::sliderValueFromPosition(minimum(), maximum(), pos - start, span, opt.upsideDown);
}

int CS_Slider::valueToPixel(const QStyleOptionSlider &option, int value) const
{
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    const int span = orientation() == Qt::Horizontal ? groove.width() - handle.width()
                                                     : groove.height() - handle.height();
    return QStyle::sliderPositionFromValue(option.minimum, option.maximum, value, span, option.upsideDown);
}

QString CS_Slider::valueText(int value) const
{
    const auto number = [](double x) { return QString::number(x, 'f', 1); };
    // Range 0..240 is centred on 120 in tenths: 95 gives "-2.5", 120 gives "0.0" and 150 gives
    // "+3.0".
    if (maximum() == 240) {
        if (value < 120)
            return QStringLiteral("-") + number((120 - value) / 10.0);
        if (value == 120)
            return number(0.0);
        return QStringLiteral("+") + number((value - 120) / 10.0);
    }
    // Range 0..250 is piecewise, with 190 as 0dB. For example, 100 falls in the 35..134 band, (160
    // - 100) * 0.4 = 24, giving "-24.0"; 200 gives (200 - 190) * 5 / 25 = 2, so "+2.0". Any other
    // maximum yields an empty string.
    if (maximum() == 250) {
        if (value <= 0)
            return QStringLiteral("-∞");
        if (value <= 34)
            return QStringLiteral("-") + number((60 - value) * 2.0);
        if (value <= 134)
            return QStringLiteral("-") + number((160 - value) * 0.4);
        if (value <= 159)
            return QStringLiteral("-") + number((135 - value) * 5.0 / 25.0 + 10.0);
        if (value <= 189)
            return QStringLiteral("-") + number((160 - value) * 5.0 / 30.0 + 5.0);
        if (value == 190)
            return QStringLiteral("0dB");
        if (value <= 214)
            return QStringLiteral("+") + number((value - 190) * 5.0 / 25.0);
        return QStringLiteral("+") + number((value - 215) * 5.0 / 35.0 + 5.0);
    }
    return QString();
}

void CS_Slider::mousePressEvent(QMouseEvent *event)
{
    emit sigPressValue();
    longPressed = false;
    pressPoint = event->localPos().toPoint();

    const QRect handle = handleRect();
    const int centre = handleCentre();
    if (orientation() == Qt::Vertical) {
        // On a vertical slider a press with a smaller y than the handle centre steps +1, and a
        // press exactly on the centre steps 0.
        stepDirection = pressPoint.y() < centre ? 1 : (pressPoint.y() > centre ? -1 : 0);
        // grabOffset keeps the pressed point fixed on the handle during a drag, so the handle does
        // not jump to put its edge under the pointer.
        grabOffset = pressPoint.y() - handle.top();
    } else {
        stepDirection = pressPoint.x() > centre ? 1 : (pressPoint.x() < centre ? -1 : 0);
        grabOffset = pressPoint.x() - handle.left();
    }
    emit sliderPressed();
    // The timer both detects a long press and marks a click, because the release checks that it is
    // still running.
    longPressTimer.start(LongPressMs);
}

void CS_Slider::mouseMoveEvent(QMouseEvent *event)
{
    if (longPressed)
        return;
    const QPoint pos = event->localPos().toPoint();
    // A move event at the press point itself still leaves the press a possible click.
    if (pos == pressPoint)
        return;
    // A press that moved is neither a click nor a long press.
    longPressTimer.stop();
    const int v = pixelPosToValue(alongSlider(pos) - grabOffset);
    if (v != value()) {
        setValue(v);
        emit sliderMoved(value());
    }
}

void CS_Slider::mouseReleaseEvent(QMouseEvent *event)
{
    // A click needs no long press, a release at the press point and a timer still pending. The
    // one-unit step is clamped, so value 0 with step -1 stays 0.
    if (!longPressed && event->localPos().toPoint() == pressPoint && longPressTimer.isActive()) {
        int v = value() + stepDirection;
        if (v <= minimum())
            v = minimum();
        else if (v >= maximum())
            v = maximum();
        setValue(v);
        emit sliderMoved(value());
    }
    longPressTimer.stop();
    // sigReleaseValue fires on every release, whether after a click, a drag or a long press, and
    // carries the final value.
    emit sigReleaseValue(value());
    QSlider::mouseReleaseEvent(event);
}

void CS_Slider::onTimerLPress()
{
    longPressed = true;
    // With markValue -1 the handle pages by pageStep toward the pointer and re-arms the timer
    // every WalkRepeatMs. This goes on while the press point still lies on the stepping side of
    // the moving handle centre, so the walk stops once the handle passes it.
    if (markValue == -1) {
        const int centre = handleCentre();
        bool walk = false;
        if (orientation() == Qt::Vertical) {
            walk = (stepDirection == 1 && pressPoint.y() < centre)
                || (stepDirection == -1 && pressPoint.y() > centre);
        } else {
            walk = (stepDirection == 1 && pressPoint.x() > centre)
                || (stepDirection == -1 && pressPoint.x() < centre);
        }
        if (walk) {
            setValue(value() + pageStep() * stepDirection);
            emit sliderMoved(value());
            longPressTimer.start(WalkRepeatMs);
        } else {
            longPressTimer.stop();
        }
        return;
    }

    if (markValue < minimum() || markValue > maximum())
        return;
    // v is the value under the press point. If v is below the current value and the mark is above
    // v, the handle goes to the minimum; otherwise it goes to the mark. The exception is a press
    // at the current value with the mark above it, which changes nothing. With value 190 and mark
    // 190, a press at 100 goes to the minimum and a press at 220 goes to 190.
    const int v = pixelPosToValue(alongSlider(pressPoint));
    const int cur = value();
    if (v < cur && markValue > v) {
        setValue(minimum());
        emit sliderMoved(value());
    } else if (v > cur || markValue <= v) {
        setValue(markValue);
        emit sliderMoved(value());
    }
}

void CS_Slider::wheelEvent(QWheelEvent *event)
{
    QSlider::wheelEvent(event);
    // sliderMoved is emitted after every wheel event, even one that left the value unchanged at an
    // end of the range.
    emit sliderMoved(sliderPosition());
    // Keep the wheel from scrolling a surrounding area, also at the ends of the range.
    event->accept();
}

void CS_Slider::keyPressEvent(QKeyEvent *event)
{
    QSlider::keyPressEvent(event);
    emit sliderMoved(sliderPosition());
}

void CS_Slider::keyReleaseEvent(QKeyEvent *event)
{
    // The release is ignored so that it reaches the parent, yet the current position is still
    // reported.
    event->ignore();
    emit sliderMoved(sliderPosition());
}

void CS_Slider::paintEvent(QPaintEvent *event)
{
    {
        // This painter lives in its own scope, so it is gone before QSlider::paintEvent paints the
        // same widget.
        QPainter painter(this);
        QPalette pal = palette();
        const QColor scaleColor(147, 147, 147);
        pal.setColor(QPalette::WindowText, scaleColor);
        painter.setPen(scaleColor);

        QStyleOptionSlider opt;
        initStyleOption(&opt);
        opt.palette = pal;
        const QRect handle = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this);
        const QRect groove = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, this);

        // Scale marks are drawn only on vertical sliders with ticks on both sides. Each y is the
        // value's pixel offset plus half the handle height.
        if (tickPosition() == QSlider::TicksBothSides && orientation() == Qt::Vertical
            && !scaleValues.isEmpty()) {
            const int w = width();
            const int half = handle.height() / 2;
            for (int i = 0; i < scaleValues.size(); ++i) {
                const int y = valueToPixel(opt, scaleValues.at(i)) + half;
                const bool hasLabel = showScaleLabels && i < scaleLabels.size();
                // Style 0 draws lines across the middle 60% of the width, with labels at the left
                // edge just above them. Style 1 draws shorter lines from 10% to 50%, with labels
                // to their right. Any other style draws no marks.
                if (scaleStyle == 0) {
                    painter.drawLine(int(w * 0.2), y, int(w * 0.8), y);
                    if (hasLabel)
                        painter.drawText(QPoint(0, y - 2), scaleLabels.at(i));
                } else if (scaleStyle == 1) {
                    painter.drawLine(int(w * 0.1), y, int(w * 0.5), y);
                    if (hasLabel)
                        painter.drawText(QPoint(int(w * 0.55), y + 3), scaleLabels.at(i));
                }
            }
        }

        opt.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
        style()->drawComplexControl(QStyle::CC_Slider, &opt, &painter, this);

        if (showMarkFill) {
            const int p = valueToPixel(opt, markValue);
            // The fill is centred on the groove and about 4 pixels narrower than it.
            const int left = (groove.left() + groove.right()) / 2 - (groove.right() - groove.left() - 4) / 2;
            const int grooveWidth = groove.width() - 4;
            QRect fill;
            if (orientation() == Qt::Vertical) {
                if (p < handle.top())
                    fill = QRect(left, p, grooveWidth, handle.top() - p + 1);
                else if (p > handle.top())
                    fill = QRect(left, handle.bottom(), grooveWidth, p - handle.top() + 1);
            } else {
                const int x = groove.left() + p;
                // Horizontally the fill spans from the mark's x to the handle's nearer edge; when
                // the two coincide, fill stays null and nothing is drawn.
                if (x < handle.left())
                    fill = QRect(x, groove.top(), handle.left() - x + 1, groove.height());
                else if (x > handle.left())
                    fill = QRect(handle.right(), groove.top(), x - handle.left() + 1, groove.height());
            }
            if (!fill.isNull())
                painter.fillRect(fill, QColor(0, 255, 0));
        }

        if (showValueText) {
            painter.setFont(font());
            painter.setPen(Qt::white);
            painter.drawText(QRect(), Qt::AlignHCenter | Qt::AlignVCenter, valueText(value()));
        }
    }
    QSlider::paintEvent(event);
}
