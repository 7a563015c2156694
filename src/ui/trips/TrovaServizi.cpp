/*
 * Trip search window. run writes the caller's tag into lblMemory before showing the window
 * modally. loadPicked acts only on the trip editor's tag, and it shows the picked record only when
 * the parent is a RecordEditor.
 */
#include "TrovaServizi.h"

#include "trips/TripLists.h"

#include "framework/RecordEditor.h"

#include <QLabel>

TfrmTrovaServizi::TfrmTrovaServizi(QWidget *parent) : SearchWindow(TripSearch::setup(), parent) { }

void TfrmTrovaServizi::run(QWidget *caller, const QString &tag)
{
    TfrmTrovaServizi window(caller);
    window.lblMemory->setText(tag);
    window.exec();
}

void TfrmTrovaServizi::loadPicked(const QString &tag, qint64 position, const QByteArray &record)
{
    if (tag != TripSearch::kEditorTag)
        return;
    if (auto *editor = qobject_cast<RecordEditor *>(parentWidget()))
        editor->showRecord(position, record);
}
