/*
 * Builds the list part of a window around a LineList and handles its find and print buttons. The
 * find box and its button exist only when Options.findBox is set, so otherwise txtTrova and
 * btnTrova are null. The count label is always made but shown only with countLine. Find runs
 * m_finder over the list's text lines from the selected row, and Stampa hands the same lines to
 * ListReportPrint with the title from setReportTitle. Chiudi and double clicks are only passed on
 * as signals for the host window.
 */
#include "ListPanel.h"

#include "LineList.h"
#include "ListReportPrint.h"
#include "Messages.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

ListPanel::ListPanel(const Options &options, QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    lstRecords = new LineList(this);
    layout->addWidget(lstRecords, 1);

    auto *findRow = new QHBoxLayout;
    findRow->setSpacing(8);
    if (options.findBox) {
        auto *caption = new QLabel(QStringLiteral("Trova:"), this);
        txtTrova = new QLineEdit(this);
        txtTrova->setObjectName(QStringLiteral("txtTrova"));
        // The filter turns Enter in the find box into a move to the Trova button (see
        // eventFilter).
        txtTrova->installEventFilter(this);
        caption->setBuddy(txtTrova);
        btnTrova = new QPushButton(QStringLiteral("Trova"), this);
        btnTrova->setObjectName(QStringLiteral("btnTrova"));
        findRow->addWidget(caption);
        findRow->addWidget(txtTrova, 1);
        findRow->addWidget(btnTrova);
        findRow->addSpacing(24);
        connect(btnTrova, &QPushButton::clicked, this, &ListPanel::btnTrovaClick);
    }
    lblTrovate = new QLabel(this);
    lblTrovate->setObjectName(QStringLiteral("lblTrovate"));
    lblTrovate->setVisible(options.countLine);
    // Without a find box the count label takes the free width; with neither the find box nor the
    // count, a stretch fills the row.
    findRow->addWidget(lblTrovate, options.findBox ? 0 : 1);
    if (!options.findBox && !options.countLine)
        findRow->addStretch(1);
    layout->addLayout(findRow);

    auto *bottom = new QHBoxLayout;
    lblIstruzioni = new QLabel(options.instruction, this);
    lblIstruzioni->setObjectName(QStringLiteral("lblIstruzioni"));
    lblIstruzioni->setWordWrap(true);
    bottom->addWidget(lblIstruzioni, 1);
    btnStampa = new QPushButton(QStringLiteral("Stampa"), this);
    btnStampa->setObjectName(QStringLiteral("btnStampa"));
    btnChiudi = new QPushButton(QStringLiteral("Chiudi"), this);
    btnChiudi->setObjectName(QStringLiteral("btnChiudi"));
    for (QPushButton *button : { btnStampa, btnChiudi }) {
        button->setMinimumWidth(110);
        // Stampa and Chiudi have no auto-default, so an Enter in the panel never prints or closes
        // by itself.
        button->setAutoDefault(false);
        bottom->addWidget(button);
    }
    layout->addLayout(bottom);

    if (btnTrova)
        btnTrova->setAutoDefault(true); // Enter on the focused button presses it
    connect(btnStampa, &QPushButton::clicked, this, &ListPanel::btnStampaClick);
    connect(btnChiudi, &QPushButton::clicked, this, &ListPanel::closeRequested);
    connect(lstRecords, &QAbstractItemView::doubleClicked, this, &ListPanel::lineActivated);
}

void ListPanel::setLines(QStringList lines) { lstRecords->setLines(std::move(lines)); }
void ListPanel::setSortedLines(LineSet lines) { lstRecords->setSortedLines(std::move(lines)); }

void ListPanel::reset()
{
    m_finder.forget();
    if (txtTrova)
        txtTrova->clear();
    lstRecords->setCurrentRow(0);
}

void ListPanel::clear() { lstRecords->clear(); }

bool ListPanel::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in the find box goes on to its button, as in the criteria boxes.
    if (watched == txtTrova && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            btnTrova->setFocus();
            // The key is swallowed: the first Enter moves focus to Trova, and the next one presses
            // it because it is the auto-default button.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ListPanel::btnTrovaClick()
{
    if (lstRecords->count() == 0) {
        Messages::plain(window(), QStringLiteral("Ricerca non applicabile: la lista non contiene nessuna voce."));
        return;
    }
    int selected = lstRecords->currentRow();
    if (selected < 0) {
        // With nothing selected the search starts at the first line, which is selected so the user
        // sees where it began.
        selected = 0;
        lstRecords->setCurrentRow(0);
    }
    // The search runs on the cached text of every line, starting from the selected row.
    const int found = m_finder.find(lstRecords->lines(), selected, txtTrova->text());
    // A negative result leaves the selection where it was.
    if (found >= 0)
        lstRecords->setCurrentRow(found);
}

void ListPanel::btnStampaClick() { ListReportPrint::print(window(), m_reportTitle, lstRecords->lines()); }
