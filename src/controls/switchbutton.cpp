/*
 * Paints an on/off switch and animates its knob. A click or setChecked() flips checked, sets the
 * target offset endX (0 when off, checkedEnd() when on) and calls animate(). That takes one step
 * at once and starts a 50 ms timer if the knob has not arrived; each updateValue() moves startX
 * toward endX and stops the timer on arrival. paintEvent draws the track, the knob at startX and
 * the current state's text, or only an image in the image style. resizeEvent puts the knob
 * straight at its resting place for the new size.
 */
#include "switchbutton.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {
const int AnimationStepMs = 50;
}

SwitchButton::SwitchButton(QWidget *parent)
    : QWidget(parent)
    , animationTimer(this)
{
    animationTimer.setObjectName(QStringLiteral("animationTimer"));
    animationTimer.setInterval(AnimationStepMs);
    connect(&animationTimer, &QTimer::timeout, this, &SwitchButton::updateValue);
    QFont font(QStringLiteral("Microsoft Yahei"), 10);
    font.setBold(true);
    setFontSize(font);
}

SwitchButton::~SwitchButton() = default;

// Knob offset when on. Rect: the knob is half the width, so w=60 gives 30. CircleIn: the knob is
// as wide as the height, so w=60, h=24 gives 36. CircleOut: a knob of side h - space started at w
// - h + space ends exactly at w. The image style keeps the current endX.
int SwitchButton::checkedEnd() const
{
    const int w = width();
    const int h = height();
    switch (buttonStyle) {
    case ButtonStyle_Rect:
        return w - w / 2;
    case ButtonStyle_CircleIn:
        return w - h;
    case ButtonStyle_CircleOut:
        return w - h + space;
    default:
        return endX;
    }
}

void SwitchButton::animate()
{
    // One step happens at once; the timer starts only if that step did not arrive. With Rect, w=60
    // one step of 30 arrives; with CircleIn, w=60, h=24 the knob goes 30 and then 36 at the next
    // tick.
    updateValue();
    if (startX != endX)
        animationTimer.start();
}

void SwitchButton::onPress()
{
    // A click emits checkedChanged before the knob starts to move.
    checked = !checked;
    emit checkedChanged(checked);
    endX = checked ? checkedEnd() : 0;
    animate();
}

void SwitchButton::mousePressEvent(QMouseEvent *)
{
    onPress();
}

void SwitchButton::setChecked(bool on)
{
    // Setting the current state does nothing, and unlike onPress() this path never emits
    // checkedChanged.
    if (checked == on)
        return;
    checked = on;
    endX = checked ? checkedEnd() : 0;
    animate();
}

void SwitchButton::updateValue()
{
    // At least one pixel per step, so a very narrow switch still arrives.
    step = qMax(1, width() / 2);
    if (checked) {
        if (startX < endX)
            startX = qMin(startX + step, endX);
        // Reaching or passing the target pins startX to endX and stops the timer; with startX
        // already there the timer stops without moving.
        if (startX >= endX) {
            startX = endX;
            animationTimer.stop();
        }
    } else {
        if (startX > endX)
            startX = qMax(startX - step, endX);
        if (startX <= endX) {
            startX = endX;
            animationTimer.stop();
        }
    }
    update();
}

void SwitchButton::resizeEvent(QResizeEvent *)
{
    // Drops the progress of any running animation; updateValue() then finds startX at endX, stops
    // the timer and repaints.
    endX = checked ? checkedEnd() : 0;
    startX = endX;
    updateValue();
}

void SwitchButton::setButtonStyle(SwitchButton::ButtonStyle style)
{
    buttonStyle = style;
    update();
}

void SwitchButton::setBgColor(const QColor &off, const QColor &on)
{
    bgColorOff = off;
    bgColorOn = on;
    update();
}

void SwitchButton::setSliderColor(const QColor &off, const QColor &on)
{
    sliderColorOff = off;
    sliderColorOn = on;
    update();
}

void SwitchButton::setTextColor(const QColor &off, const QColor &on)
{
    textColorOff = off;
    textColorOn = on;
    update();
}

void SwitchButton::setText(const QString &off, const QString &on)
{
    textOff = off;
    textOn = on;
    update();
}

void SwitchButton::setImage(const QString &off, const QString &on)
{
    imageOff = off;
    imageOn = on;
    update();
}

void SwitchButton::setSpace(int value)
{
    space = value;
    update();
}

void SwitchButton::setRectRadius(int value)
{
    // Takes effect at the next repaint.
    rectRadius = value;
}

void SwitchButton::setFontSize(const QFont &font)
{
    QFont f(font);
    // The pixel size is always 12 whatever the given font's size; the family, weight and other
    // attributes are kept.
    f.setPixelSize(12);
    setFont(f);
    update();
}

void SwitchButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The image style draws only the pixmap: no track, knob or text.
    if (buttonStyle == ButtonStyle_Image) {
        drawImage(painter);
        return;
    }
    drawBackground(painter);
    drawSlider(painter);
    drawText(painter);
}

void SwitchButton::drawBackground(QPainter &painter)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(checked ? bgColorOn : bgColorOff);
    const int w = width();
    const int h = height();
    if (buttonStyle == ButtonStyle_Rect) {
        painter.drawRoundedRect(QRect(0, 0, w, h), rectRadius, rectRadius);
    } else if (buttonStyle == ButtonStyle_CircleIn) {
        const int r = h / 2;
        QPainterPath path;
        path.moveTo(r, 0);
        // Left half-circle from the top sweeping 180 degrees to the bottom, a straight bottom
        // edge, the right half-circle from 270 degrees back to the top, then the top edge: a pill
        // the widget's full size.
        path.arcTo(QRectF(0, 0, h, h), 90, 180);
        path.lineTo(w - r, h);
        path.arcTo(QRectF(w - h, 0, h, h), 270, 180);
        path.lineTo(r, 0);
        painter.drawPath(path);
    } else if (buttonStyle == ButtonStyle_CircleOut) {
        painter.drawRoundedRect(QRect(space, space, w - 2 * space, h - 2 * space), rectRadius, rectRadius);
    }
    painter.restore();
}

void SwitchButton::drawSlider(QPainter &painter)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(checked ? sliderColorOn : sliderColorOff);
    const int w = width();
    const int h = height();
    if (buttonStyle == ButtonStyle_Rect) {
        // With w=60, h=24, space=2 the knob is 26 by 20, drawn at x 2 when off and 32 when on.
        painter.drawRoundedRect(QRect(startX + space, space, w / 2 - 2 * space, h - 2 * space),
                                rectRadius, rectRadius);
    } else if (buttonStyle == ButtonStyle_CircleIn) {
        const int side = h - 2 * space;
        // With h=24, space=2 the knob is a 20-pixel circle, at x 2 when off and, with w=60, at 38
        // when on.
        painter.drawEllipse(QRect(startX + space, space, side, side));
    } else if (buttonStyle == ButtonStyle_CircleOut) {
        const int side = h - space;
        // The knob's side h - space exceeds the track's height h - 2 * space, so with h=24,
        // space=2 a 22-pixel knob overlaps a 20-pixel track.
        painter.drawEllipse(QRect(startX, space / 2, side, side));
    }
    painter.restore();
}

void SwitchButton::drawText(QPainter &painter)
{
    painter.save();
    const int w = width();
    const int h = height();
    if (checked) {
        painter.setPen(textColorOn);
        // When on, the knob sits on the right, so the on text is centred in the left part; the off
        // text goes in the right half.
        painter.drawText(QRect(0, 0, w / 2 + 2 * space, h), Qt::AlignCenter, textOn);
    } else {
        painter.setPen(textColorOff);
        painter.drawText(QRect(w / 2, 0, w / 2 - space, h), Qt::AlignCenter, textOff);
    }
    painter.restore();
}

void SwitchButton::drawImage(QPainter &painter)
{
    // The pixmap is loaded from its path at every paint; a path that does not load draws nothing.
    const QPixmap image(checked ? imageOn : imageOff);
    if (image.isNull())
        return;
    const int x = (width() - 1) / 2 - image.width() / 2;
    const int y = (height() - 1) / 2 - image.height() / 2;
    painter.drawPixmap(x, y, image);
}
