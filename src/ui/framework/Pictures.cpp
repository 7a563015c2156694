/*
 * Draws the SVG resources at the size they are shown at, either as transparent pixmaps or on
 * white, and scales ready images to fit a box. The resource registration runs once, before the
 * first drawing.
 */
#include "Pictures.h"

#include <QPainter>
#include <QSvgRenderer>

// Resources compiled into a static library have to be registered by hand.
static bool registerFrameworkPictures()
{
    Q_INIT_RESOURCE(framework);
    return true;
}

namespace Pictures {

namespace {
void initPictures()
{
    // The static local runs registerFrameworkPictures only on the first call, and later calls
    // reuse it.
    static const bool registered = registerFrameworkPictures();
    Q_UNUSED(registered);
}
} // namespace

QPixmap pixmap(const QString &resource, QSize size, qreal devicePixelRatio)
{
    initPictures();
    // The pixmap holds physical pixels: for example, 32×32 at ratio 1.5 gives 48×48.
    QPixmap out(size * devicePixelRatio);
    out.fill(Qt::transparent);
    QSvgRenderer renderer(resource);
    QPainter painter(&out);
    renderer.render(&painter);
    // The painter is finished before the pixmap is changed and returned.
    painter.end();
    out.setDevicePixelRatio(devicePixelRatio);
    return out;
}

QImage opaqueImage(const QString &resource, QSize size)
{
    initPictures();
    // RGB32 has no alpha, so the white fill shows through wherever the SVG is transparent.
    QImage out(size, QImage::Format_RGB32);
    out.fill(Qt::white);
    QSvgRenderer renderer(resource);
    QPainter painter(&out);
    renderer.render(&painter);
    return out;
}

QPixmap fitted(const QImage &image, QSize box, qreal devicePixelRatio)
{
    // A null image or an empty box yields a null pixmap.
    if (image.isNull() || box.isEmpty())
        return {};
    // Proportions are kept in physical pixels. For example, 400×200 into a 100×100 box at ratio 2
    // gives 200×100, which shows as 100×50.
    const QSize target = image.size().scaled(box * devicePixelRatio, Qt::KeepAspectRatio);
    QPixmap out = QPixmap::fromImage(image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    out.setDevicePixelRatio(devicePixelRatio);
    return out;
}

} // namespace Pictures
