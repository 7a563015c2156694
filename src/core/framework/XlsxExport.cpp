/*
 * Writes a one-sheet .xlsx as a hand-built zip into a QSaveFile. Small parts are deflated whole
 * with zlib, while the worksheet is streamed row by row through ISA-L. Its local header goes out
 * first, with sizes in a zip64 field, and commit() writes it again once the sizes are known. A
 * Part fills a spill file beside the target, possibly on another thread. take() ends the writer's
 * stretch with a full flush, appends the spill's bytes and folds in their check sum and sizes.
 * commit() ends the stream and writes the other parts and the central directory.
 */
#include "XlsxExport.h"

#include "Cp1252.h"
#include "ProgramFolder.h"
#include "RecordFile.h"
#include "SpillFile.h"
#include "Text.h"

#include <QDate>
#include <QSaveFile>
#include <QTemporaryFile>

#include <isa-l/crc.h>
#include <isa-l/igzip_lib.h>
#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace XlsxExport {

using namespace std::string_view_literals;

QList<Column> columns(const ExportSetup &setup)
{
    QList<Column> out;
    for (qsizetype c = 0; c < setup.header.size(); ++c) {
        // Header column c takes grid column c + 1. Past the end, value() gives a
        // default-constructed GridColumn, and the grid width is used only when it is positive;
        // otherwise the header's width is used.
        const GridColumn grid = setup.columns.value(c + 1);
        out.append({ setup.header.at(c).caption, grid.width > 0 ? grid.width : setup.header.at(c).width, grid.kind });
    }
    return out;
}

QString fileName(const ExportSetup &setup)
{
    QString name = setup.fileName;
    // Only a trailing ".xls", in any case, is dropped: "conti.XLS" and "conti" both give
    // "conti.xlsx".
    if (name.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive))
        name.chop(4);
    return name + QStringLiteral(".xlsx");
}

namespace {

// A double holds 15 significant digits exactly; a longer figure (a code, a
// card number typed into the wrong box) would come back changed.
constexpr int kExactDigits = 15;

// "-"? digits ("," digits)?, nothing else; nothing when the text is not such a
// number or has a leading zero before other digits (a code such as "0123" is not
// a quantity). `whole` refuses the decimals. The characters are UTF-16 units
// of a text or Windows-1252 bytes of a record: the figure is plain ASCII in both.
template <typename Char>
std::optional<double> strictNumber(const Char *text, qsizetype size, bool whole)
{
    const auto digit = [&](qsizetype at) { return text[at] >= Char('0') && text[at] <= Char('9'); };
    std::string ascii; // the figure as from_chars reads it
    qsizetype i = 0;
    if (i < size && text[i] == Char('-'))
        ascii += char(text[i++]);
    const qsizetype intStart = i;
    while (i < size && digit(i))
        ascii += char(text[i++]);
    const qsizetype intDigits = i - intStart;
    // "0", "0,5" and "-0,5" pass. "05", "-" and ",5" return nothing, so the cell stays text.
    if (intDigits == 0 || (intDigits > 1 && text[intStart] == Char('0')))
        return std::nullopt;
    if (i < size && text[i] == Char(',')) {
        if (whole)
            return std::nullopt;
        ascii += '.';
        const qsizetype fracStart = ++i;
        while (i < size && digit(i))
            ascii += char(text[i++]);
        // A comma needs at least one digit after it, so "12," stays text.
        if (i == fracStart)
            return std::nullopt;
    }
    if (i != size)
        return std::nullopt;
    // Leading zeros of "0,05" do not count, trailing ones of "12,50" neither.
    const auto significant = [](char c) { return c >= '1' && c <= '9'; };
    // first and last bound the span from the first nonzero digit to just past the last one. "0,05"
    // counts 1, "100" counts 1 and "1234567890123456" counts 16, which is refused. An all-zero
    // figure leaves first not before last and skips the count.
    const auto first = std::find_if(ascii.cbegin(), ascii.cend(), significant);
    const auto last = std::find_if(ascii.crbegin(), ascii.crend(), significant).base();
    if (first < last && std::count_if(first, last, [](char c) { return c != '.'; }) > kExactDigits)
        return std::nullopt;
    double value = 0;
    // from_chars reads the '.' form without any locale. A figure such as a 1 followed by 400 zeros
    // is out of range and reports an error, so the cell stays text.
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (error != std::errc {} || end != ascii.data() + ascii.size())
        return std::nullopt;
    return value;
}

std::optional<double> strictNumber(QStringView text, bool whole)
{
    // The UTF-16 units are passed to the template as char16_t, so they compare directly with the
    // ASCII digits, sign and comma.
    return strictNumber(reinterpret_cast<const char16_t *>(text.utf16()), text.size(), whole);
}

// Excel's day numbers count from 30/12/1899 for every date from 01/03/1900 on;
// earlier dates fall into its false 29/02/1900 and stay text.
const QDate kSerialEpoch(1899, 12, 30);
const QDate kFirstSerialDate(1900, 3, 1);

} // namespace

Cell typed(CellKind kind, const QString &text)
{
    const QString trimmed = Text::trimmed(text);
    if (trimmed.isEmpty())
        return {};
    const Cell asText { Cell::Type::Text, 0, trimmed };
    switch (kind) {
    case CellKind::Text:
        return asText;
    case CellKind::Whole:
    case CellKind::Decimal:
        if (const auto value = strictNumber(trimmed, kind == CellKind::Whole))
            return { Cell::Type::Number, *value, {} };
        return asText;
    case CellKind::Amount: {
        // The euro sign may stand before or after the figure.
        QStringView figure = trimmed;
        // Blanks between the euro sign and the figure are trimmed as well, so "€ 12,50" and "12,50
        // €" both read as 12.5.
        if (figure.startsWith(u'\u20ac'))
            figure = Text::trimmedView(figure.mid(1));
        else if (figure.endsWith(u'\u20ac'))
            figure = Text::trimmedView(figure.chopped(1));
        if (const auto value = strictNumber(figure, false))
            return { Cell::Type::Number, *value, {} };
        return asText;
    }
    case CellKind::Date:
        // Dates from kFirstSerialDate on hold their day count from kSerialEpoch; the first of them
        // gives 61. Earlier or malformed dates stay text.
        if (const auto date = Text::parseDate(trimmed); date && *date >= kFirstSerialDate)
            return { Cell::Type::Date, double(kSerialEpoch.daysTo(*date)), {} };
        return asText;
    }
    return asText;
}

namespace {

// ---- the sheet's markup ---------------------------------------------------------

// The cell formats of styles.xml, by index.
enum Style { Plain = 0, Bold = 1, DateStyle = 2, AmountStyle = 3, WholeStyle = 4 };

int styleOf(CellKind kind, Cell::Type type)
{
    // The returned values are indices into cellXfs in styles(). A date serial always gets
    // DateStyle. Numbers get AmountStyle or WholeStyle by column kind, and a Decimal number stays
    // Plain.
    if (type == Cell::Type::Date)
        return DateStyle;
    if (type != Cell::Type::Number)
        return Plain;
    return kind == CellKind::Amount ? AmountStyle : kind == CellKind::Whole ? WholeStyle : Plain;
}

QByteArray columnLetters(qsizetype column)
{
    QByteArray letters;
    // The letters are bijective base 26: column 0 is "A", 25 is "Z", 26 is "AA" and 701 is "ZZ".
    for (qsizetype c = column + 1; c > 0; c = (c - 1) / 26)
        letters.prepend(char('A' + (c - 1) % 26));
    return letters;
}

// Text as element content: the markup characters as entities, the controls XML
// cannot hold in the sheet's own escape "_xHHHH_" (tab and line feed stay).
// `cp1252` says the bytes are Windows-1252, else they are UTF-8 already.
// Room for 7 bytes per byte is enough.
char *putEscaped(char *to, const char *text, qsizetype size, bool cp1252)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (const char *p = text, *end = text + size; p < end; ++p) {
        const auto b = static_cast<unsigned char>(*p);
        // Markup characters and controls all lie below 0x80, so a byte from 0x80 up is either
        // converted from Windows-1252 or copied as part of UTF-8, and never escaped.
        if (b >= 0x80) {
            to = cp1252 ? Cp1252::putUtf8(to, p, 1) : (*to = char(b), to + 1);
            continue;
        }
        switch (b) {
        case '&':
            std::memcpy(to, "&amp;", 5);
            to += 5;
            continue;
        case '<':
            std::memcpy(to, "&lt;", 4);
            to += 4;
            continue;
        case '>':
            std::memcpy(to, "&gt;", 4);
            to += 4;
            continue;
        case '\t':
        case '\n':
            *to++ = char(b);
            continue;
        default:
            break;
        }
        // Any other control, carriage return included, becomes seven bytes, so 0x01 is written
        // "_x0001_". That is the most any ASCII byte takes here; "&amp;" needs only five.
        if (b < 0x20) {
            std::memcpy(to, "_x00", 4);
            to[4] = kHex[b >> 4];
            to[5] = kHex[b & 15];
            to[6] = '_';
            to += 7;
            continue;
        }
        *to++ = char(b);
    }
    return to;
}

// One row of the sheet: the cells are added one at a time into `out`.
class RowMarkup
{
public:
    explicit RowMarkup(const QList<QByteArray> &letters) : m_letters(letters) { }

    // begin notes where the row starts in out so that end() can take the row back. The row number
    // is formatted once here and reused in every cell reference.
    void begin(std::string &out, qint64 sheetRow)
    {
        m_out = &out;
        m_start = out.size();
        m_cells = 0;
        const auto [end, error] = std::to_chars(m_number, m_number + sizeof m_number, sheetRow);
        m_numberSize = size_t(end - m_number);
        out += "<row r=\""sv;
        out.append(m_number, m_numberSize);
        out += "\">"sv;
    }
    // The row's markup stays only when a cell was added.
    void end()
    {
        // A row where no cell was added is cut off, so a record whose cells are all empty leaves
        // no <row>, though endRow still uses up its number.
        if (m_cells == 0)
            m_out->resize(m_start);
        else
            *m_out += "</row>"sv;
    }

    void text(qsizetype column, const char *bytes, qsizetype size, bool cp1252, int style = Plain)
    {
        open(column, style);
        *m_out += " t=\"inlineStr\"><is><t>"sv;
        const size_t at = m_out->size();
        // The string grows by seven bytes per input byte, the room putEscaped needs, and is then
        // cut to what was actually written.
        m_out->resize(at + size_t(7 * size));
        char *end = putEscaped(m_out->data() + at, bytes, size, cp1252);
        m_out->resize(size_t(end - m_out->data()));
        *m_out += "</t></is></c>"sv;
    }
    void number(qsizetype column, double value, int style)
    {
        open(column, style);
        // Room for any figure a field holds written out in full: a field has
        // at most 255 characters, so its number at most 255 digits either side.
        char digits[560];
        // Fixed form never uses an exponent, and to_chars writes the shortest digits that read
        // back as the same double, so 12.5 comes out as "12.5" and a serial as "61".
        const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed);
        if (error != std::errc {})
            throw FileError("number not written");
        *m_out += "><v>"sv;
        m_out->append(digits, size_t(end - digits));
        *m_out += "</v></c>"sv;
    }
    void cell(qsizetype column, CellKind kind, const Cell &cell)
    {
        switch (cell.type) {
        case Cell::Type::Blank:
            break;
        case Cell::Type::Text: {
            // The text is made UTF-8 first, so putEscaped copies its high bytes unchanged.
            const QByteArray utf8 = cell.text.toUtf8();
            text(column, utf8.constData(), utf8.size(), false);
            break;
        }
        case Cell::Type::Number:
        case Cell::Type::Date:
            number(column, cell.number, styleOf(kind, cell.type));
            break;
        }
    }

private:
    void open(qsizetype column, int style)
    {
        ++m_cells;
        *m_out += "<c r=\""sv;
        m_out->append(m_letters.at(column).constData(), size_t(m_letters.at(column).size()));
        m_out->append(m_number, m_numberSize);
        *m_out += '"';
        // Plain is left out, since a cell without s takes the first format. The style is written
        // as one digit, which covers the five indices of Style.
        if (style != Plain) {
            *m_out += " s=\""sv;
            *m_out += char('0' + style);
            *m_out += '"';
        }
    }

    const QList<QByteArray> &m_letters;
    std::string *m_out = nullptr;
    size_t m_start = 0;
    int m_cells = 0;
    char m_number[24] {};
    size_t m_numberSize = 0;
};

// ---- typing held cells from their bytes --------------------------------------

// The serial number of a held "dd/mm/yyyy" from 01/03/1900 on.
std::optional<double> plainDate(const char *text, qsizetype size)
{
    // Uses the same layout as Text::parseDate, but reads straight from the record bytes without
    // building a QString.
    if (size != 10 || text[2] != '/' || text[5] != '/')
        return std::nullopt;
    for (int i : { 0, 1, 3, 4, 6, 7, 8, 9})
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
    auto number = [text](int at, int digits) {
        int value = 0;
        for (int i = 0; i < digits; ++i)
            value = value * 10 + (text[at + i] - '0');
        return value;
    };
    const QDate date(number(6, 4), number(3, 2), number(0, 2));
    // QDate refuses an impossible day such as the 31st of a 30-day month; dates before
    // kFirstSerialDate stay text, as in typed().
    if (!date.isValid() || date < kFirstSerialDate)
        return std::nullopt;
    return double(kSerialEpoch.daysTo(date));
}

// A held cell (trimmed Windows-1252 text) typed as typed() types its text.
void heldCell(RowMarkup &markup, qsizetype column, CellKind kind, const char *text, qsizetype size)
{
    // An empty held text writes no cell, just as an empty trimmed text does in typed().
    if (size == 0)
        return;
    std::optional<double> value;
    switch (kind) {
    case CellKind::Text:
        markup.text(column, text, size, true);
        return;
    case CellKind::Whole:
    case CellKind::Decimal:
        value = strictNumber(text, size, kind == CellKind::Whole);
        break;
    case CellKind::Amount:
        // "€ 12,50" and "12,50 €" with one blank or none, the common forms.
        if (const auto euro = char(0x80); text[0] == euro) {
            // 0x80 is the euro sign in Windows-1252. size is at least 1 here, so text[0] and
            // text[size - 1] are in range, and a lone euro sign leaves an empty figure that
            // strictNumber refuses.
            const qsizetype skip = size > 1 && text[1] == ' ' ? 2 : 1;
            value = strictNumber(text + skip, size - skip, false);
        } else if (text[size - 1] == euro) {
            // Only one blank next to the sign is skipped, so "12,50  €" fails here and goes
            // through typed() below.
            const qsizetype cut = size > 1 && text[size - 2] == ' ' ? 2 : 1;
            value = strictNumber(text, size - cut, false);
        } else {
            value = strictNumber(text, size, false);
        }
        break;
    case CellKind::Date:
        value = plainDate(text, size);
        break;
    }
    // Whatever the byte path refuses is decoded and handed to typed(), which trims more widely. A
    // figure that is accepted there still becomes a number; otherwise it is written as text.
    if (value)
        markup.number(column, *value, styleOf(kind, kind == CellKind::Date ? Cell::Type::Date : Cell::Type::Number));
    else
        markup.cell(column, kind, typed(kind, Cp1252::decode(text, size)));
}

// ---- deflating the sheet --------------------------------------------------------

// What a stretch of the sheet's stream holds: its text's check sum and size,
// and the bytes it was packed into.
struct Stretch {
    // A stretch starts from the CRC of no bytes, so that crc32_combine64 can chain stretches
    // later.
    uLong crc = crc32_z(0, nullptr, 0);
    quint64 text = 0;
    quint64 packed = 0;
};

// Markup deflated into a file: the rows are kept as text until about a
// megabyte is due, then packed. A stretch ends byte-aligned with every block
// complete and nothing after it looking back into it (a full flush), so
// stretches packed on different threads follow each other in one stream.
// ISA-L's fastest level packs the markup about four times as fast as zlib's
// and a little smaller: packing is most of the export's work.
class Deflater
{
public:
    explicit Deflater(QFileDevice &sink) : m_sink(sink), m_levelBuffer(ISAL_DEF_LVL1_DEFAULT)
    {
        // Level 1 works in its own buffer of ISAL_DEF_LVL1_DEFAULT bytes. IGZIP_DEFLATE asks for
        // raw deflate with no header or trailer, which is the form a zip entry holds.
        isal_deflate_init(&m_stream);
        m_stream.level = 1;
        m_stream.level_buf = m_levelBuffer.data();
        m_stream.level_buf_size = uint32_t(m_levelBuffer.size());
        m_stream.gzip_flag = IGZIP_DEFLATE;
        // Text is reserved above a batch because a row can carry it past kBatch before packIfDue
        // runs. The output buffer is sized above a batch, and the loop in pack empties it as often
        // as it fills.
        m_text.reserve(kBatch + (1 << 16));
        m_packed.resize(kBatch + kBatch / 8 + (1 << 16));
    }
    Q_DISABLE_COPY_MOVE(Deflater)

    std::string &text() { return m_text; }
    // Packs the text once enough is due.
    void packIfDue()
    {
        if (m_text.size() >= kBatch)
            pack(NO_FLUSH, false);
    }
    // Ends the stretch: everything given is in the file, byte-aligned, and
    // the next text starts a stretch of its own. An empty stretch writes nothing.
    Stretch endStretch()
    {
        // A stretch whose batches went out with NO_FLUSH must still be flushed even when no text
        // is left, because their bytes may still sit inside the compressor.
        if (!m_text.empty() || m_stretch.text > 0)
            pack(FULL_FLUSH, false);
        // The stretch's totals go to the caller, and the next stretch starts again from the empty
        // CRC and zero sizes.
        return std::exchange(m_stretch, Stretch {});
    }
    // Ends the stream with its final block.
    Stretch finish()
    {
        // finish always packs, even with no text left, so that the final block and end of stream
        // are written.
        pack(FULL_FLUSH, true);
        return std::exchange(m_stretch, Stretch {});
    }

private:
    static constexpr size_t kBatch = 1 << 20;

    void pack(uint16_t flush, bool last)
    {
        // crc32_gzip_refl continues the same CRC-32 that zlib computes, which lets
        // Writer::Private::add join it to other stretches with crc32_combine64.
        m_stretch.crc = crc32_gzip_refl(uint32_t(m_stretch.crc), reinterpret_cast<const uint8_t *>(m_text.data()), m_text.size());
        m_stretch.text += m_text.size();
        m_stream.next_in = reinterpret_cast<uint8_t *>(m_text.data());
        m_stream.avail_in = uint32_t(m_text.size());
        m_stream.flush = flush;
        m_stream.end_of_stream = last ? 1 : 0;
        // Each turn writes whatever the output buffer received to the sink. A buffer left full may
        // mean more output is pending, so the loop goes round again.
        for (;;) {
            m_stream.next_out = reinterpret_cast<uint8_t *>(m_packed.data());
            m_stream.avail_out = uint32_t(m_packed.size());
            if (isal_deflate(&m_stream) != COMP_OK)
                throw FileError("deflate failed");
            const auto made = qint64(m_packed.size() - m_stream.avail_out);
            if (made > 0 && m_sink.write(m_packed.data(), made) != made)
                throw FileError(m_sink.errorString().toStdString());
            m_stretch.packed += quint64(made);
            // Done when the input is taken and the output had room to spare
            // (so a flush is all out); the last pack when the stream has ended.
            if (last ? m_stream.internal_state.state == ZSTATE_END
                     : m_stream.avail_in == 0 && m_stream.avail_out > 0)
                break;
        }
        // Clearing keeps the string's capacity for the next batch.
        m_text.clear();
    }

    QFileDevice &m_sink;
    std::vector<uint8_t> m_levelBuffer;
    isal_zstream m_stream {};
    std::string m_text;
    std::vector<char> m_packed;
    Stretch m_stretch;
};

// Rows into a deflater, numbered from a sheet row on.
class SheetRows
{
public:
    // firstRow is the 1-based sheet row of the first row written. The writer passes 2, leaving row
    // 1 for the header.
    SheetRows(QFileDevice &sink, const QList<Column> &columns, const QList<QByteArray> &letters, qint64 firstRow)
        : m_deflater(sink), m_columns(columns), m_markup(letters), m_nextRow(firstRow)
    {
    }

    Deflater &deflater() { return m_deflater; }
    qint64 nextRow() const { return m_nextRow; }
    void setNextRow(qint64 row) { m_nextRow = row; }

    void row(const QStringList &cells)
    {
        startRow();
        for (qsizetype c = 0; c < m_columns.size(); ++c) {
            const CellKind kind = m_columns.at(c).kind;
            m_markup.cell(c, kind, typed(kind, cells.value(c)));
        }
        endRow();
    }

    void rows(const GridRecords &rows, int firstColumn, qsizetype begin, qsizetype end)
    {
        // A negative or too large end means up to the last record.
        if (end < 0 || end > rows.size())
            end = rows.size();
        const qsizetype columns = m_columns.size();
        // A non-null held[c] sends that column down the byte path below; a null one reads the
        // record's text through rows.text().
        std::vector<const QList<int> *> held(static_cast<size_t>(columns));
        for (qsizetype c = 0; c < columns; ++c)
            held[size_t(c)] = rows.heldColumn(int(c) + firstColumn);
        std::vector<const char *> starts;
        for (qsizetype r = begin; r < end; ++r) {
            startRow();
            // findHeld fills starts for record r, and its returned count sizes the scratch buffer
            // that all of the row's held columns share; the extra byte leaves room beyond it.
            const qsizetype heldBytes = rows.findHeld(int(r), starts);
            m_scratch.resize(size_t(heldBytes) + 1);
            for (qsizetype c = 0; c < columns; ++c) {
                const CellKind kind = m_columns.at(c).kind;
                if (held[size_t(c)]) {
                    const char *textEnd = rows.putHeldText(m_scratch.data(), starts, int(c) + firstColumn);
                    heldCell(m_markup, c, kind, m_scratch.data(), textEnd - m_scratch.data());
                } else {
                    m_markup.cell(c, kind, typed(kind, rows.text(int(r), int(c) + firstColumn)));
                }
            }
            endRow();
        }
    }

    void record(const GridRecords &layout, const char *bytes, qsizetype size, int firstColumn)
    {
        startRow();
        const qsizetype heldBytes = layout.recordFields(bytes, size, m_spans);
        // A column's text is its fields and the blanks that join them.
        m_scratch.resize(size_t(heldBytes) + m_spans.size() + 1);
        for (qsizetype c = 0; c < m_columns.size(); ++c) {
            const char *textEnd = layout.putRecordText(m_scratch.data(), m_spans, int(c) + firstColumn);
            heldCell(m_markup, c, m_columns.at(c).kind, m_scratch.data(), textEnd - m_scratch.data());
        }
        endRow();
    }

private:
    void startRow()
    {
        // The limit is checked before the row's markup begins, so a TooManyRows throw leaves no
        // half-written row in the text.
        if (m_nextRow > kMaxRows)
            throw TooManyRows();
        m_markup.begin(m_deflater.text(), m_nextRow);
    }
    void endRow()
    {
        m_markup.end();
        ++m_nextRow;
        // Packing happens only at a row's end, once a megabyte of text has built up.
        m_deflater.packIfDue();
    }

    Deflater m_deflater;
    const QList<Column> &m_columns;
    RowMarkup m_markup;
    qint64 m_nextRow;
    std::vector<char> m_scratch;
    std::vector<GridRecords::FieldSpan> m_spans;
};

// ---- the zip around it ----------------------------------------------------------

void put16(std::string &out, quint16 value)
{
    // Zip numbers are little-endian: low byte first, and put32 and put64 are built from two
    // halves, low half first.
    out += char(value & 0xFF);
    out += char(value >> 8);
}
void put32(std::string &out, quint32 value)
{
    put16(out, quint16(value & 0xFFFF));
    put16(out, quint16(value >> 16));
}
void put64(std::string &out, quint64 value)
{
    put32(out, quint32(value & 0xFFFFFFFF));
    put32(out, quint32(value >> 32));
}

constexpr quint32 kMax32 = 0xFFFFFFFF;
constexpr quint16 kDosDate = (0 << 9) | (1 << 5) | 1; // 01/01/1980, as Excel's own parts

struct Entry {
    std::string name;
    quint32 crc = 0;
    quint64 packed = 0;
    quint64 size = 0;
    quint64 offset = 0;
    bool zip64Local = false; // the local header carries the large sizes
};

// A local header. The sheet's, written before its size is known, gives its
// sizes in a zip64 field, room enough whatever they come to, and is rewritten
// once they are known.
std::string localHeader(const Entry &entry)
{
    // Only the sheet's entry sets large. Its header then says version 45, stores 0xFFFFFFFF in
    // both 32-bit sizes and carries a 20-byte zip64 field (tag 1, 16 data bytes) holding the real
    // ones. The header's length is the same both times it is written, so commit can overwrite it
    // in place.
    const bool large = entry.zip64Local;
    std::string out;
    put32(out, 0x04034b50);
    put16(out, large ? 45 : 20);
    put16(out, 0); // flags
    put16(out, 8); // deflated
    put16(out, 0); // time
    put16(out, kDosDate);
    put32(out, entry.crc);
    put32(out, large ? kMax32 : quint32(entry.packed));
    put32(out, large ? kMax32 : quint32(entry.size));
    put16(out, quint16(entry.name.size()));
    put16(out, large ? 20 : 0);
    out += entry.name;
    if (large) {
        put16(out, 0x0001);
        put16(out, 16);
        put64(out, entry.size);
        put64(out, entry.packed);
    }
    return out;
}

std::string centralHeader(const Entry &entry)
{
    std::string extra;
    // Only values that reach 0xFFFFFFFF go into the zip64 field, in the order size, packed,
    // offset, and their 32-bit slots then hold 0xFFFFFFFF.
    if (entry.size >= kMax32)
        put64(extra, entry.size);
    if (entry.packed >= kMax32)
        put64(extra, entry.packed);
    if (entry.offset >= kMax32)
        put64(extra, entry.offset);
    std::string out;
    put32(out, 0x02014b50);
    // Version 45 is written whenever zip64 appears, in this header's field or in the sheet's local
    // header; otherwise version 20.
    put16(out, extra.empty() && !entry.zip64Local ? 20 : 45); // made by
    put16(out, extra.empty() && !entry.zip64Local ? 20 : 45); // needed
    put16(out, 0);
    put16(out, 8);
    put16(out, 0);
    put16(out, kDosDate);
    put32(out, entry.crc);
    put32(out, entry.packed >= kMax32 ? kMax32 : quint32(entry.packed));
    put32(out, entry.size >= kMax32 ? kMax32 : quint32(entry.size));
    put16(out, quint16(entry.name.size()));
    put16(out, extra.empty() ? 0 : quint16(4 + extra.size()));
    put16(out, 0); // comment
    put16(out, 0); // disk
    put16(out, 0); // internal attributes
    put32(out, 0); // external attributes
    put32(out, entry.offset >= kMax32 ? kMax32 : quint32(entry.offset));
    out += entry.name;
    if (!extra.empty()) {
        put16(out, 0x0001);
        put16(out, quint16(extra.size()));
        out += extra;
    }
    return out;
}

void writeAll(QFileDevice &file, const std::string &bytes)
{
    // A short write throws, so every part of the zip is either written whole or the export stops.
    if (file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()))
        throw FileError(file.errorString().toStdString());
}

// ---- the workbook's other parts -------------------------------------------------

constexpr char kXmlHead[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr char kMainNs[] = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr char kRelNs[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// Text for the markup in UTF-8, escaped as element content; as an attribute's
// value, its quotes too.
std::string escapedUtf8(const QString &text, bool attribute = false)
{
    const QByteArray utf8 = text.toUtf8();
    // Seven bytes per UTF-8 byte is putEscaped's room; the string is then cut to what was written.
    std::string content(size_t(7 * utf8.size()), '\0');
    content.resize(size_t(putEscaped(content.data(), utf8.constData(), utf8.size(), false) - content.data()));
    if (!attribute)
        return content;
    // Only '"' still needs escaping for an attribute value; &, < and > were already turned into
    // entities above.
    std::string out;
    for (const char c : content)
        out += c == '"' ? "&quot;"sv : std::string_view(&c, 1);
    return out;
}

std::string contentTypes()
{
    return std::string(kXmlHead)
        + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
          "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
          "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
          "<Override PartName=\"/xl/workbook.xml\" "
          "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
          "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
          "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
          "<Override PartName=\"/xl/styles.xml\" "
          "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
          "</Types>";
}

std::string packageRels()
{
    return std::string(kXmlHead)
        + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
          "<Relationship Id=\"rId1\" "
          "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
          "Target=\"xl/workbook.xml\"/></Relationships>";
}

std::string workbookRels()
{
    return std::string(kXmlHead)
        + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
          "<Relationship Id=\"rId1\" "
          "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
          "Target=\"worksheets/sheet1.xml\"/>"
          "<Relationship Id=\"rId2\" "
          "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
          "Target=\"styles.xml\"/></Relationships>";
}

std::string styles()
{
    // The cellXfs follow the Style enum in order: 0 plain, 1 bold for the header, 2 the date
    // format 164, 3 the amount format 165, and 4 the built-in number format 1 for whole numbers.
    return std::string(kXmlHead) + "<styleSheet xmlns=\"" + kMainNs
        + "\"><numFmts count=\"2\"><numFmt numFmtId=\"164\" formatCode=\""
        + escapedUtf8(QString::fromUtf8(kDateFormat), true) + "\"/><numFmt numFmtId=\"165\" formatCode=\""
        + escapedUtf8(QString::fromUtf8(kAmountFormat), true)
        + "\"/></numFmts>"
          "<fonts count=\"2\"><font><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font>"
          "<font><b/><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font></fonts>"
          "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
          "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
          "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
          "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
          "<cellXfs count=\"5\">"
          "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
          "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyFont=\"1\"/>"
          "<xf numFmtId=\"164\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
          "<xf numFmtId=\"165\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
          "<xf numFmtId=\"1\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
          "</cellXfs><cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
          "</styleSheet>";
}

// The filter's range, "A1:T101", absolute when `absolute`.
std::string filterRange(const QList<QByteArray> &letters, qint64 lastRow, bool absolute)
{
    const std::string dollar = absolute ? "$" : "";
    // letters.last() holds the last column's letters: three columns and lastRow 101 give
    // "A1:C101", or "$A$1:$C$101" when absolute.
    return dollar + "A" + dollar + "1:" + dollar + letters.last().constData() + dollar + std::to_string(lastRow);
}

std::string workbook(const QString &sheetName, const QList<QByteArray> &letters, qint64 lastRow)
{
    const std::string name = escapedUtf8(sheetName, true);
    std::string out = std::string(kXmlHead) + "<workbook xmlns=\"" + kMainNs + "\" xmlns:r=\"" + kRelNs
        + "\"><sheets><sheet name=\"" + name + "\" sheetId=\"1\" r:id=\"rId1\"/></sheets>";
    // With no columns there is neither a filter nor its defined name. The sheet name is quoted,
    // with each ' doubled, as a reference to it needs.
    if (!letters.isEmpty()) {
        QString quoted = sheetName;
        quoted.replace(u'\'', QStringLiteral("''"));
        out += "<definedNames><definedName name=\"_xlnm._FilterDatabase\" localSheetId=\"0\" hidden=\"1\">"
            + escapedUtf8(u'\'' + quoted + u'\'') + "!" + filterRange(letters, lastRow, true)
            + "</definedName></definedNames>";
    }
    out += "</workbook>";
    return out;
}

// Excel's width of a column `pixels` wide, in its character units (a digit 7
// pixels wide, 5 of padding), as Excel stores it.
double columnWidth(int pixels)
{
    constexpr double kDigit = 7;
    constexpr double kPadding = 5;
    // For 100 pixels, (100 - 5) / 7 gives 13.57 characters. int(13.57 * 7 + 0.5) is 95, plus 5
    // makes 100, and int(100 / 7 * 256) / 256 stores 14.28515625.
    const double width = pixels <= 12 ? pixels / (kDigit + kPadding) : (pixels - kPadding) / kDigit;
    if (width <= 0)
        return 0;
    const double chars = width < 1 ? double(int(width * (kDigit + kPadding) + 0.5))
                                   : double(int(width * kDigit + 0.5) + kPadding);
    return double(int(chars / kDigit * 256.0)) / 256.0;
}

std::string sheetHead(const QList<Column> &columns)
{
    std::string out = std::string(kXmlHead) + "<worksheet xmlns=\"" + kMainNs + "\" xmlns:r=\"" + kRelNs + "\">";
    out += "<sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\">";
    // The frozen pane keeps the header row in view; it is only written when a header exists.
    if (!columns.isEmpty())
        out += "<pane ySplit=\"1\" topLeftCell=\"A2\" activePane=\"bottomLeft\" state=\"frozen\"/>"
               "<selection pane=\"bottomLeft\"/>";
    out += "</sheetView></sheetViews><sheetFormatPr defaultRowHeight=\"15\"/>";
    if (!columns.isEmpty()) {
        out += "<cols>";
        for (qsizetype c = 0; c < columns.size(); ++c) {
            char width[32];
            // to_chars with no format writes the shortest text that reads back as the same width.
            const auto [end, error] = std::to_chars(width, width + sizeof width, columnWidth(columns.at(c).width));
            const std::string index = std::to_string(c + 1);
            out += "<col min=\"" + index + "\" max=\"" + index + "\" width=\"" + std::string(width, end)
                + "\" customWidth=\"1\"/>";
        }
        out += "</cols>";
    }
    out += "<sheetData>";
    return out;
}

std::string sheetTail(const QList<QByteArray> &letters, qint64 lastRow)
{
    std::string out = "</sheetData>";
    // The autofilter spans from the header to lastRow, taking in every row written.
    if (!letters.isEmpty())
        out += "<autoFilter ref=\"" + filterRange(letters, lastRow, false) + "\"/>";
    out += "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/>"
           "</worksheet>";
    return out;
}

// A part of the workbook packed whole.
Entry packWhole(QFileDevice &file, const char *name, const std::string &text)
{
    Entry entry;
    entry.name = name;
    // The entry starts where the file now stands, and its header and packed bytes follow there at
    // once.
    entry.offset = quint64(file.pos());
    entry.size = text.size();
    entry.crc = quint32(crc32_z(crc32_z(0, nullptr, 0), reinterpret_cast<const Bytef *>(text.data()), text.size()));
    // Room from compressBound lets a single Z_FINISH call end the stream, and the status check
    // below confirms it.
    uLongf bound = compressBound(uLong(text.size())) + 16;
    std::string packed(bound, '\0');
    z_stream stream {};
    // Window bits of -15 make raw deflate with no zlib header or trailer, as a zip entry needs.
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw FileError("deflate not started");
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(text.data()));
    stream.avail_in = uInt(text.size());
    stream.next_out = reinterpret_cast<Bytef *>(packed.data());
    stream.avail_out = uInt(packed.size());
    const int status = deflate(&stream, Z_FINISH);
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    if (status != Z_STREAM_END)
        throw FileError("deflate failed");
    entry.packed = packed.size();
    writeAll(file, localHeader(entry));
    writeAll(file, packed);
    return entry;
}

} // namespace

// ---- Writer ---------------------------------------------------------------------

class Writer::Part::Private
{
public:
    Private(const QString &target, const QList<Column> &columns, const QList<QByteArray> &letters, qint64 firstRow)
        : columns(columns), letters(letters), spill(SpillFile::beside(target))
    {
        // rows is built in the body, after spill exists, and it holds references to this object's
        // own columns and letters, which outlive it.
        rows.emplace(*spill, this->columns, this->letters, firstRow);
    }

    // The part's own copies: it may be filled while the writer changes.
    const QList<Column> columns;
    const QList<QByteArray> letters;
    std::unique_ptr<QTemporaryFile> spill;
    std::optional<SheetRows> rows;
};

Writer::Part::Part(std::unique_ptr<Private> d) : d(std::move(d)) { }
Writer::Part::~Part() = default;

void Writer::Part::row(const QStringList &cells) { d->rows->row(cells); }

void Writer::Part::rows(const GridRecords &rows, int firstColumn, qsizetype begin, qsizetype end)
{
    d->rows->rows(rows, firstColumn, begin, end);
}

void Writer::Part::record(const GridRecords &layout, const char *bytes, qsizetype size, int firstColumn)
{
    d->rows->record(layout, bytes, size, firstColumn);
}

// Rows are counted here from 0 for the first record; sheet row 2 is record 0, because row 1 is the
// header.
qint64 Writer::Part::nextRow() const { return d->rows->nextRow() - 2; }

// Converts a record index back to a sheet row, by the same offset of 2 that nextRow() takes off.
void Writer::Part::startAt(qint64 firstRow) { d->rows->setNextRow(firstRow + 2); }

class Writer::Private
{
public:
    // The stretch's text follows the sheet's so far.
    void add(const Stretch &stretch)
    {
        // crc32_combine64 gives the CRC of the sheet so far followed by the stretch, using only
        // the two CRCs and the stretch's length.
        sheet.crc = quint32(crc32_combine64(sheet.crc, stretch.crc, z_off64_t(stretch.text)));
        sheet.size += stretch.text;
        sheet.packed += stretch.packed;
    }

    QSaveFile file;
    QString sheetName;
    QList<Column> columns;
    QList<QByteArray> letters; // of each column
    std::vector<Entry> entries;
    Entry sheet; // its check sum and sizes grow stretch by stretch
    std::optional<SheetRows> rows;
};

Writer::Writer(const QString &path, const QString &sheetName, const QList<Column> &columns)
    : d(std::make_unique<Private>())
{
    d->sheetName = sheetName;
    d->columns = columns;
    for (qsizetype c = 0; c < columns.size(); ++c)
        d->letters.append(columnLetters(c));
    d->file.setFileName(ProgramFolder::landingPath(path));
    // QSaveFile writes to a file of its own and puts it in place of the target only on commit().
    if (!d->file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw FileError(d->file.errorString().toStdString());
    // These two parts are written first, so the sheet, whose length is unknown, runs on until
    // commit writes the parts that follow it.
    d->entries.push_back(packWhole(d->file, "[Content_Types].xml", contentTypes()));
    d->entries.push_back(packWhole(d->file, "_rels/.rels", packageRels()));
    d->sheet.name = "xl/worksheets/sheet1.xml";
    // The sheet's local header is written now, with the CRC of no bytes and zero sizes; commit
    // writes it again at this same offset.
    d->sheet.zip64Local = true;
    d->sheet.crc = quint32(crc32_z(0, nullptr, 0));
    d->sheet.offset = quint64(d->file.pos());
    writeAll(d->file, localHeader(d->sheet));
    // Data rows are numbered from 2, and the header row written below takes row 1.
    d->rows.emplace(d->file, d->columns, d->letters, 2);
    std::string &text = d->rows->deflater().text();
    text += sheetHead(columns);
    if (!columns.isEmpty()) {
        RowMarkup header(d->letters);
        header.begin(text, 1);
        for (qsizetype c = 0; c < columns.size(); ++c) {
            const QByteArray caption = columns.at(c).caption.toUtf8();
            header.text(c, caption.constData(), caption.size(), false, Bold);
        }
        header.end();
    }
}

Writer::~Writer() = default;

void Writer::row(const QStringList &cells) { d->rows->row(cells); }

void Writer::rows(const GridRecords &rows, int firstColumn, qsizetype begin, qsizetype end)
{
    d->rows->rows(rows, firstColumn, begin, end);
}

void Writer::record(const GridRecords &layout, const char *bytes, qsizetype size, int firstColumn)
{
    d->rows->record(layout, bytes, size, firstColumn);
}

std::unique_ptr<Writer::Part> Writer::part(qint64 firstRow) const
{
    // The part is given a sheet row, record index + 2, and its spill file is placed beside the
    // file QSaveFile is writing.
    return std::unique_ptr<Part>(
        new Part(std::make_unique<Part::Private>(d->file.fileName(), d->columns, d->letters, firstRow + 2)));
}

qint64 Writer::nextRow() const { return d->rows->nextRow() - 2; }

void Writer::take(Part &part)
{
    SheetRows &own = *d->rows;
    SheetRows &theirs = *part.d->rows;
    const Stretch taken = theirs.deflater().endStretch();
    // A part that wrote nothing is skipped. Otherwise the writer's own stretch is ended with a
    // full flush, the part's packed bytes, which also end byte-aligned, are appended after it, and
    // both stretches' sums are added in file order.
    if (taken.text > 0) {
        d->add(own.deflater().endStretch());
        SpillFile::append(d->file, *part.d->spill);
        d->add(taken);
    }
    // Numbering carries on after the furthest row either one reached.
    own.setNextRow(std::max(own.nextRow(), theirs.nextRow()));
}

void Writer::commit()
{
    SheetRows &own = *d->rows;
    // nextRow is one past the last row begun, header included: with the header and 3 data rows it
    // is 5, so lastRow is 4.
    const qint64 lastRow = own.nextRow() - 1;
    own.deflater().text() += sheetTail(d->letters, lastRow);
    // The tail goes into the final block; add folds in everything packed since the last stretch
    // ended.
    d->add(own.deflater().finish());
    const qint64 end = d->file.pos();
    // The sheet's header is rewritten with its final check sum and sizes. Seeking back to end then
    // puts the remaining parts after the sheet's data.
    if (!d->file.seek(qint64(d->sheet.offset)))
        throw FileError(d->file.errorString().toStdString());
    writeAll(d->file, localHeader(d->sheet));
    if (!d->file.seek(end))
        throw FileError(d->file.errorString().toStdString());
    d->entries.push_back(d->sheet);
    d->entries.push_back(packWhole(d->file, "xl/workbook.xml", workbook(d->sheetName, d->letters, lastRow)));
    d->entries.push_back(packWhole(d->file, "xl/_rels/workbook.xml.rels", workbookRels()));
    d->entries.push_back(packWhole(d->file, "xl/styles.xml", styles()));

    const auto directoryStart = quint64(d->file.pos());
    std::string directory;
    for (const Entry &entry : d->entries)
        directory += centralHeader(entry);
    const quint64 directoryEnd = directoryStart + directory.size();
    // The zip64 end records are needed only when the directory starts at 4 GiB or beyond, or is
    // that large itself. The sheet's entry may use zip64 without them.
    const bool large = directoryStart >= kMax32 || directory.size() >= kMax32;
    if (large) {
        // The zip64 end of the directory, and where to find it.
        put32(directory, 0x06064b50);
        // 44 is the size of the zip64 end record after its first 12 bytes; both version fields are
        // 45, and the disk numbers are 0.
        put64(directory, 44);
        put16(directory, 45);
        put16(directory, 45);
        put32(directory, 0);
        put32(directory, 0);
        put64(directory, d->entries.size());
        put64(directory, d->entries.size());
        put64(directory, directoryEnd - directoryStart);
        put64(directory, directoryStart);
        // The locator names disk 0, the record's offset at directoryEnd and one disk in all.
        put32(directory, 0x07064b50);
        put32(directory, 0);
        put64(directory, directoryEnd);
        put32(directory, 1);
    }
    put32(directory, 0x06054b50);
    put16(directory, 0);
    put16(directory, 0);
    // The 16-bit counts hold the six entries this writer makes: two from the constructor and four
    // from commit.
    put16(directory, quint16(d->entries.size()));
    put16(directory, quint16(d->entries.size()));
    put32(directory, large ? kMax32 : quint32(directoryEnd - directoryStart));
    put32(directory, large ? kMax32 : quint32(directoryStart));
    put16(directory, 0);
    writeAll(d->file, directory);
    // The target is replaced only if every write succeeded; a throw before this point leaves it as
    // it was.
    if (!d->file.commit())
        throw FileError(d->file.errorString().toStdString());
}

void write(const QString &path, const QString &sheetName, const QList<Column> &columns, int rowCount,
    const std::function<QString(int row, int column)> &cell)
{
    Writer writer(path, sheetName, columns);
    QStringList cells;
    for (int r = 0; r < rowCount; ++r) {
        // cells is cleared and refilled for each row, so that its storage is reused.
        cells.clear();
        for (qsizetype c = 0; c < columns.size(); ++c)
            cells.append(cell(r, int(c)));
        writer.row(cells);
    }
    writer.commit();
}

void write(const QString &path, const QString &sheetName, const QList<Column> &columns, int rowCount,
    const GridRecords &rows, int firstColumn)
{
    Writer writer(path, sheetName, columns);
    // Only records that exist in the grid are read; a larger rowCount adds empty rows after them.
    const qsizetype records = std::min<qsizetype>(rows.size(), rowCount);
    // A part per core for a large grid; a small one is not worth a thread.
    const int parts = records < 2048 ? 1 : std::clamp(int(std::thread::hardware_concurrency()), 1, 4);
    // With 10000 records and 4 cores there are 4 parts: the writer itself takes records 0-2500,
    // and the parts take 2500-5000, 5000-7500 and 7500-10000.
    std::vector<std::unique_ptr<Writer::Part>> others;
    std::vector<std::exception_ptr> failures(static_cast<size_t>(parts));
    std::vector<std::thread> threads;
    for (int p = 1; p < parts; ++p) {
        // Each part starts at the sheet row of its first record, so row numbers run on across the
        // parts without a gap.
        others.push_back(writer.part(records * p / parts));
        threads.emplace_back([&, p] {
            try {
                others[size_t(p - 1)]->rows(rows, firstColumn, records * p / parts, records * (p + 1) / parts);
            } catch (...) {
                // Failures are stored by part; slot 0 belongs to the writer's own range.
                failures[size_t(p)] = std::current_exception();
            }
        });
    }
    try {
        writer.rows(rows, firstColumn, 0, records / parts);
    } catch (...) {
        failures[0] = std::current_exception();
    }
    // Every thread is joined before any failure is rethrown, so no thread outlives others,
    // failures or rows.
    for (std::thread &thread : threads)
        thread.join();
    for (const std::exception_ptr &failure : failures)
        if (failure)
            std::rethrow_exception(failure);
    // Parts are taken in order, so their stretches follow the writer's own rows in record order.
    for (const auto &part : others)
        writer.take(*part);
    // The rows past the records are empty: the filter still takes them in.
    for (qsizetype r = records; r < rowCount; ++r)
        writer.row({});
    // lastRow in commit counts the empty rows too, so the filter reaches row rowCount + 1.
    writer.commit();
}

} // namespace XlsxExport
