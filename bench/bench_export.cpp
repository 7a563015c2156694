// Peak memory and best time of three of `tornevo-cli esporta viaggi` on generated trip logs,
// to CSV, to .xls and to .xlsx: the export streams its rows, so the peak should
// stay flat (well under 64 MB) however large the archive. Each line ends with
// how many times its floor the export took: one read of the archive plus
// writing as many bytes as the exported file holds, aside and renamed. The
// first line is the command's start with no work to do, which every export
// of the command line spends and its floor does not count. Sizes
// as arguments, for example
//   build-bench/bench/bench_export 100000 1000000
// (a million trips is a 3.4 GB archive in the temporary folder):
//   cmake --build build-bench --target bench_export
//
// Measured on a Release build (2 cores, nothing else running), peak resident
// memory of the command line:
//       trips  file   archive   written   time (ms)  peak (MB)
//     100 000  csv     338 MB     11 MB          47       14.9   (2,0x floor)
//     100 000  xls     338 MB     80 MB         105       14.4   (1,7x floor)
//     100 000  xlsx    338 MB      7 MB          89       19.3   (4,4x floor)
// (when every cell went through text, 100 000 trips took about 400 ms to CSV
// and 5300 ms to .xls; holding every row, the export peaked at about 206 MB
// for 100 000 trips and 1.5 GB for 1.27 million records. Through
// libxlsxwriter, deflating its 44 MB sheet at zlib's default level in one
// pass, the .xlsx took 1400-1770 ms for 100 000 trips and 15 s for a million;
// at zlib's fastest level on both cores about 210 ms.)
// What the .xlsx spends beyond its floor is mostly deflate: 44 MB of sheet
// markup packed into 7 MB, work the floor (reading the archive, writing the
// packed bytes) does not count. Written stored, the same export took 142 ms
// (3,2x floor) for a 44 MB file.
#include "BenchSupport.h"

#include "framework/ExcelExport.h"
#include "framework/RecordFile.h"
#include "framework/Text.h"
#include "framework/XlsxExport.h"
#include "trips/SchedaViaggio.h"
#include "trips/TripLists.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char **environ;

namespace {

// A few thousand distinct trips written over and over: what the export holds
// does not depend on how varied the records are.
void generateArchive(const QString &path, int count)
{
    const QStringList places { "Bologna", "Torino", "Milano, sede centrale", "Reggio nell'Emilia",
        "Città di Castello", "Napoli porto commerciale" };
    const QStringList vehicles { "Fiat Ducato", "Iveco Daily", "Ford Transit", "Renault Kangoo" };
    QRandomGenerator random(11);
    QByteArray block;
    auto trip = SchedaViaggio::make();
    for (int i = 0; i < 4096; ++i) {
        const QDate departure = QDate(2024, 1, 1).addDays(random.bounded(900));
        trip.put("DataPartenza", Text::formatDate(departure));
        trip.put("DataRientro", Text::formatDate(departure.addDays(random.bounded(4))));
        trip.put("Luogo", places.at(random.bounded(int(places.size()))));
        trip.put("Itinerario", QStringLiteral("Itinerario del viaggio %1").arg(i));
        trip.put("Veicolo", vehicles.at(random.bounded(int(vehicles.size()))));
        trip.put("Targa", QStringLiteral("AB%1CD").arg(random.bounded(100, 999)));
        trip.put("LitriTot", QString::number(random.bounded(10, 200)));
        trip.put("KmPercorsi", QString::number(random.bounded(10, 2000)));
        trip.put("ImportoTot", Text::amountText(Text::fromNumber(random.bounded(2000, 40000) / 100.0)));
        block += trip.bytes();
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    const qint64 recordSize = SchedaViaggio::kSize;
    for (qint64 left = count; left > 0;) {
        const qint64 n = std::min<qint64>(left, 4096);
        file.write(block.constData(), n * recordSize);
        left -= n;
    }
}

struct Outcome {
    int status = -1;
    double ms = 0;
    long peakKb = 0;
};

// Runs argv to its end and takes its peak resident memory from the kernel. The
// kernel counts into a spawned child's peak the memory of the process that
// spawned it, so this runs in a small process of its own (see main), never in
// the bench that holds the generated records.
Outcome spawnMeasured(char **argv)
{
    QElapsedTimer clock;
    clock.start();
    // The program's own report line would break the table.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return {};
    int status = 0;
    struct rusage usage {};
    if (wait4(pid, &status, 0, &usage) != pid)
        return {};
    return { WIFEXITED(status) ? WEXITSTATUS(status) : -1, clock.nsecsElapsed() / 1e6, usage.ru_maxrss };
}

// The export run through this same program started with --measure, which
// spawns it and prints "status ms kilobytes".
Outcome runMeasured(const QString &self, const QStringList &arguments)
{
    QProcess measure;
    measure.start(self, QStringList { QStringLiteral("--measure") } + arguments);
    if (!measure.waitForFinished(-1))
        return {};
    const QList<QByteArray> words = measure.readAllStandardOutput().simplified().split(' ');
    if (words.size() != 3)
        return {};
    return { words.at(0).toInt(), words.at(1).toDouble(), words.at(2).toLong() };
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 2 && std::strcmp(argv[1], "--measure") == 0) {
        // No Qt here: this process stays as small as a process can.
        const Outcome run = spawnMeasured(argv + 2);
        std::printf("%d %.1f %ld\n", run.status, run.ms, run.peakKb);
        return 0;
    }
    QCoreApplication app(argc, argv);
    QList<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.append(QString::fromLocal8Bit(argv[i]).toInt());
    if (sizes.isEmpty())
        sizes = { 1000, 10000, 100000 };
    // What every line of the command line below spends before it reads a record:
    // the process started, its libraries loaded and its arguments checked. The
    // floor counts none of it.
    double startMs = 1e300;
    for (int attempt = 0; attempt < 10; ++attempt) {
        const Outcome start = runMeasured(QCoreApplication::applicationFilePath(),
            { QStringLiteral(TORNEVO_CLI), QStringLiteral("esporta"), QStringLiteral("--help") });
        if (start.status == 0) // a run that failed has no time worth taking
            startMs = std::min(startMs, start.ms);
    }
    if (startMs < 1e300)
        std::printf("avvio di tornevo-cli senza lavoro (esporta --help): %.0f ms\n\n", startMs);
    else
        std::printf("avvio di tornevo-cli senza lavoro (esporta --help): fallito\n\n");
    std::printf(
        "%10s  %6s  %10s  %10s  %12s  %10s\n", "viaggi", "file", "archivio", "esportato", "tempo (ms)", "picco (MB)");
    for (const int count : sizes) {
        QTemporaryDir folder;
        const QString archive = folder.filePath(QString::fromLatin1(SchedaViaggio::kFileName));
        generateArchive(archive, count);
        const double readFloor = Bench::Floor::readMs(archive, 3);
        for (const char *extension : { "csv", "xls", "xlsx" }) {
            const QString target = folder.filePath(QStringLiteral("viaggi.") + QLatin1String(extension));
            // Best of three, as the floor: the page cache makes single runs vary.
            const auto exportOnce = [&] {
                return runMeasured(QCoreApplication::applicationFilePath(),
                    { QStringLiteral(TORNEVO_CLI), QStringLiteral("esporta"), QStringLiteral("viaggi"),
                        QStringLiteral("-o"), target, QStringLiteral("--cartella"), folder.path() });
            };
            Outcome run = exportOnce();
            for (int attempt = 1; attempt < 3 && run.status == 0; ++attempt) {
                const Outcome again = exportOnce();
                run.status = again.status;
                run.ms = std::min(run.ms, again.ms);
                run.peakKb = std::max(run.peakKb, again.peakKb);
            }
            const qint64 bytes = QFileInfo(target).size();
            const double floor = readFloor + Bench::Floor::writeMs(target, bytes, 3);
            std::printf("%10d  %6s  %7.0f MB  %7.1f MB  %12.0f  %10.1f%s%s\n", count, extension,
                QFileInfo(archive).size() / 1e6, bytes / 1e6, run.ms, run.peakKb / 1024.0,
                Bench::Floor::ratio(run.ms, floor).c_str(), run.status == 0 ? "" : "  (fallito)");
            std::fflush(stdout);
            QFile::remove(target);
        }
    }

    // The export windows' path: the grid filled from the archive as the window
    // fills it, then the grid's cells written to the workbook. Only the writing
    // is timed, against writing as many bytes.
    std::printf("\n%10s  %-24s  %10s  %12s\n", "viaggi", "dalla griglia", "esportato", "tempo (ms)");
    for (const int count : sizes) {
        QTemporaryDir folder;
        const QString archive = folder.filePath(QString::fromLatin1(SchedaViaggio::kFileName));
        generateArchive(archive, count);
        const ExportSetup &setup = TripExport::setup();
        GridRecords grid(setup.columns, setup.layout);
        ExcelExport::collectRecords(RecordFile(archive, SchedaViaggio::kSize), grid);
        QFile::remove(archive);
        const QString target = folder.filePath(XlsxExport::fileName(setup));
        const double ms = Bench::bestOf(3, [&] {
            XlsxExport::write(target, setup.sheetName, XlsxExport::columns(setup), int(grid.size()), grid, 1);
        });
        const qint64 bytes = QFileInfo(target).size();
        const double floor = Bench::Floor::writeMs(target, bytes, 3);
        std::printf("%10d  %-24s  %7.1f MB  %12.0f%s\n", count, "xlsx (finestra)", bytes / 1e6, ms,
            Bench::Floor::ratio(ms, floor).c_str());
        std::fflush(stdout);
    }
    return 0;
}
