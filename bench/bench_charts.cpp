// Times the fuel chart window over generated trip logs of 1 000, 10 000 and
// 100 000 trips of one year by a fleet of 50 vehicles: the shared fuel-use scan
// alone, and the window from its creation to its three charts filled and shown.
// The plots come from the charts module, loaded by the first window (timed on
// its own line). Each figure is the best of a few runs, in milliseconds, with the
// floor ratio: one plain read of the archive.
// Usage: bench_charts [trips...]
#include "BenchSupport.h"
#include "costs/ChartPlot.h"
#include "costs/FuelUse.h"
#include "costs/GraficiConsumi.h"
#include "framework/ProcessMemory.h"
#include "framework/ProgramFolder.h"
#include "framework/RecordFile.h"
#include "framework/Text.h"
#include "trips/SchedaViaggio.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTabWidget>
#include <QTemporaryDir>

#include <cstdio>

namespace {

const QStringList kPlaces { "Milano", "Roma centro", "Torino", "Napoli porto", "Bologna", "Firenze", "Genova" };
const QStringList kVehicles { "Fiat Ducato", "Iveco Daily", "Ford Transit", "Volkswagen Golf", "Renault Kangoo" };
constexpr int kFleet = 50;

// `count` trips departing in 2026, written in one go; about one in ten is still under way.
void generate(const QString &path, int count)
{
    QRandomGenerator random(21);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    auto trip = SchedaViaggio::make();
    const QDate first(2026, 1, 1);
    for (int i = 0; i < count; ++i) {
        const QDate departure = first.addDays(random.bounded(365));
        const int vehicle = random.bounded(kFleet);
        const bool underWay = random.bounded(10) == 0;
        const int distance = random.bounded(10, 1200);
        const int litres = distance * random.bounded(5, 14) / 100 + 1;
        trip.put("DataPartenza", Text::formatDate(departure));
        trip.put("DataRientro", underWay ? QString() : Text::formatDate(departure.addDays(random.bounded(3))));
        trip.put("Luogo", kPlaces.at(random.bounded(int(kPlaces.size()))));
        trip.put("Veicolo", kVehicles.at(vehicle % int(kVehicles.size())));
        trip.put("Targa", QStringLiteral("FL%1AB").arg(100 + vehicle));
        trip.put("LitriTot", QString::number(litres));
        trip.put("ImportoTot", Text::amountText(Text::fromNumber(litres * 1.879)));
        trip.put("KmPercorsi", underWay ? QStringLiteral("0") : QString::number(distance));
        trip.put("InCorso", Text::yesNo(underWay));
        file.write(trip.bytes());
    }
}

void report(const char *what, int records, double ms, double floorMs)
{
    std::printf("%-46s %7d %10.1f ms%s\n", what, records, ms, Bench::Floor::ratio(ms, floorMs).c_str());
    std::fflush(stdout);
}

const CostSummary::Filters kYear { {}, {}, QDate(2026, 1, 1), QDate(2026, 12, 31) };

void openWindow()
{
    TfrmGraficiConsumi window;
    window.setFilters(kYear);
    window.show();
    QApplication::processEvents();
    window.tabGrafici->currentWidget()->repaint();
}

void run(int records, bool first)
{
    QTemporaryDir dir;
    ProgramFolder::set(dir.path());
    const QString archive = ProgramFolder::file(QString::fromLatin1(SchedaViaggio::kFileName));
    generate(archive, records);
    const int runs = records >= 100000 ? 3 : 5;
    const double readFloor = Bench::Floor::readMs(archive, runs + 2);
    if (first)
        report("chart window: first open (loads the module)", records, Bench::bestOf(1, openWindow), readFloor);
    report("fuel use scan (months and vehicles)", records, Bench::bestOf(runs, [] { FuelUse::compute(kYear); }),
        readFloor);
    report("chart window: open + fill three charts", records, Bench::bestOf(runs, openWindow), readFloor);
}

} // namespace

int main(int argc, char *argv[])
{
    ProcessMemory::keepFreedForReuse(); // as the program does
    QApplication app(argc, argv);
    Bench::silenceMessages();
#ifdef TORNEVO_CHARTS_MODULE
    ChartPlot::setModulePath(QStringLiteral(TORNEVO_CHARTS_MODULE));
#endif
    std::printf("%-46s %7s %13s\n", "operation", "trips", "best");
    bool first = true;
    for (int records : Bench::sizes(argc, argv)) {
        run(records, first);
        first = false;
    }
    return 0;
}
