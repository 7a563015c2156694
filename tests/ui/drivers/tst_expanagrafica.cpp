/*
 * Tests the driver export window through Qt Test. Each case creates a temporary program folder,
 * fills the archive with addDrivers before building TfrmExpAnagrafica, shows the window, then
 * checks the grid it displays or the file it writes. The export case clicks the export button
 * while a MessageRecorder captures both questions. It then compares the written Conducenti.xls
 * byte for byte with a stored reference file and counts its rows and cells. init sends every open
 * request to recordOpen, so opening the exported file lands in g_opened, and cleanup sets the
 * opener back to null.
 */
#include "DriverArchive.h"
#include "TestSupport.h"
#include "drivers/ExpAnagrafica.h"
#include "framework/Guida.h"
#include "framework/OpenURL.h"
#include "framework/Text.h"

#include <QAbstractItemModel>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

namespace {

// Targets passed to the opener during the current case, in call order; init empties it so each
// case sees only its own requests.
QStringList g_opened;
// Opener installed by init: it records the target instead of opening it.
void recordOpen(const QString &target) { g_opened.append(target); }

// The comparison with the recorded messages is literal, so the CRLF pairs and accented letters
// must match exactly.
const QString kFirstQuestion = QStringLiteral(
    "L'esportazione dei dati in Excel può richiedere diversi minuti a seconda del numero di schede presenti in "
    "archivio.\r\n\r\nSi vuole esportare i dati adesso?");
// The question after the export names the file written.
QString secondQuestion(const QString &path)
{
    // The path sits between two CRLF pairs, one on each side.
    return QStringLiteral("Le schede in archivio sono state esportate con successo.\r\n\r\nIl file è stato salvato "
                          "in:\r\n")
        + path + QStringLiteral("\r\n\r\nSi vuole aprire il file di Excel?");
}

// The three drivers of the golden file Conducenti_tre.xls: a full card, one with
// an empty town between postcode and province and markup in its notes, one
// nearly empty.
QList<DriverFields> threeDrivers()
{
    // Each map lists only the fields set on that card; the second driver has no Citta, which is
    // what yields the double blank in cell (1, 5).
    return {
        { { "Conducente", "Rossi Mario" }, { "Patenti", "B, C" }, { "Recapito", "333 1234567" },
            { "Via", "Via Roma 1" }, { "Cap", "10100" }, { "Citta", "Torino" }, { "Prov", "TO" },
            { "Compensi", "1.800,00 euro al mese" }, { "TelCasa", "011 123456" }, { "TelUff", "011 654321" },
            { "TelCel", "333 1234567" }, { "Fax", "rossi@pec.it" }, { "Email", "rossi@esempio.it" },
            { "CodFisc", "RSSMRA80A01L219X" }, { "Carta", "4111111111111111" }, { "ScadeCarta", "12/2028" },
            { "PartitaIva", "01234567890" }, { "Iban", "IT60X0542811101000000123456" }, { "Veicolo", "Furgone" },
            { "Marca", "Iveco" }, { "Modello", "Daily" }, { "Colore", "Bianco" }, { "Alimentazione", "Diesel" },
            { "Targa", "AB123CD" }, { "Programma", "Agosto" }, { "Note", "Nessuna" }, { "Ferie", Text::kNo },
            { "Trasferte", Text::kYes }, { "File01", "patente.pdf" }, { "Desc01", "Patente" } },
        { { "Conducente", "Bianchi Lucia" }, { "Cap", "00100" }, { "Prov", "RM" }, { "Marca", "Fiat" },
            { "Note", "Turni < 8 ore & pause > 15 min" }, { "Ferie", Text::kYes } },
        { { "Conducente", "Verdi" }, { "Modello", "Panda" } },
    };
}

// TORNEVO_TEST_DATA is a string literal macro, pasted before the folder name to form the full path
// of the reference file.
QByteArray golden(const QString &name) { return readFileBytes(QStringLiteral(TORNEVO_TEST_DATA "/export/") + name); }

} // namespace

// The driver export window: the grid, the two questions, the file on disk.
class TestExpAnagrafica : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        g_opened.clear();
        TMisc::setOpener(&recordOpen);
    }
    void cleanup() { TMisc::setOpener(nullptr); }

    void gridShowsTheArchive()
    {
        TempProgramFolder folder;
        addDrivers(threeDrivers());
        TfrmExpAnagrafica window;
        window.show();
        QCOMPARE(window.objectName(), QStringLiteral("frmExpAnagrafica"));
        QCOMPARE(window.windowTitle(), QStringLiteral(" Esporta archivio conduttori in Excel"));
        QAbstractItemModel *grid = window.grdRecords->model();
        QCOMPARE(grid->columnCount(), 26);
        QCOMPARE(grid->rowCount(), 3);
        QCOMPARE(grid->headerData(4, Qt::Horizontal).toString(), QStringLiteral("Via / Piazza e numero civico"));
        QCOMPARE(grid->headerData(10, Qt::Horizontal).toString(), QStringLiteral("PEC"));
        QCOMPARE(window.grdRecords->columnWidth(3), 180);
        QCOMPARE(window.grdRecords->columnWidth(23), 350);
        QCOMPARE(window.grdRecords->columnWidth(25), 120);
        // Column 5 joins Cap, Citta and Prov with single spaces: 10100, Torino and TO give 10100
        // Torino TO.
        QCOMPARE(window.cell(0, 5), QStringLiteral("10100 Torino TO"));
        QCOMPARE(window.cell(1, 5), QStringLiteral("00100  RM")); // the empty town keeps both blanks
        // Column 18 joins Marca and Modello with a space, so a card without a model leaves a
        // trailing blank.
        QCOMPARE(window.cell(1, 18), QStringLiteral("Fiat "));
        // Column 24 follows the Ferie flag: Text::kNo shows as No and Text::kYes as Sì.
        QCOMPARE(window.cell(0, 24), QStringLiteral("No"));
        QCOMPARE(window.cell(1, 24), QStringLiteral("Sì"));
        // Column 0 numbers the rows from 1, so the third driver reads 3.
        QCOMPARE(window.cell(2, 0), QStringLiteral("3"));
        // The card number shows only its last four digits.
        QCOMPARE(window.cell(0, 13), QStringLiteral("\u2022\u2022\u2022\u2022 \u2022\u2022\u2022\u2022 \u2022\u2022\u2022\u2022 1111"));
        // A card without a number gets an empty cell rather than a mask.
        QCOMPARE(window.cell(1, 13), QString());
    }

    void exportWritesTheGoldenFile_data()
    {
        QTest::addColumn<bool>("empty");
        QTest::addColumn<QString>("goldenFile");
        QTest::newRow("three drivers, markup escaped") << false << QStringLiteral("Conducenti_tre.xls");
        QTest::newRow("empty archive: ten empty rows") << true << QStringLiteral("Conducenti_vuoto.xls");
    }

    void exportWritesTheGoldenFile()
    {
        QFETCH(bool, empty);
        QFETCH(QString, goldenFile);
        TempProgramFolder folder;
        if (!empty)
            addDrivers(threeDrivers());
        MessageRecorder messages;
        TfrmExpAnagrafica window;
        window.show();
        // With no drivers the grid still holds ten blank rows, and the export writes those too.
        QCOMPARE(window.rowCount(), empty ? 10 : 3);
        // One click runs the whole export; both questions are recorded and the export goes past
        // each, so the file exists and the open request has been made by the time the click
        // returns.
        QTest::mouseClick(window.cmdEsporta, Qt::LeftButton);
        const QString path = folder.file(QStringLiteral("Conducenti.xls"));
        QCOMPARE(messages.texts(), (QStringList { kFirstQuestion, secondQuestion(path) }));
        const QByteArray written = readFileBytes(path);
        QCOMPARE(written, golden(goldenFile));
        // Only the masked form of the card number may reach the file.
        QVERIFY(!written.contains("4111111111111111"));
        // Answering the second question opens the written file exactly once.
        QCOMPARE(g_opened, QStringList { path });
        // A header row and one row per driver (ten when empty), 25 cells each.
        QCOMPARE(written.count("<tr>"), empty ? 11 : 4);
        // Every row, header included, has 25 cells, one fewer than the grid's 26 columns: 4 rows
        // give 100 cells and 11 rows give 275.
        QCOMPARE(written.count("<td"), (empty ? 11 : 4) * 25);
        QVERIFY(written.contains("<x:Name>Anagrafica Conduttori</x:Name>"));
    }

    // Only the title and the opening of the help text are checked.
    void help()
    {
        TempProgramFolder folder;
        TfrmExpAnagrafica window;
        window.show();
        const ShownHelp shown = helpShownBy(window.cmdGuida);
        QCOMPARE(shown.title, QStringLiteral("Esportazione archivio conduttori in Excel"));
        QVERIFY(shown.text.startsWith(QStringLiteral("Il pulsante Esporta archivio consente di esportare tutte le "
                                                     "schede anagrafiche dei conduttori in un foglio di lavoro di "
                                                     "Microsoft Excel")));
    }
};

// QTEST_MAIN supplies main and the application object the widgets need; the moc include compiles
// this class's Q_OBJECT metadata.
QTEST_MAIN(TestExpAnagrafica)
#include "tst_expanagrafica.moc"
