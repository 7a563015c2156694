// Times the fuel and cost summary over generated trip logs of 1 000, 10 000 and
// 100 000 trips, against SQLite answering the same question from the same rows:
// the trips of one year whose plate contains a pattern, and their three sums.
// Each figure is the best of a few runs, in milliseconds, with the files in the
// page cache as a program finds them after reading them from the disk; the first
// summary line times the archive as this process has just written it.
// Usage: bench_summary [trips...]
#include "BenchSupport.h"
#include "costs/CostSummary.h"
#include "costs/MenuRiepCosti.h"
#include "costs/RiepCosti.h"
#include "framework/FieldEdit.h"
#include "framework/LineList.h"
#include "framework/Messages.h"
#include "framework/ProcessMemory.h"
#include "framework/ProgramFolder.h"
#include "framework/RecordFile.h"
#include "framework/Text.h"
#include "trips/SchedaViaggio.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <vector>
#include <functional>

namespace {

const QStringList kPlates { "AB123CD", "EF456GH", "IJ789KL", "MN012OP", "QR345ST", "UV678WX", "YZ901AB", "CD234EF",
    "GH567IJ", "KL890MN" };
const QStringList kPlaces { "Milano", "Roma centro", "Torino", "Napoli porto", "Bologna", "Firenze", "Città di Bari",
    "Genova" };
const QStringList kVehicles { "Fiat Ducato", "Iveco Daily", "Ford Transit", "Volkswagen Golf", "Renault Kangoo" };

struct Row {
    QString departure, returned, place, vehicle, plate, litres, kilometres, cost;
};

// The trips of `years` (from 2025 on), written to the trip log in one go and
// kept as rows for the database.
QList<Row> generate(const QString &path, int count, int years)
{
    QRandomGenerator random(42);
    QList<Row> rows;
    rows.reserve(count);
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    auto trip = SchedaViaggio::make();
    auto pick = [&random](const QStringList &list) { return list.at(random.bounded(int(list.size()))); };
    for (int i = 0; i < count; ++i) {
        const QDate departed(2025 + random.bounded(years), 1 + random.bounded(12), 1 + random.bounded(28));
        Row row { Text::formatDate(departed), Text::formatDate(departed.addDays(random.bounded(4))), pick(kPlaces),
            pick(kVehicles), pick(kPlates), QString::number(random.bounded(10, 120)),
            QString::number(random.bounded(20, 1500)),
            Text::amountText(QStringLiteral("%1,%2").arg(random.bounded(15, 250)).arg(random.bounded(100))) };
        trip.put("DataPartenza", row.departure);
        trip.put("DataRientro", row.returned);
        trip.put("Luogo", row.place);
        trip.put("Veicolo", row.vehicle);
        trip.put("Targa", row.plate);
        trip.put("LitriTot", row.litres);
        trip.put("KmPercorsi", row.kilometres);
        trip.put("ImportoTot", row.cost);
        trip.put("Scopo", QStringLiteral("Consegna n. %1").arg(i));
        file.write(trip.bytes());
        rows.append(row);
    }
    file.flush();
    return rows;
}

// Puts a file into the page cache as a program finds it there after reading it
// from the disk: written through, dropped from the cache, then read once in
// order. Right after being written, the cache holds the file in single pages,
// and the kernel then takes about twice as long to copy it out as it does for
// the large pages that reading in order from the disk leaves, which is how an
// archive written over months is found. Nothing competes with the timings
// for the disk or the cores afterwards.
void cacheAsReadFromDisk(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return;
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    std::vector<char> block(1 << 20);
    while (::read(fd, block.data(), block.size()) > 0) { }
    ::close(fd);
}

void check(int rc, sqlite3 *db)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

// The same rows in an SQLite table; dates as yyyy-mm-dd so they compare, amounts as numbers.
sqlite3 *loadDatabase(const QString &path, const QList<Row> &rows)
{
    sqlite3 *db = nullptr;
    QFile::remove(path);
    check(sqlite3_open(path.toUtf8().constData(), &db), db);
    check(sqlite3_exec(db,
              "CREATE TABLE Viaggi (DataPartenza TEXT, DataRientro TEXT, Luogo TEXT, Veicolo TEXT, Targa TEXT,"
              " LitriTot REAL, KmPercorsi REAL, ImportoTot REAL, Scopo TEXT)",
              nullptr, nullptr, nullptr),
        db);
    check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db);
    sqlite3_stmt *insert = nullptr;
    check(sqlite3_prepare_v2(db, "INSERT INTO Viaggi VALUES (?,?,?,?,?,?,?,?,?)", -1, &insert, nullptr), db);
    auto iso = [](const QString &date) {
        return (date.mid(6, 4) + u'-' + date.mid(3, 2) + u'-' + date.left(2)).toUtf8();
    };
    int n = 0;
    for (const Row &row : rows) {
        const QByteArray texts[] = { iso(row.departure), iso(row.returned), row.place.toUtf8(), row.vehicle.toUtf8(),
            row.plate.toUtf8(), QStringLiteral("Consegna n. %1").arg(n++).toUtf8() };
        for (int i = 0; i < 5; ++i)
            sqlite3_bind_text(insert, i + 1, texts[i].constData(), int(texts[i].size()), SQLITE_TRANSIENT);
        sqlite3_bind_double(insert, 6, *Text::toNumber(row.litres));
        sqlite3_bind_double(insert, 7, *Text::toNumber(row.kilometres));
        sqlite3_bind_double(insert, 8, *Text::toNumber(row.cost));
        sqlite3_bind_text(insert, 9, texts[5].constData(), int(texts[5].size()), SQLITE_TRANSIENT);
        check(sqlite3_step(insert), db);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    return db;
}

// One line of the table; an operation that reads the archive ends with how many
// times the archive's read floor it took.
void report(const char *what, int records, double ms, double floorMs = 0)
{
    std::printf("%-52s %7d %10.1f ms%s\n", what, records, ms, Bench::Floor::ratio(ms, floorMs).c_str());
    std::fflush(stdout);
}

// A whole process, its output read to the end; milliseconds of the best run.
double processBest(int runs, const QString &program, const QStringList &arguments, qsizetype *outputBytes)
{
    return Bench::bestOf(runs, [&] {
        QProcess process;
        process.start(program, arguments);
        process.waitForFinished(-1);
        *outputBytes = process.readAllStandardOutput().size();
    });
}

void run(int trips)
{
    QTemporaryDir dir;
    ProgramFolder::set(dir.path());
    const QString archive = ProgramFolder::file(QString::fromLatin1(SchedaViaggio::kFileName));
    const QList<Row> rows = generate(archive, trips, 2);
    const RecordFile file(archive, SchedaViaggio::kSize);
    const QString dbPath = dir.filePath(QStringLiteral("viaggi.sqlite"));
    sqlite3 *db = loadDatabase(dbPath, rows);
    cacheAsReadFromDisk(dbPath);
    const int runs = trips >= 100000 ? 7 : 11;
    std::printf("%-52s %7d %10.1f MB (SQLite %.1f MB)\n", "  (archive size)", trips, QFile(archive).size() / 1e6,
        QFile(dbPath).size() / 1e6);

    // One plate pattern over one year.
    const CostSummary::Filters filters { QStringLiteral("ab"), {}, QDate(2026, 1, 1), QDate(2026, 12, 31) };
    CostSummary::Summary summary;
    // The archive as this process has just written it: still in single pages.
    ::sync();
    report("summary, archive just written (single pages cached)", trips,
        Bench::bestOf(runs, [&] { summary = CostSummary::compute(filters); }));
    cacheAsReadFromDisk(archive);
    const double floor = Bench::Floor::readMs(archive, runs);
    report("floor: one sequential read of the archive", trips, floor);

    report("scan only, one thread (read every record)", trips, Bench::bestOf(runs, [&] {
        file.scan([](qint64, const QByteArray &) { return RecordFile::Step::Next; });
    }), floor);
    const int parts = file.partsFor(trips);
    report("scan only, parallel runs (read every record)", trips, Bench::bestOf(runs, [&] {
        file.scanParts(parts, [](int, qint64, const char *) { return RecordFile::Step::Next; });
    }), floor);

    const double ours = Bench::bestOf(runs, [&] { summary = CostSummary::compute(filters); });
    report("summary: plate ~ 'ab', one year (lines, sort, sums)", trips, ours, floor);

    sqlite3_stmt *query = nullptr;
    check(sqlite3_prepare_v2(db,
              "SELECT count(*), sum(LitriTot), sum(KmPercorsi), sum(ImportoTot) FROM Viaggi"
              " WHERE lower(Targa) LIKE '%ab%' AND DataPartenza BETWEEN '2026-01-01' AND '2026-12-31'",
              -1, &query, nullptr),
        db);
    double sqlLitres = 0, sqlKm = 0, sqlCost = 0;
    int sqlCount = 0;
    const double theirs = Bench::bestOf(runs, [&] {
        check(sqlite3_step(query), db);
        sqlCount = sqlite3_column_int(query, 0);
        sqlLitres = sqlite3_column_double(query, 1);
        sqlKm = sqlite3_column_double(query, 2);
        sqlCost = sqlite3_column_double(query, 3);
        sqlite3_reset(query);
    });
    report("SQLite: the same question (count and three sums)", trips, theirs);
    std::printf("%-52s %7d %10.2f   (%lld trips, %s l, %s km, %s EUR; SQLite %d, %.0f, %.0f, %.2f)\n",
        "  ratio summary / SQLite", trips, ours / theirs, qlonglong(summary.lines.size()),
        qPrintable(summary.litresText()), qPrintable(summary.kilometresText()), qPrintable(summary.costText()),
        sqlCount, sqlLitres, sqlKm, sqlCost);
    sqlite3_finalize(query);
    sqlite3_close(db);

    // The command-line companion against the sqlite3 shell, both as whole
    // processes printing the trips of the question and the three sums.
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (!shell.isEmpty()) {
        qsizetype cliBytes = 0, shellBytes = 0;
        const double cli = processBest(runs, QStringLiteral(TORNEVO_CLI),
            { "riepilogo", "--dal", "01/01/2026", "--al", "31/12/2026", "--targa", "ab", "--formato", "csv",
                "--cartella", dir.path() },
            &cliBytes);
        report("process: tornevo-cli riepilogo (lines and totals)", trips, cli, floor);
        const double sql = processBest(runs, shell,
            { "-csv", dbPath,
                "SELECT DataPartenza, DataRientro, Luogo, Veicolo, Targa, LitriTot, KmPercorsi, ImportoTot FROM Viaggi"
                " WHERE lower(Targa) LIKE '%ab%' AND DataPartenza BETWEEN '2026-01-01' AND '2026-12-31'"
                " ORDER BY DataPartenza, Luogo;"
                " SELECT sum(LitriTot), sum(KmPercorsi), sum(ImportoTot) FROM Viaggi"
                " WHERE lower(Targa) LIKE '%ab%' AND DataPartenza BETWEEN '2026-01-01' AND '2026-12-31';" },
            &shellBytes);
        report("process: sqlite3 shell, the same rows and sums", trips, sql);
        std::printf("%-52s %7d %10.2f   (output %lld and %lld bytes)\n", "  ratio tornevo-cli / sqlite3", trips,
            cli / sql, qlonglong(cliBytes), qlonglong(shellBytes));
    } else {
        std::printf("  (no sqlite3 shell: apt-get install sqlite3 for the whole-process comparison)\n");
    }

    // The window over a log whose trips all fall in one year: every trip listed.
    generate(archive, trips, 1);
    cacheAsReadFromDisk(archive);
    const double wholeFloor = Bench::Floor::readMs(archive, runs);
    report("summary: whole fleet, one year, every trip listed", trips, Bench::bestOf(runs, [&] {
        Bench::keep<CostSummary::Summary>(CostSummary::compute({ {}, {}, QDate(2025, 1, 1), QDate(2025, 12, 31) }));
    }), wholeFloor);
    TfrmMenuRiepCosti menu;
    menu.txtAnno->setText(QStringLiteral("2025"));
    menu.lblDataInizio->setText(QStringLiteral("01/01/2025"));
    menu.lblDataFine->setText(QStringLiteral("31/12/2025"));
    TfrmRiepCosti window;
    window.setSelection(&menu);
    int listed = 0;
    report("summary window: shown, list filled, totals", trips, Bench::bestOf(runs, [&] {
        window.show();
        QApplication::processEvents();
        window.lstRecords->viewport()->repaint();
        listed = window.lstRecords->count();
        Bench::afterRun([&window] {
            window.done(0);
            QApplication::processEvents();
        });
    }), wholeFloor);
    std::printf("%-52s %7d %10d lines\n", "  (lines in the window)", trips, listed);
    std::printf("\n");
}

} // namespace

int main(int argc, char *argv[])
{
    ProcessMemory::keepFreedForReuse(); // as the program does
    QApplication app(argc, argv);
    Bench::silenceMessages();
    const QList<int> sizes = Bench::sizes(argc, argv);
    std::printf("%-52s %7s %13s\n", "operation", "trips", "best");
    for (int trips : sizes)
        run(trips);
    return 0;
}
