#include "Table.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <vector>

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
    out += QStringLiteral("\r\n");
}

namespace {

QString renderText(const Table &table)
{
    QList<qsizetype> widths;
    for (const QString &caption : table.header)
        widths.append(caption.size());
    for (const QStringList &row : table.rows)
        for (qsizetype c = 0; c < row.size() && c < widths.size(); ++c)
            widths[c] = std::max(widths[c], row.at(c).size());
    auto line = [&](const QStringList &cells) {
        QString out;
        for (qsizetype c = 0; c < cells.size(); ++c) {
            if (c > 0)
                out += QStringLiteral("  ");
            out += c + 1 < cells.size() ? cells.at(c).leftJustified(widths.value(c)) : cells.at(c);
        }
        return out + u'\n';
    };
    QString out = line(table.header);
    for (const QStringList &row : table.rows)
        out += line(row);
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
    line(table.header);
    for (const QStringList &row : table.rows)
        line(row);
    return out;
}

QString renderJson(const Table &table)
{
    QJsonArray array;
    for (const QStringList &row : table.rows) {
        QJsonObject object;
        for (qsizetype c = 0; c < table.header.size(); ++c)
            object.insert(table.header.at(c), row.value(c));
        array.append(object);
    }
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Indented));
}

} // namespace

QString render(const Table &table, Format format)
{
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
