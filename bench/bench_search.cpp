// Times the search, list and export paths over generated vehicle archives of
// 1 000, 10 000 and 100 000 records. Each figure is the best of a few runs, in
// milliseconds. Usage: bench_search [records...]
#include "BenchSupport.h"
#include "deadlines/Deadlines.h"
#include "fleet/ExpAutoparco.h"
#include "fleet/SchedaVeicolo.h"
#include "fleet/TrovaAutomezzi.h"
#include "fleet/VehicleSearch.h"
#include "framework/Clock.h"
#include "framework/ExcelExport.h"
#include "framework/LineList.h"
#include "framework/ListLine.h"
#include "framework/ListPanel.h"
#include "framework/Messages.h"
#include "framework/ProcessMemory.h"
#include "framework/ProgramFolder.h"
#include "framework/RecordFile.h"
#include "framework/SearchCriteria.h"
#include "framework/Text.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <functional>

namespace {

// Two spellings differing only in case, so sorting meets lines that differ only in capitals.
const QStringList kTypes { "Autovettura", "autovettura", "Furgone", "Autocarro", "Autobus", "Motociclo" };
const QStringList kMakes { "Fiat", "Ford", "Iveco", "Renault", "Volkswagen", "Mercedes-Benz", "Peugeot", "Opel" };
const QStringList kModels { "Panda", "Punto", "Ducato", "Daily", "Transit", "Golf", "Classe E Station Wagon",
    "Kangoo" };
// Long names and an "&" give lines of mixed length and a character that text writers may have to
// escape.
const QStringList kOwners { "Rossi Spa", "Trasporti e Logistica Nord Ovest Srl", "Comune di Torino", "Bianchi & C." };

// Writes `count` vehicles in one go; the fields vary enough to make the sort work.
void generateArchive(const QString &path, int count)
{
    // The fixed seed gives the same archive for a given count on every start.
    QRandomGenerator random(42);
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    auto vehicle = SchedaVeicolo::make();
    // Read once, so all four deadlines of every vehicle are placed around the same day.
    const QDate today = Clock::today();
    for (int i = 0; i < count; ++i) {
        auto pick = [&random](const QStringList &list) { return list.at(random.bounded(int(list.size()))); };
        vehicle.put("Tipo", pick(kTypes));
        vehicle.put("Marca", pick(kMakes));
        vehicle.put("Modello", pick(kModels));
        // Two random letters and a number from 100000 to 999998. Plates are not guaranteed to be
        // distinct.
        vehicle.put("Targa",
            QStringLiteral("%1%2%3")
                .arg(QChar(u'A' + random.bounded(26)))
                .arg(QChar(u'A' + random.bounded(26)))
                .arg(random.bounded(100000, 999999)));
        vehicle.put("Anno", QString::number(random.bounded(1995, 2026)));
        vehicle.put("Chilometri", QString::number(random.bounded(0, 400000)));
        vehicle.put("Proprietario", pick(kOwners));
        vehicle.put("Autista", QStringLiteral("Autista %1").arg(i));
        // Free text with "<" and "&" goes through the line builder and the exports as it stands.
        vehicle.put("Note", QStringLiteral("Nota della scheda %1 con testo <libero> & altro").arg(i));
        // Offsets of -400 to 399 days, so some deadlines are past, some near and some far.
        vehicle.put("ScadRevisione", Text::formatDate(today.addDays(random.bounded(-400, 400))));
        vehicle.put("ScadBollo", Text::formatDate(today.addDays(random.bounded(-400, 400))));
        vehicle.put("ScadTagliando", Text::formatDate(today.addDays(random.bounded(-400, 400))));
        vehicle.put("ScadAssicurazione", Text::formatDate(today.addDays(random.bounded(-400, 400))));
        // The records are written back to back, each vehicle.bytes() in turn.
        file.write(vehicle.bytes());
    }
}

// A figure, and when the operation reads the archive or writes a file, how many
// times its floor it took.
void report(const char *what, int records, double ms, double floorMs = 0)
{
    std::printf("%-44s %7d %10.1f ms%s\n", what, records, ms, Bench::Floor::ratio(ms, floorMs).c_str());
    std::fflush(stdout);
}

void run(int records)
{
    QTemporaryDir dir;
    ProgramFolder::set(dir.path());
    // The windows below are built with no path, so the archive is written under its usual file
    // name in the program folder.
    const QString archive = ProgramFolder::file(QString::fromLatin1(SchedaVeicolo::kFileName));
    generateArchive(archive, records);
    const RecordFile file(archive, SchedaVeicolo::kSize);
    const SearchSetup &setup = VehicleSearch::setup();
    const int runs = records >= 100000 ? 3 : 5;
    const double readFloor = Bench::Floor::readMs(archive, runs + 2);

    // Counts records and always returns Next, so the figure covers reading and stepping through
    // every record.
    report("scan only (read every record)", records, Bench::bestOf(runs, [&] {
        qint64 n = 0;
        file.scan([&n](qint64, const QByteArray &) {
            ++n;
            return RecordFile::Step::Next;
        });
    }), readFloor);

    // A precondition: setup.criteria has at least nine entries, since indexes 2 and 8 are set. The
    // other texts stay empty.
    SearchCriteria criteria(setup.layout, setup.criteriaFields());
    QStringList typed(setup.criteria.size());
    typed[2] = QStringLiteral("fiat");
    typed[8] = QStringLiteral("spa");
    criteria.setTexts(typed);
    report("search scan, two criteria (score only)", records, Bench::bestOf(runs, [&] {
        int hits = 0;
        file.scan([&](qint64, const QByteArray &record) {
            // Adds the bool result of matches as 0 or 1, so `hits` counts the matching records.
            hits += criteria.matches(record);
            return RecordFile::Step::Next;
        });
    }), readFloor);

    QStringList lines;
    report("search scan, no criteria, build every line", records, Bench::bestOf(runs, [&] {
        // Cleared each run, so after the last run `lines` holds exactly one line per record. The
        // sort and list figures below use them.
        lines.clear();
        SearchCriteria none(setup.layout, setup.criteriaFields());
        // Empty texts mean no criteria. The figure is then mostly the matching pass plus building
        // every line.
        none.setTexts({});
        file.scan([&](qint64, const QByteArray &record) {
            if (none.matches(record))
                lines.append(setup.line.build(record));
            return RecordFile::Step::Next;
        });
    }), readFloor);

    report("sort lines (a-z as capitals)", records, Bench::bestOf(runs, [&] {
        // Copies of a QStringList share data until written. detach makes the deep copy at once, so
        // the sort never touches `lines`, which later steps reuse unsorted.
        QStringList copy = lines;
        copy.detach();
        ListLines::sort(copy);
    }));

    report("list model fill + sort (LineList::setLines)", records, Bench::bestOf(runs, [&] {
        // A new list each run, so every fill starts from an empty model.
        auto &list = Bench::keep<LineList>();
        list.setLines(lines);
    }));

    report("list fill + sort + show in QListView", records, Bench::bestOf(runs, [&] {
        auto &list = Bench::keep<LineList>();
        // A fixed size gives the view the same number of visible rows to paint for every size.
        list.resize(830, 400);
        list.setLines(lines);
        list.show();
        QApplication::processEvents();
        list.viewport()->repaint();
    }));

    report("search window: Cerca to result panel", records, Bench::bestOf(runs, [&] {
        auto &window = Bench::keep<TfrmTrovaAutomezzi>();
        window.show();
        QApplication::processEvents();
        window.btnCerca->click();
        QApplication::processEvents();
        window.lstRecords->viewport()->repaint();
    }), readFloor);

    // The middle line. QList::value gives an empty string when `lines` is empty.
    const QString picked = lines.value(lines.size() / 2);
    report("pick: rebuild and compare every line", records, Bench::bestOf(runs, [&] {
        int loaded = 0;
        // Each record's line is rebuilt and compared with `picked`. `loaded` counts the equal
        // ones, so duplicate lines all count.
        SearchPick::loadEqual(file, setup.line, picked, [&loaded](qint64, const QByteArray &) { ++loaded; });
    }), readFloor);

    const ExportSetup &exportSetup = VehicleExport::setup();
    // Every cell made as text, one list a row: the reference the tests compare
    // the exports with. No window or export goes this way; the export window's
    // own fill is the next line.
    QList<QStringList> rows;
    report("grid rows as texts (tests' reference)", records, Bench::bestOf(runs, [&] {
        rows.clear();
        // Cleared first, so the rows left afterwards are those of the last run alone.
        ExcelExport::collectRows(file, exportSetup, rows);
    }), readFloor);

    report("export window: shown with its grid filled", records, Bench::bestOf(runs, [&] {
        auto &window = Bench::keep<TfrmExpAutoparco>();
        window.show();
        QApplication::processEvents();
    }), readFloor);

    // The rows as the export window holds them, written as it writes them.
    GridRecords grid(exportSetup.columns, exportSetup.layout);
    // Filled once, outside the timing, so the figure below is the write alone.
    ExcelExport::collectRecords(file, grid);
    const QString xls = ProgramFolder::file(exportSetup.fileName);
    const double written = Bench::bestOf(runs, [&] {
        // Each run writes the same path again.
        ExcelExport::write(xls, exportSetup.sheetName, exportSetup.header, int(grid.size()), grid, 1);
    });
    // The rows come from memory: the floor is writing the file's bytes alone.
    report("export: write Parco_Automezzi.xls", records, written, Bench::Floor::writeMs(xls, QFile(xls).size(), runs));
    // Megabytes of 10^6 bytes.
    std::printf("%-44s %7d %10.1f MB\n", "  (file size)", records, QFile(xls).size() / 1e6);

    report("deadline list: revisione lines", records,
        Bench::bestOf(runs, [&] { Deadlines::dueLines(Deadlines::Kind::Revisione, Clock::today()).lines.size(); }),
        readFloor);
    report("launcher: due counts of the four kinds", records,
        Bench::bestOf(runs, [&] { Deadlines::dueCounts(Clock::today(), 7).any(); }), readFloor);
    std::printf("\n");
}

} // namespace

int main(int argc, char *argv[])
{
    ProcessMemory::keepFreedForReuse(); // as the program does
    QApplication app(argc, argv);
    // Set before any window is built, so nothing waits on a user while timing.
    Bench::silenceMessages();
    const QList<int> sizes = Bench::sizes(argc, argv);
    // The second part of the note is right-aligned in 68 columns, so it continues under the first.
    std::printf("%-44s %7s %13s  (times the floor: one read of the archive,\n%68s\n", "operation", "records", "best",
        "plus writing as many bytes for a file written)");
    for (int records : sizes)
        run(records);
    return 0;
}
