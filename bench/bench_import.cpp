// Times the import of vehicles from a CSV file and from an .xlsx workbook into
// an empty archive, at 1 000, 10 000 and 100 000 rows: the file read into
// rows, every row checked, and the batch appended. Each figure is the best of
// a few runs, in milliseconds, with how many times its floor it took (one
// read of the input file plus writing the archive's bytes).
// Usage: bench_import [records...]
#include "BenchSupport.h"
#include "fleet/SchedaVeicolo.h"
#include "fleet/VehicleImport.h"
#include "fleet/VehicleSearch.h"
#include "framework/ExcelExport.h"
#include "framework/ProcessMemory.h"
#include "framework/ProgramFolder.h"
#include "framework/RecordFile.h"
#include "framework/SheetFile.h"
#include "framework/SheetImport.h"
#include "framework/XlsxExport.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Each row draws one entry at random from each of these lists, so values repeat across rows the
// way a real fleet's would.
const QStringList kTypes { "Autovettura", "Furgone", "Autocarro", "Autobus", "Motociclo" };
const QStringList kMakes { "Fiat", "Ford", "Iveco", "Renault", "Volkswagen", "Mercedes-Benz", "Peugeot", "Opel" };
const QStringList kModels { "Panda", "Punto", "Ducato", "Daily", "Transit", "Golf", "Classe E Station Wagon" };

// The rows of the vehicle export's columns: a fleet as an office keeps it.
QList<QStringList> fleetRows(int count)
{
    // With a fixed seed, QRandomGenerator gives the same sequence on every start, so each size
    // gets the same rows and the figures can be compared between runs.
    QRandomGenerator random(42);
    // bounded(n) returns 0 to n-1, so the list must not be empty.
    auto pick = [&random](const QStringList &list) { return list.at(random.bounded(int(list.size()))); };
    // The row width comes from the export's header, so the CSV and .xlsx files have the columns
    // the import expects. Cells that are not set below stay empty strings.
    const int columns = int(VehicleExport::setup().header.size());
    QList<QStringList> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        // QStringList(columns) makes that many empty strings. Every index assigned below, up to
        // 24, must be below `columns`.
        QStringList cells(columns);
        cells[0] = pick(kTypes);
        cells[1] = QStringLiteral("Servizio tecnico");
        cells[2] = pick(kMakes);
        cells[3] = pick(kModels);
        // Two letters from i mod 26 and (i / 26) mod 26, then i padded to seven digits. For
        // example, i = 27 gives "BB0000027". The digits make each row's text distinct up to 9 999
        // 999 rows.
        cells[4] = QStringLiteral("%1%2%3")
                       .arg(QChar(u'A' + i % 26))
                       .arg(QChar(u'A' + (i / 26) % 26))
                       .arg(i, 7, 10, QLatin1Char('0'));
        // The upper bound is excluded, so the years run from 1995 to 2025.
        cells[5] = QString::number(random.bounded(1995, 2026));
        cells[10] = QString::number(random.bounded(0, 400000));
        cells[13] = QStringLiteral("51,5");
        cells[15] = QStringLiteral("Trasporti Nord Ovest Srl");
        // Day 10 to 27 and month 10 or 11, so every date is valid, for example "27/11/2027".
        cells[20] = QStringLiteral("%1/%2/2027").arg(random.bounded(10, 28)).arg(random.bounded(10, 12));
        // The embedded quotes exercise the doubling in appendRow and the reader's unquoting.
        cells[24] = QStringLiteral("Nota della scheda %1; con \"virgolette\"").arg(i);
        rows.append(cells);
    }
    return rows;
}

// Cells separated by ";", each in quotes as spreadsheet programs write them.
void appendRow(QString &text, const QStringList &cells)
{
    // Every cell is quoted, even an empty one. For example, cells {a, b"c} give "a";"b""c"
    // followed by CR LF.
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (i > 0)
            text += u';';
        text += u'"';
        // The copy leaves the caller's const cell untouched while its quotes are doubled.
        text += QString(cells.at(i)).replace(u'"', QStringLiteral("\"\""));
        text += u'"';
    }
    text += QStringLiteral("\r\n");
}

void writeCsv(const QString &path, const QList<QStringList> &rows)
{
    // The whole file is built in memory and written at once as UTF-8.
    QString text;
    QStringList header;
    // The header row uses the export's own captions, so the import sees the header it would see in
    // an exported file.
    for (const HeaderCell &cell : VehicleExport::setup().header)
        header.append(cell.caption);
    appendRow(text, header);
    for (const QStringList &row : rows)
        appendRow(text, row);
    QFile file(path);
    // Truncate empties a file left at the same path.
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(text.toUtf8());
}

void writeXlsx(const QString &path, const QList<QStringList> &rows)
{
    const ExportSetup &setup = VehicleExport::setup();
    // The writer pulls cells through the callback. QList::value returns an empty string for a
    // column past the end of a row.
    XlsxExport::write(path, setup.sheetName, XlsxExport::columns(setup), int(rows.size()),
        [&rows](int row, int column) { return rows.at(row).value(column); });
}

void report(const char *what, int records, double ms, double floorMs = 0)
{
    // The name is left-aligned in 44 columns, the count in 7 and the time in 10 with one decimal.
    // The flush shows each line as soon as it is measured, even when the output is piped.
    std::printf("%-44s %7d %10.1f ms%s\n", what, records, ms, Bench::Floor::ratio(ms, floorMs).c_str());
    std::fflush(stdout);
}

void run(int records)
{
    // Each size gets its own empty folder, removed when `dir` goes out of scope. It is set as the
    // program folder before the archive path is asked for.
    QTemporaryDir dir;
    ProgramFolder::set(dir.path());
    const QList<QStringList> rows = fleetRows(records);
    const QString csv = dir.filePath(QStringLiteral("flotta.csv"));
    const QString xlsx = dir.filePath(QStringLiteral("flotta.xlsx"));
    writeCsv(csv, rows);
    writeXlsx(xlsx, rows);
    const QString archivePath = ProgramFolder::file(QString::fromLatin1(SchedaVeicolo::kFileName));
    const RecordFile archive(archivePath, SchedaVeicolo::kSize);
    // Fewer runs for the largest size: 100 000 rows give 3 runs, 10 000 give 5.
    const int runs = records >= 100000 ? 3 : 5;
    // The cast to qint64 comes before the multiplication, so large counts times the record size do
    // not overflow int.
    const qint64 archiveBytes = qint64(records) * SchedaVeicolo::kSize;
    // Measured once per size and shared by both formats, since the archive reaches the same size
    // either way.
    const double writeFloor = Bench::Floor::writeMs(archivePath, archiveBytes, runs);

    for (const auto &[name, path] : { std::pair { "CSV", csv }, std::pair { ".xlsx", xlsx } }) {
        // Measured per input file, because the CSV and .xlsx files differ in size.
        const double readFloor = Bench::Floor::readMs(path, runs + 2);
        const QByteArray label = QByteArray(name);
        report(("read " + label + " into rows").constData(), records,
            Bench::bestOf(runs, [&] { SheetFile::read(path).rows.size(); }), readFloor);
        // Read once outside the timing, so the next figure covers checking alone.
        const SheetFile::Sheet sheet = SheetFile::read(path);
        // Removed so that the check runs against an empty archive, as described above.
        QFile::remove(archivePath);
        report(("check every row (" + label + ")").constData(), records,
            Bench::bestOf(runs, [&] { SheetImport::check(VehicleImport::spec(), sheet, archive, false).rows.size(); }));
        qint64 written = 0;
        report(("import " + label + ": read, check, append").constData(), records,
            Bench::bestOf(runs,
                [&] {
                    // The removal is inside the timed lambda, so every run appends to an empty
                    // archive instead of piling records on earlier runs. Its cost is part of the
                    // figure.
                    QFile::remove(archivePath);
                    const SheetImport::Check check
                        = SheetImport::check(VehicleImport::spec(), SheetFile::read(path), archive, false);
                    // The write takes the check's result, so the check must run first.
                    SheetImport::write(archive, check);
                    // Kept from the last run to be compared with `records` after the timing.
                    written = archive.count();
                }),
            readFloor + writeFloor);
        // The archive should hold one record per generated row. Otherwise a line is printed, but
        // the timing above still stands.
        if (written != records)
            std::printf("  wrong count: %lld records written\n", static_cast<long long>(written));
        std::printf("%-44s %7d %10.1f MB\n", ("  (" + label + " file size)").constData(), records,
            double(QFile(path).size()) / 1e6);
    }
    std::printf("\n");
}

} // namespace

int main(int argc, char *argv[])
{
    ProcessMemory::keepFreedForReuse(); // as the program does
    QCoreApplication app(argc, argv);
    // The record counts come from the command line through Bench::sizes.
    const QList<int> sizes = Bench::sizes(argc, argv);
    // The second part of the note is right-aligned in 68 columns, so it continues under the first.
    std::printf("%-44s %7s %13s  (times the floor: one read of the input file,\n%68s\n", "operation", "records", "best",
        "plus writing the archive's bytes for an import)");
    for (int records : sizes)
        run(records);
    return 0;
}
