/*
 * Reads an imported spreadsheet into a Sheet of numbered rows of trimmed text cells, dropping rows
 * whose cells are all blank. read chooses the reader by the first bytes: a zip package goes to
 * parseXlsx, anything else to parseCsv. The CSV path decodes the bytes, picks the separator from
 * the first line and splits cells by hand. The .xlsx path unpacks the workbook, shared-string and
 * style parts under size checks, finds the first sheet and turns each cell's stored value into
 * text, with dates and times formatted by the cell's style. Both paths pass rows through addRow,
 * which enforces the column and row limits and throws ReadError with an Italian reason.
 */
#include "SheetFile.h"

#include "Cp1252.h"
#include "Text.h"

#include <QDate>
#include <QFile>
#include <QHash>
#include <QStringDecoder>
#include <QTime>
#include <QXmlStreamReader>

#include <zip.h>

#include <cmath>
#include <memory>

namespace SheetFile {

namespace {

// ---- CSV ----------------------------------------------------------------------

QString decodeText(const QByteArray &bytes)
{
    // A byte order mark decides the encoding and is dropped from the text.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        return utf16.decode(QByteArrayView(bytes).sliced(2));
    }
    // Without a mark: UTF-8 when every byte fits it, else the Windows code page
    // that spreadsheet programs write on Italian machines.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    // hasError is set by any byte sequence that is not valid UTF-8, which sends the whole file to
    // the code page.
    if (!utf8.hasError())
        return text;
    return Cp1252::decode(bytes);
}

QChar detectSeparator(const QString &text)
{
    int semicolons = 0;
    int commas = 0;
    int tabs = 0;
    bool quoted = false;
    // Only the first line outside quotes is counted; separators and line breaks inside a quoted
    // field are passed over.
    for (const QChar c : text) {
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && (c == u'\n' || c == u'\r'))
            break;
        else if (!quoted && c == u';')
            ++semicolons;
        else if (!quoted && c == u',')
            ++commas;
        else if (!quoted && c == u'\t')
            ++tabs;
    }
    // Ties favour the semicolon, because tabs must outnumber both and commas must outnumber
    // semicolons: "a;b,c" gives ';', and a first line with none of them gives ';' too.
    if (tabs > semicolons && tabs > commas)
        return u'\t';
    return commas > semicolons ? u',' : u';';
}

void addRow(Sheet &sheet, int number, QStringList &cells)
{
    bool any = false;
    for (QString &cell : cells) {
        cell = Text::trimmed(cell);
        any = any || !cell.isEmpty();
    }
    // The column limit is checked before the blank test, so even an all-blank row with too many
    // separators is refused.
    if (cells.size() > kMaxColumns)
        throw ReadError(QStringLiteral("la riga %1 ha più di %2 colonne").arg(number).arg(kMaxColumns));
    // A blank row is dropped, but its number was already used, so later rows keep their position
    // in the file.
    if (any) {
        if (sheet.rows.size() >= kMaxRows)
            throw ReadError(QStringLiteral("il file ha più di %1 righe").arg(kMaxRows));
        sheet.rows.append({ number, cells });
    }
    cells.clear();
}

// ---- .xlsx ----------------------------------------------------------------------

struct ZipDeleter {
    // zip_discard closes the archive without writing anything back.
    void operator()(zip_t *archive) const { zip_discard(archive); }
};
using ZipArchive = std::unique_ptr<zip_t, ZipDeleter>;

const QString kNotXlsx = QStringLiteral("il file non è una cartella di lavoro di Excel (.xlsx) leggibile");

// One part of the package, unpacked; nothing when the package lacks it. A part
// whose unpacked size is out of all proportion to its packed size, or simply too
// large, is refused before anything is unpacked, and the unpacking stops at the
// size the package declares (libzip checks it and the part's checksum).
std::optional<QByteArray> part(zip_t *archive, const char *name)
{
    const zip_int64_t index = zip_name_locate(archive, name, ZIP_FL_NOCASE);
    if (index < 0)
        return std::nullopt;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive, zip_uint64_t(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        throw ReadError(kNotXlsx);
    const quint64 size = st.size;
    // Without a known packed size the ratio is taken against the size itself, which passes.
    const quint64 packed = (st.valid & ZIP_STAT_COMP_SIZE) ? st.comp_size : size;
    // The ratio test applies only above 1 MiB, and a packed size of 0 counts as 1; a 2 MiB part
    // packed into 1 KiB has ratio 2048 and is refused when that exceeds kMaxPackRatio.
    if (size > quint64(kMaxPartBytes)
        || (size > 1024 * 1024 && size / std::max<quint64>(packed, 1) > quint64(kMaxPackRatio)))
        throw ReadError(QStringLiteral("il file contiene dati compressi di dimensioni anomale e non viene letto"));
    zip_file_t *file = zip_fopen_index(archive, zip_uint64_t(index), 0);
    if (!file)
        throw ReadError(kNotXlsx);
    QByteArray data(qsizetype(size), Qt::Uninitialized);
    qint64 got = 0;
    bool failed = false;
    while (got < qint64(size)) {
        const zip_int64_t n = zip_fread(file, data.data() + got, size - quint64(got));
        // A return of zero before the declared size means the part ended early; that and a read
        // error both refuse the part.
        if (n <= 0) {
            failed = n < 0 || got < qint64(size);
            break;
        }
        got += n;
    }
    // A read past the declared size means the package lies about it.
    char extra;
    if (!failed && zip_fread(file, &extra, 1) != 0)
        failed = true;
    // An error reported on closing also refuses the part, even after every byte was read.
    if (zip_fclose(file) != 0)
        failed = true;
    if (failed)
        throw ReadError(kNotXlsx);
    return data;
}

// The text of every <t> inside the current element, rich-text runs joined;
// phonetic hints (<rPh>) left out.
QString innerText(QXmlStreamReader &xml)
{
    QString text;
    const QString element = xml.name().toString();
    // Depth starts at 1 for the caller's element, so the loop stops at that element's matching end
    // tag.
    int depth = 1;
    int phonetic = 0;
    while (depth > 0 && !xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            ++depth;
            // Runs under <rPh> are skipped by counting how deep inside such elements the reader
            // is.
            if (xml.name() == u"rPh")
                ++phonetic;
            else if (xml.name() == u"t" && phonetic == 0) {
                // readElementText consumes the </t> end tag, so the depth it added is taken back
                // here.
                text += xml.readElementText();
                --depth;
            }
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            if (xml.name() == u"rPh")
                --phonetic;
            break;
        default:
            break;
        }
    }
    return text;
}

QStringList sharedStrings(const QByteArray &xmlBytes)
{
    QStringList strings;
    QXmlStreamReader xml(xmlBytes);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"si") {
            // A package with more than four times kMaxRows shared strings is refused.
            if (strings.size() >= kMaxRows * 4)
                throw ReadError(kNotXlsx);
            // The position in this list is the index that a cell of type s stores as its value.
            strings.append(innerText(xml));
        }
    }
    if (xml.hasError())
        throw ReadError(kNotXlsx);
    return strings;
}

enum class Shown { Number, Date, Time };

// A number format's kind from its code: dates have days or years, times hours
// or seconds; quoted text, [colours] and escaped characters do not count.
Shown formatKind(const QString &code)
{
    bool date = false;
    bool time = false;
    bool quoted = false;
    bool bracket = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        // Case is folded; the letter m sets neither flag, so "mm" alone counts as a Number.
        const QChar c = code.at(i).toLower();
        if (quoted) {
            quoted = c != u'"';
            continue;
        }
        if (bracket) {
            if (c == u']')
                bracket = false;
            else if (c == u'h' || c == u's')
                time = true; // [h]:mm elapsed hours
            continue;
        }
        // A backslash, _ or * takes the next character, which is skipped unread, so "\d" does not
        // mark a date.
        if (c == u'"')
            quoted = true;
        else if (c == u'[')
            bracket = true;
        else if (c == u'\\' || c == u'_' || c == u'*')
            ++i;
        else if (c == u'd' || c == u'y')
            date = true;
        else if (c == u'h' || c == u's')
            time = true;
    }
    // Date wins over time, so a code with both days and hours is a Date, and serialText then shows
    // only its date part.
    return date ? Shown::Date : time ? Shown::Time : Shown::Number;
}

Shown builtinKind(int id)
{
    // Built-in format ids have no numFmt element of their own; only these ranges are treated as
    // dates or times.
    if ((id >= 14 && id <= 17) || id == 22 || (id >= 27 && id <= 36) || (id >= 50 && id <= 58))
        return Shown::Date;
    if ((id >= 18 && id <= 21) || (id >= 45 && id <= 47))
        return Shown::Time;
    return Shown::Number;
}

// The kind of each cell style (the s attribute of a cell indexes cellXfs).
QList<Shown> cellStyles(const QByteArray &xmlBytes)
{
    QHash<int, Shown> custom;
    QList<Shown> styles;
    QXmlStreamReader xml(xmlBytes);
    bool inCellXfs = false;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            // An xf looks its id up among the custom formats read so far in this single pass, then
            // among the built-in ids.
            if (xml.name() == u"numFmt")
                custom.insert(xml.attributes().value(QLatin1String("numFmtId")).toInt(),
                    formatKind(xml.attributes().value(QLatin1String("formatCode")).toString()));
            else if (xml.name() == u"cellXfs")
                inCellXfs = true;
            else if (inCellXfs && xml.name() == u"xf") {
                // Only xf elements inside cellXfs are appended, so a list index matches a cell's s
                // attribute.
                const int id = xml.attributes().value(QLatin1String("numFmtId")).toInt();
                styles.append(custom.contains(id) ? custom.value(id) : builtinKind(id));
            }
        } else if (token == QXmlStreamReader::EndElement && xml.name() == u"cellXfs") {
            inCellXfs = false;
        }
    }
    return styles;
}

struct Workbook {
    // This default path stays when the workbook names no sheet, has no relationships part, or no
    // relationship matches.
    QString sheetPath = QStringLiteral("xl/worksheets/sheet1.xml");
    bool date1904 = false;
};

Workbook workbook(zip_t *archive)
{
    Workbook book;
    const auto bytes = part(archive, "xl/workbook.xml");
    if (!bytes)
        throw ReadError(kNotXlsx);
    QString firstId;
    QXmlStreamReader xml(*bytes);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"workbookPr") {
            const auto value = xml.attributes().value(QLatin1String("date1904"));
            book.date1904 = value == u"1" || value == u"true";
        } else if (xml.name() == u"sheet" && firstId.isEmpty()) {
            // Only the first sheet counts, and its relationship id is taken from any attribute
            // named id, whatever its prefix.
            for (const QXmlStreamAttribute &attribute : xml.attributes())
                if (attribute.name() == u"id")
                    firstId = attribute.value().toString();
        }
    }
    if (firstId.isEmpty())
        return book;
    const auto rels = part(archive, "xl/_rels/workbook.xml.rels");
    if (!rels)
        return book;
    QXmlStreamReader relXml(*rels);
    while (!relXml.atEnd()) {
        if (relXml.readNext() == QXmlStreamReader::StartElement && relXml.name() == u"Relationship"
            && relXml.attributes().value(QLatin1String("Id")) == firstId) {
            QString target = relXml.attributes().value(QLatin1String("Target")).toString();
            // A leading slash makes the target relative to the package root; otherwise it is
            // relative to xl/.
            if (target.startsWith(u'/'))
                target = target.mid(1);
            else
                target = QStringLiteral("xl/") + target;
            book.sheetPath = target;
        }
    }
    return book;
}

// Column index of a reference such as "C7"; -1 when there is none.
int columnOf(QStringView reference)
{
    int column = 0;
    qsizetype i = 0;
    for (; i < reference.size() && reference.at(i).isLetter(); ++i) {
        // Letters count in base 26 with A = 1: "AB7" gives 1, then 1*26 + 2 = 28, which is
        // returned as index 27.
        column = column * 26 + (reference.at(i).toUpper().unicode() - u'A' + 1);
        // Capping at kMaxColumns keeps a long run of letters from overflowing, and the caller then
        // refuses the cell as having too many columns.
        if (column > kMaxColumns)
            return kMaxColumns;
    }
    return i == 0 ? -1 : column - 1;
}

int rowOf(QStringView reference)
{
    qsizetype i = 0;
    while (i < reference.size() && reference.at(i).isLetter())
        ++i;
    bool ok = false;
    const int row = reference.mid(i).toInt(&ok);
    // Returns 0 when no number follows the letters, and the caller treats 0 as no row given.
    return ok ? row : 0;
}

QString serialText(double value, Shown shown, bool date1904)
{
    if (shown == Shown::Date && value >= 1) {
        // The whole days give the date; the fraction of a day is dropped for a Date.
        const qint64 days = qint64(std::floor(value));
        QDate date;
        // Serials below 60 and above 60 count from bases one day apart, so both sides of the
        // nonexistent day land correctly; 60 itself leaves the date invalid and falls through to
        // the plain number.
        if (date1904)
            date = QDate(1904, 1, 1).addDays(days);
        else if (days < 60)
            date = QDate(1899, 12, 31).addDays(days);
        else if (days > 60) // 60 is the 29/02/1900 that never was
            date = QDate(1899, 12, 30).addDays(days);
        if (date.isValid())
            return Text::formatDate(date);
    }
    // A fraction below one day under a date style is shown as a time.
    if (shown == Shown::Time || (shown == Shown::Date && value >= 0 && value < 1)) {
        const double fraction = value - std::floor(value);
        // Minutes are rounded and wrapped at a day: 0.75 gives 1080 minutes, which is 18:00, and
        // 0.99999 rounds to 1440 and wraps to 00:00.
        const int minutes = int(std::lround(fraction * 24 * 60)) % (24 * 60);
        return Text::formatTime(QTime(minutes / 60, minutes % 60));
    }
    return Text::fromNumber(value);
}

} // namespace

QString columnLetters(int index)
{
    QString letters;
    // The reverse of columnOf in bijective base 26: index 27 gives n = 28 and letter B, then n = 1
    // and letter A, so "AB".
    for (int n = index + 1; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar(u'A' + (n - 1) % 26));
    return letters;
}

Sheet parseCsv(const QByteArray &bytes)
{
    Sheet sheet;
    sheet.format = QStringLiteral("CSV");
    const QString text = decodeText(bytes);
    const QChar separator = detectSeparator(text);
    QStringList cells;
    QString cell;
    bool quoted = false;
    // A quote opens quoting only once per cell and only while the cell holds nothing but blanks;
    // anywhere else it is an ordinary character.
    bool wasQuoted = false;
    int number = 1;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == u'"') {
                // Inside quotes, a doubled quote is one literal quote and a single quote closes;
                // anything after the closing quote is appended to the same cell, so "ab"c reads
                // abc.
                if (i + 1 < size && text.at(i + 1) == u'"') {
                    cell += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                cell += c;
            }
        } else if (c == u'"' && !wasQuoted && Text::trimmed(cell).isEmpty()) {
            quoted = true;
            wasQuoted = true;
            // Blanks typed before the opening quote are dropped.
            cell.clear();
        } else if (c == separator) {
            cells.append(cell);
            cell.clear();
            wasQuoted = false;
        } else if (c == u'\r' || c == u'\n') {
            // A CRLF pair ends one row, not two; line breaks inside quotes stay in the cell and do
            // not advance the row number.
            if (c == u'\r' && i + 1 < size && text.at(i + 1) == u'\n')
                ++i;
            cells.append(cell);
            cell.clear();
            wasQuoted = false;
            addRow(sheet, number++, cells);
        } else {
            cell += c;
        }
    }
    // number is still the row where the unclosed quote began, since quoted line breaks do not
    // advance it.
    if (quoted)
        throw ReadError(QStringLiteral("alla riga %1 le virgolette aperte non sono mai chiuse").arg(number));
    // A last row without a final line break is still added; an empty text adds no row.
    if (!cell.isEmpty() || !cells.isEmpty()) {
        cells.append(cell);
        addRow(sheet, number, cells);
    }
    return sheet;
}

Sheet parseXlsx(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ReadError(QStringLiteral("il file non si può aprire"));
    if (file.size() > kMaxFileBytes)
        throw ReadError(QStringLiteral("il file è troppo grande per essere importato (oltre %1 MB)")
                .arg(kMaxFileBytes / (1024 * 1024)));
    const QByteArray bytes = file.readAll();
    if (bytes.size() != file.size())
        throw ReadError(QStringLiteral("il file non si può leggere per intero"));

    zip_error_t error;
    zip_error_init(&error);
    // The buffer source does not own the bytes; bytes is declared before archive, so it is
    // destroyed after it.
    zip_source_t *source = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
    if (!source)
        throw ReadError(kNotXlsx);
    // Without libzip's strict consistency check: the workbooks libxlsxwriter
    // writes in its constant-memory mode (as other programs do) fail it, yet
    // are sound. Each part is still held to the size its directory entry
    // declares and to its checksum when it is unpacked.
    ZipArchive archive(zip_open_from_source(source, ZIP_RDONLY, &error));
    zip_error_fini(&error);
    if (!archive) {
        // When opening fails, the archive has not taken the source, so the source is freed here.
        zip_source_free(source);
        throw ReadError(kNotXlsx);
    }

    const Workbook book = workbook(archive.get());
    QStringList strings;
    // Shared strings and styles are optional: without them a cell of type s fails its index check,
    // and every number is shown as a plain number.
    if (const auto shared = part(archive.get(), "xl/sharedStrings.xml"))
        strings = sharedStrings(*shared);
    QList<Shown> styles;
    if (const auto styleBytes = part(archive.get(), "xl/styles.xml"))
        styles = cellStyles(*styleBytes);
    const auto sheetBytes = part(archive.get(), book.sheetPath.toUtf8().constData());
    if (!sheetBytes)
        throw ReadError(kNotXlsx);

    Sheet sheet;
    sheet.format = QStringLiteral("Excel (.xlsx)");
    QXmlStreamReader xml(*sheetBytes);
    QStringList cells;
    int rowNumber = 0;
    int lastRow = 0;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement && xml.name() == u"row") {
            const int given = xml.attributes().value(QLatin1String("r")).toInt();
            // A row without r follows the previous one; rows must rise strictly, and the cap at
            // twice kMaxRows still allows gaps between them.
            rowNumber = given > 0 ? given : lastRow + 1;
            if (rowNumber <= lastRow || rowNumber > kMaxRows * 2)
                throw ReadError(kNotXlsx);
            cells.clear();
        } else if (token == QXmlStreamReader::EndElement && xml.name() == u"row") {
            lastRow = rowNumber;
            addRow(sheet, rowNumber, cells);
        } else if (token == QXmlStreamReader::StartElement && xml.name() == u"c") {
            const auto attributes = xml.attributes();
            // A reference such as C7 places the cell, so skipped cells stay empty; without a
            // reference the cell goes after the cells read so far.
            int column = columnOf(attributes.value(QLatin1String("r")));
            if (column < 0)
                column = int(cells.size());
            if (column >= kMaxColumns)
                throw ReadError(QStringLiteral("la riga %1 ha più di %2 colonne").arg(rowNumber).arg(kMaxColumns));
            // A reference naming a different row than its <row> element is refused.
            if (const int inRef = rowOf(attributes.value(QLatin1String("r"))); inRef != 0 && inRef != rowNumber)
                throw ReadError(kNotXlsx);
            const QString type = attributes.value(QLatin1String("t")).toString();
            // A missing s gives style 0, and an index beyond the styles read falls back to Number
            // below.
            const int style = attributes.value(QLatin1String("s")).toInt();
            QString value;
            QString inline_;
            bool hasInline = false;
            while (!xml.atEnd()) {
                const auto inner = xml.readNext();
                if (inner == QXmlStreamReader::EndElement && xml.name() == u"c")
                    break;
                if (inner != QXmlStreamReader::StartElement)
                    continue;
                if (xml.name() == u"v")
                    value = xml.readElementText();
                else if (xml.name() == u"is") {
                    inline_ = innerText(xml);
                    hasInline = true;
                }
            }
            QString text;
            if (type == u"s") {
                bool ok = false;
                const int index = value.toInt(&ok);
                if (!ok || index < 0 || index >= strings.size())
                    throw ReadError(kNotXlsx);
                text = strings.at(index);
            } else if (type == u"inlineStr" || hasInline) {
                // Any cell with an <is> child is read as inline text, whatever its type says.
                text = inline_;
            } else if (type == u"str" || type == u"e") {
                text = value;
            } else if (type == u"b") {
                // A boolean becomes Text::kYes only for the value 1 and Text::kNo otherwise.
                text = value.trimmed() == u"1" ? Text::kYes : Text::kNo;
            } else if (!value.isEmpty()) {
                bool ok = false;
                const double number = value.toDouble(&ok);
                if (!ok)
                    throw ReadError(kNotXlsx);
                text = serialText(number, styles.value(style, Shown::Number), book.date1904);
            }
            // Pads the row with empty cells up to the column; a second cell at the same column
            // replaces the first.
            while (cells.size() <= column)
                cells.append(QString());
            cells[column] = text;
        }
    }
    if (xml.hasError())
        throw ReadError(kNotXlsx);
    return sheet;
}

Sheet read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ReadError(QStringLiteral("il file non si può aprire"));
    if (file.size() > kMaxFileBytes)
        throw ReadError(QStringLiteral("il file è troppo grande per essere importato (oltre %1 MB)")
                .arg(kMaxFileBytes / (1024 * 1024)));
    // The zip signature sends the file to the .xlsx reader whatever its name; the file is closed
    // first because parseXlsx opens it again.
    if (file.peek(4) == QByteArray("PK\x03\x04", 4)) {
        file.close();
        return parseXlsx(path);
    }
    const QByteArray bytes = file.readAll();
    if (bytes.size() != file.size())
        throw ReadError(QStringLiteral("il file non si può leggere per intero"));
    return parseCsv(bytes);
}

} // namespace SheetFile
