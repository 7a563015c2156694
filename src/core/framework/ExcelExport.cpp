#include "ExcelExport.h"

#include "Cp1252.h"
#include "ListLine.h"
#include "RecordFile.h"
#include "Text.h"

#include <QSaveFile>

#include <algorithm>
#include <cstring>
#include <optional>

GridRecords::GridRecords(const QList<GridColumn> &columns, std::span<const FieldDef> layout)
{
    for (const GridColumn &column : columns) {
        QList<int> fields;
        for (std::string_view name : column.fields) {
            const FieldSlot slot = fieldSlot(layout, name);
            const auto known = std::find_if(m_fields.cbegin(), m_fields.cend(),
                [&slot](const FieldSlot &f) { return f.offset == slot.offset && f.width == slot.width; });
            fields.append(int(known - m_fields.cbegin()));
            if (known == m_fields.cend())
                m_fields.push_back(slot);
        }
        m_slots.append(fields);
        m_shown.append(column.shown);
    }
}

namespace {

// How many characters of `field` a record of `size` bytes gives: no more than
// its length byte says nor than its width, and a field cut short by the
// record's end keeps what the record holds.
int keptBytes(const FieldSlot &field, const char *record, qsizetype size)
{
    const int length = field.offset < size ? std::min<int>(quint8(record[field.offset]), field.width) : 0;
    return int(std::clamp<qsizetype>(size - field.offset - 1, 0, length));
}

} // namespace

void GridRecords::append(qint64 number, const QByteArray &record, const QString &key)
{
    auto heldBytes = [&record](const FieldSlot &field) { return keptBytes(field, record.constData(), record.size()); };
    qsizetype size = 0;
    for (const FieldSlot &field : m_fields)
        size += 1 + heldBytes(field);
    constexpr qsizetype kChunk = 4 << 20;
    if (m_chunks.empty() || m_chunks.back().capacity() - m_chunks.back().size() < size) {
        m_chunks.emplace_back();
        m_chunks.back().reserve(std::max(kChunk, size));
    }
    QByteArray &chunk = m_chunks.back();
    const qsizetype start = chunk.size();
    m_rows.push_back({ number, int(m_chunks.size() - 1), start, int(size), key });
    chunk.resize(start + size);
    char *to = chunk.data() + start;
    for (const FieldSlot &field : m_fields) {
        const int held = heldBytes(field);
        *to++ = char(held);
        std::memcpy(to, record.constData() + field.offset + 1, size_t(held));
        to += held;
    }
    Q_ASSERT(to == chunk.constData() + chunk.size());
}

QString GridRecords::text(int row, int column) const
{
    if (row < 0 || row >= size() || column < 0 || column >= m_slots.size())
        return {};
    const Row &held = m_rows.at(size_t(row));
    const QList<int> &fields = m_slots.at(column);
    if (fields.isEmpty())
        return column == 0 ? QString::number(held.number) : held.key;
    const char *bytes = m_chunks.at(size_t(held.chunk)).constData() + held.start;
    auto field = [bytes](int index) {
        const char *p = bytes;
        for (int i = 0; i < index; ++i)
            p += 1 + quint8(*p);
        const int length = quint8(*p);
        return FieldSlot { 0, length }.read(QByteArray::fromRawData(p, length + 1));
    };
    QString text;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            text += u' ';
        text += field(fields.at(i));
    }
    return m_shown.at(column) ? m_shown.at(column)(text) : text;
}

namespace {

// A byte the text rules trim from a field's ends, as Text::trimmed() does on its
// Windows-1252 reading: controls, the blank, and the code page's five holes.
bool blankByte(uchar b)
{
    return b <= 0x20 || b == 0x7F || b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
}

char *put(char *to, const char *from, qsizetype size)
{
    std::memcpy(to, from, size_t(size));
    return to + size;
}

template <qsizetype N>
char *put(char *to, const char (&text)[N])
{
    return put(to, text, N - 1);
}

// A held column's text written at `to` as GridRecords::text() makes it: each
// field trimmed, the fields joined by one blank and the whole trimmed; the
// characters go through `put(to, begin, end)`. Returns the end of what it wrote.
template <typename Field, typename Put>
char *putJoined(char *to, Field &&field, const QList<int> &fields, Put &&putBytes)
{
    bool written = false;
    int blanks = 0; // joining blanks not yet written: trimmed if nothing follows
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0 && written)
            ++blanks;
        auto [begin, end] = field(fields.at(i));
        while (begin < end && blankByte(uchar(*begin)))
            ++begin;
        while (end > begin && blankByte(uchar(end[-1])))
            --end;
        if (begin == end)
            continue;
        for (; blanks > 0; --blanks)
            *to++ = ' ';
        to = putBytes(to, begin, end);
        written = true;
    }
    return to;
}

// The field of held bytes that starts at `start`: its length byte, then its characters.
std::pair<const char *, const char *> heldField(const char *start)
{
    return { start + 1, start + 1 + quint8(*start) };
}

// Where each held field of a row starts, and how many bytes they hold at most.
qsizetype findFields(const char *p, std::vector<const char *> &starts)
{
    qsizetype held = 0;
    for (const char *&field : starts) {
        field = p;
        held += 1 + quint8(*p);
        p += 1 + quint8(*p);
    }
    return held;
}

} // namespace

const char *GridRecords::held(int row) const
{
    const Row &kept = m_rows.at(size_t(row));
    return m_chunks.at(size_t(kept.chunk)).constData() + kept.start;
}

const QList<int> *GridRecords::heldColumn(int column) const
{
    if (column < 0 || column >= m_slots.size() || m_slots.at(column).isEmpty() || m_shown.at(column))
        return nullptr;
    return &m_slots.at(column);
}

bool GridRecords::holdsColumns(int first, int count) const
{
    for (int c = first; c < first + count; ++c)
        if (!heldColumn(c))
            return false;
    return true;
}

qsizetype GridRecords::findHeld(int row, std::vector<const char *> &starts) const
{
    starts.resize(m_fields.size());
    return findFields(held(row), starts);
}

char *GridRecords::putHeldText(char *to, const std::vector<const char *> &starts, int column) const
{
    return putJoined(to, [&starts](int i) { return heldField(starts[size_t(i)]); }, m_slots.at(column),
        [](char *at, const char *begin, const char *end) { return put(at, begin, end - begin); });
}

qsizetype GridRecords::recordFields(const char *record, qsizetype size, std::vector<FieldSpan> &spans) const
{
    spans.resize(m_fields.size());
    qsizetype held = 0;
    for (size_t i = 0; i < m_fields.size(); ++i) {
        const FieldSlot &field = m_fields[i];
        const int kept = keptBytes(field, record, size);
        const char *begin = kept > 0 ? record + field.offset + 1 : record;
        spans[i] = { begin, begin + kept };
        held += kept;
    }
    return held;
}

char *GridRecords::putRecordText(char *to, const std::vector<FieldSpan> &spans, int column) const
{
    return putJoined(
        to, [&spans](int i) { return std::pair { spans[size_t(i)].begin, spans[size_t(i)].end }; },
        m_slots.at(column), [](char *at, const char *begin, const char *end) { return put(at, begin, end - begin); });
}

GridRecords GridRecords::sameColumns() const
{
    GridRecords empty;
    empty.m_fields = m_fields;
    empty.m_slots = m_slots;
    empty.m_shown = m_shown;
    return empty;
}

void GridRecords::append(GridRecords &&other, qint64 numberOffset)
{
    const int base = int(m_chunks.size());
    m_chunks.reserve(m_chunks.size() + other.m_chunks.size());
    for (QByteArray &chunk : other.m_chunks)
        m_chunks.push_back(std::move(chunk));
    m_rows.reserve(m_rows.size() + other.m_rows.size());
    for (Row &row : other.m_rows) {
        row.chunk += base;
        row.number += numberOffset;
        m_rows.push_back(std::move(row));
    }
    other.m_chunks.clear();
    other.m_rows.clear();
}

void GridRecords::clear()
{
    m_rows.clear();
    if (m_chunks.size() > 1)
        m_chunks.resize(1);
    if (!m_chunks.empty())
        m_chunks.front().resize(0);
}

void GridRecords::sortByKey()
{
    std::stable_sort(m_rows.begin(), m_rows.end(), [](const Row &a, const Row &b) { return a.key < b.key; });
}

namespace ExcelExport {

namespace {

// Pieces 1 to 27: everything before the header row.
QString opening(const QString &sheetName)
{
    return QStringLiteral("<html xmlns:o=\"urn:schemas-microsoft-com:office:office\""
                          " xmlns:x=\"urn:schemas-microsoft-com:office:excel\""
                          " xmlns=\"http://www.w3.org/TR/REC-html40\">"
                          "<head>"
                          "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">"
                          "<!--[if gte mso 9]><xml>"
                          "<x:ExcelWorkbook>"
                          "<x:ExcelWorksheets>"
                          "<x:ExcelWorksheet>"
                          "<x:Name>")
        + sheetName
        + QStringLiteral("</x:Name>"
                         "<x:WorksheetOptions>"
                         "<x:Selected/>"
                         "<x:Panes>"
                         "<x:Pane>"
                         "<x:Number>1</x:Number>"
                         "<x:ActiveRow>3</x:ActiveRow>"
                         "</x:Pane>"
                         "</x:Panes>"
                         "<x:ProtectContents>False</x:ProtectContents>"
                         "<x:ProtectObjects>False</x:ProtectObjects>"
                         "<x:ProtectScenarios>False</x:ProtectScenarios>"
                         "</x:WorksheetOptions>"
                         "</x:ExcelWorksheet>"
                         "</x:ExcelWorksheets>"
                         "</x:ExcelWorkbook>"
                         "</xml><![endif]-->"
                         "</head>"
                         "<body>"
                         "<table x:str>");
}

const QString kClosing = QStringLiteral("</table></body></html>");

QString headerRow(const QList<HeaderCell> &header)
{
    QString row = QStringLiteral("<tr>");
    for (const HeaderCell &cell : header)
        row += QStringLiteral("<td style=\"text-align: left; font-weight: bold;\" width=") + QString::number(cell.width)
            + u'>' + cell.caption + QStringLiteral("</td>");
    return row + QStringLiteral("</tr>");
}

// One cell's markup in Windows-1252, straight into `out`: the text trimmed, with
// <, > and & escaped, so that a note holding them cannot break the markup.
void appendCell(QByteArray &out, const QString &text)
{
    static constexpr char kOpen[] = "<td style=\"text-align: left;\">";
    out.append(kOpen, sizeof kOpen - 1);
    const QStringView kept = Text::trimmedView(text);
    qsizetype from = 0;
    for (qsizetype i = 0; i < kept.size(); ++i) {
        const char16_t c = kept.at(i).unicode();
        if (c != u'&' && c != u'<' && c != u'>')
            continue;
        Cp1252::append(out, kept.mid(from, i - from));
        out += c == u'&' ? "&amp;" : c == u'<' ? "&lt;" : "&gt;";
        from = i + 1;
    }
    Cp1252::append(out, kept.mid(from));
    out += "</td>";
}

// The bytes escaped as appendCell() escapes text.
char *putEscaped(char *to, const char *from, const char *end)
{
    for (const char *p = from; p < end; ++p) {
        switch (*p) {
        case '&':
            to = put(to, "&amp;");
            break;
        case '<':
            to = put(to, "&lt;");
            break;
        case '>':
            to = put(to, "&gt;");
            break;
        default:
            *to++ = *p;
        }
    }
    return to;
}

constexpr char kCellOpen[] = "<td style=\"text-align: left;\">";
constexpr char kCellClose[] = "</td>";

// Scratch space kept between the rows of one export.
struct RowScratch {
    std::vector<const char *> fields; // where each held field of the row starts
    QList<QByteArray> made; // the markup of each cell made by code
    std::optional<std::vector<const QList<int> *>> held; // each column's held fields, once per export
};

// A row of the grid's records. A cell the records hold goes out as its bytes:
// each field trimmed, the fields joined by one blank and the whole trimmed, as
// GridRecords::text() makes the text; only a cell made by code goes through
// text. The row's markup is written into room taken once.
void appendGridRow(QByteArray &out, RowScratch &scratch, const GridRecords &rows, int row, int columns, int firstColumn)
{
    scratch.made.resize(columns);
    if (!scratch.held) {
        scratch.held.emplace(size_t(columns));
        for (int c = 0; c < columns; ++c)
            (*scratch.held)[size_t(c)] = rows.heldColumn(c + firstColumn);
    }
    qsizetype bound = 9;
    const bool recorded = row < rows.size();
    if (recorded) {
        bound += 5 * rows.findHeld(row, scratch.fields);
    }
    for (int c = 0; c < columns; ++c) {
        QByteArray &made = scratch.made[c];
        made.resize(0);
        if (!recorded || !(*scratch.held)[size_t(c)])
            appendCell(made, rows.text(row, c + firstColumn));
        bound += made.size() + sizeof kCellOpen + sizeof kCellClose;
    }
    const qsizetype start = out.size();
    out.resize(start + bound);
    char *to = put(out.data() + start, "<tr>");
    for (int c = 0; c < columns; ++c) {
        const QList<int> *fields = recorded ? (*scratch.held)[size_t(c)] : nullptr;
        if (!fields) {
            to = put(to, scratch.made.at(c).constData(), scratch.made.at(c).size());
            continue;
        }
        to = put(to, kCellOpen);
        to = putJoined(
            to, [&scratch](int i) { return heldField(scratch.fields[size_t(i)]); }, *fields, putEscaped);
        to = put(to, kCellClose);
    }
    to = put(to, "</tr>");
    out.truncate(to - out.constData());
}

void appendRow(QByteArray &out, int row, int columns, const std::function<QString(int, int)> &cell)
{
    out += "<tr>";
    for (int c = 0; c < columns; ++c)
        appendCell(out, cell(row, c));
    out += "</tr>";
}

// Streams the document in pieces, so a large archive is never held whole;
// `appendRow(chunk, row)` adds one row's markup.
template <typename Rows, typename Sink>
void produce(const QString &sheetName, const QList<HeaderCell> &header, int rowCount, Rows &&appendRow, Sink &&sink)
{
    constexpr qsizetype kPiece = 256 * 1024;
    QByteArray chunk = Cp1252::encode(opening(sheetName) + headerRow(header));
    chunk.reserve(kPiece + 64 * 1024);
    for (int r = 0; r < rowCount; ++r) {
        appendRow(chunk, r);
        if (chunk.size() > kPiece) {
            sink(chunk);
            chunk.clear();
        }
    }
    sink(chunk + Cp1252::encode(kClosing));
}

} // namespace

ScanTally collectRows(const RecordFile &file, const ExportSetup &setup, QList<QStringList> &rows)
{
    QList<QList<FieldSlot>> fieldSlots;
    QList<QString (*)(const QString &)> shown;
    for (const GridColumn &column : setup.columns) {
        shown.append(column.shown);
        QList<FieldSlot> fields;
        for (std::string_view name : column.fields)
            fields.append(fieldSlot(setup.layout, name));
        fieldSlots.append(fields);
    }
    return file.scan([&](qint64 index, const QByteArray &record) {
        QStringList row;
        row.reserve(fieldSlots.size());
        for (qsizetype c = 0; c < fieldSlots.size(); ++c) {
            const QList<FieldSlot> &fields = fieldSlots.at(c);
            if (fields.isEmpty()) {
                row.append(QString::number(index + 1));
                continue;
            }
            QString text;
            for (qsizetype i = 0; i < fields.size(); ++i) {
                if (i > 0)
                    text += u' ';
                text += fields.at(i).read(record);
            }
            row.append(shown.at(c) ? shown.at(c)(text) : text);
        }
        rows.append(row);
        return RecordFile::Step::Next;
    });
}

ScanTally collectRecords(const RecordFile &file, GridRecords &rows)
{
    return file.scan([&](qint64 index, const QByteArray &record) {
        rows.append(index + 1, record);
        return RecordFile::Step::Next;
    });
}

QByteArray document(const QString &sheetName, const QList<HeaderCell> &header, int rowCount,
    const std::function<QString(int, int)> &cell)
{
    QByteArray bytes;
    const int columns = int(header.size());
    produce(
        sheetName, header, rowCount, [&](QByteArray &out, int row) { appendRow(out, row, columns, cell); },
        [&bytes](const QByteArray &piece) { bytes += piece; });
    return bytes;
}

namespace {

// Written aside and renamed over the old export at the end: a failure on the
// way leaves the previous file whole. Unbuffered, so every short write is seen
// here: commit() does not always notice one that happened in a flush.
template <typename Rows>
void writeFile(const QString &path, const QString &sheetName, const QList<HeaderCell> &header, int rowCount,
    Rows &&appendRow)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw FileError(file.errorString().toStdString());
    produce(sheetName, header, rowCount, appendRow, [&file](const QByteArray &bytes) {
        if (file.write(bytes) != bytes.size())
            throw FileError(file.errorString().toStdString());
    });
    if (!file.commit())
        throw FileError(file.errorString().toStdString());
}

} // namespace

void write(const QString &path, const QString &sheetName, const QList<HeaderCell> &header, int rowCount,
    const std::function<QString(int, int)> &cell)
{
    const int columns = int(header.size());
    writeFile(path, sheetName, header, rowCount, [&](QByteArray &out, int row) { appendRow(out, row, columns, cell); });
}

void write(const QString &path, const QString &sheetName, const QList<HeaderCell> &header, int rowCount,
    const GridRecords &rows, int firstColumn)
{
    const int columns = int(header.size());
    RowScratch scratch;
    writeFile(path, sheetName, header, rowCount,
        [&](QByteArray &out, int row) { appendGridRow(out, scratch, rows, row, columns, firstColumn); });
}

} // namespace ExcelExport

namespace ExcelExport {

class Writer::Private
{
public:
    explicit Private(const QString &path) : file(path) { }
    QSaveFile file;
    int columns = 0;
    QByteArray pending; // in Windows-1252, as written
};

Writer::Writer(const QString &path, const QString &sheetName, const QList<HeaderCell> &header)
    : d(std::make_unique<Private>(path))
{
    // Unbuffered, as write() is: every short write is seen at once.
    if (!d->file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw FileError(d->file.errorString().toStdString());
    d->columns = int(header.size());
    d->pending = Cp1252::encode(opening(sheetName) + headerRow(header));
}

Writer::~Writer() = default;

void Writer::row(const QStringList &cells)
{
    d->pending += "<tr>";
    for (int c = 0; c < d->columns; ++c)
        appendCell(d->pending, cells.value(c));
    d->pending += "</tr>";
    if (d->pending.size() > 256 * 1024)
        flush();
}

void Writer::rows(const GridRecords &rows, int firstColumn)
{
    RowScratch scratch;
    for (int r = 0; r < int(rows.size()); ++r) {
        appendGridRow(d->pending, scratch, rows, r, d->columns, firstColumn);
        if (d->pending.size() > 256 * 1024)
            flush();
    }
}

void Writer::flush()
{
    const qsizetype written = d->file.write(d->pending.constData(), d->pending.size());
    const bool whole = written == d->pending.size();
    // Emptied, not freed: the next rows fill the same memory.
    d->pending.resize(0);
    if (!whole)
        throw FileError(d->file.errorString().toStdString());
}

void Writer::commit()
{
    d->pending += Cp1252::encode(kClosing);
    flush();
    if (!d->file.commit())
        throw FileError(d->file.errorString().toStdString());
}

} // namespace ExcelExport
