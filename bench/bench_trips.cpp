// Times the trip log's list windows and their scans over generated trip
// archives of 1 000, 10 000 and 100 000 trips: the trips in progress, the trip
// search and the export grid, each from opening the window to its list shown.
// Each figure is the best of a few runs, in milliseconds. Usage: bench_trips [trips...]
#include "BenchSupport.h"
#include "framework/ExcelExport.h"
#include "framework/LineList.h"
#include "framework/Messages.h"
#include "framework/ProcessMemory.h"
#include "framework/ProgramFolder.h"
#include "framework/RecordFile.h"
#include "framework/Text.h"
#include "trips/ExpServizi.h"
#include "trips/InCorso.h"
#include "trips/SchedaViaggio.h"
#include "trips/Servizi.h"
#include "trips/TripLists.h"
#include "trips/TrovaServizi.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

const QStringList kPlaces { "Bologna", "Torino", "Milano, sede centrale", "Reggio nell'Emilia", "Città di Castello",
    "Roma", "Napoli porto commerciale" };
const QStringList kVehicles { "Fiat Ducato", "Iveco Daily", "Ford Transit", "Fiat Panda", "Renault Kangoo" };
const QStringList kDrivers { "Mario Rossi", "Anna Verdi", "Luca Bianchi", "Giulia Neri" };

// Writes `count` trips in one go; about one in ten is still under way.
void generateArchive(const QString &path, int count)
{
    // A fixed seed, so every run at a given size writes the same archive, and the figures of two
    // runs compare.
    QRandomGenerator random(7);
    QFile file(path);
    // When the file can't be opened, nothing is written.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    // One record serves every trip: each field this loop sets is set again for each trip before
    // its bytes are written.
    auto trip = SchedaViaggio::make();
    const QDate first(2024, 1, 1);
    for (int i = 0; i < count; ++i) {
        auto pick = [&random](const QStringList &list) { return list.at(random.bounded(int(list.size()))); };
        // Departures fall on the 900 days from 1 January 2024, the last being 18 June 2026; the
        // return comes 0 to 3 days later.
        const QDate departure = first.addDays(random.bounded(900));
        trip.put("DataPartenza", Text::formatDate(departure));
        trip.put("OraPartenza", QStringLiteral("08:30"));
        trip.put("DataRientro", Text::formatDate(departure.addDays(random.bounded(4))));
        trip.put("Luogo", pick(kPlaces));
        trip.put("Itinerario", QStringLiteral("Itinerario del viaggio %1").arg(i));
        trip.put("Veicolo", pick(kVehicles));
        // Two capital letters and six digits, from 100000 to 999998, for instance "KQ482193", so
        // plates seldom repeat.
        trip.put("Targa",
            QStringLiteral("%1%2%3")
                .arg(QChar(u'A' + random.bounded(26)))
                .arg(QChar(u'A' + random.bounded(26)))
                .arg(random.bounded(100000, 999999)));
        trip.put("Conduttore", pick(kDrivers));
        // The totals are summed from the same values the lines get, so LitriTot and ImportoTot
        // agree with the refuel lines: 40 litres on a line cost 75.16.
        int litres = 0;
        double amount = 0;
        for (const SchedaViaggio::RefuelLine &line : SchedaViaggio::kRefuelLines) {
            const int l = random.bounded(0, 60);
            const double a = l * 1.879;
            litres += l;
            amount += a;
            trip.put(line.litres, QString::number(l));
            trip.put(line.amount, Text::amountText(Text::fromNumber(a)));
        }
        trip.put("LitriTot", QString::number(litres));
        trip.put("ImportoTot", Text::amountText(Text::fromNumber(amount)));
        // The start reading runs from 1000 to 299999 and the distance from 10 to 1499; the return
        // reading is their sum, so the three kilometre fields agree.
        const int start = random.bounded(1000, 300000);
        const int distance = random.bounded(10, 1500);
        trip.put("KmPartenza", QString::number(start));
        trip.put("KmRientro", QString::number(start + distance));
        trip.put("KmPercorsi", QString::number(distance));
        // bounded(10) is 0 for one value in ten, which makes about one trip in ten still under
        // way.
        trip.put("InCorso", Text::yesNo(random.bounded(10) == 0));
        file.write(trip.bytes());
    }
}

// A figure, and how many times its floor it took: one read of the archive, or
// writing the file's bytes for a write from memory.
void report(const char *what, int records, double ms, double floorMs)
{
    std::printf("%-46s %7d %10.1f ms%s\n", what, records, ms, Bench::Floor::ratio(ms, floorMs).c_str());
    std::fflush(stdout);
}

void run(int records, TfrmServizi &editor)
{
    QTemporaryDir dir;
    ProgramFolder::set(dir.path());
    const QString archive = ProgramFolder::file(QString::fromLatin1(SchedaViaggio::kFileName));
    generateArchive(archive, records);
    const RecordFile file(archive, SchedaViaggio::kSize);
    // Fewer runs for the largest archive; the read floor takes two more runs than the timings.
    const int runs = records >= 100000 ? 3 : 5;
    const double readFloor = Bench::Floor::readMs(archive, runs + 2);

    // The callback keeps nothing and always asks for the next record, so this times reading and
    // splitting the archive alone.
    report("scan only (read every trip)", records,
        Bench::bestOf(runs, [&] { file.scan([](qint64, const QByteArray &) { return RecordFile::Step::Next; }); }), readFloor);

    report("trips in progress: lines", records, Bench::bestOf(runs, [&] {
        // A fresh scan each run, so no run starts from lines another run collected.
        ListScan scan;
        TripsInProgress::collect(scan);
    }), readFloor);

    report("trips in progress window: shown with its list", records, Bench::bestOf(runs, [&] {
        // A new window each run, opened from the editor.
        auto &window = Bench::keep<TfrmInCorso>(&editor);
        window.show();
        // Events are let through so the window is laid out and its list filled; the repaint then
        // draws the visible rows at once, inside the timed run.
        QApplication::processEvents();
        window.lstRecords->viewport()->repaint();
    }), readFloor);

    report("trip search window: open + Cerca (all trips)", records, Bench::bestOf(runs, [&] {
        auto &window = Bench::keep<TfrmTrovaServizi>(&editor);
        window.show();
        QApplication::processEvents();
        // With the search fields as they open, Cerca lists every trip.
        window.btnCerca->click();
        QApplication::processEvents();
        window.lstRecords->viewport()->repaint();
    }), readFloor);

    report("trip export window: shown with its grid", records, Bench::bestOf(runs, [&] {
        auto &window = Bench::keep<TfrmExpServizi>(&editor);
        window.show();
        QApplication::processEvents();
    }), readFloor);

    // The grid is filled once, outside the timing, so only writing the file is timed.
    const ExportSetup &exportSetup = TripExport::setup();
    // The rows as the export window holds them, written as it writes them.
    GridRecords grid(exportSetup.columns, exportSetup.layout);
    ExcelExport::collectRecords(file, grid);
    const QString xls = ProgramFolder::file(exportSetup.fileName);
    const double written = Bench::bestOf(runs, [&] {
        ExcelExport::write(xls, exportSetup.sheetName, exportSetup.header, int(grid.size()), grid, 1);
    });
    // The floor is writing as many bytes as the finished file holds.
    report("export: write Viaggi.xls", records, written, Bench::Floor::writeMs(xls, QFile(xls).size(), runs));
    std::printf("\n");
}

} // namespace

int main(int argc, char *argv[])
{
    ProcessMemory::keepFreedForReuse(); // as the program does
    QApplication app(argc, argv);
    Bench::silenceMessages();
    const QList<int> sizes = Bench::sizes(argc, argv);
    // Made once and kept for every size, since each list window is opened from it.
    TfrmServizi editor; // the opener of every list window
    std::printf("%-46s %7s %13s\n", "operation", "trips", "best");
    for (int records : sizes)
        run(records, editor);
    return 0;
}
