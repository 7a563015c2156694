#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <span>

// What a listing prints: a header and rows of text cells, written as aligned text,
// as CSV for Italian spreadsheets (";" between cells, decimal comma, UTF-8) or as
// JSON (an array of objects keyed by the header).
struct Table {
    QStringList header;
    QList<QStringList> rows;
    // Lines printed after the rows in text form only (totals, notes).
    QStringList footer;
};

enum class Format { Text, Csv, Json };

std::optional<Format> formatFromName(const QString &name);

QString render(const Table &table, Format format);

// One CSV cell: quoted when it holds ";", a quote or a line break.
QString csvCell(const QString &text);
// One CSV row, its line break included, appended to `out`.
void appendCsvRow(QString &out, std::span<const QStringView> cells);
