#pragma once

#include "framework/RecordFile.h"
#include "framework/ScanTally.h"

#include <QString>

// Plates as the fleet compares them: two vehicles share a plate when their
// plates, trimmed and with a-z in capitals, are equal.
namespace VehiclePlates {

QString key(const QString &plate);

// The characters a plate never holds: the editor refuses them while typing.
inline const QString kRefused = QStringLiteral("&/<>£°ÀÁÂÄÇÈÉÊËÌÍÎÏÑÒÓÔÖÙÚÛÜàáâäçèéêëìíîïñòóôöùúûü");

struct Match {
    qint64 position = 0; // 1-based; 0 when no other vehicle has the plate
    ScanTally tally; // the records the scan could not read
};

// The first vehicle of the archive, other than the one at 1-based `except`
// (0 for a new sheet), whose plate equals `plate`. An empty plate matches
// nothing. Throws FileError when the archive cannot be opened.
Match findOther(const RecordFile &file, const QString &plate, qint64 except);

} // namespace VehiclePlates
