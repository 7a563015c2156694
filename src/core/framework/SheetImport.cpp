/*
 * Turns a sheet read from a spreadsheet into fixed-size records for one archive. `headers` builds
 * the list of recognised headers; `check` matches the first row's titles to fields through
 * `mapColumns`, then reuses one `RowContext` for each data row. For each row it converts dates and
 * flags, runs the archive's rules, checks required fields and lengths, builds the record, and
 * marks keys already in the archive or earlier in the file. The resulting `Check` renders the
 * messages and the batch, and `write` appends that batch only when nothing refused the file.
 */
#include "SheetImport.h"

#include "framework/Cp1252.h"
#include "framework/ListLine.h"
#include "framework/RawField.h"
#include "framework/Text.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace SheetImport {

namespace {

// Field names are `string_view`s with no terminating zero, so the size is passed explicitly and
// each byte becomes one character.
QString latin1(std::string_view text) { return QString::fromLatin1(text.data(), qsizetype(text.size())); }

} // namespace

QString asLine(const QString &message)
{
    QString text = message;
    // The prefix "Attenzione: " is 12 characters, hence `mid(12)`.
    if (text.startsWith(QLatin1String("Attenzione: ")))
        text = text.mid(12);
    // Both orders of a doubled line break become one space, so "A\r\n\r\nB" gives "A B".
    text.replace(QStringLiteral("\n\r\n\r"), QStringLiteral(" "));
    text.replace(QStringLiteral("\r\n\r\n"), QStringLiteral(" "));
    return text;
}

namespace {

// How messages name a field: its last header name, without an editor caption's colon.
QString shownName(const Header &header)
{
    // Callers only pass headers whose `names` is not empty; the export's caption is appended last,
    // so it is the one shown.
    QString name = header.names.last();
    if (name.endsWith(u':'))
        name.chop(1);
    return name;
}

// Linear search; -1 means the field is not in the layout.
int indexIn(std::span<const FieldDef> layout, std::string_view field)
{
    for (std::size_t i = 0; i < layout.size(); ++i)
        if (layout[i].name == field)
            return int(i);
    return -1;
}

} // namespace

QString fold(const QString &header)
{
    // NFKD splits an accented letter into its base letter and a combining mark, which is neither
    // letter nor digit and so is dropped: "Città" folds to "citta" and "CAP:" to "cap".
    const QString decomposed = header.normalized(QString::NormalizationForm_KD);
    QString out;
    out.reserve(decomposed.size());
    for (const QChar c : decomposed)
        if (c.isLetterOrNumber())
            out += c.toLower();
    return out;
}

std::optional<QString> dateText(const QString &text)
{
    // The separators may be mixed, so "3.7-2024" matches. An impossible day such as "31/02/2024"
    // gives an invalid `QDate` and so nothing.
    static const QRegularExpression dayFirst(QStringLiteral("^(\\d{1,2})[/.-](\\d{1,2})[/.-](\\d{4})$"));
    static const QRegularExpression yearFirst(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    const QString trimmed = Text::trimmed(text);
    QDate date;
    if (const auto m = dayFirst.match(trimmed); m.hasMatch())
        date = QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    else if (const auto m = yearFirst.match(trimmed); m.hasMatch())
        date = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!date.isValid())
        return std::nullopt;
    return Text::formatDate(date);
}

std::optional<QString> flagText(const QString &text)
{
    // Folding makes "Sì", "SI" and "s." all read as "si" or "s". A text of only punctuation, such
    // as "-", folds to empty and counts as blank.
    const QString folded = fold(text);
    if (folded.isEmpty())
        return QString();
    static const QStringList yes { QStringLiteral("si"), QStringLiteral("s"), QStringLiteral("x"),
        QStringLiteral("vero"), QStringLiteral("true"), QStringLiteral("1") };
    static const QStringList no { QStringLiteral("no"), QStringLiteral("n"), QStringLiteral("falso"),
        QStringLiteral("false"), QStringLiteral("0") };
    if (yes.contains(folded))
        return Text::kYes;
    if (no.contains(folded))
        return Text::kNo;
    return std::nullopt;
}

std::optional<QString> numberText(const QString &text)
{
    // With both "," and ".", the dots must group thousands: "1.234,5" becomes "1234,5", while
    // "1,234.5" is refused. A single dot without a comma is read as the decimal point, so "1.234"
    // becomes "1,234". Two dots without a comma are left for `Text::toNumber` to judge.
    static const QRegularExpression grouped(QStringLiteral("^-?\\d{1,3}(\\.\\d{3})+,\\d+$"));
    QString t = Text::trimmed(text);
    if (t.contains(u',')) {
        if (t.contains(u'.')) {
            if (!grouped.match(t).hasMatch())
                return std::nullopt;
            t.remove(u'.');
        }
    } else if (t.count(u'.') == 1) {
        t.replace(u'.', u',');
    }
    if (!Text::toNumber(t))
        return std::nullopt;
    return t;
}

// ---- RowContext ------------------------------------------------------------------

RowContext::RowContext(
    std::span<const FieldDef> layout, const std::vector<QString> &columnOf, const std::vector<QString> &fallback)
    : m_layout(layout), m_columnOf(columnOf), m_fallback(fallback), m_values(layout.size()), m_faulty(layout.size())
{
}

// The number is not used. Values are cleared in place so the vector keeps one slot per field and
// the indexes given out by `texts()` stay valid.
void RowContext::reset(int)
{
    for (QString &value : m_values)
        value.clear();
    std::fill(m_faulty.begin(), m_faulty.end(), false);
    m_errors.clear();
    m_notes.clear();
}

// The field must belong to the layout; the assertion only guards debug builds.
std::size_t RowContext::indexOf(std::string_view field) const
{
    const int index = indexIn(m_layout, field);
    Q_ASSERT_X(index >= 0, "RowContext", "unknown field");
    return std::size_t(index);
}

QString RowContext::value(std::string_view field) const { return m_values[indexOf(field)]; }

void RowContext::set(std::string_view field, const QString &text) { m_values[indexOf(field)] = text; }

// A field filled by a split column of several fields counts as given too, since `mapColumns` gives
// it that column's title.
bool RowContext::given(std::string_view field) const { return !m_columnOf[indexOf(field)].isEmpty(); }

void RowContext::error(std::string_view field, const QString &message) { error(indexOf(field), message); }

void RowContext::note(std::string_view field, const QString &message)
{
    const std::size_t index = indexOf(field);
    // A field with no column of its own is reported under its fallback name.
    m_notes.append({ m_columnOf[index].isEmpty() ? m_fallback[index] : m_columnOf[index], message });
}

void RowContext::error(std::size_t index, const QString &message)
{
    // Marking the field faulty keeps the length check in `check` from reporting it a second time.
    m_faulty[index] = true;
    m_errors.append({ m_columnOf[index].isEmpty() ? m_fallback[index] : m_columnOf[index], message });
}

// ---- headers ---------------------------------------------------------------------

QList<Header> headers(std::span<const FieldDef> layout, const std::function<QString(std::string_view)> &caption,
    const ExportSetup &exported)
{
    // Combined headers and single headers are kept apart, because only single ones are
    // de-duplicated and combined ones must come first.
    QList<Header> combined;
    QList<Header> single;
    // Maps a layout index to its header in `single`; it stays -1 for hidden fields, so export
    // captions for those are dropped.
    std::vector<int> singleOf(layout.size(), -1);
    for (std::size_t i = 0; i < layout.size(); ++i) {
        if (layout[i].kind == FieldKind::Hidden)
            continue;
        Header header;
        header.fields = { layout[i].name };
        header.names.append(latin1(layout[i].name));
        if (caption) {
            const QString text = caption(layout[i].name);
            if (!text.isEmpty())
                header.names.append(text);
        }
        singleOf[i] = int(single.size());
        single.append(header);
    }
    // The export's column 0 is never matched, and column c takes its file caption from
    // `exported.header` at c-1.
    for (qsizetype c = 1; c < exported.columns.size(); ++c) {
        const GridColumn &column = exported.columns.at(c);
        QStringList names { column.caption };
        if (c - 1 < exported.header.size())
            names.append(exported.header.at(c - 1).caption);
        if (column.fields.size() == 1) {
            // A single-field export column adds its captions to that field's own header.
            const int index = indexIn(layout, column.fields.front());
            if (index >= 0 && singleOf[std::size_t(index)] >= 0)
                single[singleOf[std::size_t(index)]].names.append(names);
        } else if (column.fields.size() > 1) {
            // A column of several fields becomes its own header, without `split`; the archive adds
            // it.
            Header header;
            header.names = names;
            header.fields = column.fields;
            combined.append(header);
        }
    }
    // A name two single fields share tells neither apart. Of the names that
    // fold alike the last is kept: the export's caption, which messages use.
    QHash<QString, int> uses;
    // Walking backwards keeps the last of each set of names that fold alike. ["Telefono",
    // "TELEFONO:"] keeps only "TELEFONO:".
    for (Header &header : single) {
        QSet<QString> seen;
        QStringList kept;
        for (qsizetype i = header.names.size() - 1; i >= 0; --i)
            if (!seen.contains(fold(header.names.at(i)))) {
                seen.insert(fold(header.names.at(i)));
                kept.prepend(header.names.at(i));
            }
        header.names = kept;
        for (const QString &name : std::as_const(kept))
            ++uses[fold(name)];
    }
    // A name kept by two single headers is removed from both, which can leave a header with no
    // names at all.
    for (Header &header : single)
        header.names.removeIf([&uses](const QString &name) { return uses.value(fold(name)) > 1; });
    // Combined headers come first; in `mapColumns` the first header to claim a folded name keeps
    // it.
    return combined + single;
}

// ---- Check -----------------------------------------------------------------------

qsizetype Check::toWrite() const
{
    if (addDuplicates)
        return rows.size();
    // Duplicate rows stay in `rows` with their flag, so they are filtered here rather than when
    // rows are built.
    return std::count_if(rows.cbegin(), rows.cend(), [](const Row &row) { return !row.duplicate; });
}

QByteArray Check::batch() const
{
    QByteArray bytes;
    if (rows.isEmpty())
        return bytes;
    // Every record of one layout has the same size, so the first record's size times the count is
    // the exact length.
    bytes.reserve(rows.first().record.size() * toWrite());
    for (const Row &row : rows)
        if (addDuplicates || !row.duplicate)
            bytes += row.record;
    return bytes;
}

QString Check::refusalText() const
{
    // Missing columns take precedence over row errors, because the rows were never checked in that
    // case.
    if (!missingColumns.isEmpty())
        return QStringLiteral("Il file non ha le colonne indispensabili per le schede: %1.")
            .arg(missingColumns.join(QStringLiteral(", ")));
    QString text = errors.join(u'\n');
    // With 130 errors and 100 kept lines, this adds "... e altri 30 errori (in tutto 130)".
    if (errorCount > errors.size())
        text
            += QStringLiteral("\n... e altri %1 errori (in tutto %2).").arg(errorCount - errors.size()).arg(errorCount);
    return text;
}

QString Check::summaryText() const
{
    QString summary;
    if (!missingColumns.isEmpty()) {
        summary = QStringLiteral("Il file non può essere importato: mancano le colonne %1.")
                      .arg(missingColumns.join(QStringLiteral(", ")));
    } else if (errorCount > 0) {
        summary = (errorCount == 1 ? QStringLiteral("Il file non può essere importato: 1 errore.")
                                   : QStringLiteral("Il file non può essere importato: %1 errori.").arg(errorCount))
            + QStringLiteral(" Correggere il file e sceglierlo di nuovo; nessuna scheda viene scritta finché resta "
                             "un errore.");
    } else {
        summary = toWrite() == 1 ? QStringLiteral("File %1: 1 scheda da importare").arg(format)
                                 : QStringLiteral("File %1: %2 schede da importare").arg(format).arg(toWrite());
        if (duplicateCount == 1)
            summary += addDuplicates ? QStringLiteral(", compresa 1 doppia") : QStringLiteral(", 1 doppia non importata");
        else if (duplicateCount > 1)
            summary += addDuplicates ? QStringLiteral(", comprese %1 doppie").arg(duplicateCount)
                                     : QStringLiteral(", %1 doppie non importate").arg(duplicateCount);
        summary += u'.';
    }
    // Ignored columns are reported whatever the outcome above.
    if (!unknownColumns.isEmpty())
        summary += QStringLiteral(" Colonne ignorate: %1.").arg(unknownColumns.join(QStringLiteral(", ")));
    return summary;
}

namespace {

// How the first row's titles were matched: the title shown for each field and, for each matched
// column, what its cells fill.
struct Mapping {
    std::vector<QString> columnOf; // per field: the header that gives it
    struct Source {
        int column = 0;
        const Header *header = nullptr;
        // Applies only to a column of several fields: instead of being split, its cell goes to one
        // field or is dropped.
        bool alone = false; // fills only `aloneIndex`, or nothing when it is -1
        int aloneIndex = -1;
        std::vector<std::size_t> fields; // the header's fields, as indexes of the layout
    };
    std::vector<Source> sources;
};

Mapping mapColumns(const Spec &spec, const QStringList &titles, Check &result)
{
    Mapping mapping;
    mapping.columnOf.resize(spec.layout.size());
    // The first header to claim a folded name keeps it; the ones after are not looked up.
    QHash<QString, const Header *> byName;
    for (const Header &header : spec.headers)
        for (const QString &name : header.names)
            if (!byName.contains(fold(name)))
                byName.insert(fold(name), &header);
    QSet<const Header *> taken;
    for (qsizetype c = 0; c < titles.size(); ++c) {
        const QString title = Text::trimmed(titles.at(c));
        if (title.isEmpty())
            continue;
        const Header *header = byName.value(fold(title));
        // A title nothing recognises, or a second column for a header already taken, is ignored
        // and listed. Two "Targa" columns leave the second unused.
        if (!header || taken.contains(header)) {
            result.unknownColumns.append(title);
            continue;
        }
        taken.insert(header);
        Mapping::Source source { int(c), header, false, -1, {} };
        for (std::string_view field : header->fields)
            source.fields.push_back(std::size_t(indexIn(spec.layout, field)));
        mapping.sources.push_back(std::move(source));
        result.columns.append(title);
    }
    // Single fields first, so a column of several fields knows which of its
    // fields have columns of their own.
    for (const Mapping::Source &source : mapping.sources)
        if (source.header->fields.size() == 1)
            mapping.columnOf[std::size_t(indexIn(spec.layout, source.header->fields.front()))]
                = Text::trimmed(titles.at(source.column));
    for (Mapping::Source &source : mapping.sources) {
        if (source.header->fields.size() == 1)
            continue;
        // When any of the combined fields has its own column, or the header has no `split`, the
        // cell is not split.
        const bool separate
            = std::any_of(source.header->fields.cbegin(), source.header->fields.cend(), [&](std::string_view field) {
                  return !mapping.columnOf[std::size_t(indexIn(spec.layout, field))].isEmpty();
              });
        source.alone = separate || !source.header->split;
        const QString title = Text::trimmed(titles.at(source.column));
        if (source.alone) {
            const int alone = source.header->alone.empty() ? -1 : indexIn(spec.layout, source.header->alone);
            // The `alone` field is filled only if no other column gave it; otherwise the whole
            // column is dropped.
            if (alone >= 0 && mapping.columnOf[std::size_t(alone)].isEmpty()) {
                mapping.columnOf[std::size_t(alone)] = title;
                source.aloneIndex = alone;
            }
        } else {
            // Every field fed by the split is reported under the combined column's title.
            for (std::string_view field : source.header->fields)
                mapping.columnOf[std::size_t(indexIn(spec.layout, field))] = title;
        }
    }
    // A required field that no column reaches, directly or through a split, refuses the file. It
    // is named by its single header's caption when there is one.
    for (const RequiredField &required : spec.required) {
        const int index = indexIn(spec.layout, required.field);
        if (mapping.columnOf[std::size_t(index)].isEmpty()) {
            QString name = latin1(required.field);
            for (const Header &header : spec.headers)
                if (header.fields.size() == 1 && header.fields.front() == required.field && !header.names.isEmpty())
                    name = shownName(header);
            result.missingColumns.append(name);
        }
    }
    return mapping;
}

} // namespace

Check check(const Spec &spec, const SheetFile::Sheet &sheet, const RecordFile &archive, bool addDuplicates)
{
    Check result;
    result.format = sheet.format;
    result.addDuplicates = addDuplicates;
    // An empty file has no header: every mandatory column is missing.
    const Mapping mapping = mapColumns(spec, sheet.rows.isEmpty() ? QStringList() : sheet.rows.first().cells, result);
    if (!result.missingColumns.isEmpty())
        return result;

    // The keys the archive holds already, each with the first record that has it.
    QHash<QByteArray, qint64> archiveKeys;
    if (!spec.key.empty()) {
        const FieldSlot slot = fieldSlot(spec.layout, spec.key);
        // Keys are compared with only ASCII letters uppercased. `index + 1` stores the 1-based
        // record number, and only the first record with a key is kept. The scan's tally counts
        // records it could not read.
        result.tally = archive.scan([&](qint64 index, const QByteArray &record) {
            const std::string_view stored = RawField::text(record.constData(), slot);
            if (stored.empty())
                return RecordFile::Step::Next;
            QByteArray key(stored.data(), qsizetype(stored.size()));
            for (char &c : key)
                if (c >= 'a' && c <= 'z')
                    c = char(c - 'a' + 'A');
            if (!archiveKeys.contains(key))
                archiveKeys.insert(key, index + 1);
            return RecordFile::Step::Next;
        });
    }
    QHash<QByteArray, int> fileKeys;
    const int keyIndex = spec.key.empty() ? -1 : indexIn(spec.layout, spec.key);

    // A field no column gave is named as the export names it.
    std::vector<QString> fallback(spec.layout.size());
    for (std::size_t i = 0; i < spec.layout.size(); ++i)
        fallback[i] = latin1(spec.layout[i].name);
    for (const Header &header : spec.headers)
        if (header.fields.size() == 1 && !header.names.isEmpty())
            fallback[std::size_t(indexIn(spec.layout, header.fields.front()))] = shownName(header);
    // `row` keeps references to `mapping.columnOf` and `fallback`, which both live until this
    // function returns.
    RowContext row(spec.layout, mapping.columnOf, fallback);
    const int recordSize = layoutBytes(spec.layout);
    // Row 0 is the header, so data starts at index 1. `source.number` keeps the spreadsheet's own
    // numbering for messages.
    for (qsizetype r = 1; r < sheet.rows.size(); ++r) {
        const SheetFile::Row &source = sheet.rows.at(r);
        row.reset(source.number);
        std::vector<QString> &texts = row.texts();
        for (const Mapping::Source &from : mapping.sources) {
            // A row shorter than the header yields an empty cell for the missing columns.
            const QString cell = Text::trimmed(source.cells.value(from.column));
            const Header &header = *from.header;
            if (from.fields.size() == 1) {
                texts[from.fields.front()] = cell;
            } else if (from.alone) {
                if (from.aloneIndex >= 0)
                    texts[std::size_t(from.aloneIndex)] = cell;
            } else {
                // Missing parts come back empty, so a split returning too few texts leaves the
                // last fields blank.
                const QStringList parts = header.split(cell);
                for (std::size_t i = 0; i < from.fields.size(); ++i)
                    texts[from.fields[i]] = Text::trimmed(parts.value(qsizetype(i)));
            }
        }
        for (std::size_t i = 0; i < spec.layout.size(); ++i) {
            const FieldDef &field = spec.layout[i];
            // Blank dates stay blank. A blank flag, including one with no column at all, is stored
            // as "No", so every flag field holds "Sì" or "No".
            if (field.kind == FieldKind::Date && !texts[i].isEmpty()) {
                if (const auto date = dateText(texts[i]))
                    texts[i] = *date;
                else
                    row.error(i, QStringLiteral("\"%1\" non è una data: scriverla come gg/mm/aaaa.").arg(texts[i]));
            } else if (field.kind == FieldKind::Flag) {
                if (const auto flag = flagText(texts[i]))
                    texts[i] = flag->isEmpty() ? Text::kNo : *flag;
                else
                    row.error(i, QStringLiteral("\"%1\" non è né Sì né No.").arg(texts[i]));
            }
        }
        // The archive's rules see the converted texts and can change them before the required and
        // length checks run.
        if (spec.rules)
            spec.rules(row);
        for (const RequiredField &required : spec.required)
            if (Text::trimmed(row.value(required.field)).isEmpty())
                row.error(required.field, asLine(required.warning));
        // Lengths last, on the texts as they would be stored; a field already
        // found wrong is not named twice.
        for (std::size_t i = 0; i < spec.layout.size(); ++i) {
            // A text that fits in characters is taken as fitting. Only a longer one is measured in
            // its encoded Windows-1252 bytes.
            const qsizetype length
                = texts[i].size() <= spec.layout[i].width ? texts[i].size() : Cp1252::encode(texts[i]).size();
            if (length > spec.layout[i].width && !row.faulty(i))
                row.error(i,
                    QStringLiteral("il testo è lungo %1 caratteri e il campo ne contiene al massimo %2.")
                        .arg(length)
                        .arg(spec.layout[i].width));
        }
        // A row with any error produces no record. All errors are counted, but only the first
        // kMaxErrors lines are kept.
        if (!row.errors().isEmpty()) {
            for (const auto &[column, message] : row.errors()) {
                if (result.errors.size() < kMaxErrors)
                    result.errors.append(
                        QStringLiteral("riga %1, colonna %2: %3").arg(source.number).arg(column, message));
                ++result.errorCount;
            }
            continue;
        }
        // Notes are kept only for rows that are imported.
        for (const auto &[column, message] : row.notes())
            result.notes.append(QStringLiteral("riga %1, colonna %2: %3").arg(source.number).arg(column, message));
        Row out;
        out.number = source.number;
        // The record starts zero-filled, so blank fields stay zero. The offset moves by each
        // field's `bytes()`, which can differ from its text width.
        out.record = QByteArray(recordSize, '\0');
        int offset = 0;
        for (std::size_t i = 0; i < spec.layout.size(); ++i) {
            if (!texts[i].isEmpty())
                ShortString::put(out.record, offset, spec.layout[i].width, texts[i]);
            offset += spec.layout[i].bytes();
        }
        if (keyIndex >= 0) {
            // The key is trimmed, ASCII-uppercased and encoded to match the archive's stored form:
            // "ab123cd " becomes "AB123CD".
            const QString key = Text::upperAscii(Text::trimmed(texts[std::size_t(keyIndex)]));
            if (!key.isEmpty()) {
                const QByteArray bytes = Cp1252::encode(key);
                // The archive is checked first. A key found there is not added to `fileKeys`, so
                // later rows with it also cite the archive record.
                if (const auto found = archiveKeys.constFind(bytes); found != archiveKeys.cend()) {
                    out.duplicate = true;
                    result.duplicates.append(QStringLiteral("riga %1: %2 %3 già presente in archivio (scheda n. %4)")
                                                 .arg(source.number)
                                                 .arg(spec.keyCaption, key)
                                                 .arg(found.value()));
                } else if (const auto earlier = fileKeys.constFind(bytes); earlier != fileKeys.cend()) {
                    out.duplicate = true;
                    result.duplicates.append(QStringLiteral("riga %1: %2 %3 già presente alla riga %4 del file")
                                                 .arg(source.number)
                                                 .arg(spec.keyCaption, key)
                                                 .arg(earlier.value()));
                } else {
                    // Only the first row with a new key is remembered, so each later duplicate
                    // cites that row.
                    fileKeys.insert(bytes, source.number);
                }
                if (out.duplicate)
                    ++result.duplicateCount;
            }
        }
        // Duplicates are kept with their flag; `toWrite` and `batch` decide whether they are
        // written.
        result.rows.append(std::move(out));
    }
    return result;
}

QString fieldCaption(const Spec &spec, std::string_view field)
{
    // Uses the same preference as the fallback names in `check`, so captions match the messages.
    for (const Header &header : spec.headers)
        if (header.fields.size() == 1 && header.fields.front() == field && !header.names.isEmpty())
            return shownName(header);
    return latin1(field);
}

qint64 write(const RecordFile &archive, const Check &check)
{
    // A refused or empty check returns 0 without calling the archive.
    if (check.refused() || check.toWrite() == 0)
        return 0;
    return archive.appendAll(check.batch());
}

} // namespace SheetImport
