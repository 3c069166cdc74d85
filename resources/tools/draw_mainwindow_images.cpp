// Draws the main window's images into resources/image/ (PNG, transparent background).
//
//   cmake -S resources/tools -B /tmp/draw-images && cmake --build /tmp/draw-images
//   QT_QPA_PLATFORM=offscreen /tmp/draw-images/draw_mainwindow_images resources/image
//
// Not part of the program build: the PNG files it writes are committed.

#include "imagefile.h"

#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextStream>

#include <cmath>
#include <functional>

namespace {

// Light strokes the title-bar glyphs, the mark's curve, the fader grip and the unmuted speaker;
// Accent fills the shown switch's dot, tops the mark's bars and marks the hovered fader; Grey
// draws the ring of a hidden curve's switch.
const QColor Light(220, 220, 220);
const QColor Accent(252, 67, 65);
const QColor Panel(41, 44, 51);
const QColor Grey(150, 150, 150);

// Round caps and joins keep stroke ends and corners rounded at every size these images are scaled
// to.
QPen roundPen(const QColor &c, double width)
{
    return QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Title-bar glyphs: light strokes on a 256 grid, readable at 18 x 18.
void drawMin(QPainter &p, double w, double h)
{
    // Widths scale with the canvas: at w = 256, 0.09 gives about 23 px, which is about 1.6 px once
    // the image is shown at 18 x 18. The line sits at 62% of the height, below the centre.
    p.setPen(roundPen(Light, w * 0.09));
    p.drawLine(QPointF(w * 0.22, h * 0.62), QPointF(w * 0.78, h * 0.62));
}

void drawMax(QPainter &p, double w, double h)
{
    p.setPen(roundPen(Light, w * 0.08));
    // Only the pen is set, and the painter made by save starts with no brush, so this draws an
    // outline only.
    p.drawRoundedRect(QRectF(w * 0.24, h * 0.24, w * 0.52, h * 0.52), w * 0.04, w * 0.04);
}

void drawRestore(QPainter &p, double w, double h)
{
    const double s = w * 0.07;
    p.setPen(roundPen(Light, s));
    // Back window: only the parts not hidden by the front one.
    QPainterPath back;
    // The back outline is an open path that starts just above the front window's top edge (0.34
    // against 0.36) and ends just right of its right edge (0.66 against 0.64), so the two shapes
    // never overlap.
    back.moveTo(w * 0.36, h * 0.34);
    back.lineTo(w * 0.36, h * 0.22);
    back.lineTo(w * 0.78, h * 0.22);
    back.lineTo(w * 0.78, h * 0.64);
    back.lineTo(w * 0.66, h * 0.64);
    p.drawPath(back);
    // The front window spans 0.22 to 0.64 in both directions.
    p.drawRoundedRect(QRectF(w * 0.22, h * 0.36, w * 0.42, h * 0.42), w * 0.03, w * 0.03);
}

void drawClose(QPainter &p, double w, double h)
{
    p.setPen(roundPen(Light, w * 0.085));
    // Two diagonals of equal length cross at the centre.
    p.drawLine(QPointF(w * 0.26, h * 0.26), QPointF(w * 0.74, h * 0.74));
    p.drawLine(QPointF(w * 0.74, h * 0.26), QPointF(w * 0.26, h * 0.74));
}

// Neutral program mark: five level bars under a response curve.
void drawMark(QPainter &p, const QRectF &r, bool withBackground)
{
    // The icon gets a dark rounded tile behind the mark; the logo is drawn straight onto
    // transparency.
    if (withBackground) {
        QLinearGradient bg(r.topLeft(), r.bottomLeft());
        bg.setColorAt(0, QColor(63, 72, 77));
        bg.setColorAt(1, QColor(28, 31, 36));
        p.setPen(Qt::NoPen);
        p.setBrush(bg);
        p.drawRoundedRect(r, r.width() * 0.18, r.width() * 0.18);
    }
    // The bars and curve use an inner area inset 16% at the sides, 18% at the top and 16% at the
    // bottom. For Logo.png (300 x 200), r is 288 x 192, so the area is about 195.8 x 126.7.
    const QRectF area = r.adjusted(r.width() * 0.16, r.height() * 0.18, -r.width() * 0.16,
                                   -r.height() * 0.16);
    const double levels[] = {0.45, 0.75, 1.0, 0.6, 0.35};
    const int count = 5;
    const double gap = area.width() * 0.06;
    // The five bars share the width after four gaps of 6%. For the logo's 195.8 px area, the gap
    // is 11.75 and each bar is (195.84 - 47.0) / 5, about 29.8 px.
    const double bar = (area.width() - gap * (count - 1)) / count;
    p.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        const double bh = area.height() * 0.78 * levels[i];
        // Each bar has its own gradient over its own height, so short and tall bars alike run from
        // Accent at the top to dark red at the bottom.
        QLinearGradient g(0, area.bottom() - bh, 0, area.bottom());
        g.setColorAt(0, Accent);
        g.setColorAt(1, QColor(179, 36, 36));
        p.setBrush(g);
        p.drawRoundedRect(QRectF(area.left() + i * (bar + gap), area.bottom() - bh, bar, bh),
                          bar * 0.25, bar * 0.25);
    }
    QPainterPath curve;
    // Sixty-one samples trace one full sine period across the area. y runs from 0.12 to 0.72 of
    // the area height: it is highest at t = 0.25 and lowest at t = 0.75.
    for (int i = 0; i <= 60; ++i) {
        const double t = i / 60.0;
        const double x = area.left() + t * area.width();
        const double y = area.top() + area.height() * (0.42 - 0.3 * std::sin(t * M_PI * 2.0));
        if (i == 0)
            curve.moveTo(x, y);
        else
            curve.lineTo(x, y);
    }
    // The pen is 7% of the rectangle height but never under 2 px. For Icon.png the rectangle is
    // 117.76 px tall, giving 8.24 px. The floor matters only for rectangles shorter than about
    // 28.6 px.
    p.setPen(roundPen(Light, std::max(2.0, r.height() * 0.07)));
    p.setBrush(Qt::NoBrush);
    p.drawPath(curve);
}

void drawLogo(QPainter &p, double w, double h)
{
    // The logo leaves a 2% margin and has no tile; the icon leaves 4% and has the tile.
    drawMark(p, QRectF(w * 0.02, h * 0.02, w * 0.96, h * 0.96), false);
}

void drawIcon(QPainter &p, double w, double h)
{
    drawMark(p, QRectF(w * 0.04, h * 0.04, w * 0.92, h * 0.92), true);
}

// Curve buttons: a ring, filled while the curve is drawn.
void drawSwitch(QPainter &p, double w, double h, bool shown)
{
    const QRectF ring(w * 0.12, h * 0.12, w * 0.76, h * 0.76);
    // A hidden curve shows only a grey ring. A shown one gets a light ring and an Accent dot of
    // radius 0.2.
    p.setPen(roundPen(shown ? Light : Grey, w * 0.1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(ring);
    if (shown) {
        p.setPen(Qt::NoPen);
        p.setBrush(Accent);
        p.drawEllipse(QPointF(w / 2, h / 2), w * 0.2, h * 0.2);
    }
}

// Horizontal fader cap, stretched to the handle by a border-image.
void drawFader(QPainter &p, double w, double h, bool hover)
{
    // At 80 x 46 the body is inset 6%, the outline is 2.76 px (h * 0.06) and the corner radius is
    // 8.28 px. The grip line in the middle runs from 22% to 78% of the height.
    const QRectF body(w * 0.06, h * 0.06, w * 0.88, h * 0.88);
    QLinearGradient g(body.topLeft(), body.bottomLeft());
    g.setColorAt(0, hover ? QColor(120, 124, 132) : QColor(104, 108, 116));
    g.setColorAt(0.5, hover ? QColor(88, 92, 100) : QColor(72, 76, 84));
    g.setColorAt(1, hover ? QColor(66, 70, 78) : QColor(50, 53, 60));
    p.setPen(QPen(hover ? Accent : QColor(23, 24, 29), h * 0.06));
    p.setBrush(g);
    p.drawRoundedRect(body, h * 0.18, h * 0.18);
    p.setPen(roundPen(hover ? Accent : Light, w * 0.06));
    p.drawLine(QPointF(w / 2, h * 0.22), QPointF(w / 2, h * 0.78));
}

// The path is returned rather than drawn, so each caller chooses its own pen and brush. Both mute
// images use it.
QPainterPath speaker(double w, double h)
{
    QPainterPath path;
    path.moveTo(w * 0.14, h * 0.38);
    path.lineTo(w * 0.28, h * 0.38);
    path.lineTo(w * 0.48, h * 0.2);
    path.lineTo(w * 0.48, h * 0.8);
    path.lineTo(w * 0.28, h * 0.62);
    path.lineTo(w * 0.14, h * 0.62);
    path.closeSubpath();
    return path;
}

void drawMute(QPainter &p, double w, double h, bool muted)
{
    // The muted state uses a near-white colour, a little brighter than Light.
    const QColor c = muted ? QColor(250, 250, 250) : Light;
    p.setPen(roundPen(c, w * 0.04));
    p.setBrush(c);
    p.drawPath(speaker(w, h));
    p.setBrush(Qt::NoBrush);
    p.setPen(roundPen(c, w * 0.06));
    if (muted) {
        p.drawLine(QPointF(w * 0.6, h * 0.38), QPointF(w * 0.84, h * 0.62));
        p.drawLine(QPointF(w * 0.84, h * 0.38), QPointF(w * 0.6, h * 0.62));
    } else {
        // Qt arc angles are in sixteenths of a degree. Starting at -50 and spanning 100 degrees
        // sweeps symmetrically about the 3 o'clock direction, giving two sound waves that open to
        // the right.
        p.drawArc(QRectF(w * 0.38, h * 0.34, w * 0.32, h * 0.32), -50 * 16, 100 * 16);
        p.drawArc(QRectF(w * 0.3, h * 0.22, w * 0.52, h * 0.56), -50 * 16, 100 * 16);
    }
}

// Message-box badges: a shaded disc or triangle with a white glyph.
void disc(QPainter &p, double w, double h, const QColor &top, const QColor &bottom)
{
    // The gradient runs over the disc's own vertical extent, 6% to 94% of the height, so the
    // colour goes from top to bottom across the whole disc.
    QLinearGradient g(0, h * 0.06, 0, h * 0.94);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(QRectF(w * 0.06, h * 0.06, w * 0.88, h * 0.88));
}

void exclamation(QPainter &p, double cx, double top, double bottom, double width)
{
    p.setPen(roundPen(Qt::white, width));
    // The stem stops 1.6 widths above the dot's centre. For the warn image, width is 20.48, so the
    // stem ends at about 156.7 while the dot (radius 12.3) is centred at 189.4. This leaves a
    // visible gap even after the round cap.
    p.drawLine(QPointF(cx, top), QPointF(cx, bottom - width * 1.6));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(cx, bottom), width * 0.6, width * 0.6);
}

void drawWarn(QPainter &p, double w, double h)
{
    QPainterPath tri;
    tri.moveTo(w * 0.5, h * 0.1);
    tri.lineTo(w * 0.93, h * 0.86);
    tri.lineTo(w * 0.07, h * 0.86);
    tri.closeSubpath();
    QLinearGradient g(0, h * 0.1, 0, h * 0.86);
    g.setColorAt(0, QColor(255, 196, 64));
    g.setColorAt(1, QColor(230, 140, 20));
    // The outline uses the gradient's bottom colour, so the rounded pen blends into the fill and
    // softens the triangle's corners.
    p.setPen(roundPen(QColor(230, 140, 20), w * 0.06));
    p.setBrush(g);
    p.drawPath(tri);
    exclamation(p, w * 0.5, h * 0.36, h * 0.74, w * 0.08);
}

void drawRemind(QPainter &p, double w, double h)
{
    disc(p, w, h, QColor(72, 156, 240), QColor(30, 100, 196));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // The dot is drawn first with a fill only, then the stem is drawn as a thick round-capped line
    // below it.
    p.drawEllipse(QPointF(w * 0.5, h * 0.29), w * 0.06, w * 0.06);
    p.setPen(roundPen(Qt::white, w * 0.11));
    p.drawLine(QPointF(w * 0.5, h * 0.46), QPointF(w * 0.5, h * 0.74));
}

void drawError(QPainter &p, double w, double h)
{
    disc(p, w, h, QColor(243, 73, 73), QColor(179, 36, 36));
    p.setPen(roundPen(Qt::white, w * 0.09));
    p.drawLine(QPointF(w * 0.34, h * 0.34), QPointF(w * 0.66, h * 0.66));
    p.drawLine(QPointF(w * 0.66, h * 0.34), QPointF(w * 0.34, h * 0.66));
}

void drawSuccess(QPainter &p, double w, double h)
{
    disc(p, w, h, QColor(96, 206, 72), QColor(46, 150, 30));
    // The tick is an open two-segment path, stroked but not filled.
    QPainterPath tick;
    tick.moveTo(w * 0.28, h * 0.52);
    tick.lineTo(w * 0.44, h * 0.68);
    tick.lineTo(w * 0.73, h * 0.36);
    p.setPen(roundPen(Qt::white, w * 0.09));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tick);
}

// Update failed: an upload arrow over its tray on the error disc.
void drawUpdateFailed(QPainter &p, double w, double h)
{
    disc(p, w, h, QColor(243, 73, 73), QColor(179, 36, 36));
    p.setPen(roundPen(Qt::white, w * 0.08));
    p.setBrush(Qt::NoBrush);
    // The shaft and head point upward, and the tray is left open at the top.
    p.drawLine(QPointF(w * 0.5, h * 0.26), QPointF(w * 0.5, h * 0.6));
    QPainterPath head;
    head.moveTo(w * 0.35, h * 0.4);
    head.lineTo(w * 0.5, h * 0.25);
    head.lineTo(w * 0.65, h * 0.4);
    p.drawPath(head);
    QPainterPath tray;
    tray.moveTo(w * 0.28, h * 0.6);
    tray.lineTo(w * 0.28, h * 0.72);
    tray.lineTo(w * 0.72, h * 0.72);
    tray.lineTo(w * 0.72, h * 0.6);
    p.drawPath(tray);
}

} // namespace

int main(int argc, char *argv[])
{
    // The GUI application object must exist before any painting; with the offscreen platform no
    // display is needed.
    QGuiApplication app(argc, argv);
    // The output directory is the first argument, or the current directory if none is given.
    // mkpath creates any missing parents and also succeeds when the directory already exists.
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(dir);

    using std::placeholders::_1;
    using std::placeholders::_2;
    using std::placeholders::_3;
    // Using &= does not short-circuit, so every image is still attempted after a failure. The exit
    // status is 1 if any save failed.
    bool ok = true;
    ok &= save(dir, "Min.png", 256, 256, drawMin);
    ok &= save(dir, "Max.png", 256, 256, drawMax);
    ok &= save(dir, "RMax.png", 256, 256, drawRestore);
    ok &= save(dir, "Close.png", 256, 256, drawClose);
    ok &= save(dir, "Logo.png", 300, 200, drawLogo);
    ok &= save(dir, "Icon.png", 128, 128, drawIcon);
    // std::bind fixes the fourth argument, turning the two-state drawers into the three-argument
    // Drawing that save takes.
    ok &= save(dir, "Switch_Show.png", 256, 256, std::bind(drawSwitch, _1, _2, _3, true));
    ok &= save(dir, "Switch_Hide.png", 256, 256, std::bind(drawSwitch, _1, _2, _3, false));
    // The fader cap is not square (80 x 46), and its proportions follow from that.
    ok &= save(dir, "Fader_H.png", 80, 46, std::bind(drawFader, _1, _2, _3, false));
    ok &= save(dir, "Fader_hover_H.png", 80, 46, std::bind(drawFader, _1, _2, _3, true));
    ok &= save(dir, "mute_ON.png", 256, 256, std::bind(drawMute, _1, _2, _3, true));
    ok &= save(dir, "mute_OFF.png", 256, 256, std::bind(drawMute, _1, _2, _3, false));
    ok &= save(dir, "warn.png", 256, 256, drawWarn);
    ok &= save(dir, "remind.png", 128, 128, drawRemind);
    ok &= save(dir, "error.png", 256, 256, drawError);
    ok &= save(dir, "updata_success.png", 247, 247, drawSuccess);
    ok &= save(dir, "updata_failed.png", 128, 128, drawUpdateFailed);
    return ok ? 0 : 1;
}
