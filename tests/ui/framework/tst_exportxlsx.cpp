/*
 * Checks the .xlsx export that each export window offers beside its .xls one. Every test makes a
 * temporary program folder, fills the archive the window reads, shows the window and clicks its
 * button. MessageRecorder captures the message boxes, and recordOpen stands in for the opener, so
 * files and folders are listed instead of launched. The typed-workbook test reads the written file
 * back with XlsxReadBack and checks it cell by cell, both against the on-screen grid and against a
 * table of expected types, values and number formats. Clock is pinned in init and released in
 * cleanup, so any window that works from today's date sees 20/05/2026.
 */
#include "AppointmentArchive.h"
#include "DriverArchive.h"
#include "TestSupport.h"
#include "VehicleArchive.h"
#include "XlsxReadBack.h"

#include "drivers/ExpAnagrafica.h"
#include "fleet/ExpAutoparco.h"
#include "framework/Clock.h"
#include "framework/OpenURL.h"
#include "framework/XlsxExport.h"
#include "scheduler/ExpScadenze.h"
#include "trips/ExpServizi.h"
#include "trips/SchedaViaggio.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

// Every target the program asks to open, in order; init empties it and installs recordOpen, so a
// test can compare what would have been launched.
QStringList g_opened;
void recordOpen(const QString &target) { g_opened.append(target); }

// Exact message texts, compared verbatim with what MessageRecorder captured, line breaks included:
// the confirmation before every export and the notice when the file cannot be written.
const QString kFirstQuestion = QStringLiteral(
    "L'esportazione dei dati in Excel può richiedere diversi minuti a seconda del numero di schede presenti in "
    "archivio.\r\n\r\nSi vuole esportare i dati adesso?");
const QString kFailure = QStringLiteral(
    "Attenzione: il sistema non permette di esportare i dati.\n\r\n\rAccertarsi che il file di Excel non sia già "
    "aperto.");

// Builds the closing question with the full saved path between its fixed sentences, so a
// comparison proves the message names the exact file.
QString doneQuestion(const QString &path)
{
    return QStringLiteral("Le schede in archivio sono state esportate con successo.\r\n\r\nIl file è stato salvato "
                          "in:\r\n")
        + path + QStringLiteral("\r\n\r\nSi vuole aprire il file di Excel?");
}

// Appends each map as one fixed-size trip record to the trips archive in the program folder,
// setting fields by name on a fresh SchedaViaggio; records land in list order, so the first map
// becomes grid row 1.
void addTrips(const QList<QMap<QString, QString>> &trips)
{
    const RecordFile file(ProgramFolder::file(QString::fromLatin1(SchedaViaggio::kFileName)), SchedaViaggio::kSize);
    for (const auto &fields : trips) {
        auto trip = SchedaViaggio::make();
        for (auto it = fields.cbegin(); it != fields.cend(); ++it)
            trip.put(it.key().toStdString(), it.value());
        file.append(trip.bytes());
    }
}

// The pinned "today" for the clock and for the imminent-deadlines window.
const QDate kToday(2026, 5, 20);

// Each archive with a few records whose cells cover every kind: numbers,
// amounts, dates, free text where a number is expected, and blanks.
void fillArchive(const QString &window, const QString &folder)
{
    if (window == QLatin1String("veicoli")) {
        // The second vehicle has only a year in Anno, words in Chilometri and an impossible due
        // date, so its cells must stay text.
        addVehicles({
            { { "Tipo", "Autovettura" }, { "Marca", "Fiat" }, { "Modello", "Panda" }, { "Targa", "AB123CD" },
                { "Anno", "15/03/2019" }, { "Chilometri", "45000" }, { "Cilindrata", "1242" }, { "KW", "51,5" },
                { "ScadRevisione", "15/06/2026" }, { "Note", "Portata < 35 q & revisione > 2 anni" } },
            { { "Tipo", "Furgone" }, { "Anno", "2019" }, { "Chilometri", "84.210 circa" },
                { "ScadBollo", "31/02/2026" } },
        });
    } else if (window == QLatin1String("conducenti")) {
        // The second driver has no city, so the joined Città cell keeps two spaces between cap and
        // province.
        addDrivers({ { { "Conducente", "Rossi Mario" }, { "Cap", "10100" }, { "Citta", "Torino" }, { "Prov", "TO" },
                         { "Compensi", "1200" }, { "PartitaIva", "01234567890" } },
            { { "Conducente", "Città Anna" }, { "Cap", "40100" }, { "Prov", "BO" } } });
    } else if (window == QLatin1String("viaggi")) {
        // The second trip puts words into the amount and kilometre fields and leaves the other
        // totals blank.
        addTrips({
            { { "DataPartenza", "10/01/2026" }, { "OraPartenza", "08:30" }, { "Luogo", "Bologna" },
                { "TotViaggiatori", "3" }, { "LitriTot", "45,5" }, { "ImportoTot", "108,90" },
                { "KmPartenza", "12000" }, { "KmRientro", "12250" }, { "KmPercorsi", "250" }, { "InCorso", "No" } },
            { { "DataPartenza", "11/01/2026" }, { "ImportoTot", "circa 100" }, { "KmPercorsi", "250 circa" },
                { "InCorso", "S\u00ec" } },
        });
    } else {
        // Every other window name, the four deadline views included, gets the same two
        // appointments, written to the 2026 year file inside the given folder.
        addAppointments(QDir(folder).filePath(QStringLiteral("2026.sca")),
            { { { "Data", "22/05/2026" }, { "Ora", "09:00" }, { "Targa", "AB123CD" }, { "Costo", "250,50" },
                  { "Manutenzione", "Tagliando" } },
                { { "Data", "22/05/2026" }, { "Ora", "08:30" }, { "Targa", "XY987ZW" }, { "Costo", "da definire" } } });
    }
}

// Returns the window for a name; any unknown name falls through to the whole-year deadlines view
// on 2026.sca. The day and month views get 22/05/2026, the day both appointments fall on, which is
// why each lists two rows.
std::unique_ptr<ExportWindow> makeWindow(const QString &window, const QString &folder)
{
    const QString year = QDir(folder).filePath(QStringLiteral("2026.sca"));
    if (window == QLatin1String("veicoli"))
        return std::make_unique<TfrmExpAutoparco>();
    if (window == QLatin1String("conducenti"))
        return std::make_unique<TfrmExpAnagrafica>();
    if (window == QLatin1String("viaggi"))
        return std::make_unique<TfrmExpServizi>();
    if (window == QLatin1String("imminenti"))
        return std::make_unique<TfrmExpImminenti>(kToday, nullptr);
    if (window == QLatin1String("giorno"))
        return std::make_unique<TfrmExpGiornaliere>(QDate(2026, 5, 22), nullptr);
    if (window == QLatin1String("mese"))
        return std::make_unique<TfrmExpMensili>(QDate(2026, 5, 22), nullptr);
    return std::make_unique<TfrmExpScadenzario>(year, nullptr);
}

// A cell expected in the workbook: its data row (from 1, under the header), its
// header caption, and what it holds; an empty type means no cell at all.
struct Expected {
    int row;
    QString caption;
    QString type;
    QString value;
    // The number format the workbook gives the cell; empty where none is expected, as for text and
    // for plain decimals such as kW.
    QString format;
};

// The expected formats are taken from XlsxExport itself, so the checks follow any change to them;
// "n" and "inlineStr" are the OOXML cell types for numbers and inline strings.
const QString kDate = QString::fromLatin1(XlsxExport::kDateFormat);
const QString kAmount = QString::fromUtf8(XlsxExport::kAmountFormat);
const QString kWhole = QString::fromLatin1(XlsxExport::kWholeFormat);
const QString kNumber = QStringLiteral("n");
const QString kText = QStringLiteral("inlineStr");

// Finds a column by its header caption in row 0; returns -1 when no header matches, which the
// caller reports together with the caption.
int headerColumn(const XlsxReadBack &book, const QString &caption)
{
    for (int c = 0; c < book.columnCount(); ++c) {
        if (book.cell(0, c).value == caption)
            return c;
    }
    return -1;
}

} // namespace

// Lets QTest carry the list of expected cells as a data column.
Q_DECLARE_METATYPE(QList<Expected>)

// The second export of every export window: the same grid as a typed workbook,
// and the message after every export that names the file and offers its folder.
class TestExportXlsx : public QObject {
    Q_OBJECT

private slots:
    // Before each test the opener is redirected to recordOpen and the clock fixed at 10:00 on
    // kToday, so paths and date-dependent lists come out the same on every run.
    void init()
    {
        g_opened.clear();
        TMisc::setOpener(&recordOpen);
        Clock::setFixed(QDateTime(kToday, QTime(10, 0)));
    }
    // Restores the real opener and the live clock, so no later test inherits the stubs.
    void cleanup()
    {
        TMisc::setOpener(nullptr);
        Clock::setFixed({});
    }

    // One row per window: its name, workbook file, sheet name, grid row count and the cells to
    // check. The values show the conversions. "45000" becomes a whole number, and "51,5" becomes
    // the decimal 51.5 with no format. A dd/mm/yyyy date becomes the day serial with the date
    // format, so 15/03/2019 is 43539. "2019", "84.210 circa" and "31/02/2026" stay text, and a
    // blank field leaves no cell.
    void typedWorkbookOfEachWindow_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("sheetName");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QList<Expected>>("cells");
        QTest::newRow("vehicles") << "veicoli"
                                  << "Parco_Automezzi.xlsx"
                                  << "Parco Automezzi" << 2
                                  << QList<Expected> {
                                         { 1, "Targa", kText, "AB123CD", "" },
                                         { 1, "Km percorsi", kNumber, "45000", kWhole },
                                         { 2, "Km percorsi", kText, "84.210 circa", "" },
                                         { 1, "Immatricolazione", kNumber, "43539", kDate },
                                         { 2, "Immatricolazione", kText, "2019", "" },
                                         { 1, "kW", kNumber, "51.5", "" },
                                         { 1, "Scad. revisione", kNumber, "46188", kDate },
                                         { 2, "Scad. revisione", "", "", "" },
                                         { 2, "Scad. bollo", kText, "31/02/2026", "" },
                                         { 1, "Note", kText, "Portata < 35 q & revisione > 2 anni", "" },
                                     };
        // The Città column joins cap, city and province with single spaces, so a missing city
        // gives "40100  BO"; the VAT number stays text and keeps its leading zero.
        QTest::newRow("drivers") << "conducenti"
                                 << "Conducenti.xlsx"
                                 << "Anagrafica Conduttori" << 2
                                 << QList<Expected> {
                                        { 1, "Cognome e nome", kText, "Rossi Mario", "" },
                                        { 1, "Città", kText, "10100 Torino TO", "" },
                                        { 2, "Città", kText, "40100  BO", "" },
                                        { 1, "Partita IVA", kText, "01234567890", "" },
                                    };
        // "108,90" becomes 108.9 with the amount format, while the hour "08:30" and "Sì" stay
        // text.
        QTest::newRow("trips") << "viaggi"
                               << "Viaggi.xlsx"
                               << "Registro Viaggi" << 2
                               << QList<Expected> {
                                      { 1, "Data partenza", kNumber, "46032", kDate },
                                      { 1, "Ora partenza", kText, "08:30", "" },
                                      { 1, "Tot. viaggiatori", kNumber, "3", kWhole },
                                      { 1, "Tot. litri", kNumber, "45.5", "" },
                                      { 1, "Importo totale", kNumber, "108.9", kAmount },
                                      { 2, "Importo totale", kText, "circa 100", "" },
                                      { 1, "Km percorsi", kNumber, "250", "" },
                                      { 2, "Km percorsi", kText, "250 circa", "" },
                                      { 2, "Viaggio in corso", kText, "S\u00ec", "" },
                                  };
        // Appointments of 22/05: the 08:30 one first in the lists by time, in
        // file order in the whole year's grid.
        const QList<Expected> byTime {
            { 1, "Data scadenza", kNumber, "46164", kDate },
            { 1, "Targa", kText, "XY987ZW", "" },
            { 1, "Costo intervento", kText, "da definire", "" },
            { 2, "Costo intervento", kNumber, "250.5", kAmount },
            { 2, "Codice univoco", kText, "05220900", "" },
        };
        // The three time-ordered views share byTime, since all get the same two appointments and
        // order them alike.
        QTest::newRow("imminent") << "imminenti"
                                  << "Scadenze_Imminenti.xlsx"
                                  << "Scadenze imminenti" << 2 << byTime;
        QTest::newRow("day") << "giorno"
                             << "Scadenze_Giornaliere.xlsx"
                             << "Scadenze del giorno" << 2 << byTime;
        QTest::newRow("month") << "mese"
                               << "Scadenze_Mensili.xlsx"
                               << "Scadenze del mese" << 2 << byTime;
        // The year grid keeps file order, so the 09:00 appointment of AB123CD is row 1 here.
        QTest::newRow("year") << "anno"
                              << "Scadenzario_Manutenzioni.xlsx"
                              << "Scadenzario Manutenzioni" << 2
                              << QList<Expected> {
                                     { 1, "Targa", kText, "AB123CD", "" },
                                     { 1, "Costo intervento", kNumber, "250.5", kAmount },
                                     { 2, "Data scadenza", kNumber, "46164", kDate },
                                     { 2, "Costo intervento", kText, "da definire", "" },
                                 };
    }

    void typedWorkbookOfEachWindow()
    {
        QFETCH(QString, window);
        QFETCH(QString, fileName);
        QFETCH(QString, sheetName);
        QFETCH(int, rows);
        QFETCH(QList<Expected>, cells);
        // The archive is filled before the window exists, and the row count checked below must
        // come from these records.
        TempProgramFolder folder;
        fillArchive(window, folder.path());
        MessageRecorder messages;
        const std::unique_ptr<ExportWindow> shown = makeWindow(window, folder.path());
        shown->show();
        QCOMPARE(shown->rowCount(), rows);
        // One click runs the whole export: MessageRecorder answers in place of the boxes, so by
        // the time mouseClick returns the file is written and both questions are recorded.
        QTest::mouseClick(shown->cmdEsportaXlsx, Qt::LeftButton);

        const QString path = folder.file(fileName);
        QCOMPARE(messages.texts(), (QStringList { kFirstQuestion, doneQuestion(path) }));
        QCOMPARE(messages.lastKind(), Messages::Kind::QuestionWithFolder);
        // The answer Yes opens the workbook itself.
        QCOMPARE(g_opened, QStringList { path });
        // Only the workbook was written: no .xls, nothing left aside.
        QVERIFY(!QFile::exists(folder.file(QFileInfo(fileName).completeBaseName() + QStringLiteral(".xls"))));
        // The pattern "*.xlsx*" with hidden files included would also catch any temporary or
        // backup file named after the workbook, so a single entry proves none was left.
        QCOMPARE(QDir(folder.path()).entryList({ QStringLiteral("*.xlsx*") }, QDir::Files | QDir::Hidden),
            QStringList { fileName });

        const XlsxReadBack book(path);
        QVERIFY2(book.ok(), qPrintable(book.error()));
        QCOMPARE(book.sheetName(), sheetName);
        // One row more than the grid, for the header, which must stay frozen.
        QCOMPARE(book.rowCount(), rows + 1);
        QVERIFY(book.frozen());
        QCOMPARE(book.frozenRows(), 1);
        // The header is the .xls file's, bold; every grid cell is in the workbook
        // with the grid's text (a number or a date keeps its value).
        const int columns = shown->grdRecords->model()->columnCount() - 1;
        // The grid's first model column has no counterpart in the workbook, so grid column c + 1
        // maps to workbook column c; a model with 9 columns, for example, must give a book with 8.
        QCOMPARE(book.columnCount(), columns);
        for (int c = 0; c < columns; ++c) {
            QVERIFY(book.cell(0, c).bold);
            QCOMPARE(book.cell(0, c).type, kText);
        }
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                // Grid text is trimmed before comparing, so padding neither creates a cell nor
                // breaks a text match; numeric cells only need to exist here, and their values are
                // checked against the table below.
                const QString text = shown->cell(r, c + 1).trimmed();
                const XlsxCellRead cell = book.cell(r + 1, c);
                const QString where = QStringLiteral("row %1, %2").arg(r + 1).arg(book.cell(0, c).value);
                QVERIFY2(cell.exists == !text.isEmpty(), qPrintable(where));
                if (cell.type == kText)
                    QVERIFY2(cell.value == text, qPrintable(where));
            }
        }
        for (const Expected &expected : cells) {
            const int column = headerColumn(book, expected.caption);
            QVERIFY2(column >= 0, qPrintable(expected.caption));
            const XlsxCellRead cell = book.cell(expected.row, column);
            const QString where = QStringLiteral("%1, row %2").arg(expected.caption).arg(expected.row);
            // An empty expected type demands that the cell be absent, as for the second vehicle's
            // missing revision date.
            QVERIFY2(cell.exists == !expected.type.isEmpty(), qPrintable(where));
            if (expected.type.isEmpty())
                continue;
            // Each failure message appends the value actually read, so a mismatch shows what was
            // found.
            QVERIFY2(cell.type == expected.type, qPrintable(where + u' ' + cell.type));
            QVERIFY2(cell.value == expected.value, qPrintable(where + u' ' + cell.value));
            QVERIFY2(cell.format == expected.format, qPrintable(where + u' ' + cell.format));
        }
    }

    // Both buttons of every window end on the question that names the file;
    // "Apri cartella" opens the folder that holds it, No opens nothing.
    void messageNamesThePathAndOffersTheFolder_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("xlsx");
        QTest::addColumn<QString>("fileName");
        const QList<std::pair<const char *, const char *>> windows { { "veicoli", "Parco_Automezzi" },
            { "conducenti", "Conducenti" }, { "viaggi", "Viaggi" }, { "imminenti", "Scadenze_Imminenti" },
            { "giorno", "Scadenze_Giornaliere" }, { "mese", "Scadenze_Mensili" },
            { "anno", "Scadenzario_Manutenzioni" } };
        // Each window gets an .xls row and an .xlsx row, fourteen in all, named like "veicoli
        // xlsx".
        for (const auto &[window, file] : windows) {
            for (const bool xlsx : { false, true }) {
                const QString name = QLatin1String(file) + (xlsx ? QStringLiteral(".xlsx") : QStringLiteral(".xls"));
                QTest::addRow("%s %s", window, xlsx ? "xlsx" : "xls") << QString::fromLatin1(window) << xlsx << name;
            }
        }
    }
    void messageNamesThePathAndOffersTheFolder()
    {
        QFETCH(QString, window);
        QFETCH(bool, xlsx);
        QFETCH(QString, fileName);
        TempProgramFolder folder;
        fillArchive(window, folder.path());
        MessageRecorder messages;
        const std::unique_ptr<ExportWindow> shown = makeWindow(window, folder.path());
        shown->show();
        // The same steps drive either button, so the .xls export is held to the same messages and
        // folder choice.
        QToolButton *button = xlsx ? shown->cmdEsportaXlsx : shown->cmdEsporta;

        // Answers are queued in order: Yes to the first question, then "Apri cartella" to the
        // closing one, which must open the folder that holds the file, not the file.
        messages.answerNext(true);
        messages.answerNext(Messages::FileAnswer::OpenFolder);
        QTest::mouseClick(button, Qt::LeftButton);
        const QString path = folder.file(fileName);
        QVERIFY(QFileInfo(path).isFile());
        QCOMPARE(messages.texts(), (QStringList { kFirstQuestion, doneQuestion(path) }));
        QCOMPARE(g_opened, QStringList { folder.path() });

        // A second export over the now existing file; messages and opened targets are cleared
        // first so only this round is compared, and No to the closing question must open nothing.
        messages.clear();
        g_opened.clear();
        messages.answerNext(true);
        messages.answerNext(false);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(messages.texts(), (QStringList { kFirstQuestion, doneQuestion(path) }));
        QVERIFY(g_opened.isEmpty());
    }

    // A file that cannot be written: the failure message, no question, nothing
    // opened, the previous workbook untouched; No to the first question writes nothing.
    void xlsxFailureAndRefusal()
    {
        TempProgramFolder folder;
        fillArchive(QStringLiteral("viaggi"), folder.path());
        MessageRecorder messages;
        TfrmExpServizi window;
        window.show();
        const QString path = folder.file(QStringLiteral("Viaggi.xlsx"));

        // No to the first question must stop before any file is created.
        messages.answerNext(false);
        // Calls the slot directly instead of clicking; the export steps and messages are the same.
        window.cmdEsportaXlsxClick();
        QCOMPARE(messages.texts(), QStringList { kFirstQuestion });
        QVERIFY(!QFile::exists(path));

        messages.clear();
        // A directory with the workbook's name makes writing the file fail while leaving something
        // to check afterwards.
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("Viaggi.xlsx")));
        window.cmdEsportaXlsxClick();
        QCOMPARE(messages.texts(), (QStringList { kFirstQuestion, kFailure }));
        QCOMPARE(messages.lastKind(), Messages::Kind::Plain);
        QVERIFY(g_opened.isEmpty());
        QVERIFY(QFileInfo(path).isDir());
        // No partial or temporary file named after the workbook was left beside the directory.
        QCOMPARE(QDir(folder.path()).entryList({ QStringLiteral("Viaggi.xlsx*") }, QDir::Files | QDir::Hidden),
            QStringList {});
        // The grid still shows both trips after the failed export.
        QCOMPARE(window.rowCount(), 2);
    }

    // The new button sits beside the .xls one, looks like it, and has its hint.
    void buttonBesideTheXlsOne()
    {
        TempProgramFolder folder;
        TfrmExpServizi window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.cmdEsportaXlsx->objectName(), QStringLiteral("cmdEsportaXlsx"));
        QCOMPARE(window.cmdEsportaXlsx->parentWidget(), window.cmdEsporta->parentWidget());
        QCOMPARE(window.cmdEsportaXlsx->size(), window.cmdEsporta->size());
        // QRect::right() is left + width - 1, so left == right + 2 leaves exactly one pixel
        // between the two buttons.
        QCOMPARE(window.cmdEsportaXlsx->geometry().left(), window.cmdEsporta->geometry().right() + 2);
        QVERIFY(!window.cmdEsportaXlsx->icon().isNull());
        QCOMPARE(window.cmdEsportaXlsx->cursor().shape(), Qt::PointingHandCursor);
        // Enter and Leave sent straight to the button stand in for moving the pointer over it and
        // away; the hint must appear on Enter and the panel must clear on Leave.
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(window.cmdEsportaXlsx, &enter);
        QCOMPARE(window.panInfo->text(),
            QStringLiteral(
                "Esporta l'archivio in formato Microsoft Excel .xlsx, con numeri e date pronti per i calcoli."));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(window.cmdEsportaXlsx, &leave);
        QVERIFY(window.panInfo->text().isEmpty());
    }
};

QTEST_MAIN(TestExportXlsx)
#include "tst_exportxlsx.moc"
