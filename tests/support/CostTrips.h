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

// A small trip log for the consumption figures and charts, over the period
// 01/01/2026 - 30/06/2026 (figures worked out by hand in the tests):
//   January: AB123CD 40 l 500 km 70,00 and ZZ999ZZ 30 l 200 km 52,50;
//   February: no trip;
//   March: ab123cd (the same vehicle) 20 l 300 km 35,00, and CC333CC under way
//     (25 l, 44,00, no return reading yet);
//   April: CC333CC back the same day, 10 l 0 km 17,50;
//   May: ZZ999ZZ 15 l 100 km 26,00, and a ZZ999ZZ trip whose litres cannot be read;
//   June: AB123CD on the last day, 10 l 100 km 18,00, in a Fiat Doblò;
//   outside: AB123CD on 31/12/2025 and 01/07/2026, and a trip dated 31/02/2026.
inline QList<TripFields> fuelUseTrips()
{
    TripFields underWay = trip("12/03/2026", "CC333CC", "Napoli", "25", "-128400", "44,00");
    underWay.insert(QStringLiteral("InCorso"), QStringLiteral("S\u00EC"));
    TripFields last = trip("30/06/2026", "AB123CD", "Milano", "10", "100", "18,00");
    last.insert(QStringLiteral("Veicolo"), QStringLiteral("Fiat Dobl\u00F2"));
    return {
        trip("31/12/2025", "AB123CD", "Milano", "99", "999", "999,00"),
        trip("10/01/2026", "AB123CD", "Milano", "40", "500", "70,00"),
        trip("25/01/2026", "ZZ999ZZ", "Torino", "30", "200", "52,50"),
        trip("31/02/2026", "AB123CD", "Milano", "5", "50", "9,00"),
        trip("05/03/2026", "ab123cd", "Roma", "20", "300", "35,00"),
        underWay,
        trip("20/04/2026", "CC333CC", "Bari", "10", "0", "17,50"),
        trip("01/05/2026", "ZZ999ZZ", "Torino", "15", "100", "26,00"),
        trip("15/05/2026", "ZZ999ZZ", "Torino", "abc", "80", "14,00"),
        last,
        trip("01/07/2026", "AB123CD", "Milano", "88", "888", "888,00"),
    };
}
