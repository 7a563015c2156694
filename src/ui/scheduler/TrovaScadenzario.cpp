/*
 * Implements the scheduler's search: only the year file's name sets up the search, run tags it for
 * the editor, and a matching pick is shown in the parent editor.
 */
#include "TrovaScadenzario.h"

#include "framework/RecordEditor.h"
#include "scheduler/SchedulerLists.h"

#include <QFileInfo>
#include <QLabel>

TfrmTrovaScadenzario::TfrmTrovaScadenzario(const QString &yearFile, QWidget *parent)
    : SearchWindow(SchedulerLists::searchSetup(QFileInfo(yearFile).fileName()), parent)
{
}

void TfrmTrovaScadenzario::run(QWidget *caller, const QString &yearFile)
{
    TfrmTrovaScadenzario window(yearFile, caller);
    window.lblMemory->setText(SchedulerLists::kEditorTag);
    window.exec();
}

void TfrmTrovaScadenzario::loadPicked(const QString &tag, qint64 position, const QByteArray &record)
{
    // Picks under another tag, or a parent that is not a RecordEditor, are ignored.
    if (tag != SchedulerLists::kEditorTag)
        return;
    if (auto *editor = qobject_cast<RecordEditor *>(parentWidget()))
        editor->showRecord(position, record);
}
