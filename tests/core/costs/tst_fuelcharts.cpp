/*
 * Checks the chart model that FuelCharts builds from a FuelUse::Report. It covers number texts
 * with a comma decimal, month categories that name the year when the period crosses a new year,
 * one category per plate even when plates clash, and the note and empty messages for vehicles
 * without a consumption. The reports are filled by hand instead of computed from trips, so each
 * test fixes exactly the figures the chart sees.
 */
#include "costs/FuelCharts.h"
#include "costs/FuelUse.h"
#include "framework/Text.h"

#include <QtTest>

namespace {

// Builds a one-trip vehicle. When ratedKm is above zero the whole trip counts as rated, so the
// rated litres and cost equal the totals. Otherwise every rated field is zero and the vehicle has
// no consumption, as with vehicle("BB222BB", 0, 12, 20, 0).
FuelUse::Vehicle vehicle(const QString &plate, double km, double litres, double cost, double ratedKm)
{
    FuelUse::Vehicle v;
    v.plate = plate;
    v.vehicle = QStringLiteral("Iveco Daily");
    v.trips = 1;
    v.kilometres = km;
    v.litres = litres;
    v.cost = cost;
    v.ratedTrips = ratedKm > 0 ? 1 : 0;
    v.ratedKilometres = ratedKm;
    v.ratedLitres = ratedKm > 0 ? litres : 0;
    v.ratedCost = ratedKm > 0 ? cost : 0;
    return v;
}

} // namespace

// The chart model built from fuel-use figures: labels, order, texts and formats.
class TestFuelCharts : public QObject {
    Q_OBJECT

private slots:
    // The "no negative zero" row rounds -0.001 to two decimals, and it must print as 0,00 with no
    // minus sign.
    void formats_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        QTest::newRow("comma") << 1234.5 << 2 << "1234,50";
        QTest::newRow("rounded") << 0.26166 << 3 << "0,262";
        QTest::newRow("no negative zero") << -0.001 << 2 << "0,00";
        QTest::newRow("negative") << -3.5 << 1 << "-3,5";
        QTest::newRow("whole") << 7.0 << 0 << "7";
    }
    void formats()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, text);
        QCOMPARE(Text::fixedText(value, decimals), text);
        // The euro text is only checked at two decimals, where it is the fixed text after the euro
        // sign and a space: 1234.5 gives "€ 1234,50".
        if (decimals == 2)
            QCOMPARE(FuelCharts::euro(value), QStringLiteral("\u20AC ") + text);
    }

    // A period across the new year names the year under each month.
    void monthsAcrossYears()
    {
        FuelUse::Report report;
        // December has one trip, 10 litres and a cost of 18.79. January is all zero yet still gets
        // its own category and a zero value.
        report.months = { { 2025, 12, 1, 100, 10, 18.79 }, { 2026, 1, 0, 0, 0, 0 } };
        const FuelCharts::Chart chart = FuelCharts::monthly(report);
        QCOMPARE(chart.categories, QStringList({ "Dic 2025", "Gen 2026" }));
        // Series 0 carries the cost and series 1 the litres, and the litres series is drawn on the
        // right axis.
        QCOMPARE(chart.series.at(0).values, QList<double>({ 18.79, 0 }));
        QCOMPARE(
            chart.series.at(0).tips.at(1), QStringLiteral("Gennaio 2026: costo carburante \u20AC 0,00 (0 viaggi)"));
        QCOMPARE(chart.series.at(1).tips.at(0), QStringLiteral("Dicembre 2025: litri di carburante 10 (1 viaggio)"));
        QVERIFY(chart.series.at(1).rightAxis);
    }

    // Plates that trim to the same text still get a category each; the vehicles
    // without a consumption are named in the note, not plotted.
    void vehicles()
    {
        FuelUse::Report report;
        // The first two plates differ only by a trailing space. Their consumptions are 30 l over
        // 300 km, giving 10, and 5 l over 100 km, giving 5. BB222BB has no rated distance.
        report.vehicles = { vehicle(QStringLiteral("AA111AA"), 300, 30, 56.37, 300),
            vehicle(QStringLiteral("AA111AA "), 100, 5, 9.4, 100), vehicle(QStringLiteral("BB222BB"), 0, 12, 20, 0) };
        const FuelCharts::Chart consumption = FuelCharts::consumption(report);
        QCOMPARE(consumption.categories, QStringList({ "AA111AA", "AA111AA (2)" }));
        QCOMPARE(consumption.series.at(0).values, QList<double>({ 10, 5 }));
        QCOMPARE(consumption.note,
            QStringLiteral("Veicoli senza viaggi conclusi con km percorsi maggiori di zero, esclusi dal grafico: "
                           "BB222BB."));
        // The kilometre chart plots every vehicle, the zero-km one included, so nothing is left
        // for a note.
        const FuelCharts::Chart km = FuelCharts::kilometres(report);
        QCOMPARE(km.categories, QStringList({ "AA111AA", "AA111AA (2)", "BB222BB" }));
        QCOMPARE(km.series.at(0).values, QList<double>({ 300, 100, 0 }));
        QVERIFY(km.note.isEmpty());

        // A report with no vehicles and one whose vehicles all lack a consumption give different
        // empty messages.
        FuelUse::Report none;
        QCOMPARE(FuelCharts::consumption(none).empty, QStringLiteral("Nessun viaggio nell'intervallo selezionato."));
        none.vehicles = { vehicle(QStringLiteral("BB222BB"), 0, 12, 20, 0) };
        QVERIFY(FuelCharts::consumption(none).categories.isEmpty());
        QVERIFY(FuelCharts::consumption(none).empty.startsWith(QStringLiteral("Nessun veicolo ha viaggi conclusi")));
    }
};

QTEST_MAIN(TestFuelCharts)
#include "tst_fuelcharts.moc"
