#pragma once

#include "framework/RecordRemoval.h"

#include <QImage>
#include <QString>

// The vehicle photos: one JPEG per vehicle in the Autoparco folder of the program
// folder, named after the record's 1-based position, which never changes.
namespace VehiclePhotos {

inline constexpr int kJpegQuality = 90;

QString folder();
// "Scheda_Veicolo_" + the position as the position label shows it, trimmed + ".jpg".
QString fileName(const QString &position);
QString path(const QString &position);
// The photos as files named after positions, for a removal of a vehicle: the
// photos of the later vehicles follow their records.
RecordRemoval::PositionalFiles positionalFiles();

// The stored photo of a position; a null image when there is none or it cannot be read.
QImage fetch(const QString &position);
// Writes the picture at its full size as the position's JPEG, creating the folder.
// The old file is replaced only once the new one is written whole.
bool store(const QString &position, const QImage &image);

// A picture the user picked; a null image when it is not a readable picture.
// Only a regular file is read: `notAFile` tells when a device, a pipe or a
// folder was refused unread. Creates the photo folder as the store does.
QImage loadPicture(const QString &path, bool *notAFile = nullptr);
// Writes a copy encoded by the name's extension; false when the extension names
// no picture format or the file cannot be written (an old file is then kept whole).
bool saveCopy(const QImage &image, const QString &path);

} // namespace VehiclePhotos
