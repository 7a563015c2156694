/*
 * Implements the appointment status lists on RecallList. The base class keeps a status and the
 * year file's path, fills the list from SchedulerLists::statusLines over that file, and on a
 * recall loads the record matching the chosen line into the calling editor. Each of the three
 * subclasses only fixes its status and offers a static run that shows its list modally.
 */
#include "StatusList.h"

#include "framework/RecordEditor.h"
#include "framework/RecordFile.h"
#include "framework/SearchCriteria.h"
#include "scheduler/SchedaScadenza.h"

using SchedulerLists::Status;

// The window name, caption and print title all come from the same status's info.
TfrmStatusList::TfrmStatusList(Status status, QString yearFile, QWidget *parent)
    : RecallList(SchedulerLists::statusInfo(status).windowName, SchedulerLists::statusInfo(status).caption, 600,
        SchedulerLists::statusInfo(status).printTitle, parent),
      m_status(status),
      m_yearFile(std::move(yearFile))
{
}

void TfrmStatusList::collect(ListScan &scan) const
{
    scan = SchedulerLists::statusLines(m_status, SchedaScadenza::lookAt(m_yearFile));
}

void TfrmStatusList::recall(RecordEditor *editor, const QString &line) const
{
    // With a null editor the recall does nothing; otherwise loadEqual finds the record matching
    // the line under lineLayout and passes its position and bytes to showRecord.
    if (editor)
        SearchPick::loadEqual(SchedaScadenza::fileAt(m_yearFile), SchedulerLists::lineLayout(), line,
            [editor](qint64 position, const QByteArray &record) { editor->showRecord(position, record); });
}

TfrmConfermati::TfrmConfermati(const QString &yearFile, QWidget *parent)
    : TfrmStatusList(Status::ToDo, yearFile, parent)
{
}

void TfrmConfermati::run(QWidget *caller, const QString &yearFile)
{
    // A stack window: exec blocks until the list closes, and the window is destroyed on return.
    TfrmConfermati window(yearFile, caller);
    window.exec();
}

TfrmNonConfermati::TfrmNonConfermati(const QString &yearFile, QWidget *parent)
    : TfrmStatusList(Status::Done, yearFile, parent)
{
}

void TfrmNonConfermati::run(QWidget *caller, const QString &yearFile)
{
    TfrmNonConfermati window(yearFile, caller);
    window.exec();
}

TfrmDaConfermare::TfrmDaConfermare(const QString &yearFile, QWidget *parent)
    : TfrmStatusList(Status::ToConfirm, yearFile, parent)
{
}

void TfrmDaConfermare::run(QWidget *caller, const QString &yearFile)
{
    TfrmDaConfermare window(yearFile, caller);
    window.exec();
}
