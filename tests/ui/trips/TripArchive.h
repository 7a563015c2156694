#pragma once

#include "framework/ProgramFolder.h"
#include "framework/RecordFile.h"
#include "trips/SchedaViaggio.h"

#include <QMap>
#include <QString>

// Trips for the tests of the trip windows: each one given by the fields that
// matter to the test, the others left empty.
using TripFields = QMap<QString, QString>;

inline QByteArray tripBytes(const TripFields &fields)
{
    auto trip = SchedaViaggio::make();
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        trip.put(it.key().toStdString(), it.value());
    return trip.bytes();
}

inline RecordFile tripArchive()
{
    return RecordFile(ProgramFolder::file(QString::fromLatin1(SchedaViaggio::kFileName)), SchedaViaggio::kSize);
}

// Appends the trips to the archive of the current program folder.
inline void addTrips(const QList<TripFields> &trips)
{
    const RecordFile file = tripArchive();
    for (const TripFields &fields : trips)
        file.append(tripBytes(fields));
}

// A finished trip as the editor saves it.
inline TripFields savedTrip(const QString &date, const QString &place, const QString &plate, bool underWay = false)
{
    return { { "DataPartenza", date }, { "OraPartenza", "08:30" }, { "Luogo", place }, { "Veicolo", "Fiat Ducato" },
        { "Targa", plate }, { "TotViaggiatori", "2" }, { "Litri01", "40" }, { "Importo01", "60,50" },
        { "Litri02", "0" }, { "Importo02", "0,00" }, { "Litri03", "0" }, { "Importo03", "0,00" }, { "Litri04", "0" },
        { "Importo04", "0,00" }, { "Litri05", "0" }, { "Importo05", "0,00" }, { "LitriTot", "40" },
        { "ImportoTot", "60,50" }, { "KmPartenza", "1000" }, { "KmRientro", "1250" }, { "KmPercorsi", "250" },
        { "InCorso", underWay ? QStringLiteral("S\u00ec") : QStringLiteral("No") } };
}
