#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <span>
#include <utility>

// One value of a listing, typed: text, a number, an amount or a date. Text and
// CSV show `text`; JSON gives numbers as numbers, dates as "dd/mm/yyyy" strings
// and an empty number or date as null.
struct Cell {
    enum class Kind { Text, Number, Date };
    Kind kind = Kind::Text;
    QString text;
    double number = 0;
    bool missing = false; // a number that could not be worked out

    Cell() = default;
    Cell(QString value) : text(std::move(value)) { }
    Cell(const char16_t *value) : text(QString::fromUtf16(value)) { }
    static Cell fromNumber(double value); // shortest form with ","
    static Cell fromAmount(double value); // two decimals at least
    static Cell fromDate(const QString &date); // "dd/mm/yyyy", or empty for none
    static Cell none(Kind kind); // no value: "-" in text and CSV, null in JSON
};

// What a listing prints: a header and rows of cells, written as aligned text,
// as CSV for Italian spreadsheets (";" between cells, decimal comma, UTF-8) or as
// JSON (an array of objects keyed by the header; with totals, an object holding
// the rows as "righe" and the totals as "totali").
struct Table {
    QStringList header;
    QList<QList<Cell>> rows;
    // Lines printed after the rows in text form only (notes).
    QStringList footer;
    // Named totals, for JSON only: the text and CSV forms print their own.
    QList<std::pair<QString, Cell>> totals;
};

enum class Format { Text, Csv, Json };

std::optional<Format> formatFromName(const QString &name);

QString render(const Table &table, Format format);

// One CSV cell: quoted when it holds ";", a quote or a line break.
QString csvCell(const QString &text);
// One CSV row, its line break included, appended to `out`.
void appendCsvRow(QString &out, std::span<const QStringView> cells);
