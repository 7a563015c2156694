#pragma once

#include <QList>
#include <QMap>
#include <QString>

// The first sheet of an .xlsx file as the tests look at it: every cell with its
// type, value and number format, and the sheet's frozen rows, filter and column
// widths. Only what the exports write is understood.
struct XlsxCellRead {
    QString type; // "n" (number, also dates), "s" (shared string), "inlineStr", "str", "b", "e"
    QString value; // the number as written, or the string
    QString format; // the number format's code; empty for General
    bool bold = false;
    bool exists = false;
};

class XlsxReadBack
{
public:
    // Reads `path`; error() says why when it could not.
    explicit XlsxReadBack(const QString &path);

    bool ok() const { return m_error.isEmpty(); }
    const QString &error() const { return m_error; }

    // 0-based row and column.
    XlsxCellRead cell(int row, int column) const { return m_cells.value({ row, column }); }
    // Rows that hold at least one cell (the last one's index + 1).
    int rowCount() const { return m_rows; }
    int columnCount() const { return m_columns; }

    QString sheetName() const { return m_sheetName; }
    // The pane's split: rows frozen at the top; "frozen" when the pane is.
    int frozenRows() const { return m_frozenRows; }
    bool frozen() const { return m_frozen; }
    // "A1:C4".
    QString autoFilter() const { return m_autoFilter; }
    // Widths of the columns, 0-based, in the file's character units.
    QMap<int, double> columnWidths() const { return m_widths; }
    // Names of the parts in the zip.
    QStringList parts() const { return m_parts; }

private:
    QString m_error;
    QMap<QPair<int, int>, XlsxCellRead> m_cells;
    int m_rows = 0;
    int m_columns = 0;
    QString m_sheetName;
    int m_frozenRows = 0;
    bool m_frozen = false;
    QString m_autoFilter;
    QMap<int, double> m_widths;
    QStringList m_parts;
};
