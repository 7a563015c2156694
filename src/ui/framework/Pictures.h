#pragma once

#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>

// Our pictures are SVG resources drawn at the size they are shown at, so they
// stay sharp at any scale.
namespace Pictures {

// The picture drawn to fill `size` (logical pixels) on a transparent background.
QPixmap pixmap(const QString &resource, QSize size, qreal devicePixelRatio = 1.0);
// The picture drawn on white, for pictures that end up in JPEG files.
QImage opaqueImage(const QString &resource, QSize size);

// `image` scaled, keeping its proportions, to the largest size that fits `box`.
QPixmap fitted(const QImage &image, QSize box, qreal devicePixelRatio = 1.0);

} // namespace Pictures
