/*
 * Tests the command-line companion end to end. Each test fills the temporary program folder that
 * TempProgramFolder provides with small archives through the test helpers, runs the executable at
 * TORNEVO_CLI as a separate process, and compares its exit status and both outputs with fixed
 * texts or with what the program's own code (deadlines, cost summary, Excel export) gives for the
 * same folder. As the tests expect, status 0 is success, 1 means something is due or a check
 * fails, 2 is a usage error and 3 a missing or unwritable file. Further tests check that reading
 * commands write nothing into the folder, that exports refuse the program's own files, and that a
 * backup restores byte for byte.
 */
#include "AppointmentArchive.h"
#include "CostTrips.h"
#include "DriverArchive.h"
#include "TestSupport.h"
#include "VehicleArchive.h"
#include "costs/CostSummary.h"
#include "deadlines/Deadlines.h"
#include "framework/Clock.h"
#include "framework/ExcelExport.h"
#include "framework/RecordFile.h"
#include "fleet/VehicleSearch.h"
#include "framework/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The command-line companion run as a process on small archives.
class TestCli : public QObject
{
    Q_OBJECT

    static constexpr QDir::Filters kAll = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

    // If the process does not finish in time, status stays -1 and both outputs stay empty, so
    // every expected status fails the comparison.
    struct Run {
        int status = -1;
        QString out;
        QString err;
    };

    // Starts the executable with the arguments as given and waits up to 60 seconds for it to
    // finish.
    static Run run(const QStringList &arguments)
    {
        QProcess process;
        process.start(QStringLiteral(TORNEVO_CLI), arguments);
        // A failed start or a timeout returns the default Run.
        if (!process.waitForFinished(60000))
            return {};
        return { process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError()) };
    }

    // The vehicles' export grid of `folder` as CSV lines: the grid's cells as
    // text, quoted where they must be.
    static QStringList gridAsCsv(const QString &folder)
    {
        // Reads the vehicle archive with the same export setup the window uses, collecting the
        // grid's rows.
        const ExportSetup &setup = VehicleExport::setup();
        QList<QStringList> rows;
        ExcelExport::collectRows(
            RecordFile(QDir(folder).filePath(setup.archiveName), layoutBytes(setup.layout)), setup, rows);
        QStringList lines;
        for (const QStringList &row : rows) {
            QStringList cells;
            // Cells are taken from index 1 up to the header's size, so index 0 of each row is left
            // out; value() gives an empty cell where a row is shorter.
            for (qsizetype c = 1; c <= setup.header.size(); ++c) {
                QString cell = row.value(c);
                // A cell with the separator, a quote or a line break is quoted, with inner quotes
                // doubled: dice "ok" becomes "dice ""ok""".
                if (cell.contains(u';') || cell.contains(u'"') || cell.contains(u'\n') || cell.contains(u'\r'))
                    cell = u'"' + cell.replace(u'"', QStringLiteral("\"\"")) + u'"';
                cells.append(cell);
            }
            // Joined without a line end, to match the file's lines split on CR LF.
            lines.append(cells.join(u';'));
        }
        return lines;
    }

    // Three vehicles: AA111AA with a road tax due 01/01/2026 and a revision due 17/05/2026;
    // BB222BB with the impossible service date 31/02/2026 and an insurance due 12/05/2026; CC333CC
    // with a revision due 30/06/2026. The tests take 10/05/2026 as today.
    static void fleet()
    {
        addVehicles({
            { { "Marca", "Fiat" }, { "Modello", "Doblò" }, { "Targa", "AA111AA" }, { "ScadRevisione", "17/05/2026" },
                { "ScadBollo", "01/01/2026" } },
            { { "Marca", "Iveco" }, { "Modello", "Daily" }, { "Targa", "BB222BB" }, { "ScadTagliando", "31/02/2026" },
                { "ScadAssicurazione", "12/05/2026" } },
            { { "Marca", "Ford" }, { "Modello", "Transit" }, { "Targa", "CC333CC" }, { "ScadRevisione", "30/06/2026" } },
        });
    }

private slots:
    void dueDates_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        // With today 10/05/2026 and seven days' notice, 17/05 is the last day still listed; the
        // road tax that expired 01/01 shows too, the lines are in date order, and status 1 means
        // something is due.
        QTest::newRow("seven days, sorted by date")
            << QStringList {} << 1
            << QStringLiteral("Data        Scadenza       Targa    Veicolo      Stato\n"
                              "01/01/2026  Bollo          AA111AA  Fiat Doblò   scaduta\n"
                              "12/05/2026  Assicurazione  BB222BB  Iveco Daily  in scadenza\n"
                              "17/05/2026  Revisione      AA111AA  Fiat Doblò   in scadenza\n");
        // In text form each column is as wide as its widest cell plus two spaces: with only the
        // Bollo line left, Scadenza shrinks to its heading.
        QTest::newRow("no notice") << QStringList { "--giorni", "0" } << 1
                                   << QStringLiteral("Data        Scadenza  Targa    Veicolo     Stato\n"
                                                     "01/01/2026  Bollo     AA111AA  Fiat Doblò  scaduta\n");
        // The CSV has the same columns, separated by semicolons, with each line ending in CR LF.
        QTest::newRow("csv") << QStringList { "--giorni", "0", "--formato", "csv" } << 1
                             << QStringLiteral("Data;Scadenza;Targa;Veicolo;Stato\r\n"
                                               "01/01/2026;Bollo;AA111AA;Fiat Doblò;scaduta\r\n");
        // From 01/12/2025 the road tax of 01/01/2026 is 31 days off, past the seven days, so
        // nothing is due and the status is 0; the heading still prints, followed by a line naming
        // the notice and the day.
        QTest::newRow("nothing due") << QStringList { "--oggi", "01/12/2025" } << 0
                                     << QStringLiteral("Data  Scadenza  Targa  Veicolo  Stato\n"
                                                       "Nessuna scadenza entro 7 giorni dal 01/12/2025.\n");
    }
    void dueDates()
    {
        QFETCH(QStringList, options);
        QFETCH(int, status);
        QFETCH(QString, out);
        TempProgramFolder folder;
        fleet();
        QStringList arguments { "scadenze", "--cartella", folder.path() };
        // Today is fixed at 10/05/2026 unless the row gives its own, so the results do not depend
        // on the real date.
        if (!options.contains(QStringLiteral("--oggi")))
            arguments << "--oggi" << "10/05/2026";
        const Run result = run(arguments + options);
        QCOMPARE(result.out, out);
        QCOMPARE(result.status, status);
        // The vehicle with a deadline that is no date is counted, once, named by
        // its archive and the date that could not be read.
        QCOMPARE(result.err,
            QStringLiteral("Attenzione: una scheda dell'archivio Parco_Automezzi.pro non è stata letta perché "
                           "danneggiata (scheda n. 2: scadenza tagliando non leggibile) ed è stata saltata.\n\n"
                           "Tutte le altre schede sono state lette regolarmente.\n"));
    }

    // Without --giorni the notice is the one the clerk set in the program.
    void dueDatesUseTheNoticeOfTheSettings_data()
    {
        QTest::addColumn<QString>("setting"); // "" for none
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QStringList>("plates");
        // Plates in date order; AA111AA appears twice, once for its road tax and once for its
        // revision.
        QTest::newRow("not set: seven days")
            << QString() << QStringList {} << QStringList { "AA111AA", "BB222BB", "AA111AA" };
        // Two days from 10/05/2026 reach the insurance of 12/05 but not the revision of 17/05.
        QTest::newRow("two days") << QStringLiteral("2") << QStringList {} << QStringList { "AA111AA", "BB222BB" };
        QTest::newRow("thirty days") << QStringLiteral("30") << QStringList {}
                                     << QStringList { "AA111AA", "BB222BB", "AA111AA" };
        // Sixty days reach CC333CC's revision of 30/06/2026, 51 days off; thirty days do not.
        QTest::newRow("sixty days") << QStringLiteral("60") << QStringList {}
                                    << QStringList { "AA111AA", "BB222BB", "AA111AA", "CC333CC" };
        QTest::newRow("the command line wins")
            << QStringLiteral("60") << QStringList { "--giorni", "0" } << QStringList { "AA111AA" };
    }
    void dueDatesUseTheNoticeOfTheSettings()
    {
        QFETCH(QString, setting);
        QFETCH(QStringList, options);
        QFETCH(QStringList, plates);
        TempProgramFolder folder;
        fleet();
        // An empty setting leaves the notice unset.
        if (!setting.isEmpty())
            QVERIFY(Settings().setValue(QString::fromLatin1(Settings::kNoticeDays), setting));
        // The settings file's bytes before the run, compared after it to show the command writes
        // nothing there.
        const QByteArray settingsBefore = readFileBytes(Settings().path());
        const Run result
            = run(QStringList { "scadenze", "--cartella", folder.path(), "--oggi", "10/05/2026", "--formato", "csv" }
                + options);
        QStringList found;
        // mid(1) drops the heading; the third field of each line is the plate.
        for (const QString &line : result.out.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).mid(1))
            found.append(line.section(u';', 2, 2));
        QCOMPARE(found, plates);
        QCOMPARE(readFileBytes(Settings().path()), settingsBefore);
    }

    // The same vehicles as the deadline windows list, kind by kind.
    void dueDatesAgreeWithTheWindows()
    {
        TempProgramFolder folder;
        fleet();
        const QDate today(2026, 5, 10);
        const Run result = run({ "scadenze", "--cartella", folder.path(), "--oggi", "10/05/2026", "--formato", "json" });
        // An array of one object per due line, each carrying its kind under Scadenza and its plate
        // under Targa.
        const QJsonArray rows = QJsonDocument::fromJson(result.out.toUtf8()).array();
        // For each deadline kind, the CLI's lines are matched by the kind's button text in the
        // Scadenza field.
        for (const Deadlines::KindInfo &kind : Deadlines::kinds()) {
            QStringList fromWindow;
            for (const QString &line : Deadlines::dueLines(kind.kind, today).lines)
                fromWindow.append(line.mid(61, 12).trimmed());
            QStringList fromCli;
            for (const QJsonValue &row : rows)
                if (row[QStringLiteral("Scadenza")].toString() == kind.buttonText)
                    fromCli.append(row[QStringLiteral("Targa")].toString());
            // Both lists are sorted, so only which plates appear is compared, not their order.
            fromWindow.sort();
            fromCli.sort();
            QCOMPARE(fromCli, fromWindow);
        }
    }

    // An imminent appointment of the year joins the vehicles, by its own notice.
    void dueDatesWithAppointments()
    {
        TempProgramFolder folder;
        fleet();
        // The 14/05 appointment falls within the default seven days. The 30/05 one carries its own
        // notice of 3 days and is 20 days away, so it is left out.
        addAppointments(folder.file(QStringLiteral("2026.sca")),
            { { { "Data", "14/05/2026" }, { "Ora", "08:30" }, { "Targa", "CC333CC" }, { "Veicolo", "Ford Transit" },
                  { "Manutenzione", "Cambio olio" } },
                { { "Data", "30/05/2026" }, { "Targa", "AA111AA" }, { "Avviso", "3" } } });
        const Run result = run({ "scadenze", "--cartella", folder.path(), "--oggi", "10/05/2026", "--formato", "csv" });
        QCOMPARE(result.status, 1);
        // The appointment takes its maintenance text as the kind and its time as the status, and
        // sits among the vehicle deadlines in date order.
        QCOMPARE(result.out,
            QStringLiteral("Data;Scadenza;Targa;Veicolo;Stato\r\n"
                           "01/01/2026;Bollo;AA111AA;Fiat Doblò;scaduta\r\n"
                           "12/05/2026;Assicurazione;BB222BB;Iveco Daily;in scadenza\r\n"
                           "14/05/2026;Cambio olio;CC333CC;Ford Transit;appuntamento ore 08:30\r\n"
                           "17/05/2026;Revisione;AA111AA;Fiat Doblò;in scadenza\r\n"));
    }

    // The summary prints the window's own lines and totals; a trip whose total
    // is not a number is left out and counted.
    void summaryAsTheWindow()
    {
        TempProgramFolder folder;
        // The third trip, with x as its litres, is the one the run reports as card 3.
        addTrips({ trip("03/02/2026", "AB123CD", "Milano", "40", "520", "72,50"),
            trip("15/03/2026", "ZZ999ZZ", "Torino centro", "35,5", "410", "61,2"),
            trip("20/03/2026", "ab123cd", "Genova", "x", "100", "10,00"),
            trip("01/04/2026", "AB123CD", "Milano centro", "20", "200", "35,00"),
            trip("01/01/2027", "AB123CD", "Milano", "99", "999", "999,00") });
        // The filters the window would apply: plate part "ab", no destination, the whole of 2026.
        CostSummary::Filters filters { QStringLiteral("ab"), QString(), QDate(2026, 1, 1), QDate(2026, 12, 31) };
        const CostSummary::Summary expected = CostSummary::compute(filters);
        // Of the five trips, the 2027 one is outside the year, ZZ999ZZ fails the plate and the
        // third cannot be read, which leaves two; the lower-case plate part matches AB123CD.
        QCOMPARE(expected.lines.size(), 2);

        const Run text = run({ "riepilogo", "--cartella", folder.path(), "--dal", "01/01/2026", "--al", "31/12/2026",
            "--targa", "ab" });
        QCOMPARE(text.status, 0);
        // Totals of those two: 40+20 = 60 litres, 520+200 = 720 km, 72,50+35,00 = 107,50 euro.
        QCOMPARE(text.out,
            CostSummary::intervalText(QStringLiteral("01/01/2026"), QStringLiteral("31/12/2026")) + u'\n'
                + expected.lines.toStringList().join(u'\n')
                + QStringLiteral("\nTotale litri: 60\nTotale km: 720\nTotale costo: \u20AC 107,50\n"));
        // The trip that cannot be read is named on standard error by its archive and card number.
        QVERIFY2(text.err.contains(QStringLiteral("dell'archivio Registro_Viaggi.pro")), qPrintable(text.err));
        QVERIFY2(text.err.contains(QStringLiteral("scheda n. 3")), qPrintable(text.err));

        const Run csv = run({ "riepilogo", "--cartella", folder.path(), "--dal", "01/03/2026", "--al", "01/04/2026",
            "--destinazione", "MILANO", "--formato", "csv" });
        QCOMPARE(csv.status, 0);
        QCOMPARE(csv.out,
            QStringLiteral("Partenza;Rientro;Luogo;Veicolo;Targa;Litri;Km;Costo\r\n"
                           "01/04/2026;;Milano centro;Fiat Ducato;AB123CD;20;200;35,00\r\n"
                           "Totale;;;;;20;200;35,00\r\n"));

        // A destination of blanks is no filter: it lets no other plate in.
        const Run blanks = run({ "riepilogo", "--cartella", folder.path(), "--dal", "01/01/2026", "--al", "31/12/2026",
            "--targa", "ab", "--destinazione", " " });
        QCOMPARE(blanks.status, 0);
        // The output is identical to the run with the plate filter alone.
        QCOMPARE(blanks.out, text.out);
    }

    // A trip saved under way, with no return reading yet, lowers no kilometre
    // total; the summary says what it left out.
    void tripsUnderWayAddNoKilometres()
    {
        TempProgramFolder folder;
        // The trip's km field is negative, -128400, and InCorso is set to Sì.
        TripFields underWay = trip("10/02/2026", "AB123CD", "Roma", "20", "-128400", "30,00");
        underWay.insert("InCorso", "Sì");
        addTrips({ trip("03/02/2026", "AB123CD", "Milano", "40", "520", "72,50"), underWay });
        const Run text = run({ "riepilogo", "--cartella", folder.path(), "--dal", "01/01/2026", "--al", "31/12/2026" });
        QCOMPARE(text.status, 0);
        // Litres and cost count both trips (40+20 = 60 and 72,50+30,00 = 102,50), while km counts
        // only the completed 520; a closing line says one trip was left out.
        QVERIFY2(text.out.endsWith(QStringLiteral("Totale litri: 60\nTotale km: 520\nTotale costo: \u20AC 102,50\n"
                                                  "Il totale dei km percorsi esclude 1 viaggio in corso (km al rientro "
                                                  "non ancora noti).\n")),
            qPrintable(text.out));
        const Run use = run({ "consumi", "--cartella", folder.path(), "--dal", "01/01/2026", "--al", "31/12/2026",
            "--formato", "csv" });
        // 7,69 is 40 litres over 520 km times 100, and 0,14 is 72,50 over 520: both rates come
        // from the completed trip alone, while the total columns keep 60 litres and 102,50.
        QCOMPARE(use.status, 0);
        // The consumption divides only the completed trip's fuel by its distance.
        QVERIFY2(use.out.contains(QStringLiteral("\r\nAB123CD;Fiat Ducato;2;520;60;102,50;7,69;0,14\r\n")),
            qPrintable(use.out));
    }

    // Month by month over the period, empty months at zero, in the three forms;
    // the filters and the unreadable trips as in the summary.
    void monthlyConsumption()
    {
        TempProgramFolder folder;
        addTrips(fuelUseTrips());
        // The first half of 2026, reused for every format and filter below.
        const QStringList firstHalf { "consumi", "--mensile", "--cartella", folder.path(), "--dal", "01/01/2026",
            "--al", "30/06/2026" };

        const Run csv = run(firstHalf + QStringList { "--formato", "csv" });
        QCOMPARE(csv.status, 0);
        // One row per month from January to June, with February at zero for lack of trips and
        // April's single trip at 0 km, followed by the totals row.
        QCOMPARE(csv.out,
            QStringLiteral("Anno;Mese;Viaggi;Km;Litri;Costo\r\n"
                           "2026;1;2;700;70;122,50\r\n"
                           "2026;2;0;0;0;0,00\r\n"
                           "2026;3;2;300;45;79,00\r\n"
                           "2026;4;1;0;10;17,50\r\n"
                           "2026;5;1;100;15;26,00\r\n"
                           "2026;6;1;100;10;18,00\r\n"
                           "Totale;;7;1200;150;263,00\r\n"));
        // The trips that could not be read are counted on standard error.
        QVERIFY2(csv.err.contains(QStringLiteral("2 schede")), qPrintable(csv.err));

        const Run json = run(firstHalf + QStringList { "--formato", "json" });
        QCOMPARE(json.status, 0);
        const QJsonObject whole = QJsonDocument::fromJson(json.out.toUtf8()).object();
        const QJsonArray rows = whole[QStringLiteral("righe")].toArray();
        // Six rows, one per month, with the totals kept apart under totali.
        QCOMPARE(rows.size(), 6);
        const QJsonObject february = rows.at(1).toObject();
        // Month, year and cost are JSON numbers, not text, even for an empty month.
        QVERIFY(february[QStringLiteral("Mese")].isDouble());
        QCOMPARE(february[QStringLiteral("Mese")].toDouble(), 2.0);
        QCOMPARE(february[QStringLiteral("Anno")].toDouble(), 2026.0);
        QVERIFY(february[QStringLiteral("Costo")].isDouble());
        QCOMPARE(february[QStringLiteral("Costo")].toDouble(), 0.0);
        QCOMPARE(rows.at(0).toObject()[QStringLiteral("Costo")].toDouble(), 122.5);
        QCOMPARE(rows.at(2).toObject()[QStringLiteral("Litri")].toDouble(), 45.0);
        const QJsonObject totals = whole[QStringLiteral("totali")].toObject();
        QCOMPARE(totals[QStringLiteral("Viaggi")].toDouble(), 7.0);
        QCOMPARE(totals[QStringLiteral("Km")].toDouble(), 1200.0);
        QCOMPARE(totals[QStringLiteral("Litri")].toDouble(), 150.0);
        QCOMPARE(totals[QStringLiteral("Costo")].toDouble(), 263.0);

        const Run text = run(firstHalf);
        QCOMPARE(text.status, 0);
        // The text form has aligned columns, followed by one total line per quantity.
        QVERIFY2(text.out.startsWith(QStringLiteral("Anno  Mese  Viaggi  Km   Litri  Costo\n"
                                                    "2026  1     2       700  70     122,50\n")),
            qPrintable(text.out));
        QVERIFY2(text.out.endsWith(QStringLiteral("Totale viaggi: 7\nTotale km: 1200\nTotale litri: 150\n"
                                                  "Totale costo: \u20AC 263,00\n")),
            qPrintable(text.out));

        // With a plate filter the other vehicles' months drop to zero.
        const Run plate = run(firstHalf + QStringList { "--targa", "zz", "--formato", "csv" });
        // With plate zz only the tail is checked: April and June drop to zero, and the plate's
        // totals still count its earlier months.
        QCOMPARE(plate.status, 0);
        QVERIFY2(plate.out.endsWith(QStringLiteral("2026;4;0;0;0;0,00\r\n2026;5;1;100;15;26,00\r\n"
                                                   "2026;6;0;0;0;0,00\r\nTotale;;2;300;45;78,50\r\n")),
            qPrintable(plate.out));
        const Run place = run(firstHalf + QStringList { "--destinazione", "milano", "--formato", "csv" });
        QVERIFY2(place.out.endsWith(QStringLiteral("Totale;;2;600;50;88,00\r\n")), qPrintable(place.out));
        // Standard error still names the unreadable card 4 under a destination filter.
        QVERIFY2(place.err.contains(QStringLiteral("(scheda n. 4)")), qPrintable(place.err));
    }

    // CSV and JSON take each trip's fields whole, however wide the window's
    // columns are; JSON gives numbers as numbers and the totals on their own.
    void summaryCellsAreWholeAndTyped()
    {
        TempProgramFolder folder;
        const QString destination = QStringLiteral("Reggio nell'Emilia, via Emilia Ovest 129");
        const QString plate = QStringLiteral("AB123CD-ROMA2");
        // Long destination, plate and vehicle texts, plus a return date.
        TripFields long_ = trip("03/02/2026", plate, destination, "40,5", "520", "72,5");
        long_.insert(QStringLiteral("DataRientro"), QStringLiteral("05/02/2026"));
        long_.insert(QStringLiteral("Veicolo"), QStringLiteral("Mercedes-Benz Sprinter 316 CDI furgone"));
        addTrips({ long_, trip("15/03/2026", "ZZ999ZZ", "Torino", "35", "410", "61,20") });
        const QStringList period { "riepilogo", "--cartella", folder.path(), "--dal", "01/01/2026", "--al",
            "31/12/2026" };

        const Run csv = run(period + QStringList { "--formato", "csv" });
        QCOMPARE(csv.status, 0);
        // CSV gives costs two decimals (72,5 becomes 72,50) and litres as entered. Totals: 40,5+35
        // = 75,5 litres, 520+410 = 930 km, 72,50+61,20 = 133,70.
        QCOMPARE(csv.out,
            QStringLiteral("Partenza;Rientro;Luogo;Veicolo;Targa;Litri;Km;Costo\r\n"
                           "03/02/2026;05/02/2026;Reggio nell'Emilia, via Emilia Ovest 129;"
                           "Mercedes-Benz Sprinter 316 CDI furgone;AB123CD-ROMA2;40,5;520;72,50\r\n"
                           "15/03/2026;;Torino;Fiat Ducato;ZZ999ZZ;35;410;61,20\r\n"
                           "Totale;;;;;75,5;930;133,70\r\n"));

        const Run json = run(period + QStringList { "--formato", "json" });
        QCOMPARE(json.status, 0);
        const QJsonObject whole = QJsonDocument::fromJson(json.out.toUtf8()).object();
        const QJsonArray rows = whole[QStringLiteral("righe")].toArray();
        QCOMPARE(rows.size(), 2);
        const QJsonObject first = rows.at(0).toObject();
        QCOMPARE(first[QStringLiteral("Partenza")].toString(), QStringLiteral("03/02/2026"));
        QCOMPARE(first[QStringLiteral("Rientro")].toString(), QStringLiteral("05/02/2026"));
        QCOMPARE(first[QStringLiteral("Luogo")].toString(), destination);
        QCOMPARE(first[QStringLiteral("Targa")].toString(), plate);
        QVERIFY(first[QStringLiteral("Litri")].isDouble());
        QCOMPARE(first[QStringLiteral("Litri")].toDouble(), 40.5);
        QCOMPARE(first[QStringLiteral("Km")].toDouble(), 520.0);
        QCOMPARE(first[QStringLiteral("Costo")].toDouble(), 72.5);
        // A trip with no return date gives null for Rientro, not an empty string.
        QVERIFY(rows.at(1).toObject()[QStringLiteral("Rientro")].isNull());
        const QJsonObject totals = whole[QStringLiteral("totali")].toObject();
        QCOMPARE(totals[QStringLiteral("Litri")].toDouble(), 75.5);
        QCOMPARE(totals[QStringLiteral("Km")].toDouble(), 930.0);
        QCOMPARE(totals[QStringLiteral("Costo")].toDouble(), 133.7);

        // The text form stays the window's lines.
        const Run text = run(period);
        // The window's own line for the long trip, built from the same record bytes, appears in
        // the text output unchanged.
        QVERIFY(text.out.contains(CostSummary::lineText(tripBytes(long_))));
    }

    void consumptionJsonHasNumbers()
    {
        TempProgramFolder folder;
        addTrips({ trip("03/02/2026", "AB123CD", "Milano", "40", "520", "72,50"),
            trip("15/03/2026", "ZZ999ZZ", "Torino", "35,5", "0", "61,2") });
        const Run result = run({ "consumi", "--cartella", folder.path(), "--dal", "01/01/2026", "--al", "31/12/2026",
            "--formato", "json" });
        QCOMPARE(result.status, 0);
        const QJsonArray rows = QJsonDocument::fromJson(result.out.toUtf8()).array();
        QCOMPARE(rows.size(), 2);
        const QJsonObject first = rows.at(0).toObject();
        QCOMPARE(first[QStringLiteral("Targa")].toString(), QStringLiteral("AB123CD"));
        QCOMPARE(first[QStringLiteral("Viaggi")].toDouble(), 1.0);
        QCOMPARE(first[QStringLiteral("Costo")].toDouble(), 72.5);
        // 40 litres over 520 km is 7,6923 per 100 km, given as 7.69.
        QCOMPARE(first[QStringLiteral("Litri/100 km")].toDouble(), 7.69);
        // With 0 km the rate has no value and comes as null.
        QVERIFY(rows.at(1).toObject()[QStringLiteral("Litri/100 km")].isNull());
        QCOMPARE(rows.at(1).toObject()[QStringLiteral("Litri")].toDouble(), 35.5);
    }

    // A CSV cell is its field's trimmed text, as in the .xls: a column that
    // joins several empty fields is an empty cell, not blanks.
    void exportCellsAreTrimmed()
    {
        TempProgramFolder folder;
        addDrivers({ { { "Conducente", "Rossi Anna" } },
            { { "Conducente", "Bianchi Ugo" }, { "Citta", "Pavia" }, { "Prov", "PV" } } });
        const QString csv = folder.file(QStringLiteral("c.csv"));
        const Run result = run({ "esporta", "conducenti", "-o", csv, "--cartella", folder.path() });
        QCOMPARE(result.status, 0);
        const QStringList lines = QString::fromUtf8(readFileBytes(csv)).split(QStringLiteral("\r\n"));
        // The header, two drivers and the empty text after the last CR LF.
        QCOMPARE(lines.size(), 4);
        // The column is found by its heading, so its place among the others does not matter.
        const int town = int(lines.at(0).split(u';').indexOf(QStringLiteral("Città")));
        QVERIFY(town >= 0);
        // For the driver with neither field, the joined cell is empty, not a lone blank.
        QCOMPARE(lines.at(1).split(u';').at(town), QString());
        // The town and the province are joined by one space.
        QCOMPARE(lines.at(2).split(u';').at(town), QStringLiteral("Pavia PV"));
        QVERIFY2(!lines.at(1).contains(QStringLiteral(";  ")) && !lines.at(1).contains(QStringLiteral("; ")),
            qPrintable(lines.at(1)));
    }

    void consumptionPerVehicle()
    {
        TempProgramFolder folder;
        addTrips({ trip("03/02/2026", "AB123CD", "Milano", "40", "520", "72,50"),
            trip("15/03/2026", "ZZ999ZZ", "Torino", "35,5", "0", "61,2"),
            trip("01/04/2026", "ab123cd", "Milano", "20", "280", "35,00"),
            trip("01/01/2027", "AB123CD", "Milano", "99", "999", "999,00") });
        const Run result = run({ "consumi", "--cartella", folder.path(), "--dal", "01/01/2026", "--al", "31/12/2026",
            "--formato", "csv" });
        QCOMPARE(result.status, 0);
        // Plates that differ only in case form one vehicle: AB123CD and ab123cd give 2 trips,
        // 520+280 = 800 km, 60 litres and 107,50. That makes 60/800×100 = 7,5 litres per 100 km
        // and 107,50/800 ≈ 0,13 per km. ZZ999ZZ, at 0 km, shows - for both rates.
        QCOMPARE(result.out,
            QStringLiteral("Targa;Veicolo;Viaggi;Km;Litri;Costo;Litri/100 km;Costo/km\r\n"
                           "AB123CD;Fiat Ducato;2;800;60;107,50;7,5;0,13\r\n"
                           "ZZ999ZZ;Fiat Ducato;1;0;35,5;61,20;-;-\r\n"));
    }

    void periodUsage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // Each row must be refused as a usage error: a summary with no period, an end before the
        // start, a day and month not written with two digits, a year given for the trip registry,
        // an export with no -o.
        QTest::newRow("summary without a period") << QStringList { "riepilogo", "--targa", "AB" };
        QTest::newRow("end before start") << QStringList { "riepilogo", "--dal", "02/01/2026", "--al", "01/01/2026" };
        QTest::newRow("bad date") << QStringList { "consumi", "--dal", "1/1/2026", "--al", "31/12/2026" };
        QTest::newRow("year on a registry") << QStringList { "esporta", "viaggi", "--anno", "2026", "-o", "x.csv" };
        QTest::newRow("no output file") << QStringList { "esporta", "conducenti" };
    }
    void periodUsage()
    {
        QFETCH(QStringList, arguments);
        TempProgramFolder folder;
        // --cartella is added to every row, so the refusal comes from the row's own arguments and
        // not from a missing folder.
        const Run result = run(arguments + QStringList { "--cartella", folder.path() });
        QCOMPARE(result.status, 2);
        QVERIFY(result.out.isEmpty());
    }

    void exportYearOfTheScheduler()
    {
        TempProgramFolder folder;
        // The appointments of 2025 go in the year file 2025.sca.
        addAppointments(folder.file(QStringLiteral("2025.sca")),
            { { { "Data", "14/05/2025" }, { "Targa", "CC333CC" }, { "Manutenzione", "Cambio olio" } } });
        const QString csv = folder.file(QStringLiteral("s.csv"));
        Run result = run({ "esporta", "scadenzario", "--anno", "2025", "-o", csv, "--cartella", folder.path() });
        QCOMPARE(result.status, 0);
        QFile file(csv);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
        // The header, the single appointment and the empty text after the last line end.
        QCOMPARE(lines.size(), 3);
        QVERIFY2(lines.at(1).contains(QStringLiteral("14/05/2025")) && lines.at(1).contains(QStringLiteral("CC333CC")),
            qPrintable(lines.at(1)));
        result = run({ "esporta", "scadenzario", "--anno", "2024", "-o", csv, "--cartella", folder.path() });
        // With no 2024.sca in the folder, the same export for 2024 ends with status 3.
        QCOMPARE(result.status, 3);
    }

    // The drivers' export shows the card number only by its last four digits.
    void driverExportMasksTheCardNumber()
    {
        TempProgramFolder folder;
        addDrivers({ { { "Conducente", "Rossi Mario" }, { "Carta", "4111111111111111" } } });
        const QString csv = folder.file(QStringLiteral("c.csv"));
        const Run result = run({ "esporta", "conducenti", "-o", csv, "--cartella", folder.path() });
        QCOMPARE(result.status, 0);
        const QByteArray written = readFileBytes(csv);
        // The card cell shows only the last four digits behind dots, and the full number appears
        // nowhere in the file.
        QVERIFY2(QString::fromUtf8(written).contains(QStringLiteral(";•••• •••• •••• 1111;")), written.constData());
        QVERIFY(!written.contains("4111111111111111"));
    }

    void checks_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::newRow("iban valid") << QStringList { "verifica", "iban", "IT60X0542811101000000123456" } << 0
                                    << QStringLiteral("L'IBAN digitato è VALIDO.\n");
        // The card's message shows the number masked to its last four digits and names its brand.
        QTest::newRow("card valid") << QStringList { "verifica", "carta", "4111111111111111" } << 0
                                    << QStringLiteral("Il numero di carta di credito •••• •••• •••• 1111 "
                                                      "risulta valido.\n\nLa carta di credito è del tipo Visa.\n");
        // A wrong fiscal code gives status 1; its text is not compared.
        QTest::newRow("fiscal code wrong") << QStringList { "verifica", "codice-fiscale", "RSSMRA85T10A562X" } << 1
                                           << QString();
        // Status 2 covers an unknown check, a missing value, an unknown command or option, a
        // negative day count, an impossible date and an unknown format.
        QTest::newRow("unknown check") << QStringList { "verifica", "patente", "X" } << 2 << QString();
        QTest::newRow("missing value") << QStringList { "verifica", "iban" } << 2 << QString();
        QTest::newRow("unknown command") << QStringList { "elimina" } << 2 << QString();
        QTest::newRow("unknown option") << QStringList { "scadenze", "--mesi", "2" } << 2 << QString();
        QTest::newRow("bad days") << QStringList { "scadenze", "--giorni", "-3" } << 2 << QString();
        QTest::newRow("bad date") << QStringList { "scadenze", "--oggi", "31/02/2026" } << 2 << QString();
        QTest::newRow("bad format") << QStringList { "scadenze", "--formato", "xml" } << 2 << QString();
        // A folder that does not exist gives status 3, a file error rather than a usage error.
        QTest::newRow("missing folder") << QStringList { "scadenze", "--cartella", "/nonexistent/tornevo" } << 3
                                        << QString();
    }
    void checks()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, out);
        TempProgramFolder folder;
        // Rows that name no folder get the temporary one, so none of them falls back on the folder
        // beside the executable.
        if (!arguments.contains(QStringLiteral("--cartella")))
            arguments << "--cartella" << folder.path();
        const Run result = run(arguments);
        QCOMPARE(result.status, status);
        // An empty expected output means the output is not compared.
        if (!out.isEmpty())
            QCOMPARE(result.out, out);
        // Usage and file errors print a message beginning with the program's name on standard
        // error.
        if (status == 2 || status == 3)
            QVERIFY2(result.err.startsWith(QStringLiteral("tornevo-cli: ")), qPrintable(result.err));
    }

    void exportVehicles()
    {
        TempProgramFolder folder;
        fleet();
        // A fourth vehicle with the separator in its plate and quotes in its note, and a fifth
        // with non-ASCII text, for quoting and UTF-8.
        addVehicles({ { { "Marca", "Opel" }, { "Targa", "DD;444" }, { "Note", "dice \"ok\"" } } });
        addVehicles({ { { "Marca", "Škoda" }, { "Modello", "Octavia € 1.6" }, { "Note", "«uso» – sede" } } });
        const QString csv = folder.file(QStringLiteral("veicoli.csv"));
        Run result = run({ "esporta", "veicoli", "-o", csv, "--cartella", folder.path() });
        QCOMPARE(result.status, 0);
        QFile file(csv);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 7); // header, five vehicles, the empty text after the last break
        QVERIFY(lines.at(0).startsWith(QStringLiteral("Tipo veicolo;Destinazione ed uso;Marca;Modello;Targa;")));
        QVERIFY(lines.at(1).startsWith(QStringLiteral(";;Fiat;Doblò;AA111AA;")));
        // The plate DD;444 is quoted because of the separator, and the note's quotes are doubled
        // inside quotes.
        QVERIFY(lines.at(4).startsWith(QStringLiteral(";;Opel;;\"DD;444\";")));
        QVERIFY(lines.at(4).endsWith(QStringLiteral(";\"dice \"\"ok\"\"\"")));
        QVERIFY(lines.at(5).startsWith(QStringLiteral(";;Škoda;Octavia € 1.6;;")));
        // Every line is the grid's cells as text, quoted where they must be.
        QCOMPARE(lines.mid(1, 5), gridAsCsv(folder.path()));

        // The .xls is the program's own export.
        const QString xls = folder.file(QStringLiteral("veicoli.xls"));
        // The same command with an .xls name writes the HTML sheet instead of CSV.
        result = run({ "esporta", "veicoli", "-o", xls, "--cartella", folder.path() });
        QCOMPARE(result.status, 0);
        QFile sheet(xls);
        QVERIFY(sheet.open(QIODevice::ReadOnly));
        const QByteArray bytes = sheet.readAll();
        QVERIFY(bytes.startsWith("<html xmlns:o="));
        // The Doblò cell holds ò as a single byte, so the sheet is not written in UTF-8.
        QVERIFY(bytes.contains("<td style=\"text-align: left;\">Dobl\xf2</td>"));
        // Byte for byte the document of the grid's cells, as the window writes it.
        const ExportSetup &setup = VehicleExport::setup();
        QList<QStringList> rows;
        ExcelExport::collectRows(
            RecordFile(folder.file(setup.archiveName), layoutBytes(setup.layout)), setup, rows);
        QCOMPARE(rows.size(), 5);
        // The whole file must equal ExcelExport::document over the collected rows, with the
        // sheet's column c taken from index c+1 of a row, as in gridAsCsv.
        QCOMPARE(bytes, ExcelExport::document(setup.sheetName, setup.header, int(rows.size()),
                            [&rows](int row, int column) { return rows.at(row).value(column + 1); }));

        // An output file in a folder that does not exist ends with status 3.
        result = run({ "esporta", "veicoli", "-o", folder.file(QStringLiteral("no/such/dir/x.csv")), "--cartella",
            folder.path() });
        QCOMPARE(result.status, 3);
    }

    void exportLargeArchiveInRuns()
    {
        // An archive of several megabytes is read in runs side by side, each
        // written to a file of its own and joined in order: the same lines as
        // the grid, in file order, and nothing left beside the export.
        TempProgramFolder folder;
        QByteArray vehicles;
        for (int i = 0; i < 1500; ++i) {
            // Quotes, separators and non-ASCII characters near the start of
            // a field and further on, where the text is read in whole words.
            QByteArray vehicle = vehicleBytes({ { "Marca", i % 3 ? "Fiat" : "Opel;Iveco" },
                { "Modello", i % 2 ? "Ducato Maxi;L3H2" : "Ducato Maxi L3H2" }, { "Targa", QString::number(i) },
                { "Anno", "15/03/2019" }, { "Note", QStringLiteral("nota \"%1\" €, poi \"la seconda\" è qui").arg(i) } });
            // Now and then a length byte past its field's width: the field
            // gives no more than the width, as on screen.
            if (i % 50 == 7)
                vehicle[204] = char(0xFF);
            vehicles += vehicle;
        }
        vehicleArchive().appendAll(vehicles);
        const QString csv = folder.file(QStringLiteral("veicoli.csv"));
        const Run result = run({ "esporta", "veicoli", "-o", csv, "--cartella", folder.path() });
        QCOMPARE(result.status, 0);
        // Standard output reports how many records were exported.
        QVERIFY2(result.out.contains(QStringLiteral("Esportate 1500 schede")), qPrintable(result.out));
        QFile file(csv);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
        // The header, 1500 lines and the empty text after the last CR LF.
        QCOMPARE(lines.size(), 1502);
        QCOMPARE(lines.mid(1, 1500), gridAsCsv(folder.path()));
        // Only the archive and the export remain in the folder: nothing from the runs is left
        // beside them.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
            QStringList({ QStringLiteral("Parco_Automezzi.pro"), QStringLiteral("veicoli.csv") }));
    }

    // An export never lands on the program's own files, directly or through a
    // link, nor replaces what is not a plain file; what was there stays as it was.
    void exportRefusesProgramFiles_data()
    {
        QTest::addColumn<QString>("target"); // relative to the program folder
        QTest::addColumn<QString>("link"); // made to point at target, and given as -o instead; "" for none
        QTest::newRow("vehicle archive") << "Parco_Automezzi.pro"
                                         << "";
        // Names are refused whatever their case.
        QTest::newRow("trip archive, other case") << "REGISTRO_VIAGGI.PRO"
                                                  << "";
        QTest::newRow("archive through a link") << "Parco_Automezzi.pro"
                                                << "veicoli.csv";
        QTest::newRow("year file") << "2026.sca"
                                   << "";
        QTest::newRow("password store") << "unins000.dll"
                                        << "";
        QTest::newRow("settings") << "Impostazioni.ini"
                                  << "";
        QTest::newRow("photo folder") << "Autoparco/Scheda_Veicolo_1.jpg"
                                      << "";
        // Even a new file inside the photo folder is refused.
        QTest::newRow("new file in the photo folder") << "Autoparco/nuovo.csv"
                                                      << "";
        QTest::newRow("attachment through a link") << "Documenti_Allegati/fattura.pdf"
                                                   << "fattura.csv";
        // A named pipe, which the test makes with mkfifo.
        QTest::newRow("pipe") << "coda"
                              << "";
        // The target is the photo folder itself.
        QTest::newRow("folder") << "Autoparco"
                                << "";
    }
    void exportRefusesProgramFiles()
    {
        QFETCH(QString, target);
        QFETCH(QString, link);
        TempProgramFolder folder;
        fleet();
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("Autoparco")));
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("Documenti_Allegati")));
        const QString path = folder.file(target);
        // The pipe is made here. A target file that does not exist yet gets four bytes of data;
        // the Autoparco folder, made above, is left as it is.
        if (target == QLatin1String("coda")) {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (target != QLatin1String("Autoparco") && !QFile::exists(path)) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("dati");
        }
        // Only a plain file has bytes to compare after the run; a pipe or a folder gives an empty
        // array.
        const QByteArray before = QFileInfo(path).isFile() ? readFileBytes(path) : QByteArray();
        QString output = path;
        if (!link.isEmpty()) {
            output = folder.file(link);
            // With a link given as -o, the refusal must look through the link to its target.
            QVERIFY(QFile::link(path, output));
        }
        // The folder's entries before the run, hidden ones included.
        const QStringList entries = QDir(folder.path()).entryList(kAll);
        const Run result = run({ "esporta", "veicoli", "-o", output, "--cartella", folder.path() });
        // Every case is a usage error, status 2, with nothing on standard output.
        QCOMPARE(result.status, 2);
        QVERIFY2(result.err.startsWith(QStringLiteral("tornevo-cli: ")), qPrintable(result.err));
        QVERIFY(result.out.isEmpty());
        if (QFileInfo(path).isFile())
            QCOMPARE(readFileBytes(path), before);
        // The pipe is still there, and still no plain file.
        if (target == QLatin1String("coda"))
            QVERIFY(!QFileInfo(path).isFile() && QFileInfo::exists(path));
        // The link itself stays a link.
        if (!link.isEmpty())
            QVERIFY(QFileInfo(output).isSymLink());
        // Nothing written aside was left behind either.
        QCOMPARE(QDir(folder.path()).entryList(kAll), entries);
    }

    // A command that reads never writes into the folder it reads: a missing
    // archive reads as empty and stays missing.
    void readingCommandsCreateNothing_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::newRow("due dates") << QStringList { "scadenze" } << 0;
        QTest::newRow("summary") << QStringList { "riepilogo", "--dal", "01/01/2026", "--al", "31/12/2026" } << 0;
        // consumi runs without --dal and --al, unlike riepilogo.
        QTest::newRow("consumption") << QStringList { "consumi" } << 0;
        QTest::newRow("json summary") << QStringList { "riepilogo", "--dal", "01/01/2026", "--al", "31/12/2026",
            "--formato", "json" } << 0;
        QTest::newRow("export of trips") << QStringList { "esporta", "viaggi", "-o", "@/viaggi.csv" } << 0;
        QTest::newRow("export of drivers as xls") << QStringList { "esporta", "conducenti", "-o", "@/c.xls" } << 0;
        // The folder has no year file, so the scheduler export ends with status 3 and must still
        // create nothing.
        QTest::newRow("export of a missing year") << QStringList { "esporta", "scadenzario", "-o", "@/s.csv" } << 3;
    }
    void readingCommandsCreateNothing()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        TempProgramFolder folder;
        QTemporaryDir elsewhere;
        // Each @ becomes the path of a second temporary folder, so the exports write outside the
        // program folder.
        arguments.replaceInStrings(QStringLiteral("@"), elsewhere.path());
        const Run result = run(arguments + QStringList { "--cartella", folder.path() });
        QCOMPARE(result.status, status);
        // Whether the status is 0 or 3, the program folder is still empty afterwards.
        QCOMPARE(QDir(folder.path()).entryList(kAll), QStringList());
    }

    // A program folder named in Latin-1 (an old share) is that folder, found
    // from the executable's own path or given with --cartella, and an export
    // lands in it: never the root or the working directory.
    void folderNamedInLatin1()
    {
        TempProgramFolder folder;
        // A subfolder named Città with à as the single byte 0xE0, which is not valid UTF-8.
        const QByteArray latin1 = QFile::encodeName(folder.path()) + "/Citt\xe0";
        QCOMPARE(::mkdir(latin1.constData(), 0755), 0);
        // Writes through POSIX calls on the raw byte path, so the name never passes through a
        // QString.
        auto writeBytes = [](const QByteArray &path, const QByteArray &bytes, mode_t mode) {
            const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, mode);
            // True only if the open worked and write took every byte.
            const bool whole = fd >= 0 && ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
            if (fd >= 0)
                ::close(fd);
            return whole;
        };
        QVERIFY(writeBytes(latin1 + "/Parco_Automezzi.pro",
            vehicleBytes({ { "Marca", "Fiat" }, { "Targa", "AA111AA" }, { "ScadBollo", "01/01/2026" } }), 0644));
        // A copy of the executable inside that folder, for the run that finds its folder from its
        // own path.
        QVERIFY(writeBytes(latin1 + "/tornevo-cli", readFileBytes(QStringLiteral(TORNEVO_CLI)), 0755));

        // The script enters the parent folder and runs three commands, each followed by its status
        // after =: the copy with no --cartella, the original with --cartella pointing at Città,
        // and an export into Città. printf builds the folder's byte name inside the shell.
        const QString script = QStringLiteral(
            "d=\"$1/$(printf 'Citt\\340')\"; cd \"$1\" || exit 9\n"
            "\"$d/tornevo-cli\" scadenze --oggi 10/05/2026 --formato csv; echo \"=$?\"\n"
            "\"$2\" scadenze --cartella \"$d\" --oggi 10/05/2026 --formato csv; echo \"=$?\"\n"
            "\"$2\" esporta veicoli --cartella \"$d\" -o \"$d/veicoli.csv\" >/dev/null; echo \"=$?\"\n");
        QProcess shell;
        shell.start(QStringLiteral("/bin/sh"),
            { QStringLiteral("-c"), script, QStringLiteral("sh"), folder.path(), QStringLiteral(TORNEVO_CLI) });
        QVERIFY(shell.waitForFinished(60000));
        const QString found = QStringLiteral("Data;Scadenza;Targa;Veicolo;Stato\r\n"
                                             "01/01/2026;Bollo;AA111AA;Fiat;scaduta\r\n=1\n");
        // Both deadline runs print the expired road tax and end with status 1; the export ends
        // with status 0.
        QCOMPARE(QString::fromUtf8(shell.readAllStandardOutput()), found + found + QStringLiteral("=0\n"));
        // The export file exists inside the Latin-1 folder.
        QCOMPARE(::access((latin1 + "/veicoli.csv").constData(), F_OK), 0);
        // Nothing was read or made in the working directory or the root in its place.
        for (const QString &name : { QStringLiteral("Parco_Automezzi.pro"), QStringLiteral("veicoli.csv") }) {
            QVERIFY(!QFileInfo::exists(folder.file(name)));
            QVERIFY(!QFileInfo::exists(QStringLiteral("/") + name));
        }
    }

    void emptyFolderNameIsAUsageError()
    {
        TempProgramFolder folder;
        const QString before = QDir::currentPath();
        // With the empty temporary folder as working directory, the last check also covers
        // anything an empty --cartella could have read or made in the current directory.
        QDir::setCurrent(folder.path());
        const Run result = run({ "scadenze", "--cartella", "" });
        // Restored before the checks, since a failing QCOMPARE returns from the test at once.
        QDir::setCurrent(before);
        QCOMPARE(result.status, 2);
        QVERIFY(result.out.isEmpty());
        QVERIFY2(result.err.startsWith(QStringLiteral("tornevo-cli: ")), qPrintable(result.err));
        QCOMPARE(QDir(folder.path()).entryList(kAll), QStringList());
    }

    // A backup made from the command line restores, from the command line, to
    // the same bytes; the restore says what it did and where the data it
    // replaced went.
    void backupAndRestore()
    {
        TempProgramFolder folder;
        fleet();
        QDir().mkpath(folder.file(QStringLiteral("Autoparco")));
        QFile photo(folder.file(QStringLiteral("Autoparco/Scheda_Veicolo_2.jpg")));
        QVERIFY(photo.open(QIODevice::WriteOnly));
        // A 5000-byte photo for the second vehicle.
        photo.write(QByteArray(5000, 'j'));
        photo.close();
        const QByteArray vehicles = readFileBytes(folder.file(QStringLiteral("Parco_Automezzi.pro")));
        QTemporaryDir out;
        const QString zip = out.filePath(QStringLiteral("copia.zip"));
        Run result = run({ "backup", "-o", zip, "--cartella", folder.path() });
        QCOMPARE(result.status, 0);
        QVERIFY(result.err.isEmpty());
        // The size is given in megabytes with one decimal, so this small backup shows 0,0 MB.
        QCOMPARE(result.out, QStringLiteral("Copia di sicurezza scritta in \"%1\": 3 file, 0,0 MB di dati.\n").arg(zip));

        QFile::remove(folder.file(QStringLiteral("Autoparco/Scheda_Veicolo_2.jpg")));
        // After the backup the photo is removed and a fourth vehicle added, so the restore has
        // something to undo in both.
        addVehicles({ { { "Targa", "DD444DD" } } });
        result = run({ "ripristina", zip, "--cartella", folder.path() });
        QCOMPARE(result.status, 0);
        // The restore reports one archive, one photo and no attachments.
        QVERIFY2(result.out.startsWith(QStringLiteral("La copia di sicurezza \u00e8 stata ripristinata.\n\n"
                                                      "Archivi: 1\nFotografie dei veicoli: 1\nDocumenti allegati: 0\n")),
            qPrintable(result.out));
        // Into the folder of the last backup.
        QVERIFY2(result.out.contains(out.path() + QStringLiteral("/Tornevo_prima_del_ripristino_")),
            qPrintable(result.out));
        // The archive is back to its bytes at backup time, and the photo is back whole.
        QCOMPARE(readFileBytes(folder.file(QStringLiteral("Parco_Automezzi.pro"))), vehicles);
        QCOMPARE(readFileBytes(folder.file(QStringLiteral("Autoparco/Scheda_Veicolo_2.jpg"))), QByteArray(5000, 'j'));
    }

    void backupAndRestoreRefusals_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("err");
        QTest::newRow("no output file") << QStringList { "backup" } << 2
                                        << "tornevo-cli: indicare il file della copia con -o FILE.zip.\n";
        // A backup inside the Autoparco folder is refused, since the backup saves that folder.
        QTest::newRow("into the photos")
            << QStringList { "backup", "-o", "@/Autoparco/copia.zip" } << 2
            << "tornevo-cli: il file \"@/Autoparco/copia.zip\" \u00e8 nella cartella Autoparco del programma, "
               "che la copia di sicurezza salva: indicare un file in un'altra cartella.\n";
        QTest::newRow("onto an archive")
            << QStringList { "backup", "-o", "@/Parco_Automezzi.pro" } << 2
            << "tornevo-cli: il file \"@/Parco_Automezzi.pro\" \u00e8 un archivio di Tornevo e la copia di "
               "sicurezza non lo sostituisce: indicare un altro file.\n";
        QTest::newRow("nothing to restore") << QStringList { "ripristina" } << 2
                                            << "tornevo-cli: indicare il file della copia da ripristinare.\n";
        QTest::newRow("missing zip") << QStringList { "ripristina", "@/nessuna.zip" } << 3
                                     << "tornevo-cli: il file \"@/nessuna.zip\" non esiste.\n";
        // A file that is not a backup is refused with status 3, and the message adds that no data
        // was changed.
        QTest::newRow("not a backup")
            << QStringList { "ripristina", "@/Parco_Automezzi.pro" } << 3
            << "tornevo-cli: il file \"@/Parco_Automezzi.pro\" non \u00e8 una copia di sicurezza di Tornevo "
               "oppure \u00e8 danneggiato.\n\nNessun dato \u00e8 stato modificato.\n";
    }
    void backupAndRestoreRefusals()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, err);
        TempProgramFolder folder;
        fleet();
        // Each @ in the arguments becomes the folder's path, as it does in the expected message
        // below.
        for (QString &argument : arguments)
            argument.replace(u'@', folder.path());
        const QStringList before = QDir(folder.path()).entryList(kAll);
        const QByteArray vehicles = readFileBytes(folder.file(QStringLiteral("Parco_Automezzi.pro")));
        const Run result = run(arguments + QStringList { "--cartella", folder.path() });
        QCOMPARE(result.status, status);
        // Only usage errors (status 2) end with the line pointing to the command's help.
        if (status == 2)
            err += QStringLiteral("Usare \"tornevo-cli %1 --help\" per l'aiuto.\n").arg(arguments.first());
        QCOMPARE(result.err, err.replace(u'@', folder.path()));
        QVERIFY(result.out.isEmpty());
        // The folder's entries and the vehicle archive are as they were before the run.
        QCOMPARE(QDir(folder.path()).entryList(kAll), before);
        QCOMPARE(readFileBytes(folder.file(QStringLiteral("Parco_Automezzi.pro"))), vehicles);
    }
};

// Runs the tests with a core application object and no GUI.
QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
