#include "VehiclePhotos.h"

#include "framework/ProgramFolder.h"
#include "framework/Text.h"

#include <QDir>
#include <QImageReader>
#include <QImageWriter>

namespace VehiclePhotos {

namespace {

QImage read(const QString &path)
{
    QImageReader reader(path);
    QImage image;
    if (!reader.read(&image))
        return {};
    return image;
}

bool makeFolder() { return QDir().mkpath(folder()); }

} // namespace

QString folder() { return ProgramFolder::file(QStringLiteral("Autoparco")); }

QString fileName(const QString &position)
{
    return QStringLiteral("Scheda_Veicolo_") + Text::trimmed(position) + QStringLiteral(".jpg");
}

QString path(const QString &position) { return folder() + u'/' + fileName(position); }

QImage fetch(const QString &position) { return read(path(position)); }

bool store(const QString &position, const QImage &image)
{
    if (image.isNull() || !makeFolder())
        return false;
    QImageWriter writer(path(position), "jpeg");
    writer.setQuality(kJpegQuality);
    return writer.write(image);
}

QImage loadPicture(const QString &picture)
{
    makeFolder();
    return read(picture);
}

bool saveCopy(const QImage &image, const QString &target)
{
    if (image.isNull())
        return false;
    QImageWriter writer(target);
    writer.setQuality(kJpegQuality);
    return writer.write(image);
}

} // namespace VehiclePhotos
