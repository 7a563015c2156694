/*
 * Tests the vehicle export window TfrmExpAutoparco against a throwaway program folder. Each test
 * fills the archive with addVehicles, sets any read faults, and only then shows the window,
 * because the grid is already filled when show returns. It then drives cmdEsporta and checks three
 * things: the dialogs captured by MessageRecorder, the bytes written compared with golden files,
 * and the targets passed to the opener. init and cleanup install and remove the recording opener
 * and the RecordFile faults around every test, so neither carries over to the next one.
 */
#include "TestSupport.h"
#include "VehicleArchive.h"
#include "fleet/ExpAutoparco.h"
#include "framework/EmptyNotice.h"
#include "fleet/VehicleSearch.h"
#include "framework/Guida.h"
#include "framework/OpenURL.h"
#include "framework/RecordFile.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

#include <cerrno>
#include <memory>

namespace {

// Collects every target the window asks to open, in order; init clears it so each test sees only
// its own opens.
QStringList g_opened;
void recordOpen(const QString &target) { g_opened.append(target); }

// Asked before anything is written; answering no ends the export with no file on disk, as
// answersNo checks.
const QString kFirstQuestion = QStringLiteral(
    "L'esportazione dei dati in Excel può richiedere diversi minuti a seconda del numero di schede presenti in "
    "archivio.\r\n\r\nSi vuole esportare i dati adesso?");
// The question after the export names the file written.
QString openQuestion(const QString &path)
{
    // Tail shared by every question that follows a written file: the path, then the offer to open
    // it. The partial-export rows build their expected text as their own question plus this tail.
    return QStringLiteral("\r\n\r\nIl file è stato salvato in:\r\n") + path
        + QStringLiteral("\r\n\r\nSi vuole aprire il file di Excel?");
}
QString secondQuestion(const QString &path)
{
    return QStringLiteral("Le schede in archivio sono state esportate con successo.") + openQuestion(path);
}
// Shown as a plain notice when the file cannot be written. Its line breaks are "\n\r" pairs,
// unlike the "\r\n" of the questions, and the comparison is exact.
const QString kFailure = QStringLiteral(
    "Attenzione: il sistema non permette di esportare i dati.\n\r\n\rAccertarsi che il file di Excel non sia già "
    "aperto.");

// The three vehicles of the golden file Parco_Automezzi_tre.xls: a full one, one
// with markup characters and accents, one nearly empty.
QList<VehicleFields> threeVehicles()
{
    // The third vehicle's note keeps its padding here, but the grid shows it trimmed (cell 2,25 is
    // "spazi"). The second vehicle's <, & and > must come out escaped in the exported file.
    return {
        { { "Tipo", "Autovettura" }, { "Destinazione", "Uso aziendale" }, { "Marca", "Fiat" }, { "Modello", "Panda" },
            { "Targa", "AB123CD" }, { "Anno", "2019" }, { "Colore", "Bianco" }, { "Telaio", "ZFA31200000123456" },
            { "Pneumatici", "175/65 R14" }, { "Stato", "In servizio" }, { "Chilometri", "45000" },
            { "Lettura", "10/01/2026" }, { "Alimentazione", "Benzina" }, { "Cilindrata", "1242" }, { "KW", "51" },
            { "Ambiente", "Euro 6" }, { "Posti", "5" }, { "Portata", "400" }, { "Compagnia", "Assicura Spa" },
            { "TelAssicuratore", "800 123456" }, { "Polizza", "450,00" }, { "Incidenti", "Nessuno" },
            { "Proprietario", "Rossi Spa" }, { "Autista", "Mario Bianchi" }, { "TelAutista", "333 1234567" },
            { "Meccanico", "Officina Verdi" }, { "TelMeccanico", "02 7654321" }, { "ScadRevisione", "15/06/2026" },
            { "ScadTagliando", "01/03/2026" }, { "ScadAssicurazione", "31/12/2026" }, { "ScadBollo", "30/04/2026" },
            { "Note", "Nessuna" }, { "File01", "libretto.pdf" }, { "Desc01", "Libretto" } },
        { { "Tipo", "Furgone" }, { "Marca", "Iveco" }, { "Modello", "Daily" }, { "Targa", "XY987ZW" },
            { "Ambiente", "Compatibilità Euro 5" }, { "Proprietario", "Città di Torino" },
            { "Note", "Portata < 35 q & revisione > 2 anni" } },
        { { "Tipo", "Autocarro" }, { "Note", "  spazi  " } },
    };
}

// Reading that stops with a failure after the archive's records were put in the grid.
class StoppedExport : public TfrmExpAutoparco {
public:
    using TfrmExpAutoparco::TfrmExpAutoparco;

protected:
    // Lets the base class put the whole archive into the grid before throwing. The window
    // therefore holds three rows and a failure at once, which the "stopped" row expects to be
    // reported as "soltanto 3 schede".
    ScanTally fill(GridRecords &rows) override
    {
        TfrmExpAutoparco::fill(rows);
        throw FileError("read failed");
    }
};

// Reads of these 0-based vehicle records fail as a damaged disk makes them fail.
void failReadsOf(const QList<qint64> &bad)
{
    // The read hook gets each read's offset and size and returns EIO when the byte range overlaps
    // any listed record, otherwise 0. With record size K and bad index 1, a read of [K, 2K) fails.
    // A read of record 0 at offset 0, size K passes, because K < 0 + K is false.
    RecordFile::setFaults({ {}, {}, [bad](qint64 offset, qint64 size) {
                               for (qint64 index : bad) {
                                   if (offset < (index + 1) * SchedaVeicolo::kSize
                                       && index * SchedaVeicolo::kSize < offset + size)
                                       return EIO;
                               }
                               return 0;
                           } });
}

// Expected output bytes, read from the export folder under TORNEVO_TEST_DATA.
QByteArray golden(const QString &name) { return readFileBytes(QStringLiteral(TORNEVO_TEST_DATA "/export/") + name); }

} // namespace

// The vehicle export window: the grid, the two questions, the file on disk.
class TestExpAutoparco : public QObject {
    Q_OBJECT

private slots:
    // Routes every open request into g_opened so no real program is started.
    void init()
    {
        g_opened.clear();
        TMisc::setOpener(&recordOpen);
    }
    // Clearing the faults here keeps a failing read hook from one data row out of the next test.
    void cleanup()
    {
        TMisc::setOpener(nullptr);
        RecordFile::setFaults({});
    }

    // Column 0 holds the 1-based card number, so row 1 shows "2". Column 15 carries the
    // environment heading and column 25, the last, the note. Row height and both checked widths
    // are fixed values.
    void gridShowsTheArchive()
    {
        TempProgramFolder folder;
        addVehicles(threeVehicles());
        TfrmExpAutoparco window;
        window.show();
        QCOMPARE(window.windowTitle(), QStringLiteral(" Esportazione archivio veicoli in Excel"));
        QAbstractItemModel *grid = window.grdRecords->model();
        QCOMPARE(grid->columnCount(), 26);
        QCOMPARE(grid->rowCount(), 3);
        QCOMPARE(grid->headerData(0, Qt::Horizontal).toString(), QStringLiteral("N."));
        QCOMPARE(grid->headerData(15, Qt::Horizontal).toString(), QStringLiteral("Compatibilità ambientale"));
        QCOMPARE(window.grdRecords->columnWidth(0), 60);
        QCOMPARE(window.grdRecords->columnWidth(25), 350);
        QCOMPARE(window.grdRecords->verticalHeader()->defaultSectionSize(), 21);
        QCOMPARE(window.cell(1, 0), QStringLiteral("2"));
        QCOMPARE(window.cell(0, 6), QStringLiteral("2019"));
        QCOMPARE(window.cell(0, 11), QStringLiteral("45000"));
        QCOMPARE(window.cell(2, 25), QStringLiteral("spazi"));
        QCOMPARE(window.panInfo->text(), QStringLiteral("Esportazione archivio in Microsoft Excel."));
        QVERIFY(!window.lblNessunaScheda->isVisible());
    }

    // An empty archive keeps the grid's ten empty rows and says there is no card.
    void emptyGridSaysSo()
    {
        TempProgramFolder folder;
        TfrmExpAutoparco window;
        window.show();
        // An empty archive still shows ten blank rows, and the export writes those same ten rows
        // (the empty golden file).
        QCOMPARE(window.rowCount(), 10);
        QVERIFY(window.lblNessunaScheda->isVisible());
        QCOMPARE(window.lblNessunaScheda->text(), QStringLiteral("Nessuna scheda"));
    }

    // No grey strip at the foot of the window: the hint bar sits on the frame's
    // edge and the scroll bar wears the window's colours.
    void noGreyStripAtTheFoot()
    {
        TempProgramFolder folder;
        addVehicles(threeVehicles());
        TfrmExpAutoparco window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Samples the window's middle column, from 16 pixels above the hint bar down to the bottom
        // edge, and counts neutral greys with all channels equal and between 151 and 249. Any such
        // pixel fails the test. The pixel just below the bar must be the frame colour 0x1F3A5F.
        const QImage shot = window.grab().toImage();
        // panInfo's geometry is relative to its parent, so it is shifted by the parent's position
        // to match coordinates in the grabbed image.
        const QRect bar = window.panInfo->geometry().translated(window.panInfo->parentWidget()->pos());
        int greys = 0;
        for (int y = bar.top() - 16; y < window.height(); ++y) {
            const QColor colour = shot.pixelColor(window.width() / 2, y);
            const bool grey = colour.red() == colour.green() && colour.green() == colour.blue() && colour.red() > 150
                && colour.red() < 250;
            greys += grey ? 1 : 0;
        }
        QCOMPARE(greys, 0);
        QCOMPARE(shot.pixelColor(window.width() / 2, bar.bottom() + 1), QColor(0x1F, 0x3A, 0x5F));
    }

    void exportWritesTheGoldenFile_data()
    {
        QTest::addColumn<bool>("empty");
        QTest::addColumn<QString>("goldenFile");
        QTest::newRow("three vehicles, markup escaped") << false << QStringLiteral("Parco_Automezzi_tre.xls");
        QTest::newRow("empty archive: ten empty rows") << true << QStringLiteral("Parco_Automezzi_vuoto.xls");
    }

    // Row count is checked before the click, so a wrong golden comparison cannot come from the
    // grid being filled differently.
    void exportWritesTheGoldenFile()
    {
        QFETCH(bool, empty);
        QFETCH(QString, goldenFile);
        TempProgramFolder folder;
        if (!empty)
            addVehicles(threeVehicles());
        MessageRecorder messages;
        TfrmExpAutoparco window;
        window.show();
        QCOMPARE(window.rowCount(), empty ? 10 : 3);
        // No answers are queued, and the test expects both questions, the file and one open, so
        // the recorder's default reply lets the export run through.
        QTest::mouseClick(window.cmdEsporta, Qt::LeftButton);

        const QString path = folder.file(QStringLiteral("Parco_Automezzi.xls"));
        QCOMPARE(messages.texts(), (QStringList { kFirstQuestion, secondQuestion(path) }));
        QCOMPARE(readFileBytes(path), golden(goldenFile));
        QCOMPARE(g_opened, QStringList { path });
        // A missing archive was created empty by the window.
        QVERIFY(QFile::exists(folder.file(QStringLiteral("Parco_Automezzi.pro"))));
    }

    void answersNo()
    {
        TempProgramFolder folder;
        addVehicles(threeVehicles());
        const QString path = folder.file(QStringLiteral("Parco_Automezzi.xls"));
        MessageRecorder messages;
        TfrmExpAutoparco window;
        window.show();

        // Queued answers are used in order. A single no stops at the first question. Then yes
        // followed by no writes the file but leaves g_opened empty.
        messages.answerNext(false);
        window.cmdEsportaClick();
        QCOMPARE(messages.texts(), QStringList { kFirstQuestion });
        QVERIFY(!QFile::exists(path));

        messages.clear();
        messages.answerNext(true);
        messages.answerNext(false);
        window.cmdEsportaClick();
        QCOMPARE(messages.texts(), (QStringList { kFirstQuestion, secondQuestion(path) }));
        QCOMPARE(readFileBytes(path), golden(QStringLiteral("Parco_Automezzi_tre.xls")));
        QVERIFY(g_opened.isEmpty());
    }

    void fileThatCannotBeWritten()
    {
        TempProgramFolder folder;
        addVehicles(threeVehicles());
        // A folder in the way stands for a file held open by Excel.
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("Parco_Automezzi.xls")));
        MessageRecorder messages;
        TfrmExpAutoparco window;
        window.show();
        window.cmdEsportaClick();
        // The failure is a Plain notice, not a question, nothing is opened, and the grid keeps its
        // three rows.
        QCOMPARE(messages.texts(), (QStringList { kFirstQuestion, kFailure }));
        QCOMPARE(messages.lastKind(), Messages::Kind::Plain);
        QVERIFY(g_opened.isEmpty());
        QCOMPARE(window.rowCount(), 3);
    }

    // A grid that could not be filled completely is exported as it stands, and
    // the question says how much is missing instead of claiming success.
    void partialGridIsNeverCalledComplete_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::addColumn<QStringList>("onShow");
        QTest::addColumn<int>("rows");
        // The question without the path and the offer to open, which follow it.
        QTest::addColumn<QString>("question");
        // Prefix shared by the two rows where reading stopped. The damaged-record rows use their
        // own wording.
        const QString stopped = QStringLiteral("Attenzione: l'esportazione non è completa, perché la lettura "
                                               "dell'archivio si è interrotta per un errore: ");
        QTest::newRow("archive that cannot be opened")
            << "folder" << QStringList {} << 10
            << stopped + QStringLiteral("nel file di Excel non è stata esportata nessuna scheda.");
        QTest::newRow("reading stopped after three records")
            << "stopped" << QStringList {} << 3
            << stopped + QStringLiteral("nel file di Excel sono state esportate soltanto 3 schede.");
        // failReadsOf takes 0-based indices, so index 1 is card n. 2. It is skipped, leaving two
        // rows, and the second grid row is numbered "3", as checked below.
        QTest::newRow("one record unreadable")
            << "record 2" << QStringList { QStringLiteral(
                   "Attenzione: una scheda dell'archivio non è stata letta perché danneggiata (scheda n. 2) ed è "
                   "stata saltata.\n\r\n\rTutte le altre schede sono state lette regolarmente.") }
            << 2
            << QStringLiteral("Attenzione: l'esportazione non è completa: una scheda dell'archivio non è stata letta "
                              "perché danneggiata e non è stata esportata; nel file di Excel sono state esportate "
                              "soltanto 2 schede.");
        // Indices 0 and 2 are cards 1 and 3. The show message lists both, and one row remains.
        QTest::newRow("two records unreadable")
            << "records 1 and 3" << QStringList { QStringLiteral(
                   "Attenzione: 2 schede dell'archivio non sono state lette perché danneggiate (schede n. 1, 3) e "
                   "sono state saltate.\n\r\n\rTutte le altre schede sono state lette regolarmente.") }
            << 1
            << QStringLiteral("Attenzione: l'esportazione non è completa: 2 schede dell'archivio non sono state lette "
                              "perché danneggiate e non sono state esportate; nel file di Excel è stata esportata "
                              "soltanto 1 scheda.");
    }
    void partialGridIsNeverCalledComplete()
    {
        QFETCH(QString, cause);
        QFETCH(QStringList, onShow);
        QFETCH(int, rows);
        QFETCH(QString, question);
        TempProgramFolder folder;
        if (cause == QLatin1String("folder"))
            QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("Parco_Automezzi.pro")));
        else
            addVehicles(threeVehicles());
        // Faults are installed before the window is built, because reading happens on show.
        if (cause == QLatin1String("record 2"))
            failReadsOf({ 1 });
        else if (cause == QLatin1String("records 1 and 3"))
            failReadsOf({ 0, 2 });
        MessageRecorder messages;
        // Only the "stopped" row needs the subclass that throws after filling.
        std::unique_ptr<TfrmExpAutoparco> window = cause == QLatin1String("stopped")
            ? std::make_unique<StoppedExport>()
            : std::make_unique<TfrmExpAutoparco>();
        window->show();
        // Skipped records are reported on show. An unopenable archive or a stopped read shows
        // nothing until the export.
        QCOMPARE(messages.texts(), onShow);
        QCOMPARE(window->rowCount(), rows);
        if (cause == QLatin1String("record 2"))
            QCOMPARE(window->cell(1, 0), QStringLiteral("3"));

        messages.clear();
        window->cmdEsportaClick();
        const QString path = folder.file(QStringLiteral("Parco_Automezzi.xls"));
        QCOMPARE(messages.texts(), (QStringList { kFirstQuestion, question + openQuestion(path) }));
        // A partial export still offers to open the file, using the QuestionWithFolder kind rather
        // than the plain notice of a failed write.
        QCOMPARE(messages.lastKind(), Messages::Kind::QuestionWithFolder);
        // The file holds one more "<tr>" than the grid has rows: 3 rows give 4, and the ten-row
        // placeholder gives 11.
        QCOMPARE(int(readFileBytes(path).count("<tr>")), rows + 1);
        QCOMPARE(g_opened, QStringList { path });
    }

    // An export that fails part-way (a full disk) leaves the previous file whole.
    void failedExportKeepsThePreviousFile()
    {
        TempProgramFolder folder;
        addVehicles(threeVehicles());
        const QString path = folder.file(QStringLiteral("Parco_Automezzi.xls"));
        QFile previous(path);
        QVERIFY(previous.open(QIODevice::WriteOnly));
        previous.write("esportazione precedente");
        previous.close();
        MessageRecorder messages;
        TfrmExpAutoparco window;
        window.show();
        {
            // The size limit lasts only for this block, so the checks after it run without it.
            FileSizeLimit full(1024);
            window.cmdEsportaClick();
        }
        QCOMPARE(messages.texts(), (QStringList { kFirstQuestion, kFailure }));
        QCOMPARE(readFileBytes(path), QByteArray("esportazione precedente"));
        // Only the archive and the untouched previous export remain, so the failed attempt left no
        // other file in the folder.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files),
            (QStringList { QStringLiteral("Parco_Automezzi.pro"), QStringLiteral("Parco_Automezzi.xls") }));
        QVERIFY(g_opened.isEmpty());
    }

    void unreadableArchiveLeavesTheGridEmpty()
    {
        TempProgramFolder folder;
        // A directory under the archive's name cannot be read as records; the grid keeps its ten
        // placeholder rows without any message.
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("Parco_Automezzi.pro")));
        MessageRecorder messages;
        TfrmExpAutoparco window;
        window.show();
        QCOMPARE(window.rowCount(), 10);
        QVERIFY(messages.shown().isEmpty());
    }

    void hintsAndHelp()
    {
        TempProgramFolder folder;
        TfrmExpAutoparco window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Enter events are sent straight to each widget. The hint bar shows that widget's hint,
        // and the grid's viewport clears it.
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(window.cmdGuida, &enter);
        QCOMPARE(window.panInfo->text(), QStringLiteral("Visualizza la pagina della guida sensibile al contesto."));
        QApplication::sendEvent(window.cmdEsporta, &enter);
        QCOMPARE(window.panInfo->text(), QStringLiteral("Esporta l'archivio in formato Microsoft Excel."));
        QApplication::sendEvent(window.cmdEsci, &enter);
        QCOMPARE(window.panInfo->text(), QStringLiteral("Esci da questo ambiente di lavoro."));
        QApplication::sendEvent(window.grdRecords->viewport(), &enter);
        QVERIFY(window.panInfo->text().isEmpty());

        // The help title has no leading space, unlike the window title checked in
        // gridShowsTheArchive.
        const ShownHelp help = helpShownBy(window.cmdGuida);
        QVERIFY(help.shown);
        QCOMPARE(help.title, QStringLiteral("Esportazione archivio veicoli in Excel"));
        QVERIFY(help.text.startsWith(QStringLiteral(
            "Il pulsante Esporta archivio consente di esportare tutti i veicoli registrati nel parco automezzi in "
            "un foglio di lavoro di Microsoft Excel, che potrà essere aperto")));
        // The help text reached through VehicleExport has three paragraphs.
        QCOMPARE(VehicleExport::help().paragraphs.size(), 3);

        // Esci hides the window.
        QTest::mouseClick(window.cmdEsci, Qt::LeftButton);
        QVERIFY(!window.isVisible());
    }
};

// Builds the test executable's main function around TestExpAutoparco.
QTEST_MAIN(TestExpAutoparco)
#include "tst_expautoparco.moc"
