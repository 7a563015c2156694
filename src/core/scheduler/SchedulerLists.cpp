/*
 * Describes the scheduler's windows over one year file of appointments and produces their
 * contents. Three status lists pick records by one flag and lay them out as fixed-width lines.
 * Four grids share one column set: scanGrid() filters records for the imminent, day, month or
 * whole-year grid. It hands each kept record, with a row number and a chronological key, to a
 * caller-supplied sink. The two gridRows() overloads differ only in that sink: one run building
 * text rows, or one GridRecords per run joined afterwards in file order. Setups are built once in
 * function-local statics and returned by reference.
 */
#include "SchedulerLists.h"

#include "SchedaScadenza.h"

#include "framework/RecordFile.h"
#include "framework/Text.h"

#include <algorithm>
#include <map>
#include <memory>
#include <numeric>

namespace SchedulerLists {

namespace {

using SchedaScadenza::kFields;

// Columns 1 to 19 of every grid, with the fields they show.
QList<GridColumn> fieldColumns(int codFiscWidth)
{
    // Each column names exactly one field, which rowSlots() relies on when it takes front(); only
    // the codice fiscale width depends on the caller.
    return {
        { QStringLiteral("Data scadenza"), 150, { "Data" }, CellKind::Date },
        { QStringLiteral("Ora appuntamento"), 150, { "Ora" } },
        { QStringLiteral("Conduttore"), 250, { "Conducente" } },
        { QStringLiteral("Codice fiscale"), codFiscWidth, { "CodFisc" } },
        { QStringLiteral("Recapito preferenziale"), 250, { "Recapito" } },
        { QStringLiteral("Tipo veicolo"), 250, { "Veicolo" } },
        { QStringLiteral("Marca"), 250, { "Marca" } },
        { QStringLiteral("Modello"), 250, { "Modello" } },
        { QStringLiteral("Colore"), 200, { "Colore" } },
        { QStringLiteral("Alimentazione"), 200, { "Alimentazione" } },
        { QStringLiteral("Targa"), 200, { "Targa" } },
        { QStringLiteral("Tipo manutenzione"), 250, { "Manutenzione" } },
        { QStringLiteral("Dettagli intervento"), 300, { "Dettagli" } },
        { QStringLiteral("Ricambi sostituiti"), 300, { "Officina" } },
        { QStringLiteral("Costo intervento"), 180, { "Costo" }, CellKind::Amount },
        { QStringLiteral("Meccanico esecutore"), 250, { "Contatto" } },
        { QStringLiteral("Appuntamento da confermare"), 200, { "DaConfermare" } },
        { QStringLiteral("Manutenzione effettuata"), 200, { "Effettuata" } },
        { QStringLiteral("Note"), 300, { "Note" } },
    };
}

QList<GridColumn> gridColumns(bool withKey)
{
    // Column 0, "N.", and the optional last column, "Codice univoco", name no field. They show the
    // row number and the chronological key that gridRows() puts in each row, so a grid with the
    // key has 21 columns and one without has 20.
    QList<GridColumn> columns { { QStringLiteral("N."), 60, {} } };
    columns += fieldColumns(180);
    if (withKey)
        columns.append({ QStringLiteral("Codice univoco"), 150, {} });
    return columns;
}

QList<HeaderCell> header(bool withKey)
{
    // The export header holds the 19 field columns with no "N." cell, and some widths differ from
    // the grid's, such as codice fiscale at 200 against 180.
    QList<HeaderCell> cells {
        { QStringLiteral("Data scadenza"), 150 },
        { QStringLiteral("Ora appuntamento"), 150 },
        { QStringLiteral("Conduttore"), 250 },
        { QStringLiteral("Codice fiscale"), 200 },
        { QStringLiteral("Recapito preferenziale"), 250 },
        { QStringLiteral("Tipo veicolo"), 250 },
        { QStringLiteral("Marca"), 250 },
        { QStringLiteral("Modello"), 250 },
        { QStringLiteral("Colore"), 200 },
        { QStringLiteral("Alimentazione"), 200 },
        { QStringLiteral("Targa"), 200 },
        { QStringLiteral("Tipo manutenzione"), 250 },
        { QStringLiteral("Dettagli intervento"), 300 },
        { QStringLiteral("Ricambi sostituiti"), 300 },
        { QStringLiteral("Costo intervento"), 200 },
        { QStringLiteral("Meccanico esecutore"), 250 },
        { QStringLiteral("Appuntamento da confermare"), 250 },
        { QStringLiteral("Manutenzione effettuata"), 250 },
        { QStringLiteral("Note"), 300 },
    };
    if (withKey)
        cells.append({ QStringLiteral("Codice univoco"), 150 });
    return cells;
}

ExportSetup makeGridSetup(const QString &name, const QString &caption, const QString &file, const QString &sheet,
    bool withKey, const HelpTopic &help)
{
    return { name, caption, kFields, QString(), gridColumns(withKey), file, sheet, header(withKey), help };
}

// Where the fields of columns 1 to 19 lie, found once.
const QList<FieldSlot> &rowSlots()
{
    // C++ initialises this local static a single time, even with several threads. The slots follow
    // fieldColumns() order, so slot i fills cell i + 1 of a row, after "N.".
    static const QList<FieldSlot> columnSlots = [] {
        QList<FieldSlot> out;
        for (const GridColumn &column : fieldColumns(180))
            out.append(fieldSlot(kFields, column.fields.front()));
        return out;
    }();
    return columnSlots;
}

} // namespace

// ---- Status lists ---------------------------------------------------------

const StatusInfo &statusInfo(Status status)
{
    static const QList<StatusInfo> infos {
        { QStringLiteral("frmConfermati"), QStringLiteral("cmdDaEffettuare"),
            QStringLiteral(" Riepilogo manutenzioni da effettuare"),
            QStringLiteral("Riepilogo manutenzioni da effettuare"), "Effettuata", Text::kNo },
        { QStringLiteral("frmNonConfermati"), QStringLiteral("cmdEffettuate"),
            QStringLiteral(" Riepilogo manutenzioni effettuate"), QStringLiteral("Riepilogo manutenzioni effettuate"),
            "Effettuata", Text::kYes },
        { QStringLiteral("frmDaConfermare"), QStringLiteral("cmdDaConfermare"),
            QStringLiteral(" Riepilogo appuntamenti da confermare"),
            QStringLiteral("Riepilogo appuntamenti da confermare"), "DaConfermare", Text::kYes },
    };
    return infos.at(int(status));
}

const LineLayout &lineLayout()
{
    // Each segment gives a prefix, the fields it joins and a width; Marca and Modello share one
    // 28-wide segment.
    static const LineLayout layout(kFields,
        {
            { QString(), { "Marca", "Modello" }, 28 },
            { QStringLiteral("  Targa: "), { "Targa" }, 12 },
            { QStringLiteral("  Data: "), { "Data" }, 10 },
            { QStringLiteral("  Ora: "), { "Ora" }, 5 },
            { QStringLiteral("  "), { "Conducente" }, 28 },
            { QStringLiteral("  Tel. "), { "Recapito" }, 14 },
            { QStringLiteral("  "), { "Manutenzione" }, 0 },
        });
    return layout;
}

ListScan statusLines(Status status, const RecordFile &file)
{
    const StatusInfo &info = statusInfo(status);
    // The slot is looked up once per call and then tested on every record; a record is listed only
    // when its flag reads exactly the info's value.
    const FieldSlot flag = fieldSlot(kFields, info.field);
    const LineLayout &layout = lineLayout();
    return ListLines::scanSorted(file, layout, [&](const QByteArray &record) {
        return flag.read(record) == info.value ? ListLines::Listing::List : ListLines::Listing::Skip;
    });
}

// ---- Grids ------------------------------------------------------------------

const ExportSetup &gridSetup(Grid grid)
{
    // The list is indexed by the Grid value, so its order must stay Imminent, Day, Month, Year.
    // Only the year export is built without the key column and with exportHelp().
    static const QList<ExportSetup> setups {
        makeGridSetup(QStringLiteral("frmExpImminenti"), QStringLiteral(" Scadenze imminenti"),
            QStringLiteral("Scadenze_Imminenti.xls"), QStringLiteral("Scadenze imminenti"), true, listsHelp()),
        makeGridSetup(QStringLiteral("frmExpGiornaliere"), QStringLiteral(" Scadenze del giorno"),
            QStringLiteral("Scadenze_Giornaliere.xls"), QStringLiteral("Scadenze del giorno"), true, listsHelp()),
        makeGridSetup(QStringLiteral("frmExpMensili"), QStringLiteral(" Scadenze del mese"),
            QStringLiteral("Scadenze_Mensili.xls"), QStringLiteral("Scadenze del mese"), true, listsHelp()),
        makeGridSetup(QStringLiteral("frmExpScadenzario"), QStringLiteral(" Esporta scadenzario manutenzioni in Excel"),
            QStringLiteral("Scadenzario_Manutenzioni.xls"), QStringLiteral("Scadenzario Manutenzioni"), false,
            exportHelp()),
    };
    return setups.at(int(grid));
}

QString gridYear(Grid grid, const QDate &today, const QDate &selected)
{
    const QDate &date = grid == Grid::Imminent ? today : selected;
    // The year is four digits, zero padded, so 987 gives "0987". Only the imminent grid follows
    // today; the day, month and year grids all follow the selected date.
    return QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
}

namespace {

// Scans `file` for the records a grid lists, in `parts` runs that follow each
// other in file order (RecordFile::scanParts); `keep` gets each with its run,
// its row number and, for the sorted grids, its chronological key. The row
// number of the year grid is the record's; that of a sorted grid counts the
// rows of its run, and `listed` gets how many rows each run kept.
template <typename Keep>
ScanTally scanGrid(Grid grid, const RecordFile &file, const QDate &today, const QDate &selected, qint64 *records,
    int parts, std::vector<qint64> &listed, Keep &&keep)
{
    static const FieldSlot data = fieldSlot(kFields, "Data");
    static const FieldSlot mese = fieldSlot(kFields, "Mese");
    static const FieldSlot anno = fieldSlot(kFields, "Anno");
    static const FieldSlot giorno = fieldSlot(kFields, "Giorno");
    static const FieldSlot ore = fieldSlot(kFields, "OreApp");
    static const FieldSlot minuti = fieldSlot(kFields, "MinutiApp");
    // This is the selected date as the text a Day match needs; its characters 6 to 9 are the year
    // compared with Anno. The month name is lowered so that Mese matches whatever its ASCII case.
    const QString selectedText = Text::formatDate(selected);
    const QString selectedMonth = Text::lowerAscii(Text::monthNames().value(selected.month() - 1));
    const QString selectedYear = selectedText.mid(6, 4);
    const bool sorted = grid != Grid::Year;
    // seen counts every record handed to a run, kept or not, to fill *records. listed counts each
    // run's kept rows and restarts at zero on every call.
    std::vector<qint64> seen(size_t(parts), 0);
    listed.assign(size_t(parts), 0);
    const int recordSize = file.recordSize();

    const RecordFile::PartsScan scan = file.scanParts(parts, [&](int part, qint64 index, const char *bytes) {
        // fromRawData wraps the scanned bytes without copying, so `record` is valid only inside
        // this call, and keep must copy whatever it holds on to.
        const QByteArray record = QByteArray::fromRawData(bytes, recordSize);
        ++seen[size_t(part)];
        switch (grid) {
        case Grid::Imminent:
            // An unreadable Data or Avviso is reported to the scan rather than listed.
            switch (SchedaScadenza::imminence(bytes, today)) {
            case SchedaScadenza::Imminence::Unreadable:
                return RecordFile::Step::Unreadable;
            case SchedaScadenza::Imminence::NotImminent:
                return RecordFile::Step::Next;
            case SchedaScadenza::Imminence::Imminent:
                break;
            }
            break;
        case Grid::Day:
            // This is an exact text match against formatDate() of the selected day, compared as
            // read from the record.
            if (data.read(record) != selectedText)
                return RecordFile::Step::Next;
            break;
        case Grid::Month:
            // A selected 3 March 2026 lists records whose Mese lowers to the third entry of
            // Text::monthNames() and whose Anno reads "2026".
            if (Text::lowerAscii(mese.read(record)) != selectedMonth || anno.read(record) != selectedYear)
                return RecordFile::Step::Next;
            // The row is placed by the date: one that is no date cannot be.
            if (!Text::parseDate(data.read(record)))
                return RecordFile::Step::Unreadable;
            break;
        case Grid::Year:
            break;
        }
        // Sorted grids number rows with a per-run count from 1, offset later by earlier runs when
        // several are used. The year grid uses index + 1, the record's own position, and carries
        // no key.
        if (sorted)
            keep(part, ++listed[size_t(part)], record,
                SchedaScadenza::chronoKey(data.read(record), giorno.read(record), ore.read(record), minuti.read(record)));
        else
            keep(part, index + 1, record, QString());
        return RecordFile::Step::Next;
    });
    // Only the runs the scan actually used are kept, so the caller's loop over `listed` joins just
    // those; the sum of seen likewise stops at scan.parts.
    listed.resize(size_t(scan.parts));
    if (records)
        *records = std::accumulate(seen.cbegin(), seen.cbegin() + scan.parts, qint64(0));
    return scan.tally;
}

} // namespace

ScanTally gridRows(Grid grid, const RecordFile &file, const QDate &today, const QDate &selected,
    QList<QStringList> &rows, qint64 *records)
{
    const QList<FieldSlot> &columnSlots = rowSlots();
    std::vector<qint64> listed;
    const ScanTally tally = scanGrid(
        grid, file, today, selected, records, 1, listed, [&](int, qint64 number, const QByteArray &record, QString key) {
              QStringList row;
              // Room for "N.", the 19 fields and the key.
              row.reserve(columnSlots.size() + 2);
              row.append(QString::number(number));
              for (const FieldSlot &slot : columnSlots)
                  row.append(slot.read(record));
              if (grid != Grid::Year)
                  row.append(std::move(key));
              rows.append(std::move(row));
          });
    // This is a stable sort on the key just appended as the last cell. The year grid stays in file
    // order, since its last cell is Note.
    if (grid != Grid::Year)
        sortByKey(rows);
    return tally;
}

ScanTally gridRows(Grid grid, const RecordFile &file, const QDate &today, const QDate &selected, GridRecords &rows,
    qint64 *records)
{
    // Large files are read in runs on every core, each keeping its own rows;
    // joined in run order they are in file order.
    std::vector<GridRecords> parts(size_t(file.partsFor(file.count())), rows.sameColumns());
    std::vector<qint64> listed;
    const ScanTally tally = scanGrid(grid, file, today, selected, records, int(parts.size()), listed,
        [&](int part, qint64 number, const QByteArray &record, const QString &key) {
            parts[size_t(part)].append(number, record, key);
        });
    qint64 numbered = 0;
    // Runs are joined in index order, which is file order, and each is appended with the rows kept
    // by earlier runs as its offset. For example, runs keeping 4 and 3 rows are appended with 0
    // and 4. The year grid passes 0 throughout, because its numbers are already the records' own.
    for (size_t part = 0; part < listed.size(); ++part) {
        rows.append(std::move(parts[part]), numbered);
        if (grid != Grid::Year)
            numbered += listed[part];
    }
    if (grid != Grid::Year)
        rows.sortByKey();
    return tally;
}

void sortByKey(QList<QStringList> &rows)
{
    // Only the last cell is compared, with QString ordering by UTF-16 code units. stable_sort
    // keeps equal keys in their incoming order, so two appointments keyed "03050930" stay as
    // stored.
    std::stable_sort(rows.begin(), rows.end(),
        [](const QStringList &a, const QStringList &b) { return a.constLast() < b.constLast(); });
}

// ---- Search -------------------------------------------------------------------

const SearchSetup &searchSetup(const QString &fileName)
{
    // There is one setup per file name, built on the first request: operator[] inserts an empty
    // pointer that is then filled. Entries are never removed, so the returned reference lasts for
    // the program's life.
    static std::map<QString, std::unique_ptr<SearchSetup>> setups;
    auto &setup = setups[fileName];
    if (!setup)
        setup = std::make_unique<SearchSetup>(SearchSetup {
            QStringLiteral("frmTrovaScadenzario"),
            QStringLiteral(" Trova scadenze manutenzioni in archivio"),
            kFields,
            fileName,
            {
                { QStringLiteral("Data scadenza (gg/mm/aaaa):"), QStringLiteral("txtData"), "Data" },
                { QStringLiteral("Ora appuntamento (hh:mm):"), QStringLiteral("txtOra"), "Ora" },
                { QStringLiteral("Conduttore:"), QStringLiteral("txtConducente"), "Conducente" },
                { QStringLiteral("Codice fiscale:"), QStringLiteral("txtCodFisc"), "CodFisc" },
                { QStringLiteral("Tipo manutenzione:"), QStringLiteral("txtManutenzione"), "Manutenzione" },
                { QStringLiteral("Targa veicolo:"), QStringLiteral("txtTarga"), "Targa" },
                { QStringLiteral("Marca:"), QStringLiteral("txtMarca"), "Marca" },
                { QStringLiteral("Modello:"), QStringLiteral("txtModello"), "Modello" },
                { QStringLiteral("Dettagli intervento:"), QStringLiteral("txtDettagli"), "Dettagli" },
                { QStringLiteral("Note:"), QStringLiteral("txtNote"), "Note" },
            },
            lineLayout(),
            QStringLiteral("Il presente elenco contiene %1 schede"),
            QStringLiteral("Riepilogo scadenze manutenzioni"),
        });
    return *setup;
}

// ---- Help ---------------------------------------------------------------------

HelpTopic schedulerHelp()
{
    return {
        QStringLiteral("App Scadenzario Manutenzioni"),
        {
            QStringLiteral("L'app Scadenzario Manutenzioni consente di tenere sotto controllo scadenze e appuntamenti "
                           "giornalieri, mensili o annuali dei veicoli da revisionare o da riparare e di essere "
                           "avvertiti al sopraggiungere della data."),
            QStringLiteral("Le scadenze sono conservate in un archivio per ogni anno solare. Per inserire o modificare "
                           "le scadenze indicare l'anno con quattro cifre e premere Apri: si apre la scheda di una "
                           "nuova scadenza, che si compila scegliendo giorno, mese, ora e minuti dai menu a cascata e "
                           "indicando quanti giorni prima della scadenza si desidera essere avvisati."),
            QStringLiteral("I dati del veicolo si possono importare dal parco automezzi con il pulsante Importa, "
                           "quelli del conduttore dall'archivio dei conduttori. Salva registra la scheda; le frecce "
                           "scorrono le schede dell'anno, Duplica prepara una nuova scheda con gli stessi dati e Trova "
                           "cerca le schede per data, ora, conduttore, targa e altri dati."),
            QStringLiteral("All'apertura dello Scadenzario il programma controlla le scadenze dell'anno in corso: se "
                           "una o più scadenze rientrano nei giorni di preavviso indicati compare la scritta Ci sono "
                           "scadenze, si ode un segnale acustico e il pulsante OK mostra l'elenco delle scadenze "
                           "imminenti. Il calendario permette di elencare le scadenze di un giorno o di un mese."),
            QStringLiteral("I pulsanti dei riepiloghi elencano le manutenzioni da effettuare, quelle effettuate e gli "
                           "appuntamenti in attesa di conferma: un doppio clic su una voce richiama la scheda. Il "
                           "pulsante di Excel esporta tutte le schede dell'anno in un foglio di lavoro."),
        },
    };
}

// Shared by the imminent, day and month grid setups in gridSetup().
HelpTopic listsHelp()
{
    return {
        QStringLiteral("Visualizzazione scadenze"),
        {
            QStringLiteral("Per visualizzare l'elenco delle scadenze imminenti è sufficiente fare clic sul pulsante OK "
                           "nell'ambiente dello Scadenzario Manutenzioni. Sono elencate le scadenze dell'anno in corso "
                           "per le quali è iniziato il periodo di preavviso indicato nella scheda, fino al giorno della "
                           "scadenza compreso."),
            QStringLiteral("Sotto il calendario i due pulsanti richiamano le scadenze del giorno selezionato e quelle "
                           "del suo mese. Gli elenchi sono sempre in ordine di data e ora dell'appuntamento, "
                           "qualunque sia l'ordine in cui le schede sono state inserite; la colonna N. riporta "
                           "l'ordine di inserimento."),
            QStringLiteral("Il pulsante di Excel esporta l'elenco visualizzato in un foglio di lavoro che si trova "
                           "nella cartella di installazione del programma e viene sostituito a ogni nuova "
                           "esportazione: al termine il programma chiede se si desidera aprirlo."),
        },
    };
}

// Used only by the year export setup in gridSetup().
HelpTopic exportHelp()
{
    return {
        QStringLiteral("Esportazione scadenzario manutenzioni in Excel"),
        {
            QStringLiteral("Il pulsante Esporta archivio consente di esportare tutte le schede dello scadenzario "
                           "manutenzioni registrate in un anno solare in un foglio di lavoro di Microsoft Excel, che "
                           "potrà essere aperto con qualsiasi software in grado di gestire i file in formato XLS."),
            QStringLiteral("Per avviare l'esportazione fare clic sull'icona di Excel e confermare. Al termine il "
                           "programma chiede se si desidera aprire il file appena creato."),
            QStringLiteral("Il file Scadenzario_Manutenzioni.xls si trova nella cartella di installazione del "
                           "programma e viene sostituito a ogni nuova esportazione: per conservarlo lo si può salvare "
                           "con un nome a scelta tramite il comando Salva con nome del programma di calcolo."),
        },
    };
}

} // namespace SchedulerLists
