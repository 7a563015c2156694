/*
 * Computes the fuel, kilometre and cost summary over trip records. A Selection judges each raw
 * record as in, out or unreadable. compute scans the file in parts, and each part collects list
 * lines, totals and, when asked, the trips' fields. Each part sorts its lines on its own thread.
 * The parts are then summed in file order and their lines merged, with the trips reordered to
 * match the merged lines. The remaining functions format the totals, the left-out kilometre note,
 * the printed memo and the help text, and lineCellViews cuts a list line back into columns using
 * the same pieces that built it.
 */
#include "CostSummary.h"

#include "framework/Cp1252.h"
#include "framework/ListLine.h"
#include "framework/ProgramFolder.h"
#include "framework/RawField.h"
#include "framework/RecordFile.h"
#include "framework/Text.h"
#include "trips/SchedaViaggio.h"

#include <algorithm>
#include <array>
#include <vector>

namespace CostSummary {

namespace {

// Finds a field of the trip record by its name in SchedaViaggio::kFields.
FieldSlot slot(std::string_view name) { return fieldSlot(SchedaViaggio::kFields, name); }

// The fields the summary reads, found once.
struct Slots {
    FieldSlot departure = slot("DataPartenza");
    FieldSlot returned = slot("DataRientro");
    FieldSlot destination = slot("Luogo");
    FieldSlot vehicle = slot("Veicolo");
    FieldSlot plate = slot("Targa");
    FieldSlot litres = slot("LitriTot");
    FieldSlot kilometres = slot("KmPercorsi");
    FieldSlot cost = slot("ImportoTot");
    FieldSlot inProgress = slot("InCorso");
};

// Built on the first call, so the name lookups happen once and not once per record.
const Slots &fields()
{
    static const Slots value;
    return value;
}

// The pieces of the line: a fixed text, then one column; the cost's text (the
// last) is trimmed, not padded.
const std::vector<LinePiece> &pieces()
{
    // Each piece is a prefix followed by a column of fixed width. "Dal: " (5) and a 10-wide
    // departure end at 15, and "  Al: " (6) puts the return column at 21. lineCellViews walks
    // these same widths, so any change here changes how lines are cut back.
    static const std::vector<LinePiece> value {
        { QStringLiteral("Dal: "), { "DataPartenza" }, 10 },
        { QStringLiteral("  Al: "), { "DataRientro" }, 10 },
        { QStringLiteral("  "), { "Luogo" }, 25 },
        { QStringLiteral("  "), { "Veicolo" }, 25 },
        { QStringLiteral("  Targa: "), { "Targa" }, 10 },
        { QStringLiteral("  Litri: "), { "LitriTot" }, 5 },
        { QStringLiteral("  Km: "), { "KmPercorsi" }, 10 },
        { QStringLiteral("  Costo: \u20AC "), { "ImportoTot" }, 0 },
    };
    return value;
}

const LineLayout &lineLayout()
{
    // The layout is built once from the record's fields and the pieces above, and is shared by the
    // scan and by lineText.
    static const LineLayout value(SchedaViaggio::kFields, pieces());
    return value;
}

// What one run of the scan found, in file order: the lines and their numbers.
struct Part {
    // Each part's lines are keyed with the layout's key bytes, so they can be sorted within the
    // part and merged across parts.
    ListLines::KeyedLines lines { lineLayout().keyBytes() };
    // One entry per listed trip: litres, the kilometres that count (0 when left out) and cost,
    // kept in scan order for the summing below.
    std::vector<std::array<double, 3>> values;
    int kmInProgress = 0;
    int kmNegative = 0;
    // Filled in step with lines while scanning; the sort callback reorders it to match the sorted
    // lines.
    QList<Trip> trips;
};

QString fieldText(const char *record, FieldSlot slot)
{
    // The field's raw bytes are decoded as Windows-1252 into a QString.
    const std::string_view bytes = RawField::text(record, slot);
    return Cp1252::decode(bytes.data(), qsizetype(bytes.size()));
}

Trip tripOf(const char *record, double litres, double kilometres, double cost)
{
    const Slots &f = fields();
    return { fieldText(record, f.departure), fieldText(record, f.returned), fieldText(record, f.destination),
        fieldText(record, f.vehicle), fieldText(record, f.plate), litres, kilometres, cost };
}

} // namespace

int filtersInUse(const Filters &filters)
{
    // Each filter counts once when its trimmed text is not empty. A plate of only blanks with the
    // destination "Roma" gives 1.
    return int(!Text::trimmed(filters.plate).isEmpty()) + int(!Text::trimmed(filters.destination).isEmpty());
}

QString Summary::litresText() const { return Text::fromNumber(litres); }
QString Summary::kilometresText() const { return Text::fromNumber(kilometres); }
QString Summary::costText() const { return Text::amountText(Text::fromNumber(cost)); }

// The reasons are joined with " e ". Two trips in progress and one with negative km give "Il
// totale dei km percorsi esclude 2 viaggi in corso (...) e 1 viaggio con km percorsi negativi
// (...)."
QString Summary::kmLeftOutText() const
{
    QStringList reasons;
    if (kmInProgress > 0)
        reasons.append((kmInProgress == 1 ? QStringLiteral("1 viaggio in corso")
                                          : QStringLiteral("%1 viaggi in corso").arg(kmInProgress))
            + QStringLiteral(" (km al rientro non ancora noti)"));
    if (kmNegative > 0)
        reasons.append((kmNegative == 1 ? QStringLiteral("1 viaggio con km percorsi negativi")
                                        : QStringLiteral("%1 viaggi con km percorsi negativi").arg(kmNegative))
            + QStringLiteral(" (km al rientro inferiori a quelli alla partenza)"));
    if (reasons.isEmpty())
        return {};
    return QStringLiteral("Il totale dei km percorsi esclude ") + reasons.join(QStringLiteral(" e ")) + u'.';
}

KmCount kmCount(bool inProgress, double kilometres)
{
    // In progress takes priority: a trip under way with negative km counts only as InProgress.
    if (inProgress)
        return KmCount::InProgress;
    return kilometres < 0 ? KmCount::Negative : KmCount::Counted;
}

KmCount kmCount(std::string_view inCorso, double kilometres)
{
    // Only those exact two bytes mark the trip as in progress; any other content counts as
    // finished.
    return kmCount(inCorso == std::string_view("S\xEC", 2), kilometres);
}

QString lineText(const QByteArray &record)
{
    // A record shorter than kSize is rebuilt through SchedaViaggio::fromBytes, and the result goes
    // through lineText again before the layout reads it.
    if (record.size() < SchedaViaggio::kSize)
        return lineText(SchedaViaggio::fromBytes(record).bytes());
    return lineLayout().build(record);
}

std::array<QStringView, 8> lineCellViews(QStringView line)
{
    std::array<QStringView, 8> cells;
    // The pieces must number eight, one per returned column.
    Q_ASSERT(pieces().size() == cells.size());
    qsizetype at = 0;
    for (size_t i = 0; i < cells.size(); ++i) {
        const LinePiece &piece = pieces()[i];
        // Positions are clamped to the line's length, so a short line gives empty trailing cells
        // instead of reading past its end.
        at = std::min(line.size(), at + piece.prefix.size());
        // A width of 0 (the cost) takes the rest of the line.
        const qsizetype width = std::min(piece.width > 0 ? qsizetype(piece.width) : line.size(), line.size() - at);
        cells[i] = Text::trimmedView(line.mid(at, width));
        at += width;
    }
    return cells;
}

QStringList lineCells(const QString &line)
{
    QStringList cells;
    for (QStringView cell : lineCellViews(line))
        cells.append(cell.toString());
    return cells;
}

// m_wanted is the number of filters that must match; m_from and m_to are date keys that take()
// compares numerically with the departure's key.
Selection::Selection(const Filters &filters)
    : m_wanted(filtersInUse(filters)), m_from(RawField::dateKey(filters.from)), m_to(RawField::dateKey(filters.to))
{
    // A filter of blanks only is not in use and never scores.
    const auto needle = [](const QString &text) {
        // A blank filter becomes an empty needle, so take() neither searches it nor counts it.
        return RawField::Needle(Text::trimmed(text).isEmpty() ? QString() : text);
    };
    m_plate = needle(filters.plate);
    m_destination = needle(filters.destination);
}

Selection::Verdict Selection::take(const char *record, Values &values) const
{
    const Slots &f = fields();
    // Only the fields a filter needs are touched.
    int matches = 0;
    // Every filter in use must match. With both set and only the plate found, 1 < 2 gives Out;
    // with none set, 0 matches pass.
    if (!m_plate.isEmpty() && m_plate.foundIn(RawField::text(record, f.plate)))
        ++matches;
    if (!m_destination.isEmpty() && m_destination.foundIn(RawField::text(record, f.destination)))
        ++matches;
    if (matches < m_wanted)
        return Verdict::Out;
    // Filters come before the date, so a record that fails them is Out even when its date is
    // unreadable; only records that pass the filters reach the tally.
    const auto departed = RawField::dateKey(RawField::text(record, f.departure));
    if (!departed)
        return Verdict::Unreadable;
    // Both ends of the period are included.
    if (*departed < m_from || *departed > m_to)
        return Verdict::Out;
    const auto litres = RawField::number(RawField::text(record, f.litres));
    const auto kilometres = RawField::number(RawField::text(record, f.kilometres));
    const auto cost = RawField::number(RawField::text(record, f.cost));
    // The totals are parsed only for records in the period. A single unreadable number makes the
    // whole record Unreadable rather than partly counted.
    if (!litres || !kilometres || !cost)
        return Verdict::Unreadable;
    values = { *departed, *litres, *kilometres, *cost, kmCount(RawField::text(record, f.inProgress), *kilometres) };
    return Verdict::In;
}

Summary compute(const RecordFile &trips, const Filters &filters, bool withTrips)
{
    const Selection selection(filters);
    // RecordFile chooses the number of parts for the record count; the scan may run fewer, and the
    // vector is trimmed after it.
    const int partCount = trips.partsFor(trips.count());
    std::vector<Part> parts(static_cast<size_t>(partCount));
    for (Part &part : parts)
        part.lines.reserve(trips.count() / partCount + 1, lineLayout().maxBytes());
    // The first callback runs per record with its part's index, and an Unreadable step goes into
    // the scan's tally. The second runs once per part after that part's records.
    const RecordFile::PartsScan scan = trips.scanParts(partCount, [&](int p, qint64, const char *record) {
        Selection::Values values;
        switch (selection.take(record, values)) {
        case Selection::Verdict::Out:
            return RecordFile::Step::Next;
        case Selection::Verdict::Unreadable:
            return RecordFile::Step::Unreadable;
        case Selection::Verdict::In:
            break;
        }
        Part &part = parts[size_t(p)];
        part.lines.add(lineLayout(), record);
        // The total gets zero for trips in progress or with negative km, and each case is counted
        // for the note.
        double counted = values.kilometres;
        switch (values.km) {
        case KmCount::Counted:
            break;
        case KmCount::InProgress:
            ++part.kmInProgress;
            counted = 0;
            break;
        case KmCount::Negative:
            ++part.kmNegative;
            counted = 0;
            break;
        }
        part.values.push_back({ values.litres, counted, values.cost });
        // A trip's own row keeps its stored distance; only the total leaves it out.
        if (withTrips)
            part.trips.append(tripOf(record, values.litres, values.kilometres, values.cost));
        return RecordFile::Step::Next;
    }, [&](int p) {
        // Each run sorts its own lines, with their trips, on its own thread.
        Part &part = parts[size_t(p)];
        // After the sort, order() gives the earlier index of the line now at each position. The
        // trips are moved into that order, so trip i still belongs to line i.
        part.lines.sort();
        if (!withTrips)
            return;
        QList<Trip> trips;
        trips.reserve(part.trips.size());
        for (const quint32 from : part.lines.order())
            trips.append(std::move(part.trips[from]));
        part.trips.swap(trips);
    });
    // Parts the scan never ran are dropped, so they add no empty runs to the merge.
    parts.resize(size_t(scan.parts));

    Summary summary;
    summary.tally = scan.tally;
    // Summed in file order, as one pass over the file would.
    for (const Part &part : parts) {
        summary.kmInProgress += part.kmInProgress;
        summary.kmNegative += part.kmNegative;
        for (const auto &[litres, kilometres, cost] : part.values) {
            summary.litres += litres;
            summary.kilometres += kilometres;
            summary.cost += cost;
        }
    }

    // The lines move out of the parts, while the trips stay there until the merged order is known.
    std::vector<ListLines::KeyedLines> runLines;
    for (Part &part : parts)
        runLines.push_back(std::move(part.lines));
    if (!withTrips) {
        summary.lines = ListLines::merge(std::move(runLines));
        return summary;
    }
    // mergedOrder lists (run, index) pairs in final list order. Trips are moved out by it, and the
    // same order merges the lines, so summary.trips[i] matches line i.
    const auto order = ListLines::mergedOrder(runLines);
    summary.trips.reserve(qsizetype(order.size()));
    for (const auto &[run, at] : order)
        summary.trips.append(std::move(parts[run].trips[at]));
    summary.lines = ListLines::merge(std::move(runLines), order);
    return summary;
}

Summary compute(const Filters &filters, bool withTrips)
{
    // Opens the trip file in the program folder with SchedaViaggio's record size.
    const RecordFile trips(ProgramFolder::file(QString::fromLatin1(SchedaViaggio::kFileName)), SchedaViaggio::kSize);
    return compute(trips, filters, withTrips);
}

QString intervalText(const QString &from, const QString &to)
{
    // Blanks around both dates are dropped, so padded input text does not widen the gaps.
    return QStringLiteral("Dal   ") + Text::trimmed(from) + QStringLiteral("   al   ") + Text::trimmed(to);
}

QString printTitle(const QString &plateHeader)
{
    return QStringLiteral("Riepilogo consumi carburante e km percorsi   -   Targa veicolo:  ") + Text::trimmed(plateHeader);
}

QStringList printLines(const QStringList &lines, const QString &interval, const QString &litres,
    const QString &kilometres, const QString &cost, const QString &kmNote)
{
    QStringList out = lines;
    // The fixed labels are padded to equal length, so the period and the totals line up in one
    // column.
    out << QStringLiteral("- - - - - - - - - - - - - - - -")
        << QStringLiteral("INTERVALLO SELEZIONATO:            ") + Text::trimmed(interval)
        << QStringLiteral("TOTALE LITRI CARBURANTE:           ") + Text::trimmed(litres)
        << QStringLiteral("KM PERCORSI:                       ") + Text::trimmed(kilometres)
        << QStringLiteral("TOTALE COSTI CARBURANTE:           \u20AC ") + Text::trimmed(cost);
    // The memo does not wrap: a long note is broken between words so that every
    // line fits the landscape page in the fixed-pitch font.
    constexpr qsizetype kWidth = 150;
    QString line;
    for (const QString &word : Text::trimmed(kmNote).split(u' ', Qt::SkipEmptyParts)) {
        // A word that would push the line past 150 characters starts a new line. A single word
        // longer than 150 stays whole on its own line, and an empty note adds no lines.
        if (!line.isEmpty() && line.size() + 1 + word.size() > kWidth) {
            out << line;
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    if (!line.isEmpty())
        out << line;
    return out;
}

HelpTopic help()
{
    // The title and the paragraphs of the summary's help page.
    return {
        QStringLiteral("App Riepilogo consumi carburante e chilometri percorsi"),
        {
            QStringLiteral(
                "L'app Riepilogo consumi carburante e chilometri percorsi consente di ottenere il resoconto dei "
                "consumi di carburante e dei chilometri percorsi da un determinato automezzo o da tutti i veicoli del "
                "parco auto in un intervallo di tempo selezionato dall'utente sulla base dei dati inseriti nel "
                "registro dei viaggi."),
            QStringLiteral(
                "Per ottenere il riepilogo indicare l'anno solare di interesse, la targa del veicolo (digitandola "
                "oppure scegliendola dal parco automezzi con il pulsante accanto alla casella) e/o il luogo di "
                "destinazione, scegliere dagli elenchi a cascata il giorno e il mese di inizio e di fine "
                "dell'intervallo e premere il pulsante Visualizza riepilogo."),
            QStringLiteral(
                "Il riepilogo elenca, una riga per ciascuno, i viaggi partiti nell'intervallo selezionato: date di "
                "partenza e di rientro, luogo di destinazione, veicolo e targa, litri di carburante, chilometri "
                "percorsi e costo del carburante."),
            QStringLiteral(
                "Sotto l'elenco sono riportati l'intervallo selezionato e i totali dei litri di carburante, dei "
                "chilometri percorsi e dei costi del carburante di tutti i viaggi elencati. I km dei viaggi ancora "
                "in corso e quelli negativi (km al rientro inferiori a quelli alla partenza) non entrano nel totale "
                "dei km percorsi: sotto i totali è indicato quanti viaggi sono stati esclusi e perché."),
            QStringLiteral(
                "Per ottenere il riepilogo relativo a tutti i viaggi dell'intero parco auto, lasciare in bianco i "
                "campi di testo della targa e del luogo di destinazione."),
            QStringLiteral(
                "Il riepilogo di un singolo veicolo si basa sulla targa registrata nelle schede del registro dei "
                "viaggi: è quindi importante che in ogni viaggio la targa del veicolo sia indicata correttamente, "
                "preferibilmente scegliendola dal parco automezzi."),
            QStringLiteral(
                "Il pulsante Stampa riepilogo stampa l'elenco dei viaggi con l'intervallo selezionato e i totali."),
        },
    };
}

} // namespace CostSummary
