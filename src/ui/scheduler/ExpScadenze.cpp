/*
 * Builds the export windows for the scheduler grids. The base window keeps the grid kind, the full
 * year file path and the selected date, and fills its rows through SchedulerLists::gridRows. The
 * imminent, day and month subclasses work out the year file from their own date. The year subclass
 * takes the path from its caller. Each static run opens its window modally and returns only when
 * the window closes.
 */
#include "ExpScadenze.h"

#include "framework/Clock.h"
#include "scheduler/SchedaScadenza.h"

using SchedulerLists::Grid;

TfrmExpScadenze::TfrmExpScadenze(Grid grid, QString yearFile, const QDate &selected, QWidget *parent)
    : ExportWindow(SchedulerLists::gridSetup(grid), parent), m_grid(grid), m_yearFile(std::move(yearFile)),
      m_selected(selected)
{
}

ScanTally TfrmExpScadenze::fill(GridRecords &rows)
{
    // An empty file keeps the ten empty rows of the design; a file whose records
    // all fail the window's test shows none.
    // Looking at a year leaves no file behind: a missing one lists as empty.
    setDesignRows(true);
    qint64 records = 0;
    // gridRows writes into records how many records it read, and setDesignRows then depends only
    // on that count. The returned tally goes back to ExportWindow unchanged.
    const ScanTally tally
        = SchedulerLists::gridRows(m_grid, SchedaScadenza::lookAt(m_yearFile), Clock::today(), m_selected, rows, &records);
    setDesignRows(records == 0);
    return tally;
}

namespace {

QString fileOfYear(Grid grid, const QDate &date)
{
    // The one date is passed as both dates of gridYear, so the file chosen depends only on the
    // grid kind and that date.
    return SchedaScadenza::yearFilePath(SchedulerLists::gridYear(grid, date, date));
}

} // namespace

TfrmExpImminenti::TfrmExpImminenti(const QDate &today, QWidget *parent)
    : TfrmExpScadenze(Grid::Imminent, fileOfYear(Grid::Imminent, today), today, parent)
{
}

void TfrmExpImminenti::run(QWidget *caller, const QDate &today)
{
    // The window lives on the stack with the caller as its parent. exec blocks until the user
    // closes it, and the window is destroyed when run returns.
    TfrmExpImminenti window(today, caller);
    window.exec();
}

TfrmExpGiornaliere::TfrmExpGiornaliere(const QDate &selected, QWidget *parent)
    : TfrmExpScadenze(Grid::Day, fileOfYear(Grid::Day, selected), selected, parent)
{
}

void TfrmExpGiornaliere::run(QWidget *caller, const QDate &selected)
{
    TfrmExpGiornaliere window(selected, caller);
    window.exec();
}

TfrmExpMensili::TfrmExpMensili(const QDate &selected, QWidget *parent)
    : TfrmExpScadenze(Grid::Month, fileOfYear(Grid::Month, selected), selected, parent)
{
}

void TfrmExpMensili::run(QWidget *caller, const QDate &selected)
{
    TfrmExpMensili window(selected, caller);
    window.exec();
}

// The year grid lists the whole file, so it gets a null QDate as its selected date.
TfrmExpScadenzario::TfrmExpScadenzario(const QString &yearFile, QWidget *parent)
    : TfrmExpScadenze(Grid::Year, yearFile, QDate(), parent)
{
}

void TfrmExpScadenzario::run(QWidget *caller, const QString &yearFile)
{
    TfrmExpScadenzario window(yearFile, caller);
    window.exec();
}
