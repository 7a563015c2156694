/*
 * Tests CostSummary over trip records written into a temporary program folder with the trip() and
 * addTrips() helpers. Filters pick trips by plate text, destination text and a departure period.
 * compute() lists each matching trip as a fixed-width line, sorts the lines and totals litres,
 * kilometres and cost. Kilometres of trips under way or with a negative distance stay out of the
 * total and are described by kmLeftOutText(), while unreadable records are counted in the tally
 * and named by record number. A random archive checks the computation scanned by several threads
 * against one plain scan, and the last test covers the printed memo.
 */
#include "CostTrips.h"
#include "TestSupport.h"
#include "costs/CostSummary.h"
#include "framework/ListLine.h"
#include "framework/Text.h"

#include <QFile>
#include <QRandomGenerator>
#include <QtTest>

using CostSummary::Filters;

namespace {

// Dereferences the parsed date without a check, so it suits only literal valid dates.
QDate date(const char *text) { return *Text::parseDate(QString::fromLatin1(text)); }

// The plate field of each listed line, in list order.
QStringList platesOf(const QStringList &lines)
{
    // The plate column starts at character 94: "Dal: " 5, date 10, 2 blanks, "Al: " 4, date 10, 2,
    // destination 25, 2, vehicle 25, then "  Targa: " 9, which adds up to 94. It is 10 wide, and
    // trimming drops its padding.
    QStringList plates;
    for (const QString &line : lines)
        plates.append(line.mid(94, 10).trimmed());
    return plates;
}

} // namespace

// The summary over the trip log: which trips it lists, how it totals them, its
// line, and what it does with trips it cannot read.
class TestCostSummary : public QObject {
    Q_OBJECT

private slots:
    void filters_data()
    {
        QTest::addColumn<QString>("plate");
        QTest::addColumn<QString>("destination");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        // inUse is what filtersInUse() returns. Across these rows the period never adds to it;
        // only a plate or destination that is not blank does.
        QTest::addColumn<int>("inUse");
        QTest::addColumn<QStringList>("plates"); // listed, in list order

        // The archive (see filters()): departure, plate, destination.
        //   1 01/03/2026 AB123CD Milano        2 15/03/2026 XY999ZZ Roma centro
        //   3 31/12/2025 AB123CD Milano        4 16/03/2026 KAB01   Torino
        //   5 02/03/2026 ZZ000ZZ Città di Èze  6 14/03/2026 CD444AB Milano Nord
        QTest::newRow("no filter, whole year")
            << "" << "" << "01/01/2026" << "31/12/2026" << 0
            << QStringList { "AB123CD", "ZZ000ZZ", "CD444AB", "XY999ZZ", "KAB01" };
        // Plate matching ignores ASCII case and finds the text anywhere, so "ab" matches AB123CD,
        // CD444AB and KAB01.
        QTest::newRow("plate in small letters, anywhere in the plate")
            << "ab" << "" << "01/01/2026" << "31/12/2026" << 1 << QStringList { "AB123CD", "CD444AB", "KAB01" };
        QTest::newRow("plate and destination must both match")
            << "AB" << "milano" << "01/01/2026" << "31/12/2026" << 2 << QStringList { "AB123CD", "CD444AB" };
        QTest::newRow("destination of blanks only is not in use")
            << "" << "   " << "01/03/2026" << "15/03/2026" << 0
            << QStringList { "AB123CD", "ZZ000ZZ", "CD444AB", "XY999ZZ" };
        QTest::newRow("plate with a destination of blanks: other plates do not score")
            << "AB" << "  " << "01/01/2026" << "31/12/2026" << 1 << QStringList { "AB123CD", "CD444AB", "KAB01" };
        // "Milano " matches only "Milano Nord ", since the trailing blank must be present and the
        // plain "Milano" destinations lack it.
        QTest::newRow("trailing blank is in use and must be found")
            << "" << "Milano " << "01/01/2026" << "31/12/2026" << 1 << QStringList { "CD444AB" };
        // ASCII letters are compared without case but È and è are not folded, so "èze" misses the
        // stored "Èze" while "ÈZE" finds it.
        QTest::newRow("accented capitals are not folded")
            << "" << "èze" << "01/01/2026" << "31/12/2026" << 1 << QStringList {};
        QTest::newRow("accented letter as stored")
            << "" << "ÈZE" << "01/01/2026" << "31/12/2026" << 1 << QStringList { "ZZ000ZZ" };
        // Lines follow departure day: 02/03, 14/03, 15/03, with both ends of the period included.
        QTest::newRow("both bounds included")
            << "" << "" << "02/03/2026" << "15/03/2026" << 0
            << QStringList { "ZZ000ZZ", "CD444AB", "XY999ZZ" };
        QTest::newRow("one-day period")
            << "" << "" << "16/03/2026" << "16/03/2026" << 0 << QStringList { "KAB01" };
        // The trip leaving on 31/12/2025 and back on 02/01/2026 spans 01/01/2026, yet it is
        // selected only by its departure.
        QTest::newRow("departure counts, not the return")
            << "" << "" << "01/01/2026" << "01/01/2026" << 0 << QStringList {};
        QTest::newRow("departed in the period, back after it")
            << "" << "" << "31/12/2025" << "31/12/2025" << 0 << QStringList { "AB123CD" };
        QTest::newRow("plate not in the fleet")
            << "QQ" << "" << "01/01/2026" << "31/12/2026" << 1 << QStringList {};
        QTest::newRow("character outside the code page is found nowhere")
            << "\u4E2D" << "" << "01/01/2026" << "31/12/2026" << 1 << QStringList {};
    }

    void filters()
    {
        QFETCH(QString, plate);
        QFETCH(QString, destination);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(int, inUse);
        QFETCH(QStringList, plates);
        TempProgramFolder folder;
        TripFields crossing = trip("31/12/2025", "AB123CD", "Milano", "10", "10", "10,00");
        crossing.insert("DataRientro", "02/01/2026");
        // trip() takes departure, plate, destination, litres, kilometres and cost, as the totals
        // tests use it. "Milano Nord " keeps a trailing blank that the trailing-blank row relies
        // on.
        addTrips({
            trip("01/03/2026", "AB123CD", "Milano", "40", "120", "60,50"),
            trip("15/03/2026", "XY999ZZ", "Roma centro", "35", "80", "52,25"),
            crossing,
            trip("16/03/2026", "KAB01", "Torino", "5", "8", "7,00"),
            trip("02/03/2026", "ZZ000ZZ", "Città di Èze", "1", "1", "1,00"),
            trip("14/03/2026", "CD444AB", "Milano Nord ", "2", "2", "2,00"),
        });
        // The fields are plate, destination, from and to, in that order.
        const Filters filters { plate, destination, *Text::parseDate(from), *Text::parseDate(to) };
        QCOMPARE(CostSummary::filtersInUse(filters), inUse);
        const CostSummary::Summary summary = CostSummary::compute(filters);
        QCOMPARE(platesOf(summary.lines.toStringList()), plates);
        // No record here is unreadable, so the tally stays clean for every row.
        QVERIFY(summary.tally.clean());
    }

    void totals_data()
    {
        QTest::addColumn<QStringList>("litres");
        QTest::addColumn<QStringList>("kilometres");
        QTest::addColumn<QStringList>("costs");
        QTest::addColumn<QString>("litresText");
        QTest::addColumn<QString>("kilometresText");
        QTest::addColumn<QString>("costText");
        // Totals use decimal commas. Litres and kilometres show only the digits needed, and cost
        // shows at least two decimals and keeps four when given. For example, 0,1 + 0,2 prints as
        // "0,3", and 10,1235 + 1 gives "11,1235". The -150 km are left out, so the km total is 40,
        // while the litres still sum 12,5 + 3 = 15,5.
        QTest::newRow("two trips") << QStringList { "40", "35" } << QStringList { "120", "80" }
                                   << QStringList { "60,50", "52,25" } << "75" << "200" << "112,75";
        QTest::newRow("none") << QStringList {} << QStringList {} << QStringList {} << "0" << "0" << "0,00";
        QTest::newRow("tenths add up without a long fraction")
            << QStringList { "0,1", "0,2" } << QStringList { "1", "2" } << QStringList { "0,1", "0,2" } << "0,3"
            << "3" << "0,30";
        QTest::newRow("negative distance left out of the km total, four decimals")
            << QStringList { "12,5", "3" } << QStringList { "-150", "40" } << QStringList { "10,1235", "1" } << "15,5"
            << "40" << "11,1235";
        QTest::newRow("whole cost gets two decimals")
            << QStringList { "0", "0" } << QStringList { "0", "0" } << QStringList { "7", "3" } << "0" << "0" << "10,00";
    }

    void totals()
    {
        QFETCH(QStringList, litres);
        QFETCH(QStringList, kilometres);
        QFETCH(QStringList, costs);
        TempProgramFolder folder;
        // Each trip is added by its own call, all on 10/05/2026 for AA000AA to Bari, inside the
        // year used below.
        for (qsizetype i = 0; i < litres.size(); ++i)
            addTrips({ trip("10/05/2026", "AA000AA", "Bari", litres.at(i), kilometres.at(i), costs.at(i)) });
        const auto summary = CostSummary::compute({ {}, {}, date("01/01/2026"), date("31/12/2026") });
        QTEST(summary.litresText(), "litresText");
        QTEST(summary.kilometresText(), "kilometresText");
        QTEST(summary.costText(), "costText");
        // Every trip is listed, even one whose kilometres stay out of the total.
        QCOMPARE(summary.lines.size(), litres.size());
    }

    // A trip under way or with a negative distance is listed, its litres and
    // cost count, but its kilometres stay out of the total and are said.
    void kilometresLeftOut_data()
    {
        QTest::addColumn<QStringList>("kilometres");
        QTest::addColumn<QStringList>("inProgress");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("note");
        QTest::newRow("all counted") << QStringList { "120", "80" } << QStringList { "No", "No" } << "200" << "";
        QTest::newRow("saved under way with no return reading")
            << QStringList { "120", "-128400" } << QStringList { "No", "Sì" } << "120"
            << "Il totale dei km percorsi esclude 1 viaggio in corso (km al rientro non ancora noti).";
        // A trip under way is left out whatever its distance, so 35 and 10 both drop and 120
        // remains.
        QTest::newRow("under way with a distance")
            << QStringList { "120", "35", "10" } << QStringList { "No", "Sì", "Sì" } << "120"
            << "Il totale dei km percorsi esclude 2 viaggi in corso (km al rientro non ancora noti).";
        // An empty InCorso counts as a completed trip, so the -3 trip joins -150 as negative.
        QTest::newRow("negative distance of a completed trip")
            << QStringList { "120", "-150", "-3" } << QStringList { "No", "No", "" } << "120"
            << "Il totale dei km percorsi esclude 2 viaggi con km percorsi negativi (km al rientro inferiori a "
               "quelli alla partenza).";
        // The -128400 trip under way counts once, as in progress and not also as negative; with
        // -150 out too, only the "0" trip remains, for a total of 0.
        QTest::newRow("both")
            << QStringList { "-150", "-128400", "0" } << QStringList { "No", "Sì", "No" } << "0"
            << "Il totale dei km percorsi esclude 1 viaggio in corso (km al rientro non ancora noti) e 1 viaggio "
               "con km percorsi negativi (km al rientro inferiori a quelli alla partenza).";
    }
    void kilometresLeftOut()
    {
        QFETCH(QStringList, kilometres);
        QFETCH(QStringList, inProgress);
        TempProgramFolder folder;
        for (qsizetype i = 0; i < kilometres.size(); ++i) {
            TripFields fields = trip("10/05/2026", "AA000AA", "Bari", "10", kilometres.at(i), "5,00");
            fields.insert("InCorso", inProgress.at(i));
            addTrips({ fields });
        }
        const auto summary = CostSummary::compute({ {}, {}, date("01/01/2026"), date("31/12/2026") });
        QCOMPARE(summary.lines.size(), kilometres.size());
        QTEST(summary.kilometresText(), "total");
        // Each trip carries 10 litres, so the litres total is 10 per trip, including trips whose
        // kilometres are left out.
        QCOMPARE(summary.litres, 10.0 * double(kilometres.size()));
        QTEST(summary.kmLeftOutText(), "note");
    }

    void lineLayout()
    {
        // The columns are fixed. Destination and vehicle are cut to 25 characters, and the plate
        // is trimmed, kept in lower case and padded to 10. Litres are padded to 5, kilometres are
        // cut to 10 ("1234567890123" becomes "1234567890"), and the cost ends the line unpadded
        // after the euro sign.
        TripFields fields = trip("05/04/2026", "  ab123cd  ", "Stazione Centrale di Milano Porta Garibaldi", "40",
            "1234567890123", "60,50");
        fields.insert("DataRientro", "06/04/2026");
        fields.insert("Veicolo", "Mercedes-Benz Sprinter 316 CDI");
        const QString expected = QStringLiteral("Dal: 05/04/2026  Al: 06/04/2026  Stazione Centrale di Mila  "
                                                "Mercedes-Benz Sprinter 31  Targa: ab123cd     Litri: 40     "
                                                "Km: 1234567890  Costo: \u20AC 60,50");
        QCOMPARE(CostSummary::lineText(tripBytes(fields)), expected);
        // An empty return date and a short cost keep the columns in place.
        const QString open = CostSummary::lineText(tripBytes(trip("05/04/2026", "X", "Y", "1", "2", "3,00")));
        const auto pad = [](const char *text, int width) { return LineLayout::column(QString::fromUtf8(text), width); };
        QCOMPARE(open,
            "Dal: 05/04/2026  Al: " + pad("", 10) + "  " + pad("Y", 25) + "  " + pad("Fiat Ducato", 25) + "  Targa: "
                + pad("X", 10) + "  Litri: " + pad("1", 5) + "  Km: " + pad("2", 10) + "  Costo: \u20AC 3,00");
    }

    void linesSortByDayFirst()
    {
        TempProgramFolder folder;
        // Lines sort as text, and each begins "Dal: dd/mm/yyyy". So 02/01 < 02/03 < 15/01 gives C,
        // B, A rather than date order.
        addTrips({ trip("15/01/2026", "A", "x", "1", "1", "1,00"), trip("02/03/2026", "B", "x", "1", "1", "1,00"),
            trip("02/01/2026", "C", "x", "1", "1", "1,00") });
        const auto summary = CostSummary::compute({ {}, {}, date("01/01/2026"), date("31/12/2026") });
        QCOMPARE(platesOf(summary.lines.toStringList()), (QStringList { "C", "B", "A" }));
    }

    // A trip that cannot be read no longer ends the summary: it is left out and
    // named, every readable trip after it is still listed and totalled.
    void unreadableTripsAreSkippedAndNamed()
    {
        TempProgramFolder folder;
        // Only plate-matching records are checked, so ZZ6's bad date is never read, and 3 records
        // are unreadable, numbered from 1 in file order. Totals come from AB1, AB2, AB4 and AB8:
        // litres 10+20+40+80 = 150, km 1500 and cost 225,00.
        addTrips({
            trip("01/02/2026", "AB1", "Napoli", "10", "100", "15,00"),
            trip("02/02/2026", "AB2", "Napoli", "20", "200", "30,00"),
            trip("31/02/2026", "AB3", "Napoli", "30", "300", "45,00"), // not a date
            trip("04/02/2026", "AB4", "Napoli", "40", "400", "60,00"),
            trip("05/02/2026", "AB5", "Napoli", "50", "500", "12,3,4"), // not a number
            trip("xx/02/2026", "ZZ6", "Napoli", "60", "600", "90,00"), // filtered out by the plate first
            trip("07/02/2026", "AB7", "Napoli", "", "700", "105,00"), // empty litres: not a number
            trip("08/02/2026", "AB8", "Napoli", "80", "800", "120,00"),
        });
        const auto summary = CostSummary::compute({ "ab", {}, date("01/01/2026"), date("31/12/2026") });
        QCOMPARE(platesOf(summary.lines.toStringList()), (QStringList { "AB1", "AB2", "AB4", "AB8" }));
        QCOMPARE(summary.litresText(), QStringLiteral("150"));
        QCOMPARE(summary.kilometresText(), QStringLiteral("1500"));
        QCOMPARE(summary.costText(), QStringLiteral("225,00"));
        QCOMPARE(summary.tally.unreadable(), 3);
        QCOMPARE(summary.tally.message(),
            QStringLiteral("Attenzione: 3 schede dell'archivio non sono state lette perché danneggiate (schede n. 3, "
                           "5, 7) e sono state saltate.\n\r\n\rTutte le altre schede sono state lette regolarmente."));
    }

    void recordOutsideThePeriodIsNotCheckedForNumbers()
    {
        TempProgramFolder folder;
        // The 2025 record has text in every number field, but the period excludes it before its
        // numbers are parsed, so it is neither listed nor counted as unreadable.
        addTrips({ trip("01/02/2025", "AB1", "Napoli", "x", "y", "z"), trip("01/02/2026", "AB2", "Napoli", "1", "1", "1") });
        const auto summary = CostSummary::compute({ {}, {}, date("01/01/2026"), date("31/12/2026") });
        QCOMPARE(summary.lines.size(), 1);
        QVERIFY(summary.tally.clean());
    }

    void missingFileIsCreatedEmpty()
    {
        TempProgramFolder folder;
        // On an empty folder compute lists nothing, gives a cost of "0,00" and creates
        // Registro_Viaggi.pro.
        const auto summary = CostSummary::compute({ {}, {}, date("01/01/2026"), date("31/12/2026") });
        QVERIFY(summary.lines.isEmpty());
        QCOMPARE(summary.costText(), QStringLiteral("0,00"));
        QVERIFY(QFile::exists(folder.file("Registro_Viaggi.pro")));
    }

    // The archive is large enough to be scanned by several threads: the result
    // is that of one plain pass over the decoded records.
    void largeArchiveEqualsOnePlainPass()
    {
        TempProgramFolder folder;
        // The fixed seed 7 makes the archive identical on every run. Every 997th record from i = 5
        // (5, 1002, 1999, 2996, 3993) gets 31/04/2026, which is not a date, and only those whose
        // plate holds "ab" count as unreadable. All other departures fall on days 1 to 28 of 2025
        // or 2026.
        QRandomGenerator random(7);
        QFile file(folder.file("Registro_Viaggi.pro"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QStringList plates { "AB123CD", "ab555xx", "XY999ZZ", "KAB01", "ZZ000ZZ" };
        for (int i = 0; i < 4000; ++i) {
            const QString departure = i % 997 == 5
                ? QStringLiteral("31/04/2026")
                : Text::formatDate(QDate(2025 + random.bounded(2), 1 + random.bounded(12), 1 + random.bounded(28)));
            // Several trips share every line, so the order of equal lines shows.
            file.write(tripBytes(trip(departure, plates.at(random.bounded(plates.size())),
                QStringLiteral("Destinazione %1").arg(random.bounded(3)), QString::number(random.bounded(80)),
                QString::number(random.bounded(900)), Text::amountText(QString::number(random.bounded(9000)) + ",37"))));
        }
        file.close();
        const Filters filters { "ab", "", date("01/03/2026"), date("30/11/2026") };

        QStringList lines;
        double litres = 0, kilometres = 0, cost = 0;
        qint64 unreadable = 0;
        // The reference pass checks in the order the tests above show: plate first, then the date
        // (counting failures), then the period, then the numbers. The numbers are dereferenced
        // without a check, since every generated number parses.
        tripArchive().scan([&](qint64, const QByteArray &record) {
            const auto trip = SchedaViaggio::fromBytes(record);
            if (!Text::lowerAscii(trip.get("Targa")).contains(QStringLiteral("ab")))
                return RecordFile::Step::Next;
            const auto departed = Text::parseDate(trip.get("DataPartenza"));
            if (!departed) {
                ++unreadable;
                return RecordFile::Step::Next;
            }
            if (*departed < filters.from || *departed > filters.to)
                return RecordFile::Step::Next;
            lines.append(CostSummary::lineText(record));
            litres += *Text::toNumber(trip.get("LitriTot"));
            kilometres += *Text::toNumber(trip.get("KmPercorsi"));
            cost += *Text::toNumber(trip.get("ImportoTot"));
            return RecordFile::Step::Next;
        });
        // Sorted with the same ListLines::sort, so the threaded result must match this single pass
        // line for line.
        ListLines::sort(lines);

        // partsFor(4000) above 1 confirms the archive is split among several parts, unless only
        // one thread is available.
        QVERIFY(tripArchive().partsFor(4000) > 1 || QThread::idealThreadCount() == 1);
        const auto summary = CostSummary::compute(filters);
        QVERIFY(lines.size() > 500);
        QCOMPARE(summary.lines.toStringList(), lines);
        QCOMPARE(summary.litres, litres);
        QCOMPARE(summary.kilometres, kilometres);
        QCOMPARE(summary.cost, cost);
        QCOMPARE(summary.tally.unreadable(), unreadable);
        // trips stays empty unless asked for, as the second compute call does.
        QVERIFY(summary.trips.isEmpty());

        // Asked for, each line's trip comes beside it, in the same order.
        const auto withTrips = CostSummary::compute(filters, true);
        QCOMPARE(withTrips.lines.toStringList(), lines);
        QCOMPARE(withTrips.trips.size(), lines.size());
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // lineCells splits a line into its columns: 0 departure, 2 destination, 4 plate, 6
            // kilometres and 7 cost, matching the layout in lineLayout.
            const QStringList cells = CostSummary::lineCells(lines.at(i));
            const CostSummary::Trip &trip = withTrips.trips.at(i);
            QCOMPARE(trip.departure, cells.at(0));
            QCOMPARE(trip.destination, cells.at(2));
            QCOMPARE(trip.plate, cells.at(4));
            QCOMPARE(trip.kilometres, *Text::toNumber(cells.at(6)));
            QCOMPARE(trip.cost, *Text::toNumber(cells.at(7)));
        }
    }

    void printedMemo()
    {
        const QStringList lines { "riga 1", "riga 2", "riga 3" };
        // printLines appends a dashed separator and four labelled lines after the given lines:
        // interval, litres, kilometres and cost with the euro sign.
        const QStringList printed = CostSummary::printLines(
            lines, CostSummary::intervalText(" 01/01/2026", "31/12/2026 "), "75", "200", "112,75");
        QCOMPARE(printed,
            (QStringList { "riga 1", "riga 2", "riga 3", "- - - - - - - - - - - - - - - -",
                "INTERVALLO SELEZIONATO:            Dal   01/01/2026   al   31/12/2026",
                "TOTALE LITRI CARBURANTE:           75", "KM PERCORSI:                       200",
                "TOTALE COSTI CARBURANTE:           \u20AC 112,75" }));
        // The note on left-out kilometres follows the totals when there is one,
        // a long one broken between words so that no line runs off the page.
        QCOMPARE(CostSummary::printLines({}, "Dal", "1", "2", "3,00", " Il totale dei km percorsi esclude ... ").last(),
            QStringLiteral("Il totale dei km percorsi esclude ..."));
        CostSummary::Summary both;
        both.kmInProgress = 2;
        both.kmNegative = 1;
        // With no lines, printLines yields the separator and four totals, so mid(5) keeps just the
        // note's lines. This note outruns a 150-character line and is split between words into
        // two, which rejoin with one space into the original.
        const QStringList note = CostSummary::printLines({}, "Dal", "1", "2", "3,00", both.kmLeftOutText()).mid(5);
        QCOMPARE(note.size(), 2);
        for (const QString &line : note)
            QVERIFY(line.size() <= 150);
        QCOMPARE(note.join(u' '), both.kmLeftOutText());
        // printTitle trims the blanks around the plate.
        QCOMPARE(CostSummary::printTitle(" AB123CD "),
            QStringLiteral("Riepilogo consumi carburante e km percorsi   -   Targa veicolo:  AB123CD"));
    }
};

QTEST_GUILESS_MAIN(TestCostSummary)
#include "tst_costsummary.moc"
