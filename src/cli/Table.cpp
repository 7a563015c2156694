/*
 * Builds typed cells and renders a header-plus-rows table as column-aligned text, as
 * semicolon-separated CSV or as indented JSON. A cell keeps its display text and, for numbers, the
 * raw value: text and CSV print the text, while JSON prints the number or null. The CSV row
 * helpers are public so that callers can append rows of their own after a rendered table, as the
 * monthly totals row does.
 */
#include "Table.h"

#include "framework/Text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <vector>

Cell Cell::fromNumber(double value)
{
    Cell cell(Text::fromNumber(value));
    cell.kind = Kind::Number;
    cell.number = value;
    return cell;
}

Cell Cell::fromAmount(double value)
{
    // An amount starts as a plain number, so its kind and raw value stay Number; only the
    // displayed text is reformatted.
    Cell cell = fromNumber(value);
    cell.text = Text::amountText(cell.text);
    return cell;
}

Cell Cell::fromDate(const QString &date)
{
    Cell cell(date);
    cell.kind = Kind::Date;
    return cell;
}

Cell Cell::none(Kind kind)
{
    // The missing flag makes JSON give null even though text and CSV show "-".
    Cell cell(QStringLiteral("-"));
    cell.kind = kind;
    cell.missing = true;
    return cell;
}

std::optional<Format> formatFromName(const QString &name)
{
    if (name == QLatin1String("testo"))
        return Format::Text;
    if (name == QLatin1String("csv"))
        return Format::Csv;
    if (name == QLatin1String("json"))
        return Format::Json;
    return std::nullopt;
}

namespace {

// Only ";", a quote and line breaks force quoting; a decimal comma does not, because ";" is the
// separator.
bool needsQuotes(QStringView text)
{
    return text.contains(u';') || text.contains(u'"') || text.contains(u'\n') || text.contains(u'\r');
}

void appendCell(QString &out, QStringView text)
{
    if (!needsQuotes(text)) {
        out += text;
        return;
    }
    out += u'"';
    // Each quote is doubled inside the surrounding quotes, e.g. a"b is written as "a""b".
    for (QChar c : text) {
        if (c == u'"')
            out += u'"';
        out += c;
    }
    out += u'"';
}

} // namespace

QString csvCell(const QString &text)
{
    if (!needsQuotes(text))
        return text;
    QString quoted;
    appendCell(quoted, text);
    return quoted;
}

void appendCsvRow(QString &out, std::span<const QStringView> cells)
{
    for (size_t c = 0; c < cells.size(); ++c) {
        if (c > 0)
            out += u';';
        appendCell(out, cells[c]);
    }
    // Every row ends in CRLF, the last one included.
    out += QStringLiteral("\r\n");
}

namespace {

QStringList texts(const QList<Cell> &row)
{
    QStringList out;
    out.reserve(row.size());
    for (const Cell &cell : row)
        out.append(cell.text);
    return out;
}

QString renderText(const Table &table)
{
    // Only the header's columns get a width, starting at the caption's length; row cells past the
    // header's count widen nothing.
    QList<qsizetype> widths;
    for (const QString &caption : table.header)
        widths.append(caption.size());
    for (const QList<Cell> &row : table.rows)
        for (qsizetype c = 0; c < row.size() && c < widths.size(); ++c)
            widths[c] = std::max(widths[c], row.at(c).text.size());
    auto line = [&](const QStringList &cells) {
        QString out;
        for (qsizetype c = 0; c < cells.size(); ++c) {
            if (c > 0)
                out += QStringLiteral("  ");
            // The last cell is not padded, so no line ends in spaces. With widths 4 and 6, the
            // cells "ab" and "x" give "ab" padded to 4, two spaces, then "x".
            out += c + 1 < cells.size() ? cells.at(c).leftJustified(widths.value(c)) : cells.at(c);
        }
        return out + u'\n';
    };
    QString out = line(table.header);
    for (const QList<Cell> &row : table.rows)
        out += line(texts(row));
    // Footer lines appear in the text form only.
    for (const QString &text : table.footer)
        out += text + u'\n';
    return out;
}

QString renderCsv(const Table &table)
{
    QString out;
    auto line = [&out](const QStringList &cells) {
        std::vector<QStringView> views(cells.cbegin(), cells.cend());
        appendCsvRow(out, views);
    };
    // CSV gets the header and the rows only: no footer and no totals.
    line(table.header);
    for (const QList<Cell> &row : table.rows)
        line(texts(row));
    return out;
}

QJsonValue jsonValue(const Cell &cell)
{
    switch (cell.kind) {
    case Cell::Kind::Number:
        // A number cell with empty text is also given as null, so a blank is not read as zero.
        return cell.missing || cell.text.isEmpty() ? QJsonValue() : QJsonValue(cell.number);
    case Cell::Kind::Date:
        return cell.missing || cell.text.isEmpty() ? QJsonValue() : QJsonValue(cell.text);
    case Cell::Kind::Text:
        break;
    }
    // A Text cell always gives its string, so none(Kind::Text) yields "-" rather than null.
    return cell.text;
}

QString renderJson(const Table &table)
{
    QJsonArray array;
    for (const QList<Cell> &row : table.rows) {
        QJsonObject object;
        // The keys come from the header. A row shorter than the header gets empty strings for its
        // missing cells, and cells past the header are dropped. A repeated caption keeps only the
        // later value.
        for (qsizetype c = 0; c < table.header.size(); ++c)
            object.insert(table.header.at(c), jsonValue(row.value(c)));
        array.append(object);
    }
    // Without totals the output is a bare array; with totals it becomes an object holding "righe"
    // and "totali".
    if (table.totals.isEmpty())
        return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Indented));
    QJsonObject totals;
    for (const auto &[name, cell] : table.totals)
        totals.insert(name, jsonValue(cell));
    const QJsonObject whole { { QStringLiteral("righe"), array }, { QStringLiteral("totali"), totals } };
    return QString::fromUtf8(QJsonDocument(whole).toJson(QJsonDocument::Indented));
}

} // namespace

QString render(const Table &table, Format format)
{
    // Text is both the explicit case and the fallback for any other value.
    switch (format) {
    case Format::Csv:
        return renderCsv(table);
    case Format::Json:
        return renderJson(table);
    case Format::Text:
        break;
    }
    return renderText(table);
}
