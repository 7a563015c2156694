#pragma once

#include "framework/ExportWindow.h"
#include "scheduler/SchedulerLists.h"

#include <QDate>

// The scheduler's grids over a year file: the imminent appointments, those of a
// day and those of a month, in order of date and time, and every appointment of
// the year in file order; each exported to its own spreadsheet file.
class TfrmExpScadenze : public ExportWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmExpScadenze)

public:
    // `yearFile` is the full path of the year file read; `selected` the date of
    // the day and month lists.
    TfrmExpScadenze(SchedulerLists::Grid grid, QString yearFile, const QDate &selected, QWidget *parent);

    SchedulerLists::Grid grid() const { return m_grid; }
    const QString &yearFile() const { return m_yearFile; }

protected:
    ScanTally fill(GridRecords &rows) override;

private:
    SchedulerLists::Grid m_grid;
    QString m_yearFile;
    QDate m_selected;
};

// The appointments imminent today, from the current year's file.
class TfrmExpImminenti : public TfrmExpScadenze {
    Q_OBJECT
public:
    TfrmExpImminenti(const QDate &today, QWidget *parent);
    static void run(QWidget *caller, const QDate &today);
};

// The appointments of the day selected in the calendar.
class TfrmExpGiornaliere : public TfrmExpScadenze {
    Q_OBJECT
public:
    TfrmExpGiornaliere(const QDate &selected, QWidget *parent);
    static void run(QWidget *caller, const QDate &selected);
};

// The appointments of the month of the day selected in the calendar.
class TfrmExpMensili : public TfrmExpScadenze {
    Q_OBJECT
public:
    TfrmExpMensili(const QDate &selected, QWidget *parent);
    static void run(QWidget *caller, const QDate &selected);
};

// Every appointment of the open year, in file order.
class TfrmExpScadenzario : public TfrmExpScadenze {
    Q_OBJECT
public:
    TfrmExpScadenzario(const QString &yearFile, QWidget *parent);
    static void run(QWidget *caller, const QString &yearFile);
};
