/*
 * Tests Deadlines::isDue on pairs of dates and Deadlines::dueLines over a vehicle archive written
 * through TestSupport. Clock is fixed to 10 May 2026 so the lists never depend on the real day. A
 * deadline is due from any past date up to today plus seven days, and the table rows probe that
 * edge across a year end and a leap February. The list tests check which plates each kind lists,
 * the fixed-width layout of a line, that an unreadable date skips only its vehicle, and that a
 * missing or unopenable archive yields an empty list.
 */
#include "TestSupport.h"
#include "VehicleArchive.h"
#include "deadlines/Deadlines.h"
#include "framework/Clock.h"
#include "framework/Text.h"

#include <QDir>
#include <QtTest>

using Deadlines::Kind;

// The deadline rule and the lines of the four lists, over a fixed today.
class TestDeadlines : public QObject {
    Q_OBJECT

private slots:
    // Runs after each test function and passes an empty date-time, so a fixed time set by one test
    // does not carry over into the next.
    void cleanup() { Clock::setFixed({}); }

    void rule_data()
    {
        QTest::addColumn<QString>("today");
        QTest::addColumn<QString>("deadline");
        QTest::addColumn<bool>("due");
        // 10/05 plus seven days is 17/05, the last due day, and 18/05 is the first day that is not
        // yet due.
        QTest::newRow("seven days ahead") << "10/05/2026"
                                          << "17/05/2026" << true;
        QTest::newRow("eight days ahead") << "10/05/2026"
                                          << "18/05/2026" << false;
        QTest::newRow("today") << "10/05/2026"
                               << "10/05/2026" << true;
        QTest::newRow("tomorrow") << "10/05/2026"
                                  << "11/05/2026" << true;
        QTest::newRow("yesterday") << "10/05/2026"
                                   << "09/05/2026" << true;
        QTest::newRow("years ago") << "10/05/2026"
                                   << "01/01/2019" << true;
        QTest::newRow("next year") << "10/05/2026"
                                   << "10/05/2027" << false;
        // The seven-day window crosses the year: 28/12/2025 plus seven days is 04/01/2026.
        QTest::newRow("across the year, last day in") << "28/12/2025"
                                                      << "04/01/2026" << true;
        QTest::newRow("across the year, first day out") << "28/12/2025"
                                                        << "05/01/2026" << false;
        // 2028 is a leap year, so 22/02 plus seven days is 29/02, and 01/03 is day eight.
        QTest::newRow("across February of a leap year") << "22/02/2028"
                                                        << "29/02/2028" << true;
        QTest::newRow("across February of a leap year, out") << "22/02/2028"
                                                             << "01/03/2028" << false;
    }

    void rule()
    {
        QFETCH(QString, today);
        QFETCH(QString, deadline);
        QFETCH(bool, due);
        // Every row holds valid dates, so dereferencing the parsed values is sound here.
        QCOMPARE(Deadlines::isDue(*Text::parseDate(deadline), *Text::parseDate(today)), due);
    }

    void listsOverTheArchive_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QStringList>("plates");
        // The plates follow from the archive below with today at 10/05/2026. Revisione lists AA on
        // day seven and CC in the past, but not BB's empty date. Tagliando lists only BB, since
        // AA's 18/05 is day eight and CC has no date. Assicurazione lists all three. Bollo lists
        // none, since 18/05 and 31/12 are both out.
        QTest::newRow("revisione") << Kind::Revisione << QStringList { "AA111AA", "CC333CC" };
        QTest::newRow("tagliando") << Kind::Tagliando << QStringList { "BB222BB" };
        QTest::newRow("assicurazione") << Kind::Assicurazione << QStringList { "AA111AA", "BB222BB", "CC333CC" };
        QTest::newRow("bollo") << Kind::Bollo << QStringList {};
    }

    void listsOverTheArchive()
    {
        QFETCH(Kind, kind);
        QFETCH(QStringList, plates);
        TempProgramFolder folder;
        Clock::setFixed(QDateTime(QDate(2026, 5, 10), QTime(9, 30)));
        // Each vehicle is written with only the fields given, and any field that is not listed
        // stays empty.
        addVehicles({
            { { "Targa", "AA111AA" }, { "ScadRevisione", "17/05/2026" }, { "ScadTagliando", "18/05/2026" },
                { "ScadAssicurazione", "10/05/2026" }, { "ScadBollo", "18/05/2026" } },
            { { "Targa", "BB222BB" }, { "ScadRevisione", "" }, { "ScadTagliando", "01/01/2020" },
                { "ScadAssicurazione", "02/05/2026" } },
            { { "Targa", "CC333CC" }, { "ScadRevisione", "09/05/2026" }, { "ScadAssicurazione", "11/05/2026" },
                { "ScadBollo", "31/12/2026" } },
        });
        const QStringList lines = Deadlines::dueLines(kind, Clock::today()).lines.toStringList();
        QStringList listed;
        for (const QString &line : lines)
            listed.append(line.mid(61, 12).trimmed()); // the plate's column
        QCOMPARE(listed, plates);
    }

    void lineLayout()
    {
        TempProgramFolder folder;
        Clock::setFixed(QDateTime(QDate(2026, 5, 10), QTime(9, 30)));
        // The first vehicle has texts longer than their columns so the cuts show. The second
        // leaves most fields empty so the padding shows. Both bollo dates are on or before today.
        addVehicles(
            { { { "Tipo", "Autovettura" }, { "Marca", "Mercedes-Benz" }, { "Modello", "Classe E Station Wagon" },
                  { "Targa", "ABCDEFGHIJKL" }, { "ScadBollo", "12/05/2026" }, { "Chilometri", "1234567890123" },
                  { "Proprietario", "Trasporti e Logistica Nord Ovest Srl" } },
                { { "Tipo", "Furgone" }, { "Marca", "Iveco" }, { "Targa", "X1" }, { "ScadBollo", "01/05/2026" } } });
        // The make and model are joined and cut to 30, which turns "Mercedes-Benz Classe E Station
        // Wagon" into exactly 30 characters. Km is cut to 10, so 1234567890123 becomes 1234567890.
        // The owner is not cut, and empty fields are padded to their width.
        QCOMPARE(Deadlines::dueLines(Kind::Bollo, Clock::today()).lines.toStringList(),
            (QStringList { QStringLiteral("Autovettura         "
                                          "  Mercedes-Benz Classe E Station"
                                          "  Targa: ABCDEFGHIJKL"
                                          "  Scad. 12/05/2026"
                                          "  Km: 1234567890"
                                          "  Titolare: Trasporti e Logistica Nord Ovest Srl"),
                QStringLiteral("Furgone             "
                               "  Iveco                         "
                               "  Targa: X1          "
                               "  Scad. 01/05/2026"
                               "  Km:           "
                               "  Titolare: ") }));
    }

    // A deadline that is not a date skips that vehicle only; the vehicles after
    // it are still listed and the skip is counted.
    void badDateSkipsOnlyThatVehicle()
    {
        TempProgramFolder folder;
        Clock::setFixed(QDateTime(QDate(2026, 5, 10), QTime(9, 30)));
        // BB222BB's date 31/02/2026 does not exist, so it cannot be parsed.
        addVehicles({ { { "Targa", "AA111AA" }, { "ScadRevisione", "01/05/2026" } },
            { { "Targa", "BB222BB" }, { "ScadRevisione", "31/02/2026" } },
            { { "Targa", "CC333CC" }, { "ScadRevisione", "01/05/2026" } } });
        const ListScan scan = Deadlines::dueLines(Kind::Revisione, Clock::today());
        QCOMPARE(scan.lines.size(), 2);
        QVERIFY(scan.lines.at(0).contains(QStringLiteral("AA111AA")));
        QVERIFY(scan.lines.at(1).contains(QStringLiteral("CC333CC")));
        QCOMPARE(scan.tally.unreadable(), 1);
        // The skip is reported at position 2, the place of BB222BB among the records written.
        QCOMPARE(scan.tally.firstPositions(), QList<qint64> { 2 });
    }

    void missingArchiveIsCreatedEmpty()
    {
        TempProgramFolder folder;
        QVERIFY(Deadlines::dueLines(Kind::Tagliando, QDate(2026, 5, 10)).lines.isEmpty());
        // Asking for a list when there is no archive leaves an empty Parco_Automezzi.pro behind.
        QVERIFY(QFile::exists(folder.file(QStringLiteral("Parco_Automezzi.pro"))));
        // An archive that cannot be opened gives an empty list, without failing.
        TempProgramFolder other;
        // A directory with the archive's name stands where the file should be, so the archive
        // cannot be opened as a file.
        QVERIFY(QDir(other.path()).mkdir(QStringLiteral("Parco_Automezzi.pro")));
        QVERIFY(Deadlines::dueLines(Kind::Tagliando, QDate(2026, 5, 10)).lines.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestDeadlines)
#include "tst_deadlines.moc"
