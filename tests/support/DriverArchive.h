#pragma once

#include "drivers/SchedaConducente.h"
#include "framework/ProgramFolder.h"
#include "framework/RecordFile.h"

#include <QMap>
#include <QString>

// Drivers for the tests of the windows that read Conducenti.pro: each one given
// by the fields that matter to the test, the others left empty.
using DriverFields = QMap<QString, QString>;

inline QByteArray driverBytes(const DriverFields &fields)
{
    auto driver = SchedaConducente::make();
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        driver.put(it.key().toStdString(), it.value());
    return driver.bytes();
}

inline RecordFile driverArchive()
{
    return RecordFile(
        ProgramFolder::file(QString::fromLatin1(SchedaConducente::kFileName)), SchedaConducente::kSize);
}

// Appends the drivers to the archive of the current program folder.
inline void addDrivers(const QList<DriverFields> &drivers)
{
    const RecordFile file = driverArchive();
    for (const DriverFields &fields : drivers)
        file.append(driverBytes(fields));
}
