#pragma once

#include "framework/ProgramFolder.h"
#include "framework/RecordFile.h"
#include "trips/SchedaViaggio.h"

#include <QMap>
#include <QString>

// Trips for the tests of the fuel and cost summary: each one given by the
// fields that matter to the test, the others left empty.
using TripFields = QMap<QString, QString>;

inline QByteArray tripBytes(const TripFields &fields)
{
    auto trip = SchedaViaggio::make();
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        trip.put(it.key().toStdString(), it.value());
    return trip.bytes();
}

// A trip as the editor saves it: departure, plate, destination and the three totals.
inline TripFields trip(const QString &departure, const QString &plate, const QString &destination,
    const QString &litres, const QString &kilometres, const QString &cost)
{
    return {
        { QStringLiteral("DataPartenza"), departure },
        { QStringLiteral("Targa"), plate },
        { QStringLiteral("Luogo"), destination },
        { QStringLiteral("Veicolo"), QStringLiteral("Fiat Ducato") },
        { QStringLiteral("LitriTot"), litres },
        { QStringLiteral("KmPercorsi"), kilometres },
        { QStringLiteral("ImportoTot"), cost },
    };
}

inline RecordFile tripArchive()
{
    return RecordFile(ProgramFolder::file(QString::fromLatin1(SchedaViaggio::kFileName)), SchedaViaggio::kSize);
}

// Appends the trips to the trip log of the current program folder.
inline void addTrips(const QList<TripFields> &trips)
{
    const RecordFile file = tripArchive();
    for (const TripFields &fields : trips)
        file.append(tripBytes(fields));
}
