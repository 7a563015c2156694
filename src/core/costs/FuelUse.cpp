/*
 * Adds up fuel use per vehicle and per month from the trip file. compute scans the file in parts,
 * and each part collects its selected trips into its own Run, with vehicles keyed by their
 * upper-cased plate. The runs are then merged in part order, so sums and the latest vehicle name
 * come out as one pass in file order would give them. The sorting helpers order the merged
 * vehicles for the charts, and the month helpers build their labels. Consumption ratios come only
 * from the rated totals.
 */
#include "FuelUse.h"

#include "framework/Cp1252.h"
#include "framework/ProgramFolder.h"
#include "framework/RawField.h"
#include "framework/RecordFile.h"
#include "framework/Text.h"
#include "trips/SchedaViaggio.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace FuelUse {

namespace {

// One trip as a run of the scan keeps it, to be added up afterwards in file order.
struct Entry {
    // This index is local to the run; the merge maps it to the report's index through global.
    int vehicle; // index into the run's own vehicles
    int month; // index into the period's months
    double litres;
    double kilometres;
    double cost;
    CostSummary::KmCount km;
};

struct RunVehicle {
    QString plate;
    // Merging by this key joins plates that differ only in a-z case, both within a run and across
    // runs.
    QString key; // the plate with a-z as capitals
    QString vehicle;
};

struct Run {
    std::vector<Entry> entries;
    QList<RunVehicle> vehicles;
    QHash<QString, int> byKey;
};

QString decoded(std::string_view bytes) { return Cp1252::decode(bytes.data(), qsizetype(bytes.size())); }

// dateKey is yyyymmdd. For a period starting in March 2025, departure 20260115 gives (2026 - 2025)
// * 12 + (1 - 3) = 10, the eleventh month. Departures before the first month give negative
// indices.
int monthIndex(int dateKey, int firstYear, int firstMonth)
{
    return (dateKey / 10000 - firstYear) * 12 + (dateKey / 100 % 100 - firstMonth);
}

} // namespace

std::optional<double> Vehicle::litresPer100Km() const
{
    // Only positive distances are added to ratedKilometres, so it is zero exactly when the vehicle
    // has no rated trip.
    if (ratedKilometres <= 0)
        return std::nullopt;
    return ratedLitres * 100.0 / ratedKilometres;
}

std::optional<double> Vehicle::costPerKm() const
{
    if (ratedKilometres <= 0)
        return std::nullopt;
    return ratedCost / ratedKilometres;
}

Report compute(const RecordFile &trips, const CostSummary::Filters &filters)
{
    const FieldSlot plate = fieldSlot(SchedaViaggio::kFields, "Targa");
    const FieldSlot vehicle = fieldSlot(SchedaViaggio::kFields, "Veicolo");
    const CostSummary::Selection selection(filters);

    Report report;
    // Months are listed only for a valid, ordered period. Otherwise months stays empty and every
    // entry falls outside the range check below, so only the vehicle totals fill.
    const bool period = filters.from.isValid() && filters.to.isValid() && filters.from <= filters.to;
    if (period) {
        // The loop starts on the first day of from's month, so a mid-month start still includes
        // that month. For example, from 15 March to 2 May gives March, April and May.
        for (QDate month(filters.from.year(), filters.from.month(), 1); month <= filters.to; month = month.addMonths(1))
            report.months.append({ month.year(), month.month() });
    }
    const int firstYear = filters.from.year();
    const int firstMonth = filters.from.month();

    // There is one Run per part, and the callback for part r writes only runs[r], so parts never
    // share a Run.
    const int runCount = trips.partsFor(trips.count());
    std::vector<Run> runs(static_cast<size_t>(runCount));
    const RecordFile::PartsScan scan = trips.scanParts(runCount, [&](int r, qint64, const char *record) {
        CostSummary::Selection::Values values;
        // Out drops the trip silently; Unreadable has the scan count the record in its tally.
        switch (selection.take(record, values)) {
        case CostSummary::Selection::Verdict::Out:
            return RecordFile::Step::Next;
        case CostSummary::Selection::Verdict::Unreadable:
            return RecordFile::Step::Unreadable;
        case CostSummary::Selection::Verdict::In:
            break;
        }
        Run &run = runs[size_t(r)];
        const QString name = decoded(RawField::text(record, plate));
        const QString key = Text::upperAscii(name);
        // On the first sight of a key in this run, the plate is kept as spelled there.
        auto it = run.byKey.constFind(key);
        if (it == run.byKey.cend()) {
            it = run.byKey.insert(key, int(run.vehicles.size()));
            run.vehicles.append({ name, key, {} });
        }
        // The latest trip names the vehicle.
        run.vehicles[*it].vehicle = decoded(RawField::text(record, vehicle));
        run.entries.push_back({ *it, monthIndex(values.departure, firstYear, firstMonth), values.litres,
            values.kilometres, values.cost, values.km });
        return RecordFile::Step::Next;
    });
    // Runs past the number of parts the scan reports are dropped before merging.
    runs.resize(size_t(scan.parts));
    report.tally = scan.tally;

    // Added up run after run, trip after trip: the sums come out as one pass over
    // the file in its order would give them, and as the summary gives them.
    QHash<QString, qsizetype> byKey;
    for (const Run &run : runs) {
        // Maps each run-local vehicle index to its index in report.vehicles.
        std::vector<qsizetype> global(size_t(run.vehicles.size()));
        for (qsizetype i = 0; i < run.vehicles.size(); ++i) {
            const RunVehicle &own = run.vehicles.at(i);
            auto it = byKey.constFind(own.key);
            if (it == byKey.cend()) {
                it = byKey.insert(own.key, report.vehicles.size());
                // A vehicle keeps the plate spelling from the earliest run that saw its key.
                report.vehicles.append({ own.plate, {} });
            }
            report.vehicles[*it].vehicle = own.vehicle;
            global[size_t(i)] = *it;
        }
        for (const Entry &entry : run.entries) {
            // Trips whose kilometres do not count still add their litres and cost to the vehicle
            // and the month.
            const bool counted = entry.km == CostSummary::KmCount::Counted;
            Vehicle &v = report.vehicles[global[size_t(entry.vehicle)]];
            ++v.trips;
            v.litres += entry.litres;
            v.cost += entry.cost;
            if (counted)
                v.kilometres += entry.kilometres;
            // A completed trip with no distance gives no consumption either.
            if (counted && entry.kilometres > 0) {
                ++v.ratedTrips;
                v.ratedKilometres += entry.kilometres;
                v.ratedLitres += entry.litres;
                v.ratedCost += entry.cost;
            }
            // Entries outside the period's months add only to the vehicle totals.
            if (entry.month >= 0 && entry.month < report.months.size()) {
                Month &m = report.months[entry.month];
                ++m.trips;
                m.litres += entry.litres;
                m.cost += entry.cost;
                if (counted)
                    m.kilometres += entry.kilometres;
            }
        }
    }
    // The sort is stable, so plates that fold equal keep their first-seen order.
    std::stable_sort(report.vehicles.begin(), report.vehicles.end(),
        [](const Vehicle &a, const Vehicle &b) { return Text::compareFolded(a.plate, b.plate) < 0; });
    return report;
}

Report compute(const CostSummary::Filters &filters)
{
    const RecordFile trips(ProgramFolder::file(QString::fromLatin1(SchedaViaggio::kFileName)), SchedaViaggio::kSize);
    return FuelUse::compute(trips, filters);
}

Report byVehicle(const RecordFile &trips, const QDate &from, const QDate &to)
{
    // Plate and destination filters are left empty, so only the departure dates select.
    return FuelUse::compute(trips, { {}, {}, from, to });
}

Report byVehicle(const QDate &from, const QDate &to) { return FuelUse::compute({ {}, {}, from, to }); }

QList<Vehicle> byConsumption(const QList<Vehicle> &vehicles)
{
    QList<Vehicle> out;
    // Vehicles without a ratio are left out here and listed by withoutConsumption.
    for (const Vehicle &v : vehicles)
        if (v.litresPer100Km())
            out.append(v);
    // Ties on litres per 100 km fall to cost per km and then to the plate, so equal consumption
    // still gives a fixed order.
    std::stable_sort(out.begin(), out.end(), [](const Vehicle &a, const Vehicle &b) {
        const double la = *a.litresPer100Km(), lb = *b.litresPer100Km();
        if (la != lb)
            return la > lb;
        const double ca = *a.costPerKm(), cb = *b.costPerKm();
        if (ca != cb)
            return ca > cb;
        return Text::compareFolded(a.plate, b.plate) < 0;
    });
    return out;
}

QList<Vehicle> withoutConsumption(const QList<Vehicle> &vehicles)
{
    QList<Vehicle> out;
    for (const Vehicle &v : vehicles)
        if (!v.litresPer100Km())
            out.append(v);
    std::stable_sort(out.begin(), out.end(),
        [](const Vehicle &a, const Vehicle &b) { return Text::compareFolded(a.plate, b.plate) < 0; });
    return out;
}

QList<Vehicle> byKilometres(const QList<Vehicle> &vehicles)
{
    QList<Vehicle> out = vehicles;
    std::stable_sort(out.begin(), out.end(), [](const Vehicle &a, const Vehicle &b) {
        if (a.kilometres != b.kilometres)
            return a.kilometres > b.kilometres;
        return Text::compareFolded(a.plate, b.plate) < 0;
    });
    return out;
}

QString monthLabel(const Month &month, bool withYear)
{
    // value gives an empty name for a month outside 1..12. left(3) keeps the first three letters
    // of the full name.
    const QString name = Text::monthNames().value(month.month - 1).left(3);
    return withYear ? name + u' ' + QString::number(month.year) : name;
}

QString monthName(const Month &month)
{
    return Text::monthNames().value(month.month - 1) + u' ' + QString::number(month.year);
}

bool spansYears(const QList<Month> &months)
{
    // An empty list, or one whose months all fall in one year, gives false.
    return !months.isEmpty() && months.first().year != months.last().year;
}

HelpTopic chartsHelp()
{
    return {
        QStringLiteral("Grafici dei consumi e dei costi del carburante"),
        {
            QStringLiteral(
                "La finestra dei grafici rappresenta i viaggi partiti nell'intervallo selezionato che soddisfano i "
                "filtri della targa e del luogo di destinazione: sono gli stessi viaggi del riepilogo dei consumi, "
                "con gli stessi totali."),
            QStringLiteral(
                "Il grafico Per mese mostra, per ciascun mese dell'intervallo, il costo del carburante in euro "
                "(barre) e i litri di carburante (linea). I mesi senza viaggi sono indicati con il valore zero. "
                "Ogni viaggio è attribuito al mese della sua data di partenza."),
            QStringLiteral(
                "Il grafico Consumi per veicolo mostra, per ciascuna targa, i litri per 100 km e il costo per km, "
                "ordinati dal veicolo che consuma di più. Nel calcolo entrano solo i viaggi conclusi con km "
                "percorsi maggiori di zero: i viaggi ancora in corso, quelli con km percorsi pari a zero o negativi "
                "non sono considerati. I veicoli che non hanno viaggi di questo tipo sono elencati sotto il grafico."),
            QStringLiteral(
                "Il grafico Km per veicolo mostra i chilometri percorsi da ciascun veicolo nell'intervallo; come "
                "nel riepilogo, i km dei viaggi in corso e quelli negativi non sono conteggiati."),
            QStringLiteral(
                "Passando con il mouse su una barra o su un punto della linea se ne legge il valore. Il pulsante "
                "Stampa stampa i tre grafici, uno per pagina; il pulsante Salva salva il grafico visualizzato come "
                "immagine PNG oppure i tre grafici come documento PDF."),
            QStringLiteral(
                "Le schede del registro dei viaggi che non è possibile leggere sono escluse dai grafici e il loro "
                "numero viene segnalato una sola volta all'apertura della finestra."),
        },
    };
}

} // namespace FuelUse
