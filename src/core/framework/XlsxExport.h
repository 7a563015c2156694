#pragma once

#include "framework/ExcelExport.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <stdexcept>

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

// The most rows a sheet holds, the header's included.
inline constexpr qint64 kMaxRows = 1048576;

// Thrown by a writer given more rows than a sheet holds: not a failure of the
// file, which is left as it was, but of what was asked of it.
class TooManyRows : public std::runtime_error
{
public:
    TooManyRows() : std::runtime_error("more rows than a sheet holds") { }
};

// Writes the workbook a row at a time, holding only the rows not yet packed:
// the sheet is deflated as it goes into a file aside, which replaces `path`
// only on commit(). Rows can also be written side by side in parts, each into
// a file of its own beside the target, and taken into the sheet in order.
// Every failure throws FileError and leaves the previous file as it was.
class Writer
{
public:
    Writer(const QString &path, const QString &sheetName, const QList<Column> &columns);
    ~Writer();
    Q_DISABLE_COPY_MOVE(Writer)

    // One data row: a cell per column, as the grid shows them.
    void row(const QStringList &cells);
    // Rows [begin, end) of `rows`, columns `firstColumn` onwards: a cell the
    // records hold is typed from its bytes, the same as row() types its text.
    void rows(const GridRecords &rows, int firstColumn, qsizetype begin = 0, qsizetype end = -1);
    // One row straight from a record as the archive holds it, read in place
    // with the columns of `layout`, each of which from `firstColumn` on must be
    // held by the records (GridRecords::heldColumn()).
    void record(const GridRecords &layout, const char *bytes, qsizetype size, int firstColumn);

    // Rows written on another thread, starting at data row `firstRow` (0 = the
    // row under the header); taken into the sheet with take().
    class Part
    {
    public:
        ~Part();
        Q_DISABLE_COPY_MOVE(Part)
        void row(const QStringList &cells);
        void rows(const GridRecords &rows, int firstColumn, qsizetype begin = 0, qsizetype end = -1);
        void record(const GridRecords &layout, const char *bytes, qsizetype size, int firstColumn);
        // The data row the next row goes to.
        qint64 nextRow() const;
        // Moves the part's first row; only before any row is written.
        void startAt(qint64 firstRow);

    private:
        friend class Writer;
        class Private;
        explicit Part(std::unique_ptr<Private> d);
        std::unique_ptr<Private> d;
    };
    // A part safe to fill on another thread while this writer writes its own rows.
    std::unique_ptr<Part> part(qint64 firstRow) const;
    // The part's rows after those written so far; the writer's next rows follow them.
    void take(Part &part);
    // The data row the next row goes to.
    qint64 nextRow() const;

    void commit();

private:
    class Private;
    std::unique_ptr<Private> d;
};

// The whole workbook for `rowCount` data rows; `cell(row, column)` gives the
// text of exported column `column` (0 = the first header cell).
void write(const QString &path, const QString &sheetName, const QList<Column> &columns, int rowCount,
    const std::function<QString(int row, int column)> &cell);
// The same workbook from the grid's records, columns `firstColumn` onwards,
// written on every core; `rowCount` rows in all, those past the records empty.
void write(const QString &path, const QString &sheetName, const QList<Column> &columns, int rowCount,
    const GridRecords &rows, int firstColumn);

} // namespace XlsxExport
