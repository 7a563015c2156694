#include "RecallList.h"

#include "framework/LineList.h"
#include "framework/ListPanel.h"
#include "framework/Messages.h"
#include "framework/RecordEditor.h"
#include "framework/RecordFile.h"
#include "framework/ShellLook.h"

#include <QLineEdit>
#include <QShowEvent>
#include <QVBoxLayout>

RecallList::RecallList(
    const QString &objectName, const QString &caption, int height, const QString &printTitle, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(objectName);
    // Wide enough to show a whole line up to its last column; a longer one
    // scrolls sideways.
    ShellLook::makeFixedWindow(this, caption, 1180, height);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    panContainer = new ListPanel(
        { true, false, QStringLiteral("Fare doppio clic sulla voce in elenco per richiamare la scheda") }, this);
    panContainer->setObjectName(QStringLiteral("panContainer"));
    panContainer->setReportTitle(printTitle);
    layout->addWidget(panContainer);
    lstRecords = panContainer->lstRecords;
    txtTrova = panContainer->txtTrova;
    btnTrova = panContainer->btnTrova;
    btnStampa = panContainer->btnStampa;
    btnChiudi = panContainer->btnChiudi;
    connect(panContainer, &ListPanel::closeRequested, this, &QDialog::reject);
    connect(panContainer, &ListPanel::lineActivated, this, &RecallList::lstRecordsDblClick);
}

void RecallList::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Shown again by the window system (after a minimise): the list stays.
    if (event->spontaneous())
        return;
    ShellLook::centreOnScreen(this);
    ListScan scan;
    try {
        collect(scan);
    } catch (const FileError &) {
        // The lines read before the failure stay; the list says no more.
    }
    panContainer->setSortedLines(std::move(scan.lines));
    panContainer->reset();
    txtTrova->setFocus();
    if (!scan.tally.clean())
        Messages::warning(this, scan.tally.message());
}

void RecallList::lstRecordsDblClick()
{
    try {
        if (lstRecords->currentRow() >= 0)
            recall(qobject_cast<RecordEditor *>(parentWidget()), lstRecords->currentLine());
    } catch (const std::exception &) {
        // A failed call-back closes the list; what was loaded before stays loaded.
    }
    accept();
}

void RecallList::done(int result)
{
    panContainer->clear();
    QDialog::done(result);
}
