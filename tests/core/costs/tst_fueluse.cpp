#include "CostTrips.h"
#include "TestSupport.h"
#include "costs/CostSummary.h"
#include "costs/FuelUse.h"
#include "framework/Text.h"

#include <QtTest>

using CostSummary::Filters;

namespace {

QDate date(const char *text) { return *Text::parseDate(QString::fromLatin1(text)); }

Filters firstHalf(const QString &plate = {}, const QString &destination = {})
{
    return { plate, destination, date("01/01/2026"), date("30/06/2026") };
}

// "month trips litres km cost" for each month, to compare in one go.
QStringList monthRows(const QList<FuelUse::Month> &months)
{
    QStringList rows;
    for (const FuelUse::Month &m : months)
        rows.append(QStringLiteral("%1/%2 %3 %4 %5 %6")
                        .arg(m.month)
                        .arg(m.year)
                        .arg(m.trips)
                        .arg(Text::fromNumber(m.litres), Text::fromNumber(m.kilometres), Text::fromNumber(m.cost)));
    return rows;
}

QStringList platesOf(const QList<FuelUse::Vehicle> &vehicles)
{
    QStringList plates;
    for (const FuelUse::Vehicle &v : vehicles)
        plates.append(v.plate);
    return plates;
}

} // namespace

// Fuel use by month and by vehicle: the same trips as the summary, every month of
// the period, and the consumption only from completed trips with a distance.
class TestFuelUse : public QObject {
    Q_OBJECT

private slots:
    void monthsOfThePeriod_data()
    {
        QTest::addColumn<QString>("plate");
        QTest::addColumn<QString>("destination");
        QTest::addColumn<QStringList>("months");
        QTest::addColumn<int>("unreadable");

        QTest::newRow("every trip") << "" << ""
                                    << QStringList { "1/2026 2 70 700 122,5", "2/2026 0 0 0 0", "3/2026 2 45 300 79",
                                           "4/2026 1 10 0 17,5", "5/2026 1 15 100 26", "6/2026 1 10 100 18" }
                                    << 2;
        // A month whose only trip is filtered out stays, at zero; the trip that
        // cannot be read is still counted when it passes the filter.
        QTest::newRow("plate filter") << "zz" << ""
                                      << QStringList { "1/2026 1 30 200 52,5", "2/2026 0 0 0 0", "3/2026 0 0 0 0",
                                             "4/2026 0 0 0 0", "5/2026 1 15 100 26", "6/2026 0 0 0 0" }
                                      << 1;
        QTest::newRow("destination filter") << "" << "MILANO"
                                            << QStringList { "1/2026 1 40 500 70", "2/2026 0 0 0 0",
                                                   "3/2026 0 0 0 0", "4/2026 0 0 0 0", "5/2026 0 0 0 0",
                                                   "6/2026 1 10 100 18" }
                                            << 1;
    }

    void monthsOfThePeriod()
    {
        QFETCH(QString, plate);
        QFETCH(QString, destination);
        QFETCH(QStringList, months);
        QFETCH(int, unreadable);
        TempProgramFolder folder;
        addTrips(fuelUseTrips());
        const Filters filters = firstHalf(plate, destination);
        const FuelUse::Report report = FuelUse::compute(filters);
        QCOMPARE(monthRows(report.months), months);
        QCOMPARE(report.tally.unreadable(), qint64(unreadable));

        // The months add up to the summary's totals over the same selection.
        const CostSummary::Summary summary = CostSummary::compute(filters);
        double litres = 0, kilometres = 0, cost = 0;
        for (const FuelUse::Month &m : report.months) {
            litres += m.litres;
            kilometres += m.kilometres;
            cost += m.cost;
        }
        QCOMPARE(Text::fromNumber(litres), summary.litresText());
        QCOMPARE(Text::fromNumber(kilometres), summary.kilometresText());
        QCOMPARE(Text::amountText(Text::fromNumber(cost)), summary.costText());
        QCOMPARE(report.tally.unreadable(), summary.tally.unreadable());
    }

    // The first and the last day of a period that does not start on the 1st.
    void monthsFromAnyDay()
    {
        TempProgramFolder folder;
        addTrips({ trip("14/03/2026", "AA", "X", "1", "10", "2"), trip("15/03/2026", "AA", "X", "3", "30", "4"),
            trip("02/05/2026", "AA", "X", "5", "50", "6"), trip("03/05/2026", "AA", "X", "7", "70", "8") });
        const FuelUse::Report report = FuelUse::compute({ {}, {}, date("15/03/2026"), date("02/05/2026") });
        QCOMPARE(monthRows(report.months),
            QStringList({ "3/2026 1 3 30 4", "4/2026 0 0 0 0", "5/2026 1 5 50 6" }));
        // Across the new year the months go on in calendar order.
        const FuelUse::Report across = FuelUse::compute({ {}, {}, date("20/11/2025"), date("10/02/2026") });
        QCOMPARE(monthRows(across.months),
            QStringList({ "11/2025 0 0 0 0", "12/2025 0 0 0 0", "1/2026 0 0 0 0", "2/2026 0 0 0 0" }));
        QVERIFY(FuelUse::spansYears(across.months));
        QCOMPARE(FuelUse::monthLabel(across.months.at(1), true), QStringLiteral("Dic 2025"));
        QCOMPARE(FuelUse::monthLabel(report.months.at(2), false), QStringLiteral("Mag"));
        QCOMPARE(FuelUse::monthName(report.months.at(0)), QStringLiteral("Marzo 2026"));
    }

    void vehicles()
    {
        TempProgramFolder folder;
        addTrips(fuelUseTrips());
        const FuelUse::Report report = FuelUse::compute(firstHalf());
        QCOMPARE(platesOf(report.vehicles), QStringList({ "AB123CD", "CC333CC", "ZZ999ZZ" }));

        const FuelUse::Vehicle &ab = report.vehicles.at(0);
        QCOMPARE(ab.vehicle, QStringLiteral("Fiat Dobl\u00F2")); // its latest trip
        QCOMPARE(ab.trips, 3);
        QCOMPARE(ab.kilometres, 900.0);
        QCOMPARE(ab.litres, 70.0);
        QCOMPARE(ab.cost, 123.0);
        QCOMPARE(*ab.litresPer100Km(), 70.0 * 100.0 / 900.0);
        QCOMPARE(*ab.costPerKm(), 123.0 / 900.0);

        // Under way and back with no distance: in the totals, not in a consumption.
        const FuelUse::Vehicle &cc = report.vehicles.at(1);
        QCOMPARE(cc.trips, 2);
        QCOMPARE(cc.kilometres, 0.0);
        QCOMPARE(cc.litres, 35.0);
        QCOMPARE(cc.cost, 61.5);
        QCOMPARE(cc.ratedTrips, 0);
        QVERIFY(!cc.litresPer100Km());
        QVERIFY(!cc.costPerKm());

        const FuelUse::Vehicle &zz = report.vehicles.at(2);
        QCOMPARE(zz.trips, 2);
        QCOMPARE(*zz.litresPer100Km(), 15.0);
        QCOMPARE(*zz.costPerKm(), 78.5 / 300.0);

        QCOMPARE(platesOf(FuelUse::byConsumption(report.vehicles)), QStringList({ "ZZ999ZZ", "AB123CD" }));
        QCOMPARE(platesOf(FuelUse::withoutConsumption(report.vehicles)), QStringList({ "CC333CC" }));
        QCOMPARE(platesOf(FuelUse::byKilometres(report.vehicles)), QStringList({ "AB123CD", "ZZ999ZZ", "CC333CC" }));
    }

    // A vehicle with a trip still under way: its fuel would raise the consumption
    // of the completed trips if it were divided by their distance.
    void consumptionLeavesOutTripsUnderWay()
    {
        TempProgramFolder folder;
        TripFields underWay = trip("10/02/2026", "AB123CD", "Roma", "20", "-128400", "30,00");
        underWay.insert(QStringLiteral("InCorso"), QStringLiteral("S\u00EC"));
        addTrips({ trip("03/02/2026", "AB123CD", "Milano", "40", "500", "75,00"), underWay,
            trip("04/02/2026", "AB123CD", "Milano", "10", "-20", "15,00") });
        const FuelUse::Report report = FuelUse::byVehicle(date("01/01/2026"), date("31/12/2026"));
        QCOMPARE(report.vehicles.size(), 1);
        const FuelUse::Vehicle &v = report.vehicles.first();
        QCOMPARE(v.litres, 70.0);
        QCOMPARE(v.kilometres, 500.0);
        QCOMPARE(*v.litresPer100Km(), 8.0);
        QCOMPARE(*v.costPerKm(), 0.15);
    }

    // Many trips go through the scan on both cores; the sums must be those of one
    // pass in file order, plate by plate and month by month.
    void largeArchiveAddsUpInFileOrder()
    {
        TempProgramFolder folder;
        QList<TripFields> trips;
        double litres[12] = {};
        for (int i = 0; i < 6000; ++i) {
            const int month = i % 12 + 1;
            const QString litre = QStringLiteral("%1,%2").arg(i % 37).arg(i % 10);
            trips.append(trip(QStringLiteral("%1/%2/2026").arg(i % 28 + 1, 2, 10, QLatin1Char('0')).arg(month, 2, 10,
                                  QLatin1Char('0')),
                QStringLiteral("P%1").arg(i % 50), QStringLiteral("X"), litre, QString::number(i % 300), "1,1"));
            litres[month - 1] += *Text::toNumber(litre);
        }
        addTrips(trips);
        const FuelUse::Report report = FuelUse::compute({ {}, {}, date("01/01/2026"), date("31/12/2026") });
        QCOMPARE(report.months.size(), 12);
        QCOMPARE(report.vehicles.size(), 50);
        for (int m = 0; m < 12; ++m) {
            QCOMPARE(report.months.at(m).trips, 500);
            QCOMPARE(report.months.at(m).litres, litres[m]);
        }
    }

    void helpStatesTheRule()
    {
        const HelpTopic help = FuelUse::chartsHelp();
        QVERIFY(help.text().contains(QStringLiteral("solo i viaggi conclusi con km percorsi maggiori di zero")));
        QVERIFY(help.text().contains(QStringLiteral("I mesi senza viaggi sono indicati con il valore zero")));
    }
};

QTEST_GUILESS_MAIN(TestFuelUse)
#include "tst_fueluse.moc"
