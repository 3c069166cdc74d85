// Draws the dialogs' images into resources/image/ (PNG, transparent background): the
// steering-wheel dialog's key images and the preset dialog's not-connected badge.
//
//   cmake -S resources/tools -B /tmp/draw-images && cmake --build /tmp/draw-images
//   QT_QPA_PLATFORM=offscreen /tmp/draw-images/draw_dialog_images resources/image
//
// Not part of the program build: the PNG files it writes are committed.
// The glyphs are one light colour on transparency, so the dialog can grey
// them out or colour them by filling over their shape.

#include "imagefile.h"

#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace {

const QColor Glyph(242, 242, 242);

QPen roundPen(double width)
{
    return QPen(Glyph, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A filled triangle pointing right (dir 1) or left (dir -1), tip at x.
void triangle(QPainter &p, double x, double cy, double length, double halfHeight, int dir)
{
    QPainterPath path;
    path.moveTo(x, cy);
    path.lineTo(x - dir * length, cy - halfHeight);
    path.lineTo(x - dir * length, cy + halfHeight);
    path.closeSubpath();
    p.setPen(roundPen(length * 0.12));
    p.setBrush(Glyph);
    p.drawPath(path);
}

void bar(QPainter &p, double x, double cy, double halfHeight, double width)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Glyph);
    p.drawRoundedRect(QRectF(x - width / 2, cy - halfHeight, width, halfHeight * 2), width * 0.3, width * 0.3);
}

void drawPlayPause(QPainter &p, double w, double h)
{
    triangle(p, w * 0.52, h * 0.5, w * 0.3, h * 0.22, 1);
    bar(p, w * 0.65, h * 0.5, h * 0.22, w * 0.08);
    bar(p, w * 0.8, h * 0.5, h * 0.22, w * 0.08);
}

// Two triangles and a bar: skip to the next title; mirrored for the previous one (dir -1).
void drawSkip(QPainter &p, double w, double h, int dir)
{
    if (dir < 0) {
        p.translate(w, 0);
        p.scale(-1, 1);
    }
    const double step = w * 0.2;
    const double barWidth = w * 0.07;
    const double left = (w - 2 * step - barWidth) / 2;
    triangle(p, left + step, h * 0.5, step, h * 0.2, 1);
    triangle(p, left + 2 * step, h * 0.5, step, h * 0.2, 1);
    bar(p, left + 2 * step + barWidth / 2, h * 0.5, h * 0.2, barWidth);
}

// A loudspeaker on the left half; the sign on the right tells the function.
void speaker(QPainter &p, double w, double h)
{
    QPainterPath body;
    body.moveTo(w * 0.14, h * 0.4);
    body.lineTo(w * 0.26, h * 0.4);
    body.lineTo(w * 0.44, h * 0.24);
    body.lineTo(w * 0.44, h * 0.76);
    body.lineTo(w * 0.26, h * 0.6);
    body.lineTo(w * 0.14, h * 0.6);
    body.closeSubpath();
    p.setPen(roundPen(w * 0.04));
    p.setBrush(Glyph);
    p.drawPath(body);
}

void drawMuteKey(QPainter &p, double w, double h)
{
    speaker(p, w, h);
    p.setPen(roundPen(w * 0.07));
    p.drawLine(QPointF(w * 0.58, h * 0.38), QPointF(w * 0.82, h * 0.62));
    p.drawLine(QPointF(w * 0.82, h * 0.38), QPointF(w * 0.58, h * 0.62));
}

void drawVolume(QPainter &p, double w, double h, bool up)
{
    speaker(p, w, h);
    p.setPen(roundPen(w * 0.07));
    p.drawLine(QPointF(w * 0.58, h * 0.5), QPointF(w * 0.84, h * 0.5));
    if (up)
        p.drawLine(QPointF(w * 0.71, h * 0.37), QPointF(w * 0.71, h * 0.63));
}

// Not connected: a grey disc with a plug and a cable cut by a slash.
void drawNotConnected(QPainter &p, double w, double h)
{
    QLinearGradient g(0, h * 0.06, 0, h * 0.94);
    g.setColorAt(0, QColor(150, 156, 166));
    g.setColorAt(1, QColor(92, 98, 108));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(QRectF(w * 0.06, h * 0.06, w * 0.88, h * 0.88));

    // Plug body with two pins, and its cable.
    const QPen white(Qt::white, w * 0.06, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(w * 0.36, h * 0.36, w * 0.28, h * 0.2), w * 0.04, h * 0.04);
    p.setPen(white);
    p.drawLine(QPointF(w * 0.43, h * 0.36), QPointF(w * 0.43, h * 0.24));
    p.drawLine(QPointF(w * 0.57, h * 0.36), QPointF(w * 0.57, h * 0.24));
    QPainterPath cable;
    cable.moveTo(w * 0.5, h * 0.56);
    cable.cubicTo(w * 0.5, h * 0.7, w * 0.62, h * 0.68, w * 0.62, h * 0.8);
    p.setBrush(Qt::NoBrush);
    p.drawPath(cable);

    // The slash, over a disc-coloured gap so it reads on the white plug.
    p.setPen(QPen(QColor(92, 98, 108), w * 0.13, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(w * 0.26, h * 0.74), QPointF(w * 0.74, h * 0.26));
    p.setPen(QPen(QColor(243, 73, 73), w * 0.07, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(w * 0.26, h * 0.74), QPointF(w * 0.74, h * 0.26));
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(dir);

    using std::placeholders::_1;
    using std::placeholders::_2;
    using std::placeholders::_3;
    bool ok = true;
    ok &= save(dir, "PlayPause.png", 128, 128, drawPlayPause);
    ok &= save(dir, "Pre.png", 128, 128, std::bind(drawSkip, _1, _2, _3, -1));
    ok &= save(dir, "Next.png", 128, 128, std::bind(drawSkip, _1, _2, _3, 1));
    ok &= save(dir, "Mute.png", 128, 128, drawMuteKey);
    ok &= save(dir, "Add_Vol.png", 128, 128, std::bind(drawVolume, _1, _2, _3, true));
    ok &= save(dir, "Sub_Vol.png", 128, 128, std::bind(drawVolume, _1, _2, _3, false));
    ok &= save(dir, "not_connected.png", 128, 128, drawNotConnected);
    return ok ? 0 : 1;
}
