#pragma once

#include "framework/HelpTopic.h"
#include "framework/ListLine.h"
#include "framework/RecordLayout.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <span>
#include <vector>
#include <string_view>
#include <vector>

class RecordFile;
class ScanTally;

// What a grid column holds, for the files that keep cells typed (.xlsx): a
// text that reads cleanly as its kind leaves as a number or a date, anything
// else stays text.
enum class CellKind {
    Text,
    Whole, // a whole number: km, displacement, travellers
    Decimal, // a number with "," decimals: litres, kW
    Amount, // money, shown with the euro sign and two decimals
    Date, // "dd/mm/yyyy"
};

// A column of an export window's grid: caption and width on screen, and the
// record fields it shows (joined by one blank when more than one). The first
// column of every grid is the row number and has no field.
struct GridColumn {
    QString caption;
    int width = 0;
    std::vector<std::string_view> fields;
    CellKind kind = CellKind::Text;
    // When set, the cell shows this function of the joined text (a secret shown
    // only in part), on screen and in every file made from the grid.
    QString (*shown)(const QString &text) = nullptr;
};

// A header cell of the exported file: caption and width attribute.
struct HeaderCell {
    QString caption;
    int width = 0;
};

// What makes one archive's export window: its grid, its file, its help.
struct ExportSetup {
    QString objectName; // window name, e.g. "frmExpAutoparco"
    QString caption;
    std::span<const FieldDef> layout;
    QString archiveName; // record file in the program folder
    QList<GridColumn> columns;
    QString fileName; // export file in the program folder
    QString sheetName;
    QList<HeaderCell> header; // one per exported grid column (1 to the last)
    HelpTopic help;
};

// The rows of an export grid kept as the records' bytes: a cell is decoded only
// when it is asked for (shown or written), so a large archive fills the grid at
// once. A column without fields shows the row's number when it is the first
// and the row's key otherwise.
class GridRecords {
public:
    GridRecords() = default;
    GridRecords(const QList<GridColumn> &columns, std::span<const FieldDef> layout);

    // Keeps a copy of the record's shown fields, shown with `number` in the first column.
    void append(qint64 number, const QByteArray &record, const QString &key = {});
    qsizetype size() const { return qsizetype(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }
    int columnCount() const { return int(m_slots.size()); }

    // The cell's text: the trimmed field texts of the column joined by one blank.
    QString text(int row, int column) const;
    // The held bytes, for writers that take them as they are (Windows-1252): a
    // row's fields one after the other, each its length byte then its
    // characters; heldCount() of them.
    const char *held(int row) const;
    int heldCount() const { return int(m_fields.size()); }
    // The held fields a column joins, or nullptr for a column whose text is made
    // by code rather than held: the row number, the key, or a shown form.
    const QList<int> *heldColumn(int column) const;
    // Whether the records hold every column of [first, first + count), so
    // rows can be written straight from them.
    bool holdsColumns(int first, int count) const;
    // Where each held field of the row starts, into `starts`; returns how many
    // bytes the row's fields take, length bytes included.
    qsizetype findHeld(int row, std::vector<const char *> &starts) const;
    // The text of a held column as text() makes it, in its held bytes, written
    // at `to` (room for the row's bytes is enough); `column` must be one
    // heldColumn() gives fields for. Returns the end of what it wrote.
    char *putHeldText(char *to, const std::vector<const char *> &starts, int column) const;
    const QString &key(int row) const { return m_rows.at(size_t(row)).key; }

    // The same fields read in place from a record as the archive holds it
    // (`size` bytes), without keeping it: where each field's characters begin
    // and end, as far as append() would keep them. Returns how many bytes the
    // fields hold.
    struct FieldSpan {
        const char *begin = nullptr;
        const char *end = nullptr;
    };
    qsizetype recordFields(const char *record, qsizetype size, std::vector<FieldSpan> &spans) const;
    // putHeldText() from the fields of a record read in place.
    char *putRecordText(char *to, const std::vector<FieldSpan> &spans, int column) const;

    // No rows, the same columns.
    GridRecords sameColumns() const;
    // Moves the rows of `other`, made for the same columns, after these; the
    // number of each grows by `numberOffset`.
    void append(GridRecords &&other, qint64 numberOffset);
    // Rows ordered by their keys; equal keys keep their order.
    void sortByKey();
    // No rows; the memory of the first block is kept for the next ones.
    void clear();

private:
    struct Row {
        qint64 number = 0;
        int chunk = 0;
        qsizetype start = 0;
        int size = 0;
        QString key;
    };
    // Every field the columns show, once; a column names them by index.
    std::vector<FieldSlot> m_fields;
    QList<QList<int>> m_slots;
    QList<QString (*)(const QString &)> m_shown; // per column, as GridColumn::shown
    // Of each record only the fields shown, each as its length byte and the
    // characters it holds, in large blocks that are filled and never moved.
    std::vector<QByteArray> m_chunks;
    std::vector<Row> m_rows;
};

// The spreadsheet file Excel opens: an HTML page with Excel's workbook markup,
// in Windows-1252, all on one line.
namespace ExcelExport {

// Rows of the grid from the archive, record k (from 1) as row k - 1: the row
// number, then each column's trimmed field texts. Rows are appended to `rows` as
// they are read, so after a FileError the rows read before it are kept. Returns
// what the scan could not read.
ScanTally collectRows(const RecordFile &file, const ExportSetup &setup, QList<QStringList> &rows);
// The same rows kept as records, decoded when asked for.
ScanTally collectRecords(const RecordFile &file, GridRecords &rows);

// The whole file for `rowCount` data rows; `cell(row, column)` gives the text of
// exported column `column` (0 = the first header cell).
QByteArray document(const QString &sheetName, const QList<HeaderCell> &header, int rowCount,
    const std::function<QString(int row, int column)> &cell);

// Writes the document to `path`, replacing the file only once it is written
// whole; throws FileError when it cannot be written (for instance held open by
// Excel), and the previous file then stays as it was.
void write(const QString &path, const QString &sheetName, const QList<HeaderCell> &header, int rowCount,
    const std::function<QString(int row, int column)> &cell);
// The same file from the grid's records, columns `firstColumn` onwards; rows
// past the records are written empty. Cells the records hold go out as their
// bytes, without a round trip through text.
void write(const QString &path, const QString &sheetName, const QList<HeaderCell> &header, int rowCount,
    const GridRecords &rows, int firstColumn);

// The same file written a row at a time, for exports too large to hold: rows go
// to a file written aside, which replaces `path` only on commit(). Every
// failure throws FileError and leaves the previous file as it was.
class Writer
{
public:
    Writer(const QString &path, const QString &sheetName, const QList<HeaderCell> &header);
    ~Writer();
    Q_DISABLE_COPY_MOVE(Writer)

    // One data row: a cell per header cell, as `document` writes them.
    void row(const QStringList &cells);
    // Every row of `rows`, columns `firstColumn` onwards, as write() does.
    void rows(const GridRecords &rows, int firstColumn);
    void commit();

private:
    void flush();

    class Private;
    std::unique_ptr<Private> d;
};

} // namespace ExcelExport
