/*
 * Tests the trip export window against a temporary program folder filled through TripArchive.h. It
 * checks the grid the window fills from the archive, the .xls it writes, compared byte for byte
 * with golden files, and its help. init installs a recording opener, so the export's last step,
 * opening the written file, appends the path to g_opened instead of launching anything; cleanup
 * removes it. With no answer queued, MessageRecorder lets both of the export's questions go ahead,
 * as the expected texts and the recorded open show.
 */
#include "TestSupport.h"
#include "TripArchive.h"

#include "framework/OpenURL.h"
#include "trips/ExpServizi.h"
#include "trips/TripLists.h"

#include <QAbstractItemModel>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

namespace {

// Paths given to the opener hook during the current test; init empties it, so each test sees only
// its own opens.
QStringList g_opened;
void recordOpen(const QString &target) { g_opened.append(target); }

// The three trips of the golden file Viaggi_tre.xls: a finished one, one under
// way with markup characters and accents, one with nothing but the mandatory fields.
QList<TripFields> threeTrips()
{
    // Row 0 of the grid and of the export: dated 02/03/2026, with every optional text filled in on
    // top of savedTrip's numbers.
    TripFields first = savedTrip(QStringLiteral("02/03/2026"), QStringLiteral("Bologna"), QStringLiteral("AB123CD"));
    first["DataRientro"] = QStringLiteral("03/03/2026");
    first["OraRientro"] = QStringLiteral("18:45");
    first["Itinerario"] = QStringLiteral("A1 Milano - Bologna");
    first["Scopo"] = QStringLiteral("Consegna");
    first["Conduttore"] = QStringLiteral("Mario Rossi");
    first["Supplementare"] = QStringLiteral("Luca Bianchi");
    first["Persone"] = QStringLiteral("Nessuna");
    first["Merce"] = QStringLiteral("Pallet");
    first["Stazione01"] = QStringLiteral("Q8 Fiorenzuola"); // refuel lines are not exported
    first["File01"] = QStringLiteral("ricevuta.pdf");
    TripFields second
        = savedTrip(QStringLiteral("15/01/2026"), QStringLiteral("Città di Castello"), QStringLiteral("XY987ZW"), true);
    second["Merce"] = QStringLiteral("Casse < 30 kg & bancali > 2");
    // Stored as it is and read back unchanged as -150 in column 19 of row 1, so the grid shows the
    // stored distance without recomputing it.
    second["KmPercorsi"] = QStringLiteral("-150");
    // No InCorso key and a place padded with blanks: the grid shows Roma trimmed in column 5 and
    // an empty column 20.
    TripFields third { { "DataPartenza", "20/05/2026" }, { "Luogo", "  Roma  " }, { "Veicolo", "Fiat" },
        { "Targa", "ZZ1" } };
    return { first, second, third };
}

// Golden files sit in the export folder of the test data directory; TORNEVO_TEST_DATA must be a
// string literal, since it is joined to the path at compile time.
QByteArray golden(const QString &name) { return readFileBytes(QStringLiteral(TORNEVO_TEST_DATA "/export/") + name); }

} // namespace

// The trip export window: its grid and the file it writes.
class TestExpServizi : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        g_opened.clear();
        // Every export ends by offering to open the file, and with this hook the path is recorded
        // rather than opened.
        TMisc::setOpener(&recordOpen);
    }
    void cleanup() { TMisc::setOpener(nullptr); }

    void gridShowsTheTrips()
    {
        TempProgramFolder folder;
        addTrips(threeTrips());
        TfrmExpServizi window;
        window.show();
        QCOMPARE(window.objectName(), QStringLiteral("frmExpServizi"));
        QCOMPARE(window.windowTitle(), QStringLiteral(" Esporta registro viaggi in Excel"));
        QAbstractItemModel *grid = window.grdRecords->model();
        // One row per archived trip, in archive order; cell(row, column) counts from 0, so row 2
        // is the third trip.
        QCOMPARE(grid->columnCount(), 21);
        QCOMPARE(grid->rowCount(), 3);
        QCOMPARE(grid->headerData(5, Qt::Horizontal).toString(), QStringLiteral("Luogo destinazione"));
        QCOMPARE(grid->headerData(20, Qt::Horizontal).toString(), QStringLiteral("Viaggio in corso"));
        QCOMPARE(window.grdRecords->columnWidth(6), 300);
        QCOMPARE(window.grdRecords->columnWidth(20), 150);
        // Column 0 numbers the rows from 1, so the third row shows 3.
        QCOMPARE(window.cell(2, 0), QStringLiteral("3"));
        QCOMPARE(window.cell(2, 5), QStringLiteral("Roma"));
        QCOMPARE(window.cell(1, 19), QStringLiteral("-150"));
        QCOMPARE(window.cell(1, 20), QStringLiteral("Sì"));
        QCOMPARE(window.cell(2, 20), QString());
    }

    void exportWritesTheGoldenFile_data()
    {
        QTest::addColumn<bool>("empty");
        QTest::addColumn<QString>("goldenFile");
        QTest::newRow("three trips") << false << QStringLiteral("Viaggi_tre.xls");
        QTest::newRow("empty archive: ten empty rows") << true << QStringLiteral("Viaggi_vuoto.xls");
    }
    void exportWritesTheGoldenFile()
    {
        QFETCH(bool, empty);
        QFETCH(QString, goldenFile);
        TempProgramFolder folder;
        // The empty row leaves the archive without records; by its row name, the golden file then
        // holds ten empty rows.
        if (!empty)
            addTrips(threeTrips());
        MessageRecorder messages;
        TfrmExpServizi window;
        window.show();
        QTest::mouseClick(window.cmdEsporta, Qt::LeftButton);
        // The export writes Viaggi.xls into the program folder, and the success message quotes
        // this full path between CR LF pairs.
        const QString path = folder.file(QStringLiteral("Viaggi.xls"));
        QCOMPARE(messages.texts(),
            (QStringList { QStringLiteral("L'esportazione dei dati in Excel può richiedere diversi minuti a seconda "
                                          "del numero di schede presenti in archivio.\r\n\r\nSi vuole esportare i "
                                          "dati adesso?"),
                QStringLiteral("Le schede in archivio sono state esportate con successo.\r\n\r\nIl file è stato "
                               "salvato in:\r\n")
                    + path + QStringLiteral("\r\n\r\nSi vuole aprire il file di Excel?") }));
        // A byte-for-byte comparison, so any change to layout, encoding or the number of empty
        // rows fails here.
        QCOMPARE(readFileBytes(path), golden(goldenFile));
        // The open question went ahead, so the path reached the hook exactly once.
        QCOMPARE(g_opened, QStringList { path });
    }

    void help()
    {
        TempProgramFolder folder;
        TfrmExpServizi window;
        window.show();
        const ShownHelp help = helpShownBy(window.cmdGuida);
        QCOMPARE(help.title, QStringLiteral("Esportazione registro viaggi in Excel"));
        // The shown text must end with the last paragraph of TripExport::help(), so editing those
        // paragraphs keeps this check in step.
        QVERIFY(help.text.endsWith(TripExport::help().paragraphs.last()));
        QVERIFY(help.text.startsWith(QStringLiteral("Il pulsante Esporta archivio consente di esportare il registro "
                                                    "annuale dei viaggi in un foglio di lavoro di Microsoft Excel")));
    }
};

QTEST_MAIN(TestExpServizi)
#include "tst_expservizi.moc"
