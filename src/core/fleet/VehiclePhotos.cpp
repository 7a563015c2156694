/*
 * Keeps one JPEG per vehicle in a folder under the program folder, keyed by the record's position,
 * and reads and writes pictures the user picks. Every read goes through read(), which opens the
 * file with SourceFile::open and decodes it with QImageReader. Every write goes through
 * writeWhole(), which encodes in memory and commits through QSaveFile. store() and loadPicture()
 * create the folder before working.
 */
#include "VehiclePhotos.h"

#include "framework/ProgramFolder.h"
#include "framework/SourceFile.h"
#include "framework/Text.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>

namespace VehiclePhotos {

namespace {

// Returns a null image on a failed open or a failed decode. The open outcome is passed back only
// when asked for, so loadPicture() can tell a refused non-file from an unreadable picture.
QImage read(const QString &path, SourceFile::Opening *opening = nullptr)
{
    QFile file;
    const SourceFile::Opening opened = SourceFile::open(file, path);
    // Set before the outcome is checked, so the caller also learns of NotAFile and Failed.
    if (opening)
        *opening = opened;
    if (opened != SourceFile::Opening::Opened)
        return {};
    QImageReader reader(&file);
    QImage image;
    if (!reader.read(&image))
        return {};
    return image;
}

// QDir::mkpath also returns true when the folder already exists.
bool makeFolder() { return QDir().mkpath(folder()); }

// Encoded in memory, then written aside and renamed over the old file, so a
// failure part-way leaves the old picture whole. The write is unbuffered and
// checked: a short write into QSaveFile's buffer is not always noticed by commit().
bool writeWhole(const QImage &image, const QString &target, const QByteArray &format)
{
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // The quality is set for every format; saveCopy() also uses it for non-JPEG formats, where its
    // effect is up to that format's writer.
    writer.setQuality(kJpegQuality);
    if (!writer.write(image))
        return false;
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    if (file.write(encoded) != encoded.size()) {
        // Discards the temporary file, so the target stays as it was.
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace

QString folder() { return ProgramFolder::file(QStringLiteral("Autoparco")); }

QString fileName(const QString &position)
{
    // Example: position " 7" gives "Scheda_Veicolo_7.jpg".
    return QStringLiteral("Scheda_Veicolo_") + Text::trimmed(position) + QStringLiteral(".jpg");
}

QString path(const QString &position) { return folder() + u'/' + fileName(position); }

RecordRemoval::PositionalFiles positionalFiles()
{
    // The same prefix and suffix as fileName(), so a removal finds the files this module writes.
    return { folder(), QStringLiteral("Scheda_Veicolo_"), QStringLiteral(".jpg") };
}

QImage fetch(const QString &position) { return read(path(position)); }

bool store(const QString &position, const QImage &image)
{
    // A null image is refused before the disk is touched.
    if (image.isNull() || !makeFolder())
        return false;
    return writeWhole(image, path(position), "jpeg");
}

QImage loadPicture(const QString &picture, bool *notAFile)
{
    // The result is ignored: reading a picture does not need the folder.
    makeFolder();
    SourceFile::Opening opening = SourceFile::Opening::Failed;
    QImage image = read(picture, &opening);
    if (notAFile)
        *notAFile = opening == SourceFile::Opening::NotAFile;
    return image;
}

bool saveCopy(const QImage &image, const QString &target)
{
    // Example: "Foto.PNG" gives "png". A name without an extension gives an empty format, which no
    // writer lists, so the copy is refused.
    const QByteArray format = QFileInfo(target).suffix().toLower().toLatin1();
    if (image.isNull() || !QImageWriter::supportedImageFormats().contains(format))
        return false;
    return writeWhole(image, target, format);
}

} // namespace VehiclePhotos
