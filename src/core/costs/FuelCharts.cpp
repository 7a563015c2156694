/*
 * Turns a FuelUse report into the three chart descriptions that the chart window plots. The first
 * shows months, with cost as bars and litres as a line. The second shows vehicles by consumption,
 * and the third shows vehicles by kilometres. Each builder sets the chart's texts and axes, then
 * walks one list from the report once. For each category it appends one value and one tooltip to
 * every series, so categories, values and tips always keep the same length.
 */
#include "FuelCharts.h"

#include "FuelUse.h"

#include "framework/Text.h"

#include <QSet>

#include <cmath>

namespace FuelCharts {

namespace {

// Sums of decimal amounts carry binary noise (0.1 + 0.2): shown to the cent.
QString quantity(double value) { return Text::fromNumber(std::round(value * 100.0) / 100.0); }

// Only exactly one trip takes the singular word, so zero trips read "0 viaggi".
QString tripsText(int trips, const char *one, const char *many)
{
    return QString::number(trips) + u' ' + QString::fromUtf8(trips == 1 ? one : many);
}

// "AB123CD (Fiat Ducato)", or the plate alone when the trips name no vehicle.
QString vehicleName(const FuelUse::Vehicle &v)
{
    const QString vehicle = Text::trimmed(v.vehicle);
    const QString plate = Text::trimmed(v.plate);
    // Both parts are trimmed, so a vehicle name made only of blanks counts as empty and the plate
    // stands alone.
    return vehicle.isEmpty() ? plate : plate + QStringLiteral(" (") + vehicle + u')';
}

// A plot needs every category name once; two plates that differ only in the
// blanks around them would otherwise share one place.
QString uniqueCategory(QSet<QString> &taken, const QString &name)
{
    // Tries the name itself, then "name (2)", "name (3)" and so on until one is free. For example,
    // plates " AB123CD" and "AB123CD " both trim to "AB123CD" and become "AB123CD" and "AB123CD
    // (2)".
    QString candidate = name;
    for (int n = 2; taken.contains(candidate); ++n)
        candidate = name + QStringLiteral(" (") + QString::number(n) + u')';
    taken.insert(candidate);
    return candidate;
}

// Shown in place of the chart when it has no categories, which here means no month or no vehicle
// to show.
const QString kNoTrips = QStringLiteral("Nessun viaggio nell'intervallo selezionato.");

} // namespace

// Unlike quantity, this always writes two decimals, so amounts line up in tooltips and tables.
QString euro(double value) { return QStringLiteral("\u20AC ") + Text::fixedText(value, 2); }

Chart monthly(const FuelUse::Report &report)
{
    Chart chart;
    chart.tab = QStringLiteral("Per mese");
    chart.title = QStringLiteral("Costo e litri di carburante per mese");
    chart.left = { QStringLiteral("Costo carburante (\u20AC)"), 0 };
    chart.right = { QStringLiteral("Litri"), 0 };
    chart.empty = kNoTrips;
    // The false rightAxis puts cost on the left axis, whose ticks have no decimals. The litres
    // series sets it true and reads against the right axis.
    Series cost { QStringLiteral("Costo carburante (\u20AC)"), Series::Kind::Bars, Series::Tone::Primary, false, {},
        {} };
    Series litres { QStringLiteral("Litri di carburante"), Series::Kind::Line, Series::Tone::Secondary, true, {}, {} };
    // Labels carry the year only when the first and last months fall in different years.
    const bool withYear = FuelUse::spansYears(report.months);
    // The report holds every month of the period, so a month without trips still gets a category
    // with zero values.
    for (const FuelUse::Month &m : report.months) {
        chart.categories.append(FuelUse::monthLabel(m, withYear));
        const QString month = FuelUse::monthName(m);
        const QString trips = tripsText(m.trips, "viaggio", "viaggi");
        cost.values.append(m.cost);
        cost.tips.append(
            month + QStringLiteral(": costo carburante ") + euro(m.cost) + QStringLiteral(" (") + trips + u')');
        litres.values.append(m.litres);
        litres.tips.append(month + QStringLiteral(": litri di carburante ") + quantity(m.litres) + QStringLiteral(" (")
            + trips + u')');
    }
    chart.series = { cost, litres };
    return chart;
}

Chart consumption(const FuelUse::Report &report)
{
    Chart chart;
    chart.tab = QStringLiteral("Consumi per veicolo");
    chart.title = QStringLiteral("Consumi per veicolo: litri per 100 km e costo per km");
    // Tick labels use one decimal for litres per 100 km and two for cost per km.
    chart.left = { QStringLiteral("Litri per 100 km"), 1 };
    chart.right = { QStringLiteral("Costo per km (\u20AC)"), 2 };
    // There are two different empty texts: one for no trips at all, and one for vehicles whose
    // trips cannot give a consumption.
    chart.empty = report.vehicles.isEmpty()
        ? kNoTrips
        : QStringLiteral(
            "Nessun veicolo ha viaggi conclusi con km percorsi maggiori di zero nell'intervallo selezionato.");
    Series perKm100 { QStringLiteral("Litri per 100 km"), Series::Kind::Bars, Series::Tone::Primary, false, {}, {} };
    Series perKm { QStringLiteral("Costo per km (\u20AC)"), Series::Kind::Bars, Series::Tone::Secondary, true, {}, {} };
    QSet<QString> taken;
    // byConsumption keeps only vehicles that have both ratios, so the two dereferences below never
    // meet an empty optional.
    for (const FuelUse::Vehicle &v : FuelUse::byConsumption(report.vehicles)) {
        // Categories are trimmed plates only; make and model appear only in the tooltips.
        chart.categories.append(uniqueCategory(taken, Text::trimmed(v.plate)));
        const double litres = *v.litresPer100Km();
        const double cost = *v.costPerKm();
        // The tooltip names what the ratio divides: the rated trips and rated kilometres, not the
        // vehicle's full totals.
        const QString basis = QStringLiteral(" (") + tripsText(v.ratedTrips, "viaggio concluso", "viaggi conclusi")
            + QStringLiteral(", ") + quantity(v.ratedKilometres) + QStringLiteral(" km)");
        perKm100.values.append(litres);
        perKm100.tips.append(vehicleName(v) + QStringLiteral(": ") + Text::fixedText(litres, 2)
            + QStringLiteral(" litri per 100 km") + basis);
        perKm.values.append(cost);
        // Cost per km is written with three decimals, one more than the axis ticks.
        perKm.tips.append(vehicleName(v) + QStringLiteral(": \u20AC ") + Text::fixedText(cost, 3)
            + QStringLiteral(" per km") + basis);
    }
    chart.series = { perKm100, perKm };
    QStringList left;
    // The vehicles left out of the plot are named in the note, as trimmed plates in plate order.
    for (const FuelUse::Vehicle &v : FuelUse::withoutConsumption(report.vehicles))
        left.append(Text::trimmed(v.plate));
    if (!left.isEmpty())
        chart.note = QStringLiteral("Veicoli senza viaggi conclusi con km percorsi maggiori di zero, esclusi dal "
                                    "grafico: ")
            + left.join(QStringLiteral(", ")) + u'.';
    return chart;
}

Chart kilometres(const FuelUse::Report &report)
{
    Chart chart;
    chart.tab = QStringLiteral("Km per veicolo");
    chart.title = QStringLiteral("Km percorsi per veicolo");
    chart.left = { QStringLiteral("Km percorsi"), 0 };
    chart.empty = kNoTrips;
    Series km { QStringLiteral("Km percorsi"), Series::Kind::Bars, Series::Tone::Primary, false, {}, {} };
    QSet<QString> taken;
    // byKilometres keeps every vehicle, including those that drove no counted kilometre.
    for (const FuelUse::Vehicle &v : FuelUse::byKilometres(report.vehicles)) {
        chart.categories.append(uniqueCategory(taken, Text::trimmed(v.plate)));
        // kilometres holds only trips whose distance counts, while trips counts every trip. A trip
        // still under way therefore raises the trip count in the tip but not the bar.
        km.values.append(v.kilometres);
        km.tips.append(vehicleName(v) + QStringLiteral(": ") + quantity(v.kilometres) + QStringLiteral(" km percorsi (")
            + tripsText(v.trips, "viaggio", "viaggi") + u')');
    }
    chart.series = { km };
    return chart;
}

} // namespace FuelCharts
