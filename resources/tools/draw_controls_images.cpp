// Draws the message box's title-bar mark into resources/image/ (PNG, transparent background).
//
//   g++ -std=c++17 -fPIC draw_controls_images.cpp -o /tmp/draw-controls $(pkg-config --cflags --libs Qt5Gui)
//   QT_QPA_PLATFORM=offscreen /tmp/draw-controls resources/image
//
// Not part of the program build: the PNG files it writes are committed.

#include "imagefile.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>

namespace {

// A red rounded square with a light sine stroke: a neutral mark, no brand.
void drawTitleMark(QPainter &p, double w, double h)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(213, 56, 56));
    p.drawRoundedRect(QRectF(1, 1, w - 2, h - 2), w * 0.2, h * 0.2);

    QPainterPath wave;
    const double left = w * 0.2;
    const double right = w * 0.8;
    const double mid = h / 2;
    wave.moveTo(left, mid);
    wave.cubicTo(left + (right - left) * 0.25, mid - h * 0.45, left + (right - left) * 0.25, mid - h * 0.45,
                 (left + right) / 2, mid);
    wave.cubicTo(left + (right - left) * 0.75, mid + h * 0.45, left + (right - left) * 0.75, mid + h * 0.45,
                 right, mid);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(243, 243, 243), w * 0.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(wave);
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(dir);
    return save(dir, QStringLiteral("Logo_T.png"), 25, 25, drawTitleMark) ? 0 : 1;
}
