// Times the opening of every scheduler list over generated year files of 1 000,
// 10 000 and 100 000 appointments: the window created, shown, filled and painted
// (closing it is not timed).
// Each figure is the best of a few runs, in milliseconds.
// Usage: bench_scheduler [appointments...]
#include "BenchSupport.h"
#include "framework/Clock.h"
#include "framework/LineList.h"
#include "framework/Messages.h"
#include "framework/ProcessMemory.h"
#include "framework/ProgramFolder.h"
#include "framework/Text.h"
#include "scheduler/AlertSound.h"
#include "scheduler/ExpScadenze.h"
#include "scheduler/Scadenzario.h"
#include "scheduler/SchedaScadenza.h"
#include "scheduler/StatusList.h"
#include "scheduler/TrovaScadenzario.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTableView>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

// Fields draw from these lists at random, so list lines differ and sort.
const QStringList kMakes { "Fiat", "Ford", "Iveco", "Renault", "Volkswagen", "Mercedes-Benz", "Peugeot", "Opel" };
const QStringList kModels { "Panda", "Punto", "Ducato", "Daily", "Transit", "Golf", "Classe E", "Kangoo" };
const QStringList kWork { "Tagliando", "Revisione", "Cambio gomme", "Freni", "Carrozzeria", "Frizione" };
const QStringList kDrivers { "Rossi Mario", "Bianchi Luca", "Verdi Anna", "Neri Ugo", "Esposito Carla" };

// `count` appointments spread over the year 2026, every field filled.
void generateYear(const QString &path, int count)
{
    // The fixed seed gives the same year file for a given count on every start.
    QRandomGenerator random(7);
    QFile file(path);
    // Truncate empties a year file left at the same path.
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    // One record object is reused. Every field is put on each pass, so no value carries over from
    // the previous appointment.
    auto record = SchedaScadenza::make();
    auto pick = [&random](const QStringList &list) { return list.at(random.bounded(int(list.size()))); };
    for (int i = 0; i < count; ++i) {
        // 2026 has 365 days, so offsets 0 to 364 cover 1 January to 31 December.
        const QDate due = QDate(2026, 1, 1).addDays(random.bounded(365));
        // Hours 7 to 18 as two digits. Minutes are 0, 15, 30 or 45: bounded(0, 4) = 3 gives "45".
        const QString hour = QStringLiteral("%1").arg(random.bounded(7, 19), 2, 10, QLatin1Char('0'));
        const QString minute = QStringLiteral("%1").arg(random.bounded(0, 4) * 15, 2, 10, QLatin1Char('0'));
        // Giorno takes the first two characters of Text::formatDate's text for the date.
        record.put("Giorno", Text::formatDate(due).left(2));
        // monthNames is indexed from zero, so June, month 6, reads entry 5.
        record.put("Mese", Text::monthNames().at(due.month() - 1));
        record.put("Anno", QStringLiteral("2026"));
        record.put("Data", Text::formatDate(due));
        record.put("OreApp", hour);
        record.put("MinutiApp", minute);
        // For example, "09:45", built from the same two parts as OreApp and MinutiApp.
        record.put("Ora", hour + u':' + minute);
        record.put("Avviso", QString::number(random.bounded(0, 31)));
        record.put("Conducente", pick(kDrivers));
        record.put("CodFisc", QStringLiteral("RSSMRA80A01H%1U").arg(random.bounded(100, 999)));
        record.put("Recapito", QStringLiteral("333 %1").arg(random.bounded(1000000, 9999999)));
        record.put("Veicolo", QStringLiteral("Autovettura"));
        record.put("Marca", pick(kMakes));
        record.put("Modello", pick(kModels));
        record.put("Colore", QStringLiteral("Bianco"));
        record.put("Alimentazione", QStringLiteral("Gasolio"));
        record.put("Targa", QStringLiteral("AB%1CD").arg(random.bounded(100, 999)));
        record.put("Manutenzione", pick(kWork));
        record.put("Dettagli", QStringLiteral("Intervento numero %1 con sostituzione di parti soggette a usura").arg(i));
        record.put("Officina", QStringLiteral("Filtro olio, filtro aria, pastiglie"));
        record.put("Costo", QStringLiteral("%1,50").arg(random.bounded(50, 900)));
        record.put("Contatto", QStringLiteral("Officina Verdi"));
        record.put("Note", QStringLiteral("Nota %1").arg(i));
        // Yes about one time in four, since bounded(4) returns 0 to 3.
        record.put("DaConfermare", Text::yesNo(random.bounded(4) == 0));
        // Yes about one time in two.
        record.put("Effettuata", Text::yesNo(random.bounded(2) == 0));
        // The records are written one after another, in generation order, not by date.
        file.write(record.bytes());
    }
}

// The bench times the scan, not the audio system.
class SilentSound : public AlertSound {
public:
    // Reports success without playing anything, and stop has nothing to end.
    bool play(const QUrl &) override { return true; }
    void stop() override { }
};

// The year file's one sequential read: the floor of every window here.
double g_readFloor = 0;

// `shown` is the line count the window ended with in the last run. The ratio is against the year
// file's read floor.
void report(const char *what, int records, double ms, int shown)
{
    std::printf("%-40s %7d %10.1f ms  (%d lines)%s\n", what, records, ms, shown,
        Bench::Floor::ratio(ms, g_readFloor).c_str());
    std::fflush(stdout);
}

// `make` returns a new window, and `count` reads how many lines it shows after painting.
template <typename Window, typename Count>
void timeWindow(const char *what, int records, int runs, const std::function<Window *()> &make, Count count)
{
    int shown = 0;
    const double ms = Bench::bestOf(runs, [&] {
        // The raw pointer from `make` goes into a std::unique_ptr through Bench::keep, and the
        // window is used by reference.
        Window &window = *Bench::keep<std::unique_ptr<Window>>(make());
        window.show();
        // Lets the show, layout and fill events run, so they fall inside the timing.
        QApplication::processEvents();
        // repaint paints at once rather than queuing the paint, so the first paint is measured
        // too.
        window.repaint();
        // Read after painting. Only the last run's value reaches the report.
        shown = count(window);
    });
    report(what, records, ms, shown);
}

void run(int records)
{
    QTemporaryDir dir;
    ProgramFolder::set(dir.path());
    // The year file is named for 2026 and made under the program folder just set.
    const QString year = SchedaScadenza::yearFilePath(QStringLiteral("2026"));
    generateYear(year, records);
    const int runs = records >= 100000 ? 3 : 5;
    // Global because report reads it. It is set here before any window of this size is timed.
    g_readFloor = Bench::Floor::readMs(year, runs + 2);
    // The same date as the fixed clock in main, so the day-based grids start from the program's
    // "today".
    const QDate day(2026, 6, 15);

    // The three status lists share TfrmStatusList and are counted through lstRecords. The grids
    // count rows.
    auto statusCount = [](TfrmStatusList &w) { return w.lstRecords->count(); };
    auto gridCount = [](TfrmExpScadenze &w) { return w.rowCount(); };
    timeWindow<TfrmStatusList>("to-do list (frmConfermati)", records, runs,
        [&] { return new TfrmConfermati(year, nullptr); }, statusCount);
    timeWindow<TfrmStatusList>("done list (frmNonConfermati)", records, runs,
        [&] { return new TfrmNonConfermati(year, nullptr); }, statusCount);
    timeWindow<TfrmStatusList>("to-confirm list (frmDaConfermare)", records, runs,
        [&] { return new TfrmDaConfermare(year, nullptr); }, statusCount);
    // The imminent, day and month grids are built from the day, and the year grid from the file.
    timeWindow<TfrmExpScadenze>("imminent grid (frmExpImminenti)", records, runs,
        [&] { return new TfrmExpImminenti(day, nullptr); }, gridCount);
    timeWindow<TfrmExpScadenze>("day grid (frmExpGiornaliere)", records, runs,
        [&] { return new TfrmExpGiornaliere(day, nullptr); }, gridCount);
    timeWindow<TfrmExpScadenze>("month grid (frmExpMensili)", records, runs,
        [&] { return new TfrmExpMensili(day, nullptr); }, gridCount);
    timeWindow<TfrmExpScadenze>("year grid (frmExpScadenzario)", records, runs,
        [&] { return new TfrmExpScadenzario(year, nullptr); }, gridCount);

    int found = 0;
    const double searchMs = Bench::bestOf(runs, [&] {
        auto &window = Bench::keep<TfrmTrovaScadenzario>(year, nullptr);
        window.show();
        QApplication::processEvents();
        // The click runs the search. The second processEvents lets the resulting updates run
        // before the list is painted.
        window.btnCerca->click();
        QApplication::processEvents();
        window.lstRecords->viewport()->repaint();
        // With no criteria typed, this is the number of lines the search listed.
        found = window.lstRecords->count();
    });
    report("search, no criteria: Cerca to list", records, searchMs, found);

    // Only shown and given one pass of events. There is no repaint or count, so 0 is reported as
    // the line count.
    report("scheduler shown: imminent check", records, Bench::bestOf(runs, [&] {
        auto &window = Bench::keep<TfrmScadenzario>();
        window.show();
        QApplication::processEvents();
    }), 0);
    std::printf("\n");
}

} // namespace

int main(int argc, char *argv[])
{
    ProcessMemory::keepFreedForReuse(); // as the program does
    QApplication app(argc, argv);
    // Set before any window is built, so nothing waits on a user while timing.
    Bench::silenceMessages();
    // Every AlertSound the windows make is a SilentSound.
    AlertSound::setFactory([](QObject *) { return std::make_unique<SilentSound>(); });
    // A fixed 9:00 on 15 June 2026 gives every run and every size the same deadlines and the same
    // imminent set.
    Clock::setFixed(QDateTime(QDate(2026, 6, 15), QTime(9, 0)));
    const QList<int> sizes = Bench::sizes(argc, argv);
    for (int records : sizes)
        run(records);
    return 0;
}
