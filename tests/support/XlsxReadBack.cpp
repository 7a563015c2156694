/*
 * Reads back the first worksheet of an .xlsx file written by the exports, using libzip to get the
 * parts and QXmlStreamReader to parse them. The constructor loads the workbook, the first sheet,
 * the styles and the optional shared strings, then discards the archive. It resolves each cell's
 * style index through the cellXfs list to a number format and a bold flag, and each shared-string
 * index to its text. A failure stops the reading with m_error set, so ok() turns false; whatever
 * was filled in before stays.
 */
#include "XlsxReadBack.h"

#include <QFile>
#include <QXmlStreamReader>

#include <zip.h>

namespace {

// One part of the zip, whole; nothing when it is missing.
std::optional<QByteArray> readPart(zip_t *archive, const char *name)
{
    // zip_stat comes first, so a missing part gives nullopt without opening anything.
    zip_stat_t stat;
    if (zip_stat(archive, name, 0, &stat) != 0)
        return std::nullopt;
    zip_file_t *file = zip_fopen(archive, name, 0);
    if (!file)
        return std::nullopt;
    QByteArray bytes;
    char buffer[65536];
    zip_int64_t got = 0;
    // Reads in 64 KiB chunks until zip_fread returns 0 at the end or a negative value on error;
    // the last value tells which of the two happened.
    while ((got = zip_fread(file, buffer, sizeof buffer)) > 0)
        bytes.append(buffer, qsizetype(got));
    zip_fclose(file);
    // A read error drops the whole part rather than returning partial bytes.
    if (got < 0)
        return std::nullopt;
    return bytes;
}

// "AB12" as 0-based row 11, column 27.
QPair<int, int> cellAt(QStringView ref)
{
    int column = 0;
    qsizetype i = 0;
    while (i < ref.size() && ref.at(i).isLetter())
        column = column * 26 + (ref.at(i++).toUpper().unicode() - 'A' + 1);
    // A reference without digits gives toInt 0, and so row -1.
    return { ref.mid(i).toInt() - 1, column - 1 };
}

// The text of an element holding <t> pieces (a shared or inline string), read
// up to its end tag.
QString stringItem(QXmlStreamReader &xml)
{
    // The name of the element being read, si or is, marks where to stop.
    const QString end = xml.name().toString();
    QString text;
    while (!xml.atEnd()) {
        xml.readNext();
        // Rich text splits a string into runs, each with its own <t>; the pieces are joined in
        // order.
        if (xml.isStartElement() && xml.name() == QLatin1String("t"))
            text += xml.readElementText();
        else if (xml.isEndElement() && xml.name() == end)
            break;
    }
    return text;
}

} // namespace

XlsxReadBack::XlsxReadBack(const QString &path)
{
    int code = 0;
    // ZIP_CHECKCONS makes libzip check the archive's consistency on open, so a damaged file fails
    // here with its error text.
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!archive) {
        zip_error_t error;
        // A failed open yields only a code; the zip_error_t turns that code into a message.
        zip_error_init_with_code(&error, code);
        m_error = QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        return;
    }
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i)
        m_parts.append(QString::fromUtf8(zip_get_name(archive, zip_uint64_t(i), 0)));
    const auto workbook = readPart(archive, "xl/workbook.xml");
    const auto sheet = readPart(archive, "xl/worksheets/sheet1.xml");
    const auto styles = readPart(archive, "xl/styles.xml");
    const auto shared = readPart(archive, "xl/sharedStrings.xml");
    // Every part needed is in memory now; the archive was opened read-only, so it is discarded
    // without writing anything.
    zip_discard(archive);
    // sharedStrings is not required, since a sheet whose strings are all inline has none.
    if (!workbook || !sheet || !styles) {
        m_error = QStringLiteral("workbook, sheet or styles missing");
        return;
    }

    {
        QXmlStreamReader xml(*workbook);
        while (!xml.atEnd()) {
            // Only the first sheet element is read, which matches reading sheet1.xml above.
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("sheet")) {
                m_sheetName = xml.attributes().value(QLatin1String("name")).toString();
                break;
            }
        }
    }

    // Styles: the number formats and bold fonts of each cell format.
    QMap<int, QString> formats { { 0, {} }, { 1, QStringLiteral("0") }, { 2, QStringLiteral("0.00") },
        { 3, QStringLiteral("#,##0") }, { 4, QStringLiteral("#,##0.00") } };
    QList<bool> boldFonts;
    QList<QPair<int, int>> xfs; // numFmtId, fontId
    {
        QXmlStreamReader xml(*styles);
        // These flags count fonts and xf elements only inside <fonts> and <cellXfs>. Otherwise the
        // xf elements under cellStyleXfs would shift the indices that a cell's s attribute points
        // into.
        bool inFonts = false;
        bool inCellXfs = false;
        while (!xml.atEnd()) {
            xml.readNext();
            const auto name = xml.name();
            if (xml.isStartElement()) {
                if (name == QLatin1String("numFmt"))
                    formats.insert(xml.attributes().value(QLatin1String("numFmtId")).toInt(),
                        xml.attributes().value(QLatin1String("formatCode")).toString());
                else if (name == QLatin1String("fonts"))
                    inFonts = true;
                else if (name == QLatin1String("font") && inFonts)
                    boldFonts.append(false);
                else if (name == QLatin1String("b") && inFonts && !boldFonts.isEmpty())
                    boldFonts.last() = true;
                else if (name == QLatin1String("cellXfs"))
                    inCellXfs = true;
                else if (name == QLatin1String("xf") && inCellXfs)
                    xfs.append({ xml.attributes().value(QLatin1String("numFmtId")).toInt(),
                        xml.attributes().value(QLatin1String("fontId")).toInt() });
            } else if (xml.isEndElement()) {
                if (name == QLatin1String("fonts"))
                    inFonts = false;
                else if (name == QLatin1String("cellXfs"))
                    inCellXfs = false;
            }
        }
        // A styles error stops the reading before the sheet, since no cell format could be
        // resolved.
        if (xml.hasError()) {
            m_error = QStringLiteral("styles: ") + xml.errorString();
            return;
        }
    }

    QStringList strings;
    // Shared strings are kept in file order, so a cell's value, which is an index, selects its
    // text.
    if (shared) {
        QXmlStreamReader xml(*shared);
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("si"))
                strings.append(stringItem(xml));
        }
    }

    QXmlStreamReader xml(*sheet);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const auto name = xml.name();
        const QXmlStreamAttributes attributes = xml.attributes();
        if (name == QLatin1String("pane")) {
            // ySplit is the number of rows above the split; state is checked separately because a
            // split pane has ySplit without being frozen.
            m_frozenRows = attributes.value(QLatin1String("ySplit")).toInt();
            m_frozen = attributes.value(QLatin1String("state")) == QLatin1String("frozen");
        } else if (name == QLatin1String("col")) {
            const int first = attributes.value(QLatin1String("min")).toInt();
            const int last = attributes.value(QLatin1String("max")).toInt();
            // min and max are 1-based and inclusive: a col element with min 2 and max 4 sets
            // widths for 0-based columns 1, 2 and 3.
            for (int c = first; c <= last; ++c)
                m_widths.insert(c - 1, attributes.value(QLatin1String("width")).toDouble());
        } else if (name == QLatin1String("autoFilter")) {
            m_autoFilter = attributes.value(QLatin1String("ref")).toString();
        } else if (name == QLatin1String("c")) {
            const QPair<int, int> at = cellAt(attributes.value(QLatin1String("r")));
            XlsxCellRead cell;
            cell.exists = true;
            cell.type = attributes.hasAttribute(QLatin1String("t")) ? attributes.value(QLatin1String("t")).toString()
                                                                    : QStringLiteral("n");
            // A missing s reads as 0, the first cell format.
            const int style = attributes.value(QLatin1String("s")).toInt();
            // A style index outside the cellXfs list leaves the format empty and bold false.
            if (style >= 0 && style < xfs.size()) {
                cell.format = formats.value(xfs.at(style).first);
                // boldFonts.value gives false for a fontId past the end of the list.
                cell.bold = boldFonts.value(xfs.at(style).second);
            }
            // This loop reads up to the cell's own end tag, so the outer loop resumes after the
            // cell.
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isStartElement() && xml.name() == QLatin1String("v"))
                    cell.value = xml.readElementText();
                else if (xml.isStartElement() && xml.name() == QLatin1String("is"))
                    cell.value = stringItem(xml);
                else if (xml.isEndElement() && xml.name() == QLatin1String("c"))
                    break;
            }
            // For shared-string cells the index read from <v> is replaced by the text; an index
            // out of range gives an empty string.
            if (cell.type == QLatin1String("s"))
                cell.value = strings.value(cell.value.toInt());
            // A repeated reference replaces the earlier cell.
            m_cells.insert(at, cell);
            // The counts are extents, not numbers of filled cells: a lone cell at 0-based row 4,
            // column 2 gives 5 rows and 3 columns.
            m_rows = std::max(m_rows, at.first + 1);
            m_columns = std::max(m_columns, at.second + 1);
        }
    }
    // A sheet error sets m_error but keeps the cells read up to that point.
    if (xml.hasError())
        m_error = QStringLiteral("sheet: ") + xml.errorString();
}
