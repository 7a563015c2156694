#include "CliCommands.h"

#include "CliBackup.h"
#include "CliImport.h"

#include "Cli.h"
#include "MonthlyUse.h"

#include "costs/CostSummary.h"
#include "costs/FuelUse.h"
#include "deadlines/Deadlines.h"
#include "drivers/DriverSearch.h"
#include "fleet/SchedaVeicolo.h"
#include "fleet/VehicleSearch.h"
#include "framework/Clock.h"
#include "framework/Cp1252.h"
#include "framework/ExcelExport.h"
#include "framework/ListLine.h"
#include "framework/ProgramFolder.h"
#include "framework/RecordFile.h"
#include "framework/ScanTally.h"
#include "framework/Settings.h"
#include "framework/SpillFile.h"
#include "framework/Text.h"
#include "framework/XlsxExport.h"
#include "scheduler/SchedaScadenza.h"
#include "scheduler/SchedulerLists.h"
#include "trips/SchedaViaggio.h"
#include "trips/TripLists.h"
#include "validators/CardCheck.h"
#include "validators/FiscalCodeCheck.h"
#include "validators/IbanCheck.h"
#include "validators/VatNumberCheck.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <cmath>
#include <cstring>

namespace Cli {

QString plainText(const QString &text)
{
    QString out = text;
    out.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(u'\r', u'\n');
    return out;
}

void Output::unreadable(const ScanTally &tally, const QString &archive) const
{
    if (!tally.clean())
        err(plainText(tally.message(archive)) + u'\n');
}

void Output::error(const QString &text) const { err(QStringLiteral("tornevo-cli: %1\n").arg(text)); }

namespace {

QString archiveError(const QString &fileName)
{
    return QStringLiteral("impossibile leggere l'archivio %1 nella cartella %2.").arg(fileName, ProgramFolder::path());
}

QDate referenceDay(const Arguments &args)
{
    if (!args.has(QStringLiteral("--oggi")))
        return Clock::today();
    const auto day = Text::parseDate(args.value(QStringLiteral("--oggi")));
    if (!day)
        throw UsageError { QStringLiteral("la data \"%1\" non è valida: scriverla come gg/mm/aaaa.")
                               .arg(args.value(QStringLiteral("--oggi"))) };
    return *day;
}

// ---- scadenze ------------------------------------------------------------------

int dueDates(const Arguments &args, const Output &output)
{
    if (!args.positional.isEmpty())
        throw UsageError { QStringLiteral("argomento inatteso \"%1\".").arg(args.positional.first()) };
    // The notice the clerk set in the program, unless the command line gives one.
    int days = Settings().noticeDays();
    if (args.has(QStringLiteral("--giorni"))) {
        bool ok = false;
        days = args.value(QStringLiteral("--giorni")).toInt(&ok);
        if (!ok || days < 0 || days > 9999)
            throw UsageError { QStringLiteral("il numero di giorni \"%1\" non è valido: indicare un numero da 0 a 9999.")
                                   .arg(args.value(QStringLiteral("--giorni"))) };
    }
    const QDate today = referenceDay(args);

    struct Row {
        QDate date;
        QList<Cell> cells;
    };
    QList<Row> rows;
    ScanTally vehicles;
    ScanTally appointmentTally;
    try {
        for (const Deadlines::DueItem &item : Deadlines::dueItems(today, days, vehicles)) {
            const QString state = item.date < today ? QStringLiteral("scaduta") : QStringLiteral("in scadenza");
            rows.append({ item.date,
                { Cell::fromDate(Text::formatDate(item.date)), Deadlines::info(item.kind).buttonText, item.plate,
                    item.vehicle, state } });
        }
    } catch (const FileError &) {
        output.error(archiveError(QStringLiteral("Parco_Automezzi.pro")));
        return Unreadable;
    }
    // The scheduler's imminent appointments of the year, each by its own notice.
    const QString yearFile = SchedaScadenza::yearFileName(QString::number(today.year()));
    // A year the scheduler never opened has no file, and this command makes none.
    if (QFileInfo::exists(ProgramFolder::file(yearFile))) try {
        const SchedulerLists::Grid grid = SchedulerLists::Grid::Imminent;
        const QList<GridColumn> &columns = SchedulerLists::gridSetup(grid).columns;
        auto column = [&columns](std::string_view field) {
            for (qsizetype i = 0; i < columns.size(); ++i)
                if (!columns.at(i).fields.empty() && columns.at(i).fields.front() == field)
                    return i;
            return qsizetype(-1);
        };
        const qsizetype date = column("Data"), hour = column("Ora"), plate = column("Targa"),
                        vehicle = column("Veicolo"), kind = column("Manutenzione");
        QList<QStringList> appointments;
        appointmentTally = SchedulerLists::gridRows(grid,
            SchedaScadenza::fileAt(SchedaScadenza::yearFilePath(QString::number(today.year()))), today, today,
            appointments);
        for (const QStringList &cells : appointments) {
            const auto day = Text::parseDate(cells.value(date));
            if (!day)
                continue;
            const QString what = cells.value(kind).isEmpty() ? QStringLiteral("Manutenzione") : cells.value(kind);
            const QString time = cells.value(hour);
            rows.append({ *day,
                { Cell::fromDate(Text::formatDate(*day)), what, cells.value(plate), cells.value(vehicle),
                    time.isEmpty() ? QStringLiteral("appuntamento")
                                   : QStringLiteral("appuntamento ore %1").arg(time) } });
        }
    } catch (const FileError &) {
        output.error(archiveError(yearFile));
        return Unreadable;
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) { return a.date < b.date; });

    Table table;
    table.header = QStringList { QStringLiteral("Data"), QStringLiteral("Scadenza"), QStringLiteral("Targa"),
        QStringLiteral("Veicolo"), QStringLiteral("Stato") };
    for (const Row &row : rows)
        table.rows.append(row.cells);
    if (rows.isEmpty())
        table.footer.append(QStringLiteral("Nessuna scadenza entro %1 giorni dal %2.").arg(days).arg(Text::formatDate(today)));
    output.out(render(table, args.format));
    output.unreadable(vehicles, QString::fromLatin1(SchedaVeicolo::kFileName));
    output.unreadable(appointmentTally, yearFile);
    return rows.isEmpty() ? Done : Found;
}

// ---- verifica ------------------------------------------------------------------

int check(const Arguments &args, const Output &output)
{
    if (args.positional.size() != 2)
        throw UsageError { QStringLiteral("indicare il tipo di verifica e il valore da verificare.") };
    const QString kind = args.positional.at(0);
    const QString value = args.positional.at(1);
    Verdict verdict;
    if (kind == QLatin1String("codice-fiscale"))
        verdict = FiscalCode::verdict(FiscalCode::check(value));
    else if (kind == QLatin1String("partita-iva"))
        verdict = VatNumber::verdict(VatNumber::check(value));
    else if (kind == QLatin1String("carta")) {
        PaymentCard::Result result = PaymentCard::check(value);
        result.number = PaymentCard::masked(result.number); // never echoed in the clear
        verdict = PaymentCard::verdict(result);
    }
    else if (kind == QLatin1String("iban"))
        verdict = Iban::verdict(Iban::check(value));
    else
        throw UsageError { QStringLiteral("verifica \"%1\" non prevista: usare codice-fiscale, partita-iva, carta o iban.")
                               .arg(kind) };
    output.out(plainText(verdict.text) + u'\n');
    return verdict.kind == Verdict::Kind::Information ? Done : Found;
}

// ---- esporta -------------------------------------------------------------------

struct ExportSource {
    QString name; // as typed after "esporta"
    std::function<const ExportSetup &()> setup;
    bool yearly = false; // the scheduler: one file per year, chosen with --anno
};

const QList<ExportSource> &exportSources()
{
    static const QList<ExportSource> value {
        { QStringLiteral("veicoli"), [] { return std::cref(VehicleExport::setup()); } },
        { QStringLiteral("conducenti"), [] { return std::cref(DriverExport::setup()); } },
        { QStringLiteral("viaggi"), [] { return std::cref(TripExport::setup()); } },
        { QStringLiteral("scadenzario"),
            [] { return std::cref(SchedulerLists::gridSetup(SchedulerLists::Grid::Year)); }, true },
    };
    return value;
}

// A failure to write the export, told apart from one to read the archive.
struct WriteFailed { };

// Sends the rows of the export grid to `row` as they are read, never holding
// them all: the cells of the exported columns (the grid's first column, the row
// number, is left out), each the trimmed text of its fields joined by a blank.
ScanTally exportRows(
    const ExportSource &source, const QString &year, const std::function<void(const QStringList &)> &row)
{
    const ExportSetup &setup = source.setup();
    const qsizetype exported = setup.header.size();
    if (source.yearly) {
        // One year of appointments, ordered by the grid as the window shows them.
        QList<QStringList> rows;
        const ScanTally tally = SchedulerLists::gridRows(SchedulerLists::Grid::Year,
            SchedaScadenza::fileAt(SchedaScadenza::yearFilePath(year)), Clock::today(), QDate(year.toInt(), 1, 1),
            rows);
        for (const QStringList &cells : std::as_const(rows)) {
            QStringList out;
            for (qsizetype c = 1; c <= exported; ++c)
                out.append(Text::trimmed(cells.value(c)));
            row(out);
        }
        return tally;
    }
    QList<QList<FieldSlot>> columns;
    QList<QString (*)(const QString &)> shown; // as the grid shows a secret
    for (qsizetype c = 1; c <= exported && c < setup.columns.size(); ++c) {
        QList<FieldSlot> fields;
        for (std::string_view name : setup.columns.at(c).fields)
            fields.append(fieldSlot(setup.layout, name));
        columns.append(fields);
        shown.append(setup.columns.at(c).shown);
    }
    const RecordFile file(ProgramFolder::file(setup.archiveName), layoutBytes(setup.layout));
    QStringList cells;
    return file.scan([&](qint64, const QByteArray &record) {
        cells.clear();
        for (qsizetype c = 0; c < columns.size(); ++c) {
            const QList<FieldSlot> &fields = columns.at(c);
            QString text;
            for (qsizetype i = 0; i < fields.size(); ++i) {
                if (i > 0)
                    text += u' ';
                text += fields.at(i).read(record);
            }
            text = Text::trimmed(text);
            cells.append(shown.at(c) ? shown.at(c)(text) : text);
        }
        while (cells.size() < exported)
            cells.append(QString());
        row(cells);
        return RecordFile::Step::Next;
    });
}

// Batches of held records passed from the thread that reads the archive to a
// thread that writes them out, so reading and writing go side by side. Two
// batches in all: while one is written the other is filled, and the reader
// waits for the writer rather than holding more, so memory stays flat.
class BatchRelay
{
public:
    BatchRelay(const GridRecords &columns, std::function<void(const GridRecords &)> send)
        : m_send(std::move(send)), m_filling(columns.sameColumns())
    {
        m_free.push_back(columns.sameColumns());
        m_writer = std::thread([this] { writeLoop(); });
    }
    ~BatchRelay()
    {
        // Left by an exception on the reading side: the writer stops unheard.
        if (m_writer.joinable()) {
            {
                const std::lock_guard lock(m_mutex);
                m_full.clear();
                m_done = true;
            }
            m_changed.notify_all();
            m_writer.join();
        }
    }
    BatchRelay(const BatchRelay &) = delete;
    BatchRelay &operator=(const BatchRelay &) = delete;

    GridRecords &batch() { return m_filling; }
    // Hands the filled batch to the writer and takes an empty one; false once
    // the writer has failed (finish() then says how).
    bool handOver()
    {
        std::unique_lock lock(m_mutex);
        m_full.push_back(std::move(m_filling));
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return !m_free.empty() || m_failure; });
        if (m_failure)
            return false;
        m_filling = std::move(m_free.front());
        m_free.pop_front();
        return true;
    }
    // Hands the last batch over, waits until every batch is written and throws
    // again what the writer threw.
    void finish()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_full.push_back(std::move(m_filling));
            m_done = true;
        }
        m_changed.notify_all();
        m_writer.join();
        if (m_failure)
            std::rethrow_exception(m_failure);
    }

private:
    void writeLoop()
    {
        for (;;) {
            GridRecords batch;
            {
                std::unique_lock lock(m_mutex);
                m_changed.wait(lock, [this] { return !m_full.empty() || m_done; });
                if (m_full.empty())
                    return;
                batch = std::move(m_full.front());
                m_full.pop_front();
            }
            try {
                m_send(batch);
            } catch (...) {
                {
                    const std::lock_guard lock(m_mutex);
                    m_failure = std::current_exception();
                    m_full.clear();
                }
                m_changed.notify_all();
                return;
            }
            batch.clear();
            {
                const std::lock_guard lock(m_mutex);
                m_free.push_back(std::move(batch));
            }
            m_changed.notify_all();
        }
    }

    std::function<void(const GridRecords &)> m_send;
    GridRecords m_filling; // the reader's own
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<GridRecords> m_full; // filled, waiting for the writer
    std::deque<GridRecords> m_free; // written, waiting for the reader
    bool m_done = false;
    std::exception_ptr m_failure;
    std::thread m_writer;
};

// An archive's export straight from its records: read in batches whose cells
// go to `send` as the records hold them, as the window holds its grid. `send`
// runs on a thread of its own, one batch after another in file order, while
// the next batch is read.
ScanTally exportHeld(const ExportSetup &setup, const std::function<void(const GridRecords &)> &send, qint64 &written)
{
    const RecordFile file(ProgramFolder::file(setup.archiveName), layoutBytes(setup.layout));
    BatchRelay relay(GridRecords(setup.columns, setup.layout), send);
    const ScanTally tally = file.scan([&](qint64 index, const QByteArray &record) {
        relay.batch().append(index + 1, record);
        if (relay.batch().size() < 4096)
            return RecordFile::Step::Next;
        written += relay.batch().size();
        return relay.handOver() ? RecordFile::Step::Next : RecordFile::Step::Stop;
    });
    written += relay.batch().size();
    relay.finish();
    return tally;
}

// The CSV export written a row at a time to a file aside, renamed over the
// target only when whole. A large archive is written by several writers side
// by side: the first writes the target, each other one a spill file of its own
// beside it, whose rows the first takes after its own, in order, before the
// rename.
class CsvWriter
{
public:
    CsvWriter(const QString &path, const QStringList &header) : m_file(std::make_unique<QSaveFile>(path))
    {
        if (!m_file->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            throw WriteFailed {};
        row(header);
    }
    // A writer of rows only, into a file beside `target` that goes when the
    // writer does.
    static std::unique_ptr<CsvWriter> spill(const QString &target)
    {
        try {
            return std::unique_ptr<CsvWriter>(new CsvWriter(SpillFile::beside(target)));
        } catch (const FileError &) {
            throw WriteFailed {};
        }
    }
    // Appends the rows `other` wrote after these.
    void take(CsvWriter &other)
    {
        flush();
        other.flush();
        try {
            SpillFile::append(*m_file, *other.m_file);
        } catch (const FileError &) {
            throw WriteFailed {};
        }
    }
    void row(const QStringList &cells)
    {
        std::vector<QStringView> views(cells.cbegin(), cells.cend());
        QString line;
        appendCsvRow(line, views);
        m_pending += line.toUtf8();
        if (m_pending.size() > kFlushBytes)
            flush();
    }
    // Every row of the batch, `columns` cells from the grid's second column on
    // (the first is the row number): a cell the records hold goes from its
    // bytes to UTF-8, quoted as csvCell() quotes text.
    void rows(const GridRecords &rows, int columns)
    {
        std::vector<const char *> starts;
        QList<QByteArray> made(columns);
        QByteArray held;
        std::vector<bool> isHeld(static_cast<size_t>(columns), false);
        for (int c = 0; c < columns; ++c)
            isHeld[size_t(c)] = rows.heldColumn(c + 1) != nullptr;
        for (int r = 0; r < int(rows.size()); ++r) {
            const qsizetype heldBytes = rows.findHeld(r, starts);
            // Room for the row: every held byte as three of UTF-8, doubled
            // when it is a quote, the separators and quotes, and the cells
            // made by code.
            qsizetype bound = 6 * heldBytes + 3 * columns + 2;
            for (int c = 0; c < columns; ++c) {
                made[c].resize(0);
                if (!isHeld[size_t(c)])
                    made[c] = csvCell(rows.text(r, c + 1)).toUtf8();
                bound += made.at(c).size();
            }
            held.resize(heldBytes);
            const qsizetype start = m_pending.size();
            m_pending.resize(start + bound);
            char *to = m_pending.data() + start;
            for (int c = 0; c < columns; ++c) {
                if (c > 0)
                    *to++ = ';';
                if (!isHeld[size_t(c)]) {
                    std::memcpy(to, made.at(c).constData(), size_t(made.at(c).size()));
                    to += made.at(c).size();
                    continue;
                }
                const char *text = held.constData();
                to = putHeldCell(to, text, rows.putHeldText(held.data(), starts, c + 1));
            }
            *to++ = '\r';
            *to++ = '\n';
            m_pending.truncate(to - m_pending.constData());
            if (m_pending.size() > kFlushBytes)
                flush();
        }
    }
    // One row straight from a record as the archive holds it, its fields read
    // in place as GridRecords keeps them; every column must be held
    // (GridRecords::holdsColumns()).
    void record(const GridRecords &layout, const char *bytes, qsizetype size, int columns)
    {
        const qsizetype heldBytes = layout.recordFields(bytes, size, m_spans);
        // A column's text is its fields and the blanks that join them.
        const qsizetype cellMost = heldBytes + qsizetype(m_spans.size());
        if (qsizetype(m_text.size()) < cellMost)
            m_text.resize(size_t(cellMost));
        qsizetype used = m_pending.size();
        for (int c = 0; c < columns; ++c) {
            const char *end = layout.putRecordText(m_text.data(), m_spans, c + 1);
            // Three bytes of UTF-8 a character, doubled when quotes; the quotes, the separator.
            const qsizetype room = 6 * (end - m_text.data()) + 3;
            if (m_pending.size() < used + room + 2)
                m_pending.resize(std::max(used + room + 2, 2 * m_pending.size()));
            char *to = m_pending.data() + used;
            if (c > 0)
                *to++ = ';';
            to = putHeldCell(to, m_text.data(), end);
            used = to - m_pending.constData();
        }
        m_pending[used++] = '\r';
        m_pending[used++] = '\n';
        m_pending.truncate(used);
        if (m_pending.size() > kFlushBytes)
            flush();
    }
    void commit()
    {
        flush();
        auto *target = qobject_cast<QSaveFile *>(m_file.get());
        if (!target || !target->commit())
            throw WriteFailed {};
    }

private:
    explicit CsvWriter(std::unique_ptr<QFileDevice> file) : m_file(std::move(file)) { }
    // Whether [text, end) holds a separator, a quote or a line break, as
    // csvCell() asks; eight bytes are looked at a time.
    static bool needsQuotes(const char *text, const char *end)
    {
        constexpr quint64 kOnes = 0x0101010101010101ULL;
        constexpr quint64 kHighs = 0x8080808080808080ULL;
        const auto hasByte = [](quint64 word, unsigned char byte) {
            const quint64 v = word ^ (kOnes * byte);
            return ((v - kOnes) & ~v & kHighs) != 0;
        };
        for (quint64 word; end - text >= 8; text += 8) {
            std::memcpy(&word, text, sizeof word);
            if (hasByte(word, ';') || hasByte(word, '"') || hasByte(word, '\n') || hasByte(word, '\r'))
                return true;
        }
        return std::any_of(text, end, [](char b) { return b == ';' || b == '"' || b == '\n' || b == '\r'; });
    }
    // A held cell's Windows-1252 text [text, end) in UTF-8 at `to`, quoted as
    // csvCell() quotes text. Room for six bytes a byte and two is enough.
    static char *putHeldCell(char *to, const char *text, const char *end)
    {
        if (!needsQuotes(text, end))
            return Cp1252::putUtf8(to, text, end - text);
        *to++ = '"';
        for (const char *from = text;;) {
            const char *quote = std::find(from, end, '"');
            to = Cp1252::putUtf8(to, from, quote - from);
            if (quote == end)
                break;
            *to++ = '"';
            *to++ = '"';
            from = quote + 1;
        }
        *to++ = '"';
        return to;
    }
    void flush()
    {
        // From the bytes, not the array: a buffered file would keep a share of
        // the array and the next row would copy it whole.
        const bool whole = m_file->write(m_pending.constData(), m_pending.size()) == m_pending.size();
        m_pending.resize(0);
        if (!whole)
            throw WriteFailed {};
    }
    // Rows are written out in pieces of about this size: a few pages, which a
    // short run of the command touches once and then reuses.
    static constexpr qsizetype kFlushBytes = 64 * 1024;
    std::unique_ptr<QFileDevice> m_file; // the target's save file, or a spill file
    QByteArray m_pending; // in UTF-8, as written
    std::vector<GridRecords::FieldSpan> m_spans; // of the record being written
    std::vector<char> m_text; // a cell's text, in Windows-1252
};

// Runs `write`, which writes the export's file: a failure of that file is the
// command's own write error, told apart from an archive that cannot be read.
// More rows than a sheet holds goes on as it is.
template <typename Write>
void writing(Write &&write)
{
    try {
        write();
    } catch (const FileError &) {
        throw WriteFailed {};
    }
}

// What a scan in runs handed to an export: the scan, and for each run how many
// rows it gave and the index of its first record (-1 for none).
struct RunRows {
    RecordFile::PartsScan scan;
    std::vector<qint64> counts;
    std::vector<qint64> firsts;
};

// Reads the archive of an export in `runs` runs side by side and hands each
// run's rows over on the run's own thread, in file order within the run:
// `start(run, index)` before its first row, then every record straight to
// `record(run, layout, bytes)` when the records hold every exported column,
// otherwise batches of kept records to `batch(run, rows)`.
template <typename Start, typename Record, typename Batch>
RunRows scanRows(const RecordFile &file, const ExportSetup &setup, int runs, Start &&start, Record &&record,
    Batch &&batch)
{
    const int recordSize = file.recordSize();
    const GridRecords layout(setup.columns, setup.layout);
    const bool direct = layout.holdsColumns(1, int(setup.header.size()));
    std::vector<GridRecords> batches(size_t(runs), layout.sameColumns());
    RunRows out;
    out.counts.assign(size_t(runs), 0);
    out.firsts.assign(size_t(runs), -1);
    auto send = [&](int run) {
        GridRecords &rows = batches[size_t(run)];
        batch(run, rows);
        out.counts[size_t(run)] += rows.size();
        rows.clear();
    };
    out.scan = file.scanParts(
        runs,
        [&](int run, qint64 index, const char *bytes) {
            if (out.firsts[size_t(run)] < 0) {
                out.firsts[size_t(run)] = index;
                start(run, index);
            }
            if (direct) {
                record(run, layout, bytes);
                ++out.counts[size_t(run)];
                return RecordFile::Step::Next;
            }
            GridRecords &rows = batches[size_t(run)];
            rows.append(index + 1, QByteArray::fromRawData(bytes, recordSize));
            if (rows.size() >= 4096)
                send(run);
            return RecordFile::Step::Next;
        },
        [&](int run) { send(run); });
    return out;
}

// The CSV export of an archive straight from its records: a large archive is
// read in runs on every core, each run's rows written by a writer of its own
// (the first run's into `csv`, the others' into spill files), and the spill
// files joined to `csv` in run order. Memory stays one batch and one write
// buffer per run.
ScanTally exportCsvHeld(const ExportSetup &setup, CsvWriter &csv, int columns, qint64 &written, const QString &target)
{
    const RecordFile file(ProgramFolder::file(setup.archiveName), layoutBytes(setup.layout));
    const int recordSize = file.recordSize();
    const int runs = file.partsFor(file.count());
    std::vector<std::unique_ptr<CsvWriter>> spills;
    for (int run = 1; run < runs; ++run)
        spills.push_back(CsvWriter::spill(target));
    auto writerOf = [&](int run) -> CsvWriter & { return run == 0 ? csv : *spills[size_t(run - 1)]; };
    const RunRows rows = scanRows(
        file, setup, runs, [](int, qint64) {},
        [&](int run, const GridRecords &layout, const char *bytes) {
            writerOf(run).record(layout, bytes, recordSize, columns);
        },
        [&](int run, const GridRecords &batch) { writerOf(run).rows(batch, columns); });
    for (int run = 0; run < rows.scan.parts; ++run) {
        if (run > 0)
            csv.take(*spills[size_t(run - 1)]);
        written += rows.counts[size_t(run)];
    }
    return rows.scan.tally;
}

// The .xlsx export of an archive straight from its records: a large archive is
// read in runs on every core, each run's rows packed into a part of the sheet
// of its own (the first run's into the workbook itself) and the parts taken in
// run order. A run numbers its rows from its first record on, which holds only
// when no earlier run left out an unreadable record: then the rows are
// written again in one run.
ScanTally exportXlsxHeld(const ExportSetup &setup, const QString &target, qint64 &written)
{
    const RecordFile file(ProgramFolder::file(setup.archiveName), layoutBytes(setup.layout));
    const int recordSize = file.recordSize();
    for (int runs = file.partsFor(file.count());; runs = 1) {
        std::optional<XlsxExport::Writer> book;
        std::vector<std::unique_ptr<XlsxExport::Writer::Part>> parts;
        writing([&] {
            book.emplace(target, setup.sheetName, XlsxExport::columns(setup));
            for (int run = 1; run < runs; ++run)
                parts.push_back(book->part(0));
        });
        const RunRows rows = scanRows(
            file, setup, runs,
            [&](int run, qint64 index) {
                if (run > 0)
                    parts[size_t(run - 1)]->startAt(index);
            },
            [&](int run, const GridRecords &layout, const char *bytes) {
                writing([&] {
                    if (run == 0)
                        book->record(layout, bytes, recordSize, 1);
                    else
                        parts[size_t(run - 1)]->record(layout, bytes, recordSize, 1);
                });
            },
            [&](int run, const GridRecords &batch) {
                writing([&] {
                    if (run == 0)
                        book->rows(batch, 1);
                    else
                        parts[size_t(run - 1)]->rows(batch, 1);
                });
            });
        qint64 total = rows.counts[0];
        bool inOrder = true;
        for (int run = 1; run < rows.scan.parts; ++run) {
            inOrder = inOrder && (rows.counts[size_t(run)] == 0 || rows.firsts[size_t(run)] == total);
            total += rows.counts[size_t(run)];
        }
        if (!inOrder)
            continue;
        writing([&] {
            for (int run = 1; run < rows.scan.parts; ++run)
                book->take(*parts[size_t(run - 1)]);
            book->commit();
        });
        written = total;
        return rows.scan.tally;
    }
}

bool isProgramFile(const QString &name)
{
    static const QRegularExpression archive(
        QStringLiteral("^(.*\\.pro|\\d{4}\\.sca|unins000\\.dll|%1)$")
            .arg(QRegularExpression::escape(QString::fromLatin1(Settings::kFileName))),
        QRegularExpression::CaseInsensitiveOption);
    return archive.match(name).hasMatch();
}

// Why the export must not be written to `target`, or nothing when it may: an
// export never replaces an archive, the password store, the settings, a photo
// or an attachment, nor anything that is not a plain file.
std::optional<QString> refusedTarget(const QString &target)
{
    const QString path = ProgramFolder::landingPath(target);
    const QFileInfo info(path);
    if (info.isSymLink())
        return QStringLiteral("il file \"%1\" è un collegamento che non porta a un file.").arg(target);
    if (isProgramFile(info.fileName()))
        return QStringLiteral("il file \"%1\" è un archivio di Tornevo e l'esportazione non lo sostituisce: "
                              "indicare un altro file.")
            .arg(target);
    const QString folder = QFileInfo(ProgramFolder::path()).canonicalFilePath();
    if (!folder.isEmpty()) {
        for (const char *sub : { "Autoparco", "Documenti_Allegati" }) {
            const QString kept = folder + u'/' + QLatin1String(sub);
            if (path == kept || path.startsWith(kept + u'/'))
                return QStringLiteral("il file \"%1\" è nella cartella %2 del programma, che l'esportazione non "
                                      "tocca: indicare un altro file.")
                    .arg(target, QLatin1String(sub));
        }
    }
    if (info.exists() && !info.isFile())
        return QStringLiteral("\"%1\" esiste e non è un file ordinario: indicare un altro file.").arg(target);
    return std::nullopt;
}

int exportArchive(const Arguments &args, const Output &output)
{
    if (args.positional.size() != 1)
        throw UsageError { QStringLiteral("indicare l'archivio da esportare.") };
    const auto source = std::find_if(exportSources().cbegin(), exportSources().cend(),
        [&](const ExportSource &s) { return s.name == args.positional.first(); });
    if (source == exportSources().cend()) {
        QStringList names;
        for (const ExportSource &s : exportSources())
            names.append(s.name);
        throw UsageError { QStringLiteral("archivio \"%1\" non previsto: usare %2.")
                               .arg(args.positional.first(), names.join(QStringLiteral(", "))) };
    }
    const QString target = args.value(QStringLiteral("-o"));
    if (target.isEmpty())
        throw UsageError { QStringLiteral("indicare il file da scrivere con -o FILE.") };
    if (const auto refused = refusedTarget(target))
        throw UsageError { *refused };

    const ExportSetup &setup = source->setup();
    QString year = QString::number(Clock::today().year());
    if (args.has(QStringLiteral("--anno"))) {
        if (!source->yearly)
            throw UsageError { QStringLiteral("l'opzione --anno vale soltanto per lo scadenzario.") };
        year = args.value(QStringLiteral("--anno"));
        bool ok = false;
        const int number = year.toInt(&ok);
        if (!ok || year.size() != 4 || number < 1000)
            throw UsageError { QStringLiteral("l'anno \"%1\" non è valido: indicarlo con quattro cifre.").arg(year) };
    }
    const QString archive = source->yearly ? SchedaScadenza::yearFileName(year) : setup.archiveName;
    if (source->yearly && !QFileInfo::exists(ProgramFolder::file(archive))) {
        output.error(QStringLiteral("lo scadenzario non contiene l'anno %1 (manca il file %2).").arg(year, archive));
        return Unreadable;
    }
    qint64 written = 0;
    ScanTally tally;
    try {
        if (target.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)) {
            // The window's typed workbook: same columns, kinds and widths.
            if (source->yearly) {
                std::optional<XlsxExport::Writer> book;
                writing([&] { book.emplace(target, setup.sheetName, XlsxExport::columns(setup)); });
                tally = exportRows(*source, year, [&](const QStringList &cells) {
                    writing([&] { book->row(cells); });
                    ++written;
                });
                writing([&] { book->commit(); });
            } else {
                tally = exportXlsxHeld(setup, target, written);
            }
        } else if (target.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive)) {
            std::optional<ExcelExport::Writer> sheet;
            writing([&] { sheet.emplace(target, setup.sheetName, setup.header); });
            tally = source->yearly ? exportRows(*source, year,
                                         [&](const QStringList &cells) {
                                             writing([&] { sheet->row(cells); });
                                             ++written;
                                         })
                                   : exportHeld(
                                         setup, [&](const GridRecords &batch) { writing([&] { sheet->rows(batch, 1); }); },
                                         written);
            writing([&] { sheet->commit(); });
        } else {
            QStringList header;
            for (const HeaderCell &cell : setup.header)
                header.append(cell.caption);
            CsvWriter csv(target, header);
            if (source->yearly) {
                tally = exportRows(*source, year, [&](const QStringList &cells) {
                    csv.row(cells);
                    ++written;
                });
            } else {
                tally = exportCsvHeld(setup, csv, int(setup.header.size()), written, target);
            }
            csv.commit();
        }
    } catch (const FileError &) {
        output.error(archiveError(archive));
        return Unreadable;
    } catch (const WriteFailed &) {
        output.error(QStringLiteral("impossibile scrivere il file \"%1\".").arg(target));
        return Unreadable;
    }
    catch (const XlsxExport::TooManyRows &) {
        output.error(QStringLiteral("il file \"%1\" non è stato scritto: un foglio di Excel contiene al massimo "
                                    "1.048.575 schede oltre all'intestazione. Esportare l'archivio in CSV.")
                         .arg(target));
        return Unreadable;
    }
    output.unreadable(tally, archive);
    output.out(QStringLiteral("Esportate %1 schede in %2.\n").arg(written).arg(QFileInfo(target).absoluteFilePath()));
    return Done;
}

// ---- riepilogo and consumi ----------------------------------------------------

struct Period {
    QDate from;
    QDate to;
};

QDate dateOption(const Arguments &args, const QString &option)
{
    const auto day = Text::parseDate(args.value(option));
    if (!day)
        throw UsageError { QStringLiteral("la data \"%1\" di %2 non è valida: scriverla come gg/mm/aaaa.")
                               .arg(args.value(option), option) };
    return *day;
}

// --dal and --al; both needed when `required`, otherwise the whole current year.
Period period(const Arguments &args, bool required)
{
    const bool from = args.has(QStringLiteral("--dal"));
    const bool to = args.has(QStringLiteral("--al"));
    if (!from && !to && !required) {
        const int year = Clock::today().year();
        return { QDate(year, 1, 1), QDate(year, 12, 31) };
    }
    if (!from || !to)
        throw UsageError { QStringLiteral("indicare il periodo con --dal gg/mm/aaaa e --al gg/mm/aaaa.") };
    const Period p { dateOption(args, QStringLiteral("--dal")), dateOption(args, QStringLiteral("--al")) };
    if (p.to < p.from)
        throw UsageError { QStringLiteral("la data di fine del periodo precede quella d'inizio.") };
    return p;
}

QString tripArchive() { return QString::fromLatin1("Registro_Viaggi.pro"); }

QStringList summaryHeader()
{
    return { QStringLiteral("Partenza"), QStringLiteral("Rientro"), QStringLiteral("Luogo"), QStringLiteral("Veicolo"),
        QStringLiteral("Targa"), QStringLiteral("Litri"), QStringLiteral("Km"), QStringLiteral("Costo") };
}

QList<Cell> tripCells(const CostSummary::Trip &trip)
{
    return { Cell::fromDate(trip.departure), Cell::fromDate(trip.returned), trip.destination, trip.vehicle, trip.plate,
        Cell::fromNumber(trip.litres), Cell::fromNumber(trip.kilometres), Cell::fromAmount(trip.cost) };
}

int summary(const Arguments &args, const Output &output)
{
    if (!args.positional.isEmpty())
        throw UsageError { QStringLiteral("argomento inatteso \"%1\".").arg(args.positional.first()) };
    const Period p = period(args, true);
    CostSummary::Filters filters { args.value(QStringLiteral("--targa")), args.value(QStringLiteral("--destinazione")),
        p.from, p.to };
    // The text form prints the window's lines; CSV and JSON take each trip's
    // fields whole.
    const bool cells = args.format != Format::Text;
    CostSummary::Summary result;
    try {
        result = CostSummary::compute(filters, cells);
    } catch (const FileError &) {
        output.error(archiveError(tripArchive()));
        return Unreadable;
    }
    // The rows go out a piece at a time: a long summary never sits whole in
    // memory a second time.
    QString piece;
    auto pieceDone = [&](bool last) {
        if (piece.size() >= 32 * 1024 || (last && !piece.isEmpty())) {
            output.out(piece);
            piece.clear();
        }
    };
    const Cell litres = Cell::fromNumber(result.litres);
    const Cell kilometres = Cell::fromNumber(result.kilometres);
    const Cell cost = Cell::fromAmount(result.cost);
    if (args.format == Format::Text) {
        piece = CostSummary::intervalText(Text::formatDate(p.from), Text::formatDate(p.to)) + u'\n';
        for (const QString &line : std::as_const(result.lines)) {
            piece += line;
            piece += u'\n';
            pieceDone(false);
        }
        piece += QStringLiteral("Totale litri: %1\nTotale km: %2\nTotale costo: \u20AC %3\n")
                     .arg(litres.text, kilometres.text, cost.text);
        if (const QString note = result.kmLeftOutText(); !note.isEmpty())
            piece += note + u'\n';
        pieceDone(true);
    } else if (args.format == Format::Csv) {
        const QStringList header = summaryHeader();
        appendCsvRow(piece, std::vector<QStringView>(header.cbegin(), header.cend()));
        for (const CostSummary::Trip &trip : std::as_const(result.trips)) {
            const QList<Cell> row = tripCells(trip);
            std::vector<QStringView> views;
            views.reserve(size_t(row.size()));
            for (const Cell &cell : row)
                views.push_back(cell.text);
            appendCsvRow(piece, views);
            pieceDone(false);
        }
        const QStringView totals[] { u"Totale", {}, {}, {}, {}, litres.text, kilometres.text, cost.text };
        appendCsvRow(piece, totals);
        pieceDone(true);
    } else {
        Table table;
        table.header = summaryHeader();
        for (const CostSummary::Trip &trip : std::as_const(result.trips))
            table.rows.append(tripCells(trip));
        table.totals = { { QStringLiteral("Litri"), litres }, { QStringLiteral("Km"), kilometres },
            { QStringLiteral("Costo"), cost } };
        output.out(render(table, args.format));
    }
    output.unreadable(result.tally, tripArchive());
    return Done;
}

Cell ratio(std::optional<double> value)
{
    return value ? Cell::fromNumber(std::round(*value * 100.0) / 100.0) : Cell::none(Cell::Kind::Number);
}

int consumption(const Arguments &args, const Output &output)
{
    if (!args.positional.isEmpty())
        throw UsageError { QStringLiteral("argomento inatteso \"%1\".").arg(args.positional.first()) };
    const Period p = period(args, false);
    const CostSummary::Filters filters { args.value(QStringLiteral("--targa")),
        args.value(QStringLiteral("--destinazione")), p.from, p.to };
    FuelUse::Report report;
    try {
        report = FuelUse::compute(filters);
    } catch (const FileError &) {
        output.error(archiveError(tripArchive()));
        return Unreadable;
    }
    if (args.has(QStringLiteral("--mensile"))) {
        output.out(monthlyUse(report, args.format));
        output.unreadable(report.tally, tripArchive());
        return Done;
    }
    Table table;
    table.header = QStringList { QStringLiteral("Targa"), QStringLiteral("Veicolo"), QStringLiteral("Viaggi"),
        QStringLiteral("Km"), QStringLiteral("Litri"), QStringLiteral("Costo"), QStringLiteral("Litri/100 km"),
        QStringLiteral("Costo/km") };
    for (const FuelUse::Vehicle &v : std::as_const(report.vehicles))
        table.rows.append({ v.plate, v.vehicle, Cell::fromNumber(v.trips), Cell::fromNumber(v.kilometres),
            Cell::fromNumber(v.litres), Cell::fromAmount(v.cost), ratio(v.litresPer100Km()), ratio(v.costPerKm()) });
    if (report.vehicles.isEmpty())
        table.footer.append(QStringLiteral("Nessun viaggio dal %1 al %2.")
                                .arg(Text::formatDate(p.from), Text::formatDate(p.to)));
    output.out(render(table, args.format));
    output.unreadable(report.tally, tripArchive());
    return Done;
}

} // namespace

const QList<OptionSpec> &commonOptions()
{
    static const QList<OptionSpec> value { { QStringLiteral("--formato") }, { QStringLiteral("--cartella") } };
    return value;
}

const QList<Command> &commands()
{
    static const QList<Command> value {
        { QStringLiteral("scadenze"), QStringLiteral("scadenze [--giorni N] [--oggi gg/mm/aaaa]"),
            QStringLiteral(
                "Scadenze dei veicoli entro N giorni o già passate e appuntamenti imminenti dello scadenzario."),
            QStringLiteral(
                "  --giorni N            giorni di preavviso per revisione, tagliando, assicurazione e bollo "
                "(predefinito: il preavviso impostato nel programma, 7 se non impostato); gli appuntamenti usano il "
                "preavviso di ciascuno\n"
                "  --oggi gg/mm/aaaa     giorno di riferimento (predefinito: oggi)\n"
                "Esce con 1 quando trova almeno una scadenza, con 0 quando non ne trova."),
            { { QStringLiteral("--giorni") }, { QStringLiteral("--oggi") } }, dueDates },
        { QStringLiteral("riepilogo"),
            QStringLiteral("riepilogo --dal gg/mm/aaaa --al gg/mm/aaaa [--targa T] [--destinazione D]"),
            QStringLiteral("Riepilogo di litri, chilometri e costo del carburante dei viaggi partiti nel periodo."),
            QStringLiteral("  --dal, --al           periodo, estremi compresi (data di partenza del viaggio)\n"
                           "  --targa T             solo i viaggi la cui targa contiene T\n"
                           "  --destinazione D      solo i viaggi la cui destinazione contiene D\n"
                           "Le righe e i totali sono quelli della finestra Riepilogo consumi; in JSON le righe "
                           "stanno in \"righe\" e i totali in \"totali\", con i numeri come numeri."),
            { { QStringLiteral("--dal") }, { QStringLiteral("--al") }, { QStringLiteral("--targa") },
                { QStringLiteral("--destinazione") } },
            summary },
        { QStringLiteral("consumi"),
            QStringLiteral("consumi [--mensile] [--dal gg/mm/aaaa --al gg/mm/aaaa] [--targa T] [--destinazione D]"),
            QStringLiteral("Per ogni veicolo: chilometri, litri, costo, litri per 100 km e costo per km; con "
                           "--mensile, mese per mese."),
            QStringLiteral("  --mensile             una riga per ogni mese del periodo (anche senza viaggi): viaggi, "
                           "km, litri e costo, come nei grafici dei consumi\n"
                           "  --dal, --al           periodo, estremi compresi (predefinito: l'anno in corso)\n"
                           "  --targa T             solo i viaggi la cui targa contiene T\n"
                           "  --destinazione D      solo i viaggi la cui destinazione contiene D\n"
                           "Litri per 100 km e costo per km contano solo i viaggi conclusi con km percorsi maggiori "
                           "di zero."),
            { { QStringLiteral("--dal") }, { QStringLiteral("--al") }, { QStringLiteral("--targa") },
                { QStringLiteral("--destinazione") }, { QStringLiteral("--mensile"), false } },
            consumption },
        { QStringLiteral("esporta"), QStringLiteral("esporta veicoli|conducenti|viaggi|scadenzario [--anno A] -o FILE"),
            QStringLiteral(
                "Esporta un archivio in CSV (separatore \";\", virgola decimale, UTF-8), in .xls o in .xlsx."),
            QStringLiteral("  -o FILE               file da scrivere; con estensione .xls il foglio di Excel del "
                           "programma, con estensione .xlsx la cartella di lavoro di Excel con numeri e date come "
                           "tali, altrimenti CSV\n"
                           "  --anno A              l'anno dello scadenzario (predefinito: l'anno in corso)"),
            { { QStringLiteral("-o") }, { QStringLiteral("--anno") } }, exportArchive },
        { QStringLiteral("backup"), QStringLiteral("backup -o FILE.zip"),
            QStringLiteral("Copia di sicurezza di archivi, password, impostazioni, fotografie e allegati in un file .zip."),
            QStringLiteral("  -o FILE.zip           file da scrivere (non nelle cartelle Autoparco e "
                           "Documenti_Allegati del programma)"),
            { { QStringLiteral("-o") } }, backupFolder },
        { QStringLiteral("ripristina"), QStringLiteral("ripristina FILE.zip"),
            QStringLiteral("Ripristina una copia di sicurezza nella cartella del programma."),
            QStringLiteral("Prima di sostituire qualsiasi file salva i dati presenti in una copia di sicurezza, "
                           "che permette di annullare il ripristino. Una copia danneggiata o un file che non è "
                           "una copia di Tornevo vengono rifiutati senza modificare nulla."),
            {}, restoreBackup },
        { QStringLiteral("importa"), QStringLiteral("importa veicoli|conducenti|viaggi FILE [--prova] [--anche-doppi]"),
            QStringLiteral("Importa schede da un file CSV o Excel (.xlsx) in coda all'archivio."),
            QStringLiteral(
                "  FILE                  CSV (separatore \";\" o \",\", UTF-8 o Windows-1252) o .xlsx (il primo foglio); "
                "la prima riga dà i nomi delle colonne: quelli dell'esportazione, dell'editor o dei campi\n"
                "  --prova               controlla il file e dice cosa importerebbe, senza scrivere nulla\n"
                "  --anche-doppi         importa anche le schede la cui targa (veicoli) o il cui codice fiscale "
                "(conducenti) è già in archivio o in una riga precedente del file\n"
                "Ogni riga passa per gli stessi controlli del Salva dell'editor; i totali di un viaggio sono "
                "calcolati come fa CALCOLA. Se anche una sola riga ha un errore non viene scritto nulla e gli "
                "errori sono elencati come \"riga N, colonna X: ...\". Le colonne sconosciute sono elencate e "
                "ignorate. Foto, allegati e il numero di carta (esportato solo nelle ultime quattro cifre) non "
                "fanno parte dell'importazione.\n"
                "Esce con 0 quando ha importato (o, con --prova, quando il file è corretto), con 1 quando "
                "rifiuta il file, con 3 quando il file o l'archivio non si possono leggere o scrivere."),
            { { QStringLiteral("--prova"), false }, { QStringLiteral("--anche-doppi"), false } }, importSheet },
        { QStringLiteral("verifica"), QStringLiteral("verifica codice-fiscale|partita-iva|carta|iban VALORE"),
            QStringLiteral("Verifica un codice fiscale, una partita IVA, una carta di pagamento o un IBAN."),
            QStringLiteral("Esce con 0 quando il valore è valido, con 1 quando non lo è."), {}, check },
    };
    return value;
}

} // namespace Cli
