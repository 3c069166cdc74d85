#ifndef IMAGEFILE_H
#define IMAGEFILE_H

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTextStream>

#include <functional>

using Drawing = std::function<void(QPainter &, double w, double h)>;

// Draws one antialiased image on a transparent w x h canvas and saves it as dir/name (PNG).
inline bool save(const QString &dir, const QString &name, int w, int h, const Drawing &draw)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        draw(p, w, h);
    }
    const QString path = QDir(dir).filePath(name);
    const bool ok = image.convertToFormat(QImage::Format_ARGB32).save(path, "PNG");
    QTextStream(stdout) << (ok ? "wrote " : "FAILED ") << path << '\n';
    return ok;
}

#endif // IMAGEFILE_H
