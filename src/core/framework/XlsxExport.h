#pragma once

#include "framework/ExcelExport.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// The export grids as an .xlsx workbook with typed cells: numbers as numbers,
// amounts with the euro format, dates as dates, everything else as text. One
// sheet; the header row bold and frozen, an autofilter over the data, the
// columns as wide as in the grid.
namespace XlsxExport {

// An exported column: the export's header caption (the same as the .xls file's),
// the grid's width in pixels and what the column holds.
struct Column {
    QString caption;
    int width = 0;
    CellKind kind = CellKind::Text;
};

// The exported columns of a grid: 1 to the last, as the .xls file has them.
QList<Column> columns(const ExportSetup &setup);

// The export's file name with ".xlsx" in place of ".xls".
QString fileName(const ExportSetup &setup);

// A grid cell as it goes into the workbook.
struct Cell {
    enum class Type { Blank, Text, Number, Date };
    Type type = Type::Blank;
    double number = 0; // the value, or the date's serial number (days from 30/12/1899)
    QString text; // the trimmed text of a text cell
};

// How a cell's text goes into a column of `kind`: blank when empty, a number or
// a date only when the whole text reads as one exactly (no thousands points, no
// words, no more digits than a number holds exactly), otherwise text.
Cell typed(CellKind kind, const QString &text);

// The number formats of the typed cells, as stored in the workbook.
inline constexpr const char *kAmountFormat = "\"\xe2\x82\xac \"#,##0.00";
inline constexpr const char *kDateFormat = "dd/mm/yyyy";
inline constexpr const char *kWholeFormat = "0";

// Writes the workbook a row at a time, holding only the current row (the
// library's constant-memory mode): the rows go to a file aside, which replaces
// `path` only on commit(). Every failure throws FileError and leaves the
// previous file as it was.
class Writer
{
public:
    Writer(const QString &path, const QString &sheetName, const QList<Column> &columns);
    ~Writer();
    Q_DISABLE_COPY_MOVE(Writer)

    // One data row: a cell per column, as the grid shows them.
    void row(const QStringList &cells);
    void commit();

private:
    class Private;
    std::unique_ptr<Private> d;
};

// The whole workbook for `rowCount` data rows; `cell(row, column)` gives the
// text of exported column `column` (0 = the first header cell).
void write(const QString &path, const QString &sheetName, const QList<Column> &columns, int rowCount,
    const std::function<QString(int row, int column)> &cell);

} // namespace XlsxExport
