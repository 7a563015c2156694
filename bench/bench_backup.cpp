// Times the backup and the restore of a whole program folder, and the removal
// of one record, over generated folders of 1 000, 10 000 and 100 000 trips (with
// a tenth as many vehicles and a hundredth as many photos). Each backup and
// restore runs in a child process, so its peak memory is its own.
// Usage: bench_backup [trips...]
//        bench_backup --full   100 000 trips, 10 000 vehicles, 1 GB of photos
#include "BenchSupport.h"
#include "fleet/SchedaVeicolo.h"
#include "framework/Backup.h"
#include "framework/Clock.h"
#include "framework/ProcessMemory.h"
#include "framework/ProgramFolder.h"
#include "framework/RecordFile.h"
#include "framework/RecordRemoval.h"
#include "trips/SchedaViaggio.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct FolderSize {
    int trips = 0;
    int vehicles = 0;
    int photos = 0;
    int photoBytes = 0;
};

// One archive written in one go: `count` records that differ in a few fields.
template <typename Record>
void writeArchive(const QString &path, int count, Record record, const std::function<void(Record &, int)> &vary)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    QByteArray block;
    for (int i = 0; i < count; ++i) {
        vary(record, i);
        block += record.bytes();
        if (block.size() > (4 << 20)) {
            file.write(block);
            block.clear();
        }
    }
    file.write(block);
}

void generateFolder(const QString &root, const FolderSize &size)
{
    ProgramFolder::set(root);
    writeArchive<decltype(SchedaViaggio::make())>(ProgramFolder::file(QString::fromLatin1(SchedaViaggio::kFileName)),
        size.trips, SchedaViaggio::make(), [](auto &trip, int i) {
            trip.put("DataPartenza",
                QStringLiteral("%1/%2/2026")
                    .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                    .arg(1 + i % 12, 2, 10, QLatin1Char('0')));
            trip.put("Luogo", QStringLiteral("Destinazione %1").arg(i % 977));
            trip.put("Targa", QStringLiteral("AB%1CD").arg(i % 1000, 3, 10, QLatin1Char('0')));
            trip.put("Scopo", QStringLiteral("Consegna della merce al cliente numero %1").arg(i));
            trip.put("Litri01", QString::number(20 + i % 40));
            trip.put("Importo01", QStringLiteral("%1,50").arg(30 + i % 60));
        });
    writeArchive<decltype(SchedaVeicolo::make())>(ProgramFolder::file(QString::fromLatin1(SchedaVeicolo::kFileName)),
        size.vehicles, SchedaVeicolo::make(), [](auto &vehicle, int i) {
            vehicle.put("Tipo", QStringLiteral("Autovettura"));
            vehicle.put("Marca", QStringLiteral("Fiat"));
            vehicle.put("Targa", QStringLiteral("AB%1CD").arg(i, 5, 10, QLatin1Char('0')));
            vehicle.put("Note", QStringLiteral("Veicolo numero %1 del parco").arg(i));
        });
    // Photos are JPEG already: random bytes stand for them (stored, not deflated).
    const QString photos = ProgramFolder::file(QStringLiteral("Autoparco"));
    QDir().mkpath(photos);
    QRandomGenerator random(7);
    QByteArray bytes(size.photoBytes, Qt::Uninitialized);
    for (int i = 1; i <= size.photos; ++i) {
        random.fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
        QFile photo(QStringLiteral("%1/Scheda_Veicolo_%2.jpg").arg(photos).arg(i));
        photo.open(QIODevice::WriteOnly);
        photo.write(bytes);
    }
    QFile store(ProgramFolder::file(QStringLiteral("unins000.dll")));
    store.open(QIODevice::WriteOnly);
    store.write("[Accesso]\nValore=x\n");
}

// The total size of the files under `root` (the backups' own folder left out),
// and the best time to read them all once.
qint64 folderBytes(const QString &root)
{
    qint64 total = 0;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        if (!info.filePath().contains(QLatin1String("/Copie_di_sicurezza/")))
            total += info.size();
    }
    return total;
}

double readFolderMs(const QString &root)
{
    double total = 0;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!path.contains(QLatin1String("/Copie_di_sicurezza/")))
            total += Bench::Floor::readMs(path, 1);
    }
    return total;
}

struct Measured {
    bool ok = false;
    double ms = 0;
    long peakKb = 0;
};

// Runs `work` in a child process; its time and its own peak memory.
Measured inChild(const std::function<bool()> &work)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        QElapsedTimer timer;
        timer.start();
        const bool ok = work();
        const double ms = timer.nsecsElapsed() / 1e6;
        const Measured result { ok, ms, 0 };
        const ssize_t written = ::write(pipeEnds[1], &result, sizeof result);
        ::_exit(written == sizeof result ? 0 : 1);
    }
    ::close(pipeEnds[1]);
    Measured result;
    if (::read(pipeEnds[0], &result, sizeof result) != sizeof result)
        result = {};
    ::close(pipeEnds[0]);
    int status = 0;
    rusage usage {};
    ::wait4(child, &status, 0, &usage);
    result.peakKb = usage.ru_maxrss;
    return result;
}

long ownPeakKb()
{
    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void report(const char *what, int trips, const Measured &measured, double floorMs)
{
    std::printf("%-44s %7d %10.1f ms %7.1f MB peak%s%s\n", what, trips, measured.ms, measured.peakKb / 1024.0,
        Bench::Floor::ratio(measured.ms, floorMs).c_str(), measured.ok ? "" : "  FAILED");
    std::fflush(stdout);
}

void reportRemoval(const char *what, int records, double ms, double floorMs)
{
    std::printf("%-44s %7d %10.1f ms%s\n", what, records, ms, Bench::Floor::ratio(ms, floorMs).c_str());
    std::fflush(stdout);
}

void run(const FolderSize &size)
{
    QTemporaryDir dir;
    QTemporaryDir out;
    generateFolder(dir.path(), size);
    const qint64 data = folderBytes(dir.path());
    std::printf("folder: %d trips, %d vehicles, %d photos; %.1f MB of data\n", size.trips, size.vehicles, size.photos,
        data / 1e6);

    // Backup: every data file read once, the zip written once.
    const QString zip = QDir(out.path()).filePath(Backup::defaultFileName(Clock::now()));
    const double readFloor = readFolderMs(dir.path());
    const Measured backup = inChild([&zip] { return Backup::create(zip).ok; });
    const qint64 zipBytes = QFileInfo(zip).size();
    report("backup (lock, zip, read back, rename)", size.trips, backup,
        readFloor + Bench::Floor::writeMs(zip, zipBytes, 1));
    std::printf("%-44s %7d %10.1f MB\n", "  (zip size)", size.trips, zipBytes / 1e6);

    // Restore: the zip read once, every file written once; the undo backup of
    // the data there are is part of it.
    const Measured restore = inChild([&zip] { return Backup::restore(zip).ok; });
    report("restore (check, unpack, undo backup, swap)", size.trips, restore,
        Bench::Floor::readMs(zip, 1) + Bench::Floor::writeMs(zip, data, 1));

    // Removing one trip from the middle: the archive is copied aside once.
    const QString trips = ProgramFolder::file(QString::fromLatin1(SchedaViaggio::kFileName));
    const RecordFile file(trips, SchedaViaggio::kSize);
    const double removal = Bench::bestOf(3, [&file] { RecordRemoval::remove(file, file.count() / 2); });
    const qint64 tripBytes = QFileInfo(trips).size();
    reportRemoval("remove one trip (middle)", size.trips, removal,
        Bench::Floor::readMs(trips, 3) + Bench::Floor::writeMs(trips, tripBytes, 3));

    // And one vehicle from the front, its photos following.
    const QString vehicles = ProgramFolder::file(QString::fromLatin1(SchedaVeicolo::kFileName));
    const RecordFile fleet(vehicles, SchedaVeicolo::kSize);
    const RecordRemoval::PositionalFiles photos { ProgramFolder::file(QStringLiteral("Autoparco")),
        QStringLiteral("Scheda_Veicolo_"), QStringLiteral(".jpg") };
    const double vehicleRemoval = Bench::bestOf(3, [&] { RecordRemoval::remove(fleet, 0, &photos); });
    reportRemoval("remove the first vehicle, photos follow", size.vehicles, vehicleRemoval,
        Bench::Floor::readMs(vehicles, 3) + Bench::Floor::writeMs(vehicles, QFileInfo(vehicles).size(), 3));
    std::printf("\n");
}

} // namespace

int main(int argc, char *argv[])
{
    ProcessMemory::keepFreedForReuse(); // as the program does
    QCoreApplication app(argc, argv);
    Bench::silenceMessages();
    QList<FolderSize> folders;
    if (argc > 1 && std::strcmp(argv[1], "--full") == 0) {
        folders.append({ 100000, 10000, 10000, 100 * 1024 });
    } else {
        for (int trips : Bench::sizes(argc, argv))
            folders.append({ trips, std::max(1, trips / 10), std::max(1, trips / 100), 100 * 1024 });
    }
    std::printf("%-44s %7s %13s %15s  (times the floor: reading every file once\n%83s\n", "operation", "trips", "time",
        "memory", "plus writing as many bytes)");
    for (const FolderSize &size : folders)
        run(size);
    std::printf("bench process peak: %.1f MB\n", ownPeakKb() / 1024.0);
    return 0;
}
