#pragma once

#include "framework/ExcelExport.h"
#include "framework/ListLine.h"
#include "framework/ScanTally.h"
#include "framework/SearchCriteria.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class RecordFile;

// The scheduler's lists over a year file: the three status lists, the imminent,
// day and month grids, the search and the full export.
namespace SchedulerLists {

// ---- Status lists -------------------------------------------------------
enum class Status { ToDo, Done, ToConfirm };

struct StatusInfo {
    QString windowName; // "frmConfermati"
    QString button; // the scheduler's button that opens it
    QString caption;
    QString printTitle;
    std::string_view field; // the flag tested
    QString value; // the text the trimmed flag must equal
};
const StatusInfo &statusInfo(Status status);

// make and model (28), plate (12), date (10), time (5), driver (28), contact
// (14), maintenance kind: the line of the status lists and of the search.
const LineLayout &lineLayout();

// The lines of the appointments of `file` with that status, in the lists' order.
// Throws FileError when the file cannot be opened.
ListScan statusLines(Status status, const RecordFile &file);

// ---- Grids ----------------------------------------------------------------
enum class Grid { Imminent, Day, Month, Year };

// What makes each grid window: columns, export file, sheet, header, help.
const ExportSetup &gridSetup(Grid grid);

// The year whose file a grid reads: the current year for the imminent list, the
// selected date's year for the day and month lists.
QString gridYear(Grid grid, const QDate &today, const QDate &selected);

// The rows of a list grid (imminent, day, month) from `file`: "N." is the running
// count of listed records in file order, then the 19 fields, then the
// chronological key; rows come sorted by the key (equal keys keep file order).
// A FileError (the file cannot be opened) adds no rows. `records` receives the
// number of records in the file.
ScanTally gridRows(Grid grid, const RecordFile &file, const QDate &today, const QDate &selected,
    QList<QStringList> &rows, qint64 *records = nullptr);
// The same rows kept as records, decoded when the grid shows or writes them.
ScanTally gridRows(Grid grid, const RecordFile &file, const QDate &today, const QDate &selected, GridRecords &rows,
    qint64 *records = nullptr);

// Rows ordered by their last cell, the key; equal keys keep their order.
void sortByKey(QList<QStringList> &rows);

// ---- Search -----------------------------------------------------------------
// The search window over the year file `fileName` ("2026.sca"); one setup per
// file, kept for the program's life.
const SearchSetup &searchSetup(const QString &fileName);
inline const QString kEditorTag = QStringLiteral("Scadenzario");

// ---- Help -----------------------------------------------------------------
HelpTopic schedulerHelp();
HelpTopic listsHelp();
HelpTopic exportHelp();

} // namespace SchedulerLists
