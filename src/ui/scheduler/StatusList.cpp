#include "StatusList.h"

#include "framework/LineList.h"
#include "framework/ListPanel.h"
#include "framework/Messages.h"
#include "framework/RecordEditor.h"
#include "framework/ShellLook.h"
#include "scheduler/SchedaScadenza.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using SchedulerLists::Status;

TfrmStatusList::TfrmStatusList(Status status, QString yearFile, QWidget *parent)
    : QDialog(parent), m_status(status), m_yearFile(std::move(yearFile))
{
    const SchedulerLists::StatusInfo &info = SchedulerLists::statusInfo(status);
    setObjectName(info.windowName);
    ShellLook::makeFixedWindow(this, info.caption, 1180, 600);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    panContainer = new ListPanel(
        { true, false, QStringLiteral("Fare doppio clic sulla voce in elenco per richiamare la scheda") }, this);
    panContainer->setObjectName(QStringLiteral("panContainer"));
    panContainer->setReportTitle(info.printTitle);
    layout->addWidget(panContainer);
    lstRecords = panContainer->lstRecords;
    txtTrova = panContainer->txtTrova;
    btnTrova = panContainer->btnTrova;
    btnStampa = panContainer->btnStampa;
    btnChiudi = panContainer->btnChiudi;
    connect(panContainer, &ListPanel::closeRequested, this, &QDialog::reject);
    connect(panContainer, &ListPanel::lineActivated, this, &TfrmStatusList::lstRecordsDblClick);
}

void TfrmStatusList::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ShellLook::centreOnScreen(this);
    ListScan scan;
    try {
        scan = SchedulerLists::statusLines(m_status, SchedaScadenza::fileAt(m_yearFile));
    } catch (const FileError &) {
        // A file that cannot be opened lists nothing.
    }
    panContainer->setLines(std::move(scan.lines));
    panContainer->reset();
    txtTrova->setFocus();
    if (!scan.tally.clean())
        Messages::warning(this, scan.tally.message());
}

void TfrmStatusList::lstRecordsDblClick()
{
    try {
        auto *editor = qobject_cast<RecordEditor *>(parentWidget());
        if (editor && lstRecords->currentRow() >= 0)
            SearchPick::loadEqual(SchedaScadenza::fileAt(m_yearFile), SchedulerLists::lineLayout(),
                lstRecords->currentLine(),
                [editor](qint64 position, const QByteArray &record) { editor->showRecord(position, record); });
    } catch (const std::exception &) {
        // A failed call-back closes the list; what was loaded stays loaded.
    }
    accept();
}

void TfrmStatusList::done(int result)
{
    panContainer->clear();
    QDialog::done(result);
}

TfrmConfermati::TfrmConfermati(const QString &yearFile, QWidget *parent)
    : TfrmStatusList(Status::ToDo, yearFile, parent)
{
}

void TfrmConfermati::run(QWidget *caller, const QString &yearFile)
{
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
