// Times the driver windows that list the whole archive (search, the three
// availability lists, the export grid) over generated driver archives of 1 000,
// 10 000 and 100 000 records: from the moment the window is asked to show until
// its list is filled and painted. Each figure is the best of a few runs, in
// milliseconds, as wall-clock time and as the process's CPU time (which on a
// machine shared with other work is the better guide to what a user waits).
// Usage: bench_drivers [records...]
#include "BenchSupport.h"
#include "drivers/DriverLists.h"
#include "drivers/DriverSearch.h"
#include "drivers/ExpAnagrafica.h"
#include "drivers/ListaConduttori.h"
#include "drivers/SchedaConducente.h"
#include "drivers/TrovaAnagrafica.h"
#include "framework/ExcelExport.h"
#include "framework/LineList.h"
#include "framework/Messages.h"
#include "framework/ProcessMemory.h"
#include "framework/ProgramFolder.h"
#include "framework/RecordFile.h"
#include "framework/SearchCriteria.h"
#include "framework/Text.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <ctime>
#include <functional>

namespace {

// Surnames drawn at random for each record's name; with the first names below they give 128 pairs,
// and the index appended to each name keeps them apart.
const QStringList kSurnames { "Rossi", "Bianchi", "Verdi", "Esposito", "Romano", "Colombo", "Ricci", "Marino",
    "Greco", "Bruno", "Gallo", "Conti", "De Luca", "Mancini", "Costa", "Giordano" };
const QStringList kNames { "Mario", "Luca", "Anna", "Giulia", "Paolo", "Francesca", "Marco", "Sara" };
const QStringList kMakes { "Fiat", "Ford", "Iveco", "Renault", "Volkswagen", "Mercedes-Benz" };
const QStringList kModels { "Panda", "Ducato", "Daily", "Transit", "Golf", "Sprinter" };

// The fixed seed writes the same archive for a given count on every run of the bench. One record
// is reused: every field is overwritten on each pass, so nothing from the previous record
// survives.
void generateArchive(const QString &path, int count)
{
    QRandomGenerator random(7);
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    auto driver = SchedaConducente::make();
    // `bounded(n)` yields 0 to n-1, so any entry of the list can come out.
    auto pick = [&random](const QStringList &list) { return list.at(random.bounded(int(list.size()))); };
    for (int i = 0; i < count; ++i) {
        driver.put("Conducente", pick(kSurnames) + u' ' + pick(kNames) + u' ' + QString::number(i));
        driver.put("Recapito", QStringLiteral("333 %1").arg(random.bounded(1000000, 9999999)));
        driver.put("Citta", QStringLiteral("Torino"));
        driver.put("CodFisc", QStringLiteral("RSSMRA80A01L219X"));
        driver.put("Marca", pick(kMakes));
        driver.put("Modello", pick(kModels));
        driver.put("Targa", QStringLiteral("AB%1CD").arg(random.bounded(100, 999)));
        driver.put("Programma", QStringLiteral("Ferie dal %1 agosto").arg(random.bounded(1, 28)));
        driver.put("Note", QStringLiteral("Nota della scheda %1 con testo <libero> & altro").arg(i));
        // About one driver in four is on holiday and one in two on transfer, so the three
        // availability lists differ in length.
        driver.put("Ferie", random.bounded(4) == 0 ? Text::kYes : Text::kNo);
        driver.put("Trasferte", random.bounded(2) == 0 ? Text::kYes : Text::kNo);
        file.write(driver.bytes());
    }
}

// Both fields start huge, so the first run's figures always replace them through std::min.
struct Timing {
    double wall = 1e300;
    double cpu = 1e300;
};

// The processor time of every thread of the process so far, in milliseconds: 2 s and 500 000 000
// ns give 2500.
double cpuMs()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Keeps the lowest wall time and the lowest processor time separately, so the two may come from
// different runs. Clearing the kept objects after each run destroys the windows made with
// Bench::keep outside the timed span.
Timing bestOf(int runs, const std::function<void()> &work)
{
    Timing best;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer timer;
        const double cpuStart = cpuMs();
        timer.start();
        work();
        best.wall = std::min(best.wall, timer.nsecsElapsed() / 1e6);
        best.cpu = std::min(best.cpu, cpuMs() - cpuStart);
        Bench::Detail::kept().clear();
    }
    return best;
}

// Wall and processor time, and how many times the floor (one read of the
// archive) the wall time is.
void report(const char *what, int records, Timing t, double floorMs)
{
    std::printf("%-48s %7d %9.1f ms wall %9.1f ms cpu%s\n", what, records, t.wall, t.cpu,
        Bench::Floor::ratio(t.wall, floorMs).c_str());
    std::fflush(stdout);
}

// A modal list window, from exec() until its list is painted; then it closes.
Timing openList(DriverLists::Kind kind, int runs)
{
    // The list windows are created with this widget as their second argument; it outlives every
    // run.
    QWidget editor;
    return bestOf(runs, [&] {
        auto window = TfrmListaConduttori::create(kind, &editor);
        // The zero-delay timer fires only once exec() runs its event loop. The window is then
        // already shown, and the forced repaint paints the list before reject() ends exec(), so
        // the time covers showing and painting.
        QTimer::singleShot(0, window.get(), [&window] {
            window->lstRecords->viewport()->repaint();
            window->reject();
        });
        window->exec();
    });
}

void run(int records)
{
    QTemporaryDir dir;
    ProgramFolder::set(dir.path());
    const QString archive = ProgramFolder::file(QString::fromLatin1(SchedaConducente::kFileName));
    generateArchive(archive, records);
    const RecordFile file(archive, SchedaConducente::kSize);
    // The largest archives get fewer runs: 3 at 100 000 records, 5 below.
    const int runs = records >= 100000 ? 3 : 5;
    // Two more reads than timed runs: for 10 000 records, 7 reads against 5 runs.
    const double readFloor = Bench::Floor::readMs(archive, runs + 2);

    report("scan only (read every record)", records, bestOf(runs, [&] {
        file.scan([](qint64, const QByteArray &) { return RecordFile::Step::Next; });
    }), readFloor);
    report("holiday list lines (scan + build)", records,
        bestOf(runs, [] { DriverLists::lines(DriverLists::Kind::Ferie); }), readFloor);

    report("window TfrmFerie: shown with its list", records, openList(DriverLists::Kind::Ferie, runs), readFloor);
    report("window TfrmServizio: shown with its list", records, openList(DriverLists::Kind::Servizio, runs), readFloor);
    report("window TfrmTrasferte: shown with its list", records, openList(DriverLists::Kind::Trasferte, runs), readFloor);

    // The window is kept until the run's time is taken, so its destruction is not timed. The
    // events are processed before and after the click so that showing it and filling its list both
    // fall inside the run.
    report("window TfrmTrovaAnagrafica: Cerca, all listed", records, bestOf(runs, [] {
        auto &window = Bench::keep<TfrmTrovaAnagrafica>();
        window.show();
        QApplication::processEvents();
        window.btnCerca->click();
        QApplication::processEvents();
        window.lstRecords->viewport()->repaint();
    }), readFloor);

    // Picks the line at the middle index, 5 000 for 10 000 records, or an empty string if the list
    // is shorter. This window is untimed; it is destroyed when the next bestOf clears the kept
    // objects after its first run.
    const QString picked = [&] {
        auto &window = Bench::keep<TfrmTrovaAnagrafica>();
        window.show();
        window.btnCerca->click();
        return window.lstRecords->lines().value(records / 2);
    }();
    report("search pick: rebuild and compare every line", records, bestOf(runs, [&] {
        SearchPick::loadEqual(file, DriverSearch::setup().line, picked, [](qint64, const QByteArray &) { });
    }), readFloor);

    report("window TfrmExpAnagrafica: shown with its grid", records, bestOf(runs, [] {
        auto &window = Bench::keep<TfrmExpAnagrafica>();
        window.show();
        QApplication::processEvents();
        window.grdRecords->viewport()->repaint();
    }), readFloor);

    // The rows as the export window holds them, written as it writes them.
    const ExportSetup &exportSetup = DriverExport::setup();
    // The grid is filled once, outside any timing, so the figure below counts only writing the
    // workbook.
    GridRecords grid(exportSetup.columns, exportSetup.layout);
    ExcelExport::collectRecords(file, grid);
    const QString xls = ProgramFolder::file(exportSetup.fileName);
    const Timing written = bestOf(runs, [&] {
        ExcelExport::write(xls, exportSetup.sheetName, exportSetup.header, int(grid.size()), grid, 1);
    });
    // The floor is writing as many bytes as the file holds; its size is taken after the timed runs
    // have written it.
    report("export: write Conducenti.xls", records, written, Bench::Floor::writeMs(xls, QFile(xls).size(), runs));
    std::printf("\n");
}

} // namespace

int main(int argc, char *argv[])
{
    ProcessMemory::keepFreedForReuse(); // as the program does
    QApplication app(argc, argv);
    Bench::silenceMessages();
    // Sizes come from the command line or default to 1 000, 10 000 and 100 000. Each size gets its
    // own temporary folder and archive in run.
    const QList<int> sizes = Bench::sizes(argc, argv);
    for (int records : sizes)
        run(records);
    return 0;
}
