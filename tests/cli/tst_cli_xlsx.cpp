/*
 * Checks the command-line export to a workbook against the export window over the same archive
 * data. Each test fills a temporary program folder, runs the CLI through runCli, and inspects the
 * exit status, standard output and error, and the files left in the target folder. The first test
 * then clicks the window's workbook button and reads both files back with XlsxReadBack. It
 * compares sheet name, size, column widths, filter, frozen rows and every cell. The second test
 * covers a write that fails under a file size limit, a later successful overwrite, and a link
 * aimed at the trip archive, which the CLI must refuse.
 */
#include "AppointmentArchive.h"
#include "CliRun.h"
#include "DriverArchive.h"
#include "TestSupport.h"
#include "VehicleArchive.h"
#include "XlsxReadBack.h"

#include "drivers/ExpAnagrafica.h"
#include "fleet/ExpAutoparco.h"
#include "framework/OpenURL.h"
#include "scheduler/ExpScadenze.h"
#include "trips/ExpServizi.h"
#include "trips/SchedaViaggio.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

// A do-nothing opener that init() installs, so calls through TMisc's opener have no effect while a
// test runs; cleanup() clears it again.
void ignoreOpen(const QString &) { }

void addTrips(const QList<QMap<QString, QString>> &trips)
{
    // Records are appended in list order, each SchedaViaggio::kSize bytes long. A trip's record
    // number is therefore its position in the list, after any records already in the file; each
    // field is set by name through put.
    const RecordFile file(ProgramFolder::file(QString::fromLatin1(SchedaViaggio::kFileName)), SchedaViaggio::kSize);
    for (const auto &fields : trips) {
        auto trip = SchedaViaggio::make();
        for (auto it = fields.cbegin(); it != fields.cend(); ++it)
            trip.put(it.key().toStdString(), it.value());
        file.append(trip.bytes());
    }
}

// A few records per archive with numbers, amounts, dates, free text where a
// number is expected, combined columns and blanks.
void fillArchive(const QString &archive)
{
    // The values probe conversion. "51,5" uses a decimal comma, while "84.210 circa" and
    // "31/02/2026" are text where a number or a valid date is expected. The Note holds quotes, an
    // ampersand and angle brackets, which the workbook's XML must escape, and the third vehicle
    // has only a make.
    if (archive == QLatin1String("veicoli")) {
        addVehicles({
            { { "Tipo", "Autovettura" }, { "Marca", "Fiat" }, { "Modello", "Doblò" }, { "Targa", "AA111AA" },
                { "Anno", "15/03/2019" }, { "Chilometri", "45000" }, { "Cilindrata", "1242" }, { "KW", "51,5" },
                { "ScadRevisione", "17/05/2026" }, { "Note", "dice \"ok\" & <basta>" } },
            { { "Tipo", "Furgone" }, { "Anno", "2019" }, { "Chilometri", "84.210 circa" },
                { "ScadBollo", "31/02/2026" } },
            { { "Marca", "Ford" } },
        });
    } else if (archive == QLatin1String("conducenti")) {
        addDrivers({ { { "Conducente", "Rossi Mario" }, { "Cap", "10100" }, { "Citta", "Torino" }, { "Prov", "TO" },
                         { "Carta", "4111111111111111" }, { "PartitaIva", "01234567890" }, { "Marca", "Fiat" } },
            { { "Conducente", "Bianchi Lucia" }, { "Cap", "00100" }, { "Prov", "RM" } } });
    } else if (archive == QLatin1String("viaggi")) {
        addTrips({
            { { "DataPartenza", "10/01/2026" }, { "OraPartenza", "08:30" }, { "Luogo", "Bologna" },
                { "TotViaggiatori", "3" }, { "LitriTot", "45,5" }, { "ImportoTot", "108,90" },
                { "KmPartenza", "12000" }, { "KmRientro", "12250" }, { "KmPercorsi", "250" }, { "InCorso", "No" } },
            { { "DataPartenza", "11/01/2026" }, { "ImportoTot", "circa 100" }, { "KmPercorsi", "250 circa" },
                { "InCorso", "S\u00ec" } },
            { { "DataPartenza", "28/02/1900" }, { "LitriTot", "0,05" } },
        });
    } else {
        // Appointments go to the year file 2026.sca, the same file makeWindow opens and the CLI
        // reads through --anno 2026.
        addAppointments(ProgramFolder::file(QStringLiteral("2026.sca")),
            { { { "Data", "22/05/2026" }, { "Ora", "09:00" }, { "Targa", "AB123CD" }, { "Costo", "250,50" } },
                { { "Data", "03/01/2026" }, { "Ora", "08:30" }, { "Costo", "da definire" } } });
    }
}

std::unique_ptr<ExportWindow> makeWindow(const QString &archive)
{
    // Picks the window for the archive name used on the command line; any other name falls through
    // to the appointments window on 2026.sca, with a null second argument.
    if (archive == QLatin1String("veicoli"))
        return std::make_unique<TfrmExpAutoparco>();
    if (archive == QLatin1String("conducenti"))
        return std::make_unique<TfrmExpAnagrafica>();
    if (archive == QLatin1String("viaggi"))
        return std::make_unique<TfrmExpServizi>();
    return std::make_unique<TfrmExpScadenzario>(ProgramFolder::file(QStringLiteral("2026.sca")), nullptr);
}

QString describe(const XlsxCellRead &cell)
{
    // Renders a cell for failure messages as its type, [format] and quoted value, plus " bold"
    // when set; a missing cell shows as (none).
    if (!cell.exists)
        return QStringLiteral("(none)");
    return QStringLiteral("%1 [%2] \"%3\"%4").arg(cell.type, cell.format, cell.value, cell.bold ? " bold" : "");
}

} // namespace

// `tornevo-cli esporta … -o FILE.xlsx`: the window's workbook, written whole or
// not at all, never over one of the program's files.
class TestCliXlsx : public QObject {
    Q_OBJECT

private slots:
    // Every test starts with the no-op opener and ends with the opener reset to null, so none
    // leaves it set for the next.
    void init() { TMisc::setOpener(&ignoreOpen); }
    void cleanup() { TMisc::setOpener(nullptr); }

    void sameWorkbookAsTheWindow_data()
    {
        QTest::addColumn<QString>("archive");
        // rows is the number of records fillArchive writes for that archive: 3 vehicles, 2
        // drivers, 3 trips, 2 appointments.
        QTest::addColumn<int>("rows");
        QTest::newRow("vehicles") << "veicoli" << 3;
        QTest::newRow("drivers") << "conducenti" << 2;
        QTest::newRow("trips") << "viaggi" << 3;
        QTest::newRow("appointments of a year") << "scadenzario" << 2;
    }
    void sameWorkbookAsTheWindow()
    {
        QFETCH(QString, archive);
        QFETCH(int, rows);
        TempProgramFolder folder;
        // The CLI writes its workbook first, then the window exports the same archive; both files
        // are read back and compared cell by cell.
        fillArchive(archive);

        QTemporaryDir elsewhere;
        // The target lies outside the program folder and ends in a capitalised .XLSX, which the
        // export must keep exactly as given.
        const QString cliFile = QDir(elsewhere.path()).filePath(QStringLiteral("esportazione.XLSX"));
        QStringList arguments { QStringLiteral("esporta"), archive, QStringLiteral("-o"), cliFile,
            QStringLiteral("--cartella"), folder.path() };
        // Only the appointments archive needs a year, matching the 2026.sca file filled above.
        if (archive == QLatin1String("scadenzario"))
            arguments << QStringLiteral("--anno") << QStringLiteral("2026");
        const CliRun run = runCli(arguments);
        QCOMPARE(run.status, 0);
        // The success line gives the record count and the path as passed; for trips it reads
        // "Esportate 3 schede in" followed by the path.
        QCOMPARE(run.out, QStringLiteral("Esportate %1 schede in %2.\n").arg(rows).arg(cliFile));
        QVERIFY(run.err.isEmpty());
        // Listing hidden files too means any temporary or partial file left beside the workbook
        // makes this fail.
        QCOMPARE(QDir(elsewhere.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "esportazione.XLSX" });

        MessageRecorder messages;
        const std::unique_ptr<ExportWindow> window = makeWindow(archive);
        window->show();
        // The window reads the same archive from the program folder and must list as many rows as
        // the CLI exported.
        QCOMPARE(window->rowCount(), rows);
        QTest::mouseClick(window->cmdEsportaXlsx, Qt::LeftButton);
        // The click must record exactly two messages through MessageRecorder.
        QCOMPARE(messages.shown().size(), 2);

        const XlsxReadBack fromCli(cliFile);
        QVERIFY2(fromCli.ok(), qPrintable(fromCli.error()));
        // The window writes its workbook into the program folder. The CLI's file is elsewhere, so
        // exactly one .xlsx must be found there.
        const QStringList written = QDir(folder.path()).entryList({ QStringLiteral("*.xlsx") }, QDir::Files);
        QCOMPARE(written.size(), 1);
        const XlsxReadBack fromWindow(folder.file(written.first()));
        QVERIFY2(fromWindow.ok(), qPrintable(fromWindow.error()));

        QCOMPARE(fromCli.sheetName(), fromWindow.sheetName());
        // There is one row more than there are records, because row 0 holds the column headers;
        // that header row is the single frozen row checked below.
        QCOMPARE(fromCli.rowCount(), rows + 1);
        QCOMPARE(fromCli.rowCount(), fromWindow.rowCount());
        QCOMPARE(fromCli.columnCount(), fromWindow.columnCount());
        QCOMPARE(fromCli.columnWidths(), fromWindow.columnWidths());
        QCOMPARE(fromCli.autoFilter(), fromWindow.autoFilter());
        QCOMPARE(fromCli.frozenRows(), 1);
        QCOMPARE(fromCli.frozen(), fromWindow.frozen());
        int numbers = 0;
        for (int r = 0; r < fromCli.rowCount(); ++r) {
            for (int c = 0; c < fromCli.columnCount(); ++c) {
                const XlsxCellRead a = fromCli.cell(r, c);
                const XlsxCellRead b = fromWindow.cell(r, c);
                // The failure text gives the row index, the column by its header from row 0, and
                // both cells as described, CLI first.
                const QString where = QStringLiteral("row %1, column %2: %3 / %4")
                                          .arg(r)
                                          .arg(fromCli.cell(0, c).value, describe(a), describe(b));
                QVERIFY2(a.exists == b.exists && a.type == b.type && a.value == b.value && a.format == b.format
                        && a.bold == b.bold,
                    qPrintable(where));
                numbers += a.type == QLatin1String("n") ? 1 : 0;
            }
        }
        // Drivers have no numeric column; the others carry numbers or dates.
        QCOMPARE(numbers > 0, archive != QLatin1String("conducenti"));
    }

    // A workbook that cannot be written whole leaves the previous one as it
    // was and nothing beside it; an archive is never the target, not even
    // through a link named .xlsx.
    void writtenWholeOrNotAtAll()
    {
        // 3000 trips with long itinerary text give a workbook larger than the 64 KiB limit set
        // below, so the limited run cannot complete it. Amounts are built as "i,cc", with cc being
        // i % 100 padded to two digits: trip 5 gets "5,05" and trip 123 gets "123,23".
        TempProgramFolder folder;
        QList<QMap<QString, QString>> trips;
        for (int i = 0; i < 3000; ++i)
            trips.append({ { "DataPartenza", "10/01/2026" }, { "Luogo", QStringLiteral("Destinazione %1").arg(i) },
                { "Itinerario", QStringLiteral("Itinerario lungo del viaggio numero %1").arg(i * 7919) },
                { "ImportoTot", QStringLiteral("%1,%2").arg(i).arg(i % 100, 2, 10, QLatin1Char('0')) } });
        addTrips(trips);
        QTemporaryDir elsewhere;
        const QString target = QDir(elsewhere.path()).filePath(QStringLiteral("viaggi.xlsx"));
        {
            // The target already exists with plain text. Its exact bytes are checked after the
            // failed run, proving the file was neither truncated nor replaced.
            QFile previous(target);
            QVERIFY(previous.open(QIODevice::WriteOnly));
            previous.write("esportazione precedente");
        }
        const QStringList arguments { QStringLiteral("esporta"), QStringLiteral("viaggi"), QStringLiteral("-o"), target,
            QStringLiteral("--cartella"), folder.path() };
        {
            // The size limit lasts only for this block, so the runs after it write without it.
            const FileSizeLimit full(64 * 1024);
            const CliRun run = runCli(arguments);
            // Exit status 3 reports the failed write. The error carries the program's prefix, and
            // standard output stays empty, so no success line claims an export.
            QCOMPARE(run.status, 3);
            QVERIFY2(run.err.startsWith(QStringLiteral("tornevo-cli: ")), qPrintable(run.err));
            QVERIFY(run.out.isEmpty());
        }
        QCOMPARE(readFileBytes(target), QByteArray("esportazione precedente"));
        // Only the earlier file remains; no temporary workbook is left beside it.
        QCOMPARE(QDir(elsewhere.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "viaggi.xlsx" });

        // Without the limit the same export replaces the file.
        const CliRun run = runCli(arguments);
        QCOMPARE(run.status, 0);
        const XlsxReadBack book(target);
        QVERIFY2(book.ok(), qPrintable(book.error()));
        // The count is 3000 trips plus the header row. A number-typed first cell in the last row
        // shows the file was written through to its end.
        QCOMPARE(book.rowCount(), 3001);
        QCOMPARE(book.cell(3000, 0).type, QStringLiteral("n"));

        const QString archive = folder.file(QString::fromLatin1(SchedaViaggio::kFileName));
        const QByteArray before = readFileBytes(archive);
        // A symbolic link named like a workbook, inside the program folder, pointing at the trip
        // archive itself.
        const QString link = folder.file(QStringLiteral("viaggi.xlsx"));
        QVERIFY(QFile::link(archive, link));
        const CliRun refused = runCli({ QStringLiteral("esporta"), QStringLiteral("viaggi"), QStringLiteral("-o"), link,
            QStringLiteral("--cartella"), folder.path() });
        // Status 2 marks the refusal. The archive's bytes are unchanged, and the link is still a
        // link rather than a regular file.
        QCOMPARE(refused.status, 2);
        QVERIFY2(refused.err.startsWith(QStringLiteral("tornevo-cli: ")), qPrintable(refused.err));
        QCOMPARE(readFileBytes(archive), before);
        QVERIFY(QFileInfo(link).isSymLink());
    }
};

QTEST_MAIN(TestCliXlsx)
#include "tst_cli_xlsx.moc"
