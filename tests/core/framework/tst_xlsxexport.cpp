/*
 * Tests the xlsx export end to end: grid rows are collected from archive record files seeded in a
 * temporary program folder, written as a workbook and parsed back with XlsxReadBack to check cell
 * types, number formats, header, frozen pane, filter range and column widths. Typing rules are
 * checked per cell kind through XlsxExport::typed, and a second path writing straight from held
 * records must match the text path cell by cell. The remaining slots cover failures (a full disk,
 * a folder at the path, an unwritable folder, one row past the sheet limit), each of which must
 * leave the earlier file unchanged with nothing beside it, and writing through a symbolic link.
 */
#include "framework/XlsxExport.h"

#include "AppointmentArchive.h"
#include "DriverArchive.h"
#include "TestSupport.h"
#include "VehicleArchive.h"
#include "XlsxReadBack.h"

#include "drivers/DriverSearch.h"
#include "fleet/VehicleSearch.h"
#include "framework/RecordFile.h"
#include "scheduler/SchedulerLists.h"
#include "trips/SchedaViaggio.h"
#include "trips/TripLists.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using XlsxExport::Cell;

namespace {

using TripFields = QMap<QString, QString>;

// Seeds the trip archive: each record starts from SchedaViaggio::make(), gets every named field
// put as text and is appended at the end of the file.
void addTrips(const QList<TripFields> &trips)
{
    const RecordFile file(ProgramFolder::file(QString::fromLatin1(SchedaViaggio::kFileName)), SchedaViaggio::kSize);
    for (const TripFields &fields : trips) {
        auto trip = SchedaViaggio::make();
        for (auto it = fields.cbegin(); it != fields.cend(); ++it)
            trip.put(it.key().toStdString(), it.value());
        file.append(trip.bytes());
    }
}

// The grid rows of an archive, as the export windows fill them.
QList<QStringList> archiveRows(const ExportSetup &setup)
{
    QList<QStringList> rows;
    // The record size passed to RecordFile comes from the export's layout, so records are read
    // with the same size the export expects.
    const RecordFile file(ProgramFolder::file(setup.archiveName), layoutBytes(setup.layout));
    // Rows come from the same collectRows the export windows use, so the test writes what a user
    // would see.
    ExcelExport::collectRows(file, setup, rows);
    return rows;
}

// The workbook of `rows` (grid rows, column 0 the row number) through `setup`.
void writeWorkbook(const QString &path, const ExportSetup &setup, const QList<QStringList> &rows)
{
    // The callback shifts the column by one because grid column 0 holds the row number; value()
    // gives an empty string past a row's end.
    XlsxExport::write(path, setup.sheetName, XlsxExport::columns(setup), int(rows.size()),
        [&rows](int row, int column) { return rows.at(row).value(column + 1); });
}

QString columnLetters(int column)
{
    QString letters;
    // Bijective base 26 with no zero digit: for column 26, c starts at 27, giving "A" from
    // (27-1)%26, then c=1 gives another "A", so "AA".
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters;
}

// A cell expected in the workbook: where (row from 1 under the header, the
// header's caption), what type, value and format.
struct Expected {
    int row;
    QString caption;
    // A cell with no type must not exist at all, which is how blank values are expected to be
    // written.
    QString type; // "n" or "inlineStr"; empty: no cell at all
    QString value;
    QString format;
};

// The expected formats are read from XlsxExport's own constants, so the test checks which format a
// cell gets, not the format text.
const QString kDate = QString::fromLatin1(XlsxExport::kDateFormat);
const QString kAmount = QString::fromUtf8(XlsxExport::kAmountFormat);
const QString kWhole = QString::fromLatin1(XlsxExport::kWholeFormat);

} // namespace

// Registers the list type so QTest columns and QFETCH can carry it.
Q_DECLARE_METATYPE(QList<Expected>)

// The typed workbook of the exports: which texts become numbers and dates, and
// which stay text; the workbook read back for every archive; failures that
// leave the previous file.
class TestXlsxExport : public QObject
{
    Q_OBJECT

private slots:
    void typedCell_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("number");
        const int text = int(Cell::Type::Text);
        const int number = int(Cell::Type::Number);
        const int date = int(Cell::Type::Date);
        const int blank = int(Cell::Type::Blank);
        const int whole = int(CellKind::Whole);
        const int decimal = int(CellKind::Decimal);
        const int amount = int(CellKind::Amount);
        const int day = int(CellKind::Date);
        // Whole columns take only plain integers: blanks around and a minus sign are allowed,
        // while a leading zero, an exponent, a plus sign, a point or a comma keep the text.
        QTest::newRow("whole") << whole << "45000" << number << 45000.0;
        QTest::newRow("whole, blanks around") << whole << "  45000 " << number << 45000.0;
        QTest::newRow("whole, negative") << whole << "-12" << number << -12.0;
        QTest::newRow("whole zero") << whole << "0" << number << 0.0;
        QTest::newRow("free-text km") << whole << "84.210 circa" << text << 0.0;
        QTest::newRow("thousands point") << whole << "84.210" << text << 0.0;
        QTest::newRow("leading zero: a code") << whole << "0123" << text << 0.0;
        QTest::newRow("exponent") << whole << "1e5" << text << 0.0;
        QTest::newRow("plus sign") << whole << "+5" << text << 0.0;
        QTest::newRow("decimals in a whole column") << whole << "12,5" << text << 0.0;
        // Sixteen digits would lose precision in a double, so they stay text; fifteen are the most
        // that become a number.
        QTest::newRow("16 digits") << whole << "1234567890123456" << text << 0.0;
        QTest::newRow("15 digits") << whole << "123456789012345" << number << 123456789012345.0;
        QTest::newRow("decimal") << decimal << "45,5" << number << 45.5;
        QTest::newRow("decimal, trailing zero") << decimal << "12,50" << number << 12.5;
        QTest::newRow("decimal below one") << decimal << "0,05" << number << 0.05;
        // Decimals need a comma followed by digits: a dot, a bare trailing comma or a unit keeps
        // the cell as text.
        QTest::newRow("decimal point") << decimal << "45.5" << text << 0.0;
        QTest::newRow("comma without decimals") << decimal << "12," << text << 0.0;
        QTest::newRow("unit after the number") << decimal << "51 kW" << text << 0.0;
        // Leading zeros are not significant, so this value still has fifteen significant digits
        // and becomes a number.
        QTest::newRow("decimal, 15 significant digits") << decimal << "0,000123456789012345" << number
                                                        << 0.000123456789012345;
        QTest::newRow("decimal, 16 significant digits") << decimal << "1234567890,123456" << text << 0.0;
        QTest::newRow("amount") << amount << "108,90" << number << 108.9;
        QTest::newRow("amount, whole") << amount << "450" << number << 450.0;
        // A euro sign before or after the figure, with or without a blank, is dropped from an
        // amount; any other extra text keeps it as text.
        QTest::newRow("amount, euro before") << amount << "\u20ac 108,90" << number << 108.9;
        QTest::newRow("amount, euro after") << amount << "108,90\u20ac" << number << 108.9;
        QTest::newRow("amount with letters") << amount << "10O,00" << text << 0.0;
        QTest::newRow("amount in words") << amount << "108,90 euro" << text << 0.0;
        QTest::newRow("amount, thousands point") << amount << "1.108,90" << text << 0.0;
        // Dates become spreadsheet serials: 15/06/2026 is 46188 days, counted the way the 1900
        // system counts them.
        QTest::newRow("date") << day << "15/06/2026" << date << 46188.0;
        QTest::newRow("date, first with a serial") << day << "01/03/1900" << date << 61.0;
        // The 1900 system counts a 29/02/1900 that never existed, so serials up to 60 are
        // ambiguous; 01/03/1900, serial 61, is the first date written as a number.
        QTest::newRow("date in the false leap days") << day << "28/02/1900" << text << 0.0;
        QTest::newRow("not a real date") << day << "31/02/2026" << text << 0.0;
        QTest::newRow("short date") << day << "15/6/2026" << text << 0.0;
        QTest::newRow("a year only") << day << "2019" << text << 0.0;
        // Empty or all-blank text gives a Blank cell whatever the column kind, which means no cell
        // in the sheet.
        QTest::newRow("empty date") << day << "" << blank << 0.0;
        QTest::newRow("blanks only") << decimal << "   " << blank << 0.0;
        QTest::newRow("text stays text") << int(CellKind::Text) << "45000" << text << 0.0;
    }
    void typedCell()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(int, type);
        QFETCH(double, number);
        const Cell cell = XlsxExport::typed(CellKind(kind), text);
        QCOMPARE(int(cell.type), type);
        // Text cells keep the input trimmed; any other type is checked by number alone.
        if (cell.type == Cell::Type::Text)
            QCOMPARE(cell.text, text.trimmed());
        else
            QCOMPARE(cell.number, number);
    }

    void workbookOfEachArchive_data()
    {
        QTest::addColumn<QString>("archive");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QList<Expected>>("cells");
        const QString str = QStringLiteral("inlineStr");
        const QString num = QStringLiteral("n");
        QTest::newRow("vehicles")
            << "veicoli" << 2
            << QList<Expected> {
                   { 1, "Targa", str, "AB123CD", "" },
                   { 1, "Immatricolazione", str, "2019", "" },
                   { 2, "Immatricolazione", num, "43539", kDate },
                   { 1, "Km percorsi", num, "45000", kWhole },
                   { 2, "Km percorsi", str, "84.210 circa", "" },
                   { 1, "Cilindrata", num, "1242", kWhole },
                   { 1, "kW", num, "51.5", "" },
                   { 1, "Scad. revisione", num, "46188", kDate },
                   { 2, "Scad. revisione", "", "", "" },
                   { 2, "Note", str, "Portata < 35 q & revisione > 2 anni", "" },
               };
        // Driver columns are all text: figures such as fees and a VAT number with a leading zero
        // are never turned into numbers.
        QTest::newRow("drivers: every cell text")
            << "conducenti" << 1
            << QList<Expected> {
                   { 1, "Cognome e nome", str, "Rossi Mario", "" },
                   { 1, "Città", str, "10100 Torino TO", "" },
                   { 1, "Compensi pattuiti", str, "1200", "" },
                   { 1, "Partita IVA", str, "01234567890", "" },
                   { 1, "Carta di credito n.", str, "\u2022\u2022\u2022\u2022 \u2022\u2022\u2022\u2022 \u2022\u2022\u2022\u2022 0004", "" },
                   { 1, "Data scadenza", str, "12/2027", "" },
                   { 1, "In ferie", str, "No", "" },
               };
        QTest::newRow("trips")
            << "viaggi" << 2
            << QList<Expected> {
                   { 1, "Data partenza", num, "46032", kDate },
                   { 1, "Ora partenza", str, "08:30", "" },
                   { 1, "Data rientro", "", "", "" },
                   { 1, "Tot. viaggiatori", num, "3", kWhole },
                   { 1, "Tot. litri", num, "45.5", "" },
                   { 1, "Importo totale", num, "108.9", kAmount },
                   { 2, "Importo totale", str, "circa 100", "" },
                   { 1, "Km alla partenza", num, "12000", "" },
                   { 1, "Km percorsi", num, "-12", "" },
                   { 1, "Viaggio in corso", str, "S\u00ec", "" },
               };
        QTest::newRow("appointments of the year")
            << "scadenzario" << 2
            << QList<Expected> {
                   { 1, "Data scadenza", num, "46188", kDate },
                   { 1, "Ora appuntamento", str, "09:00", "" },
                   { 1, "Costo intervento", num, "250.5", kAmount },
                   { 2, "Costo intervento", num, "0", kAmount },
                   { 1, "Targa", str, "AB123CD", "" },
               };
        // The day grid holds only the appointment of 15 June and adds a key column at its end.
        QTest::newRow("appointments of a day, with their key")
            << "giorno" << 1
            << QList<Expected> {
                   { 1, "Data scadenza", num, "46188", kDate },
                   { 1, "Costo intervento", num, "250.5", kAmount },
                   // The chronological key, as the grid shows it.
                   { 1, "Codice univoco", str, "(key)", "" },
               };
    }
    void workbookOfEachArchive()
    {
        QFETCH(QString, archive);
        QFETCH(int, rows);
        QFETCH(QList<Expected>, cells);
        TempProgramFolder folder;
        const ExportSetup *setup = nullptr;
        QList<QStringList> grid;
        if (archive == QLatin1String("veicoli")) {
            setup = &VehicleExport::setup();
            addVehicles({
                { { "Tipo", "Autovettura" }, { "Marca", "Fiat" }, { "Modello", "Panda" }, { "Targa", "AB123CD" },
                    { "Anno", "2019" }, { "Chilometri", "45000" }, { "Cilindrata", "1242" }, { "KW", "51,5" },
                    { "ScadRevisione", "15/06/2026" } },
                { { "Tipo", "Furgone" }, { "Anno", "15/03/2019" }, { "Chilometri", "84.210 circa" },
                    { "Note", "Portata < 35 q & revisione > 2 anni" } },
            });
            grid = archiveRows(*setup);
        } else if (archive == QLatin1String("conducenti")) {
            setup = &DriverExport::setup();
            addDrivers({ { { "Conducente", "Rossi Mario" }, { "Cap", "10100" }, { "Citta", "Torino" }, { "Prov", "TO" },
                { "Compensi", "1200" }, { "PartitaIva", "01234567890" }, { "Carta", "4111111111110004" },
                { "ScadeCarta", "12/2027" }, { "Ferie", "No" } } });
            grid = archiveRows(*setup);
        } else if (archive == QLatin1String("viaggi")) {
            setup = &TripExport::setup();
            addTrips({
                { { "DataPartenza", "10/01/2026" }, { "OraPartenza", "08:30" }, { "TotViaggiatori", "3" },
                    { "LitriTot", "45,5" }, { "ImportoTot", "108,90" }, { "KmPartenza", "12000" },
                    { "KmPercorsi", "-12" }, { "InCorso", "S\u00ec" } },
                { { "DataPartenza", "11/01/2026" }, { "ImportoTot", "circa 100" } },
            });
            grid = archiveRows(*setup);
        } else {
            // Both appointment cases read the same 2026 year file; only the grid kind and its rows
            // differ.
            const bool year = archive == QLatin1String("scadenzario");
            const auto which = year ? SchedulerLists::Grid::Year : SchedulerLists::Grid::Day;
            setup = &SchedulerLists::gridSetup(which);
            const QString path = SchedaScadenza::yearFilePath(QStringLiteral("2026"));
            addAppointments(path,
                { { { "Data", "15/06/2026" }, { "Targa", "AB123CD" }, { "Costo", "250,50" } },
                    { { "Data", "16/06/2026" } } });
            SchedulerLists::gridRows(which, SchedaScadenza::fileAt(path), QDate(2026, 6, 10), QDate(2026, 6, 15), grid);
        }
        // Checks the row count before writing, so a wrong filter on the grid is caught apart from
        // the workbook checks.
        QCOMPARE(grid.size(), rows);
        const QString path = folder.file(XlsxExport::fileName(*setup));
        writeWorkbook(path, *setup, grid);

        const XlsxReadBack book(path);
        QVERIFY2(book.ok(), qPrintable(book.error()));
        QCOMPARE(book.sheetName(), setup->sheetName);
        // The header: the .xls file's captions, bold, frozen, under the filter.
        const int columns = int(setup->header.size());
        for (int c = 0; c < columns; ++c) {
            const XlsxCellRead header = book.cell(0, c);
            QCOMPARE(header.value, setup->header.at(c).caption);
            QVERIFY(header.bold);
        }
        QVERIFY(book.frozen());
        QCOMPARE(book.frozenRows(), 1);
        // The filter spans the header and every data row: for 2 rows and 11 columns it would be
        // "A1:K3".
        QCOMPARE(book.autoFilter(), QStringLiteral("A1:%1%2").arg(columnLetters(columns - 1)).arg(rows + 1));
        // Widths follow the grid: a wider grid column is a wider sheet column.
        QCOMPARE(book.columnWidths().size(), columns);
        // Widths are compared pairwise, only by order, so any scaling from grid pixels to sheet
        // units passes.
        for (int c = 0; c + 1 < columns; ++c) {
            const int a = setup->columns.at(c + 1).width;
            const int b = setup->columns.at(c + 2).width;
            const double wa = book.columnWidths().value(c);
            const double wb = book.columnWidths().value(c + 1);
            QVERIFY2(a == b ? wa == wb : (a < b) == (wa < wb), qPrintable(setup->header.at(c).caption));
        }
        QCOMPARE(book.rowCount(), rows + 1);

        for (const Expected &expected : cells) {
            // An unknown caption gives an index equal to the column count, which the QVERIFY2
            // below reports with the caption.
            const int column = int(std::find_if(setup->header.cbegin(), setup->header.cend(),
                                       [&](const HeaderCell &h) { return h.caption == expected.caption; })
                - setup->header.cbegin());
            QVERIFY2(column < columns, qPrintable(expected.caption));
            const XlsxCellRead cell = book.cell(expected.row, column);
            const QString where = QStringLiteral("%1, row %2").arg(expected.caption).arg(expected.row);
            if (expected.type.isEmpty()) {
                QVERIFY2(!cell.exists, qPrintable(where));
                continue;
            }
            QVERIFY2(cell.exists, qPrintable(where));
            QCOMPARE(cell.type, expected.type);
            // For "(key)" the expected value is the last grid cell of that row, since the key is
            // only known after the grid is built.
            QCOMPARE(cell.value, expected.value == QLatin1String("(key)") ? grid.at(expected.row - 1).last() : expected.value);
            QCOMPARE(cell.format, expected.format);
        }
    }

    // The window writes the workbook from the held records, on every core: each
    // cell typed from its bytes must come out as the same cell typed from its
    // text, across the parts the rows are cut into.
    void recordsTypedAsTheirText_data()
    {
        QTest::addColumn<bool>("vehicles");
        QTest::newRow("trips") << false;
        QTest::newRow("vehicles: long figures") << true;
    }
    void recordsTypedAsTheirText()
    {
        QFETCH(bool, vehicles);
        TempProgramFolder folder;
        // The value lists mix valid, invalid and borderline inputs of each kind, so both paths
        // face every typing rule.
        const QStringList dates { "10/01/2026", "31/02/2026", "28/02/1900", "01/03/1900", "1/1/2026", "", "oggi",
            "29/02/2024" };
        const QStringList amounts { "108,90", "\u20ac 12,50", "12,50 \u20ac", "\u20ac12,50", "12,50\u20ac",
            "\u20ac  3,00", "0,05", "-4,20", "1.234,50", "0123", "123456789012345", "12,", ",5", "circa 100",
            "\u20ac", "0", "-0", "00", "0,0", "82,65" };
        const QStringList wholes { "250", "250,5", "0", "007", "-12", "1e5", "+5", "", "84.210 circa",
            "1234567890123456", "123456789012345", "100000000000000000000", "-0", "0,000123456789012345",
            "1234567890,123456", "0,0000000000000000000000000000000000000000000012" };
        const QStringList texts { "A & B <c>", "caff\u00e8 \u20ac 2", "tab\tin", "a\u0001b", "  spazi  ", "=1+1",
            "\"virgolette\"", "" };
        const int count = 5000;
        if (vehicles) {
            QList<VehicleFields> list;
            // Different strides (i, i/2, i/3) walk the lists out of step, so many combinations of
            // values share a record.
            for (int i = 0; i < count; ++i)
                list.append({ { "Marca", texts.at(i % texts.size()) }, { "Targa", QString::number(i) },
                    { "Anno", dates.at(i % dates.size()) }, { "ScadBollo", dates.at(i / 3 % dates.size()) },
                    { "Chilometri", wholes.at(i % wholes.size()) }, { "KW", wholes.at(i / 2 % wholes.size()) },
                    { "Cilindrata", amounts.at(i % amounts.size()) } });
            addVehicles(list);
        } else {
            QList<TripFields> trips;
            for (int i = 0; i < count; ++i)
                trips.append({ { "DataPartenza", dates.at(i % dates.size()) },
                    { "DataRientro", dates.at(i / 3 % dates.size()) }, { "Luogo", texts.at(i % texts.size()) },
                    { "Itinerario", QStringLiteral("Itinerario %1 %2").arg(i).arg(texts.at(i / 5 % texts.size())) },
                    { "ImportoTot", amounts.at(i % amounts.size()) }, { "LitriTot", amounts.at(i / 7 % amounts.size()) },
                    { "KmPercorsi", wholes.at(i % wholes.size()) },
                    { "TotViaggiatori", wholes.at(i / 2 % wholes.size()) } });
            addTrips(trips);
        }
        const ExportSetup &setup = vehicles ? VehicleExport::setup() : TripExport::setup();
        GridRecords grid(setup.columns, setup.layout);
        const RecordFile file(ProgramFolder::file(setup.archiveName), layoutBytes(setup.layout));
        // clean() must hold, or records were skipped and the two workbooks would be compared on a
        // partial grid.
        QVERIFY(ExcelExport::collectRecords(file, grid).clean());
        QCOMPARE(grid.size(), count);

        const QString fromText = folder.file(QStringLiteral("testo.xlsx"));
        const QString fromRecords = folder.file(QStringLiteral("schede.xlsx"));
        // Two rows past the records: empty, yet inside the filter.
        const int rows = int(grid.size()) + 2;
        XlsxExport::write(fromText, setup.sheetName, XlsxExport::columns(setup), rows,
            [&](int row, int column) { return grid.text(row, column + 1); });
        // This overload types cells from the held records' bytes and uses the same column offset
        // of 1 as the text path.
        XlsxExport::write(fromRecords, setup.sheetName, XlsxExport::columns(setup), rows, grid, 1);
        const XlsxReadBack a(fromText);
        const XlsxReadBack b(fromRecords);
        QVERIFY2(a.ok(), qPrintable(a.error()));
        QVERIFY2(b.ok(), qPrintable(b.error()));
        QCOMPARE(b.rowCount(), count + 1);
        QCOMPARE(b.autoFilter(), a.autoFilter());
        // The filter ends at the header plus count records plus the two empty rows, count + 3,
        // while rowCount counts only rows with cells.
        QVERIFY2(b.autoFilter().endsWith(QString::number(count + 3)), qPrintable(b.autoFilter()));
        int numbers = 0;
        for (int r = 0; r < a.rowCount(); ++r) {
            for (int c = 0; c < a.columnCount(); ++c) {
                const XlsxCellRead x = a.cell(r, c);
                const XlsxCellRead y = b.cell(r, c);
                QVERIFY2(x.exists == y.exists && x.type == y.type && x.value == y.value && x.format == y.format,
                    qPrintable(QStringLiteral("row %1, column %2: \"%3\" / \"%4\"").arg(r).arg(c).arg(x.value, y.value)));
                numbers += x.type == QLatin1String("n");
            }
        }
        // More number cells than records proves the comparison covered typed cells and not only
        // text.
        QVERIFY(numbers > count);
        // Three files remain: the archive and the two workbooks, so neither write may leave a
        // temporary file behind.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
    }

    // Characters that XML cannot carry as they are, and markup, still make a
    // workbook that reads; the text comes back as written.
    void awkwardTextReadsBack()
    {
        TempProgramFolder folder;
        const QString path = folder.file(QStringLiteral("prova.xlsx"));
        // A single text column, 100 wide; text cells are never turned into formulas or numbers.
        const QList<XlsxExport::Column> columns { { QStringLiteral("Note"), 100, CellKind::Text } };
        const QStringList texts { QStringLiteral("<b>&amp;</b> \"virgolette\""), QStringLiteral("=SOMMA(A1:A2)"),
            QStringLiteral("Citt\u00e0 \u20ac 10"), QStringLiteral("a\tb") };
        XlsxExport::write(path, QStringLiteral("Prova"), columns, int(texts.size()),
            [&](int row, int) { return texts.at(row); });
        const XlsxReadBack book(path);
        QVERIFY2(book.ok(), qPrintable(book.error()));
        for (int r = 0; r < texts.size(); ++r) {
            QCOMPARE(book.cell(r + 1, 0).type, QStringLiteral("inlineStr"));
            QCOMPARE(book.cell(r + 1, 0).value, texts.at(r));
        }
    }

    // The previous workbook stays whole when the new one cannot be written,
    // and nothing is left beside it.
    void failureKeepsThePreviousFile_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::newRow("disk full while writing") << "full";
        QTest::newRow("folder in place of the file") << "folder";
        QTest::newRow("folder not writable") << "readonly";
    }
    void failureKeepsThePreviousFile()
    {
        QFETCH(QString, cause);
        TempProgramFolder folder;
        const QString path = folder.file(QStringLiteral("Viaggi.xlsx"));
        const QList<XlsxExport::Column> columns { { QStringLiteral("Luogo"), 200, CellKind::Text },
            { QStringLiteral("Km"), 100, CellKind::Decimal } };
        auto cell = [](int row, int column) {
            return column == 0 ? QStringLiteral("Destinazione numero %1 con un nome lungo").arg(row)
                               : QString::number(row);
        };
        QByteArray before;
        // The earlier workbook is written first, except when a directory takes the file's place.
        if (cause != QLatin1String("folder")) {
            XlsxExport::write(path, QStringLiteral("Prova"), columns, 3, cell);
            before = readFileBytes(path);
            QVERIFY(!before.isEmpty());
        } else {
            QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("Viaggi.xlsx")));
        }
        bool failed = false;
        try {
            if (cause == QLatin1String("full")) {
                // Far more than fits: the zip of 200 000 rows is larger than the limit.
                const FileSizeLimit limit(256 * 1024);
                XlsxExport::write(path, QStringLiteral("Prova"), columns, 200000, cell);
            } else if (cause == QLatin1String("readonly")) {
                // Read and search only for the owner, so no new file can be created in the folder.
                QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
                XlsxExport::write(path, QStringLiteral("Prova"), columns, 10, cell);
            } else {
                XlsxExport::write(path, QStringLiteral("Prova"), columns, 10, cell);
            }
        } catch (const FileError &) {
            failed = true;
        }
        // Write permission comes back before any check, so the readback and the folder's cleanup
        // still work.
        QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // root ignores the permission bits, so the unwritable case cannot fail there and is
        // skipped.
        if (cause == QLatin1String("readonly") && !failed)
            QSKIP("the folder stays writable for this user (root)");
        QVERIFY(failed);
        if (cause == QLatin1String("folder"))
            QVERIFY(QFileInfo(path).isDir());
        else
            QCOMPARE(readFileBytes(path), before);
        // QDir::Files leaves out directories, so with a folder at the path nothing may be listed
        // at all.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), before.isEmpty() ? QStringList {}
                                                                                               : QStringList { QStringLiteral("Viaggi.xlsx") });
    }

    // A sheet holds Excel's rows and not one more: rows up to the last are
    // written, the next one is refused and the previous file stays as it was.
    void sheetHoldsExcelsRowsAndNoMore()
    {
        TempProgramFolder folder;
        const QString path = folder.file(QStringLiteral("Viaggi.xlsx"));
        const QList<XlsxExport::Column> columns { { QStringLiteral("Luogo"), 200, CellKind::Text } };
        {
            XlsxExport::Writer writer(path, QStringLiteral("Prova"), columns);
            // The data rows before the last two are left empty.
            const auto part = writer.part(XlsxExport::kMaxRows - 3);
            part->row({ QStringLiteral("penultima") });
            part->row({ QStringLiteral("ultima") });
            writer.take(*part);
            // take hands the finished part to the writer, and only commit puts the workbook in
            // place.
            writer.commit();
        }
        const XlsxReadBack book(path);
        QVERIFY2(book.ok(), qPrintable(book.error()));
        QCOMPARE(book.rowCount(), int(XlsxExport::kMaxRows));
        QCOMPARE(book.cell(int(XlsxExport::kMaxRows) - 1, 0).value, QStringLiteral("ultima"));
        // The filter reaches the last sheet row, 1048576, so the row limit and the filter agree.
        QCOMPARE(book.autoFilter(), QStringLiteral("A1:A1048576"));

        const QByteArray before = readFileBytes(path);
        {
            XlsxExport::Writer writer(path, QStringLiteral("Prova"), columns);
            // This part starts one row later, so its second row would fall past the sheet's last
            // row.
            const auto part = writer.part(XlsxExport::kMaxRows - 2);
            part->row({ QStringLiteral("ultima") });
            QVERIFY_THROWS_EXCEPTION(XlsxExport::TooManyRows, part->row({ QStringLiteral("una di troppo") }));
        }
        QCOMPARE(readFileBytes(path), before);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList { QStringLiteral("Viaggi.xlsx") });
    }

    // A link to a file is written through: the link stays, the file it names
    // gets the workbook.
    void writesThroughALink()
    {
        TempProgramFolder folder;
        const QString real = folder.file(QStringLiteral("vero.xlsx"));
        const QString link = folder.file(QStringLiteral("Viaggi.xlsx"));
        // An empty real file is made first so the link points at an existing file.
        QVERIFY(QFile(real).open(QIODevice::WriteOnly));
        QVERIFY(QFile::link(real, link));
        XlsxExport::write(link, QStringLiteral("Prova"), { { QStringLiteral("A"), 100, CellKind::Text } }, 1,
            [](int, int) { return QStringLiteral("x"); });
        QVERIFY(QFileInfo(link).isSymLink());
        // The workbook must land in the linked file, and the link must still be a link and not a
        // replaced regular file.
        QVERIFY(XlsxReadBack(real).ok());
        QCOMPARE(XlsxReadBack(real).cell(1, 0).value, QStringLiteral("x"));
    }
};

QTEST_MAIN(TestXlsxExport)
#include "tst_xlsxexport.moc"
