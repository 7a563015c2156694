/*
 * Lists the trips in progress through the shared recall list. collect has TripsInProgress fill the
 * lines. recall takes the chosen line, opens the trip file and hands each record whose search key
 * equals that line to the editor.
 */
#include "InCorso.h"

#include "trips/SchedaViaggio.h"
#include "trips/TripLists.h"

#include "framework/LineList.h"
#include "framework/ListPanel.h"
#include "framework/ProgramFolder.h"
#include "framework/RecordEditor.h"
#include "framework/RecordFile.h"
#include "framework/SearchCriteria.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TfrmInCorso::TfrmInCorso(QWidget *parent)
    : RecallList(QStringLiteral("frmInCorso"), QStringLiteral(" Riepilogo viaggi in corso"), 600,
        TripsInProgress::kTitle, parent)
{
    lblRigo03 = panContainer->lblIstruzioni;
    lblRigo03->setObjectName(QStringLiteral("lblRigo03"));
    lstRecords->setObjectName(QStringLiteral("lstRecords"));

    // Tab goes from the search box through the list to the print and find buttons, and then to
    // close.
    setTabOrder(txtTrova, lstRecords);
    setTabOrder(lstRecords, btnStampa);
    setTabOrder(btnStampa, btnTrova);
    setTabOrder(btnTrova, btnChiudi);
}

void TfrmInCorso::collect(ListScan &scan) const { TripsInProgress::collect(scan); }

void TfrmInCorso::recall(RecordEditor *editor, const QString &line) const
{
    const RecordFile file(ProgramFolder::file(QString::fromLatin1(SchedaViaggio::kFileName)), SchedaViaggio::kSize);
    // loadEqual passes the position and bytes of each match to the callback. With a null editor,
    // nothing is shown.
    SearchPick::loadEqual(file, TripSearch::line(), line, [editor](qint64 position, const QByteArray &record) {
        if (editor)
            editor->showRecord(position, record);
    });
}
