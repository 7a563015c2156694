#pragma once

#include "framework/HelpTopic.h"
#include "framework/RecordLayout.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <span>
#include <string_view>
#include <vector>

class RecordFile;
class ScanTally;

// A column of an export window's grid: caption and width on screen, and the
// record fields it shows (joined by one blank when more than one). The first
// column of every grid is the row number and has no field.
struct GridColumn {
    QString caption;
    int width = 0;
    std::vector<std::string_view> fields;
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

// The spreadsheet file Excel opens: an HTML page with Excel's workbook markup,
// in Windows-1252, all on one line.
namespace ExcelExport {

// Rows of the grid from the archive, record k (from 1) as row k - 1: the row
// number, then each column's trimmed field texts. Rows are appended to `rows` as
// they are read, so after a FileError the rows read before it are kept. Returns
// what the scan could not read.
ScanTally collectRows(const RecordFile &file, const ExportSetup &setup, QList<QStringList> &rows);

// A cell's text as written: trimmed, with <, > and & escaped so that a note
// holding them cannot break the markup.
QString cellText(const QString &text);

// The whole file for `rowCount` data rows; `cell(row, column)` gives the text of
// exported column `column` (0 = the first header cell).
QByteArray document(const QString &sheetName, const QList<HeaderCell> &header, int rowCount,
    const std::function<QString(int row, int column)> &cell);

// Writes the document to `path`, replacing the file only once it is written
// whole; throws FileError when it cannot be written (for instance held open by
// Excel), and the previous file then stays as it was.
void write(const QString &path, const QString &sheetName, const QList<HeaderCell> &header, int rowCount,
    const std::function<QString(int row, int column)> &cell);

} // namespace ExcelExport
