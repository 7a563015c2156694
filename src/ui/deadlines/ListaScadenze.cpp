/*
 * Shows the vehicles due for one kind of deadline, using a ListPanel that supplies the list and
 * the Chiudi and Stampa buttons. create picks the subclass for a kind. The constructor takes the
 * caption, explanation and print title from Deadlines::info. Each show reads the notice days from
 * Settings, rewrites the instructions and loads the lines Deadlines::dueLines finds as of today,
 * with a warning when the scan's tally is not clean.
 */
#include "ListaScadenze.h"

#include "framework/Clock.h"
#include "framework/Settings.h"
#include "framework/LineList.h"
#include "framework/ListPanel.h"
#include "framework/Messages.h"
#include "framework/ShellLook.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmListaScadenze::TfrmListaScadenze(Deadlines::Kind kind, QWidget *parent) : QDialog(parent), m_kind(kind)
{
    const Deadlines::KindInfo &info = Deadlines::info(kind);
    setObjectName(info.windowName);
    // Wide enough to show each line up to the owner without scrolling.
    ShellLook::makeFixedWindow(this, info.caption, 1180, 600);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    panContainer = new ListPanel({ false, false, info.explanation }, this);
    panContainer->setObjectName(QStringLiteral("panContainer"));
    panContainer->setReportTitle(info.printTitle);
    layout->addWidget(panContainer);
    lstRecords = panContainer->lstRecords;
    btnChiudi = panContainer->btnChiudi;
    btnStampa = panContainer->btnStampa;
    connect(panContainer, &ListPanel::closeRequested, this, &QDialog::reject);
}

std::unique_ptr<TfrmListaScadenze> TfrmListaScadenze::create(Deadlines::Kind kind, QWidget *parent)
{
    switch (kind) {
    case Deadlines::Kind::Revisione:
        return std::make_unique<TfrmScadRevisione>(parent);
    case Deadlines::Kind::Tagliando:
        return std::make_unique<TfrmScadTagliando>(parent);
    case Deadlines::Kind::Assicurazione:
        return std::make_unique<TfrmScadAssicurazione>(parent);
    case Deadlines::Kind::Bollo:
        return std::make_unique<TfrmScadBollo>(parent);
    }
    // Any value outside the four kinds yields a null pointer.
    return nullptr;
}

void TfrmListaScadenze::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ShellLook::centreOnScreen(this);
    // A snapshot of the archive as it is now, with the notice period as set now.
    const int days = Settings().noticeDays();
    // The panel may have no instruction label, so the text is set only when there is one.
    if (panContainer->lblIstruzioni)
        panContainer->lblIstruzioni->setText(Deadlines::explanation(m_kind, days));
    ListScan scan = Deadlines::dueLines(m_kind, Clock::today(), days);
    panContainer->setSortedLines(std::move(scan.lines));
    if (!scan.tally.clean())
        Messages::warning(this, scan.tally.message());
}

void TfrmListaScadenze::done(int result)
{
    // Empties the panel on every close, whichever way the window is closed.
    panContainer->clear();
    QDialog::done(result);
}
