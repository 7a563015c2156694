#pragma once

#include "fleet/SchedaVeicolo.h"
#include "framework/ProgramFolder.h"
#include "framework/RecordFile.h"

#include <QMap>
#include <QString>

// Vehicles for the tests of the windows that read Parco_Automezzi.pro: each one
// given by the fields that matter to the test, the others left empty.
using VehicleFields = QMap<QString, QString>;

inline QByteArray vehicleBytes(const VehicleFields &fields)
{
    auto vehicle = SchedaVeicolo::make();
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        vehicle.put(it.key().toStdString(), it.value());
    return vehicle.bytes();
}

inline RecordFile vehicleArchive()
{
    return RecordFile(ProgramFolder::file(QString::fromLatin1(SchedaVeicolo::kFileName)), SchedaVeicolo::kSize);
}

// Appends the vehicles to the archive of the current program folder.
inline void addVehicles(const QList<VehicleFields> &vehicles)
{
    const RecordFile file = vehicleArchive();
    for (const VehicleFields &fields : vehicles)
        file.append(vehicleBytes(fields));
}
