#include "InCorso.h"

#include "trips/SchedaViaggio.h"
#include "trips/TripLists.h"

#include "framework/LineList.h"
#include "framework/ListPanel.h"
#include "framework/Messages.h"
#include "framework/ProgramFolder.h"
#include "framework/RecordEditor.h"
#include "framework/RecordFile.h"
#include "framework/ShellLook.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TfrmInCorso::TfrmInCorso(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmInCorso"));
    // As wide as the other list windows; a long trip line scrolls sideways.
    ShellLook::makeFixedWindow(this, QStringLiteral(" Riepilogo viaggi in corso"), 1180, 600);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    panContainer = new ListPanel(
        { true, false, QStringLiteral("Fare doppio clic sulla voce in elenco per richiamare la scheda") }, this);
    panContainer->setObjectName(QStringLiteral("panContainer"));
    panContainer->setReportTitle(TripsInProgress::kTitle);
    layout->addWidget(panContainer);
    lstRecords = panContainer->lstRecords;
    txtTrova = panContainer->txtTrova;
    btnTrova = panContainer->btnTrova;
    btnStampa = panContainer->btnStampa;
    btnChiudi = panContainer->btnChiudi;
    lblRigo03 = panContainer->lblIstruzioni;
    lblRigo03->setObjectName(QStringLiteral("lblRigo03"));
    lstRecords->setObjectName(QStringLiteral("lstRecords"));

    setTabOrder(txtTrova, lstRecords);
    setTabOrder(lstRecords, btnStampa);
    setTabOrder(btnStampa, btnTrova);
    setTabOrder(btnTrova, btnChiudi);

    connect(panContainer, &ListPanel::closeRequested, this, &QDialog::reject);
    connect(panContainer, &ListPanel::lineActivated, this, &TfrmInCorso::lstRecordsDblClick);
}

void TfrmInCorso::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    ShellLook::centreOnScreen(this);
    ListScan scan;
    try {
        TripsInProgress::collect(scan);
    } catch (const FileError &) {
        // The lines read before the failure stay; the list says no more.
    }
    panContainer->setLines(std::move(scan.lines));
    panContainer->reset();
    txtTrova->setFocus();
    if (!scan.tally.clean())
        Messages::warning(this, scan.tally.message());
}

void TfrmInCorso::lstRecordsDblClick()
{
    try {
        if (lstRecords->currentRow() < 0)
            throw FileError("no line selected");
        auto *editor = qobject_cast<RecordEditor *>(parentWidget());
        const RecordFile file(ProgramFolder::file(QString::fromLatin1(SchedaViaggio::kFileName)), SchedaViaggio::kSize);
        SearchPick::loadEqual(
            file, TripSearch::line(), lstRecords->currentLine(), [editor](qint64 position, const QByteArray &record) {
                if (editor)
                    editor->showRecord(position, record);
            });
    } catch (const std::exception &) {
        // A failed load closes the window; what was loaded before stays.
    }
    accept();
}

void TfrmInCorso::done(int result)
{
    panContainer->clear();
    QDialog::done(result);
}
