/*
 * Runs a record search in two panels that share one grid cell: the criteria panel takes part of a
 * datum per box, and Cerca scans the archive and swaps it for a list panel of the records holding
 * every typed text. btnCercaClick keeps in m_listed the positions it listed; lstRecordsDblClick
 * loads a picked line only when its position is among them, then closes the window. writeToCaller
 * copies fields of a record into the parent's controls chosen by a tag. done empties the list and
 * hides the wait label however the window closes.
 */
#include "SearchWindow.h"

#include "FieldEdit.h"
#include "LineList.h"
#include "ListPanel.h"
#include "Messages.h"

#include "framework/ProgramFolder.h"
#include "framework/RecordFile.h"
#include "framework/Text.h"
#include "framework/ShellLook.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

// Puts the text into whichever of the handled text-holding kinds the control is; false when it is
// none of them, and the control is left untouched.
bool setControlText(QWidget *control, const QString &text)
{
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        edit->setText(text);
    else if (auto *label = qobject_cast<QLabel *>(control))
        label->setText(text);
    else if (auto *combo = qobject_cast<QComboBox *>(control))
        combo->setCurrentText(text);
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(control))
        plain->setPlainText(text);
    else if (auto *rich = qobject_cast<QTextEdit *>(control))
        rich->setPlainText(text);
    else
        return false;
    return true;
}

SearchWindow::SearchWindow(const SearchSetup &setup, QWidget *parent) : QDialog(parent), m_setup(setup)
{
    setObjectName(setup.objectName);
    ShellLook::makeFixedWindow(this, setup.caption, 862, 560);

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    // The criteria panel and the list panel are added to the same cell (0, 0); only one is visible
    // at a time, and btnCercaClick switches them with hide and show.
    panAvvio = buildCriteria();
    layout->addWidget(panAvvio, 0, 0);

    panContainer = new ListPanel(
        { true, true, QStringLiteral("Fare doppio clic sulla voce in elenco per richiamare la scheda") }, this);
    panContainer->setObjectName(QStringLiteral("panContainer"));
    panContainer->setReportTitle(setup.reportTitle);
    panContainer->hide();
    layout->addWidget(panContainer, 0, 0);
    // These members are the list panel's own widgets, so the rest of the window reaches them
    // directly.
    lstRecords = panContainer->lstRecords;
    txtTrova = panContainer->txtTrova;
    btnTrova = panContainer->btnTrova;
    btnStampa = panContainer->btnStampa;
    btnChiudi = panContainer->btnChiudi;
    lblTrovate = panContainer->lblTrovate;

    // Pressed shows the wait label as the mouse goes down; clicked runs the search, which shows it
    // again for a click made from the keyboard.
    connect(btnCerca, &QPushButton::pressed, this, &SearchWindow::btnCercaPressed);
    connect(btnCerca, &QPushButton::clicked, this, &SearchWindow::btnCercaClick);
    connect(btnAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(panContainer, &ListPanel::closeRequested, this, &QDialog::reject);
    connect(panContainer, &ListPanel::lineActivated, this, &SearchWindow::lstRecordsDblClick);
}

QWidget *SearchWindow::buildCriteria()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("panAvvio"));
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);

    auto *heading = new QLabel(QStringLiteral("Criteri di ricerca"), panel);
    heading->setStyleSheet(
        QStringLiteral("background: #1F3A5F; color: white; font-weight: bold; padding: 8px 12px; border-radius: 6px;"));
    layout->addWidget(heading);
    auto *tip = new QLabel(QStringLiteral("Digitare in una o più caselle una parte del dato da cercare e premere "
                                          "Cerca: sono elencate le schede che contengono tutti i dati digitati. "
                                          "Con tutte le caselle vuote sono elencate tutte le schede in archivio."),
        panel);
    tip->setWordWrap(true);
    tip->setStyleSheet(QStringLiteral("color: #1F3A5F;"));
    layout->addWidget(tip);

    // Boxes fill the rows of two columns, in their Enter order.
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(3);
    const qsizetype count = m_setup.criteria.size();
    // Boxes fill column 0 top to bottom before column 1: with 5 criteria rows is 3, so boxes 0 to
    // 2 go in column 0 and boxes 3 and 4 in column 1.
    const int rows = int((count + 1) / 2);
    for (qsizetype i = 0; i < count; ++i) {
        const CriterionBox &criterion = m_setup.criteria.at(i);
        auto *caption = new QLabel(criterion.caption, panel);
        caption->setStyleSheet(QStringLiteral("color: #1F3A5F; font-weight: bold;"));
        auto *box = new FieldEdit(panel);
        box->setObjectName(criterion.box);
        box->setMinimumHeight(26);
        // Enter runs the search, as Cerca does.
        connect(box, &FieldEdit::enterPressed, this, [this]() { btnCerca->click(); });
        caption->setBuddy(box);
        m_boxes.append(box);
        // Each criterion takes two grid rows, caption above box: criterion 4 of 5 gets caption row
        // 2 and box row 3 in column 1.
        const int row = int(i % rows) * 2;
        const int column = int(i / rows);
        grid->addWidget(caption, row, column);
        grid->addWidget(box, row + 1, column);
        grid->setRowMinimumHeight(row + 1, 40);
    }
    // Tab follows the list order of the criteria, the same order whose texts are read on Cerca.
    for (qsizetype i = 0; i + 1 < m_boxes.size(); ++i)
        setTabOrder(m_boxes.at(i), m_boxes.at(i + 1));
    layout->addLayout(grid);
    layout->addStretch(1);

    // Hidden holders: lblConta gets the number of filled criteria on each search, and lblMemory's
    // trimmed text is the tag that a pick is loaded under.
    lblConta = new QLabel(panel);
    lblConta->setObjectName(QStringLiteral("lblConta"));
    lblConta->hide();
    lblMemory = new QLabel(panel);
    lblMemory->setObjectName(QStringLiteral("lblMemory"));
    lblMemory->hide();

    auto *bottom = new QHBoxLayout;
    lblAttendere = ShellLook::waitLabel(QStringLiteral("Ricerca schede in corso. Attendere..."), panel);
    bottom->addWidget(lblAttendere, 1);
    btnCerca = new QPushButton(QStringLiteral("Cerca"), panel);
    btnCerca->setObjectName(QStringLiteral("btnCerca"));
    btnAnnulla = new QPushButton(QStringLiteral("Chiudi"), panel);
    btnAnnulla->setObjectName(QStringLiteral("btnAnnulla"));
    for (QPushButton *button : { btnCerca, btnAnnulla }) {
        button->setMinimumWidth(110);
        bottom->addWidget(button);
    }
    // Without this, Enter in the window could press Chiudi as a default button instead of running
    // the search.
    btnAnnulla->setAutoDefault(false);
    layout->addLayout(bottom);
    return panel;
}

QLineEdit *SearchWindow::criterion(const QString &box) const
{
    for (QLineEdit *edit : m_boxes)
        if (edit->objectName() == box)
            return edit;
    return nullptr;
}

void SearchWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ShellLook::centreOnScreen(this);
    panContainer->reset();
    // The first box gets the focus only while the criteria panel is the one showing.
    if (!m_boxes.isEmpty() && panAvvio->isVisible())
        m_boxes.first()->setFocus();
}

void SearchWindow::btnCercaPressed()
{
    // Shown before the search starts, so a long scan does not look like a hang.
    lblAttendere->show();
    // The search runs without returning to the event loop, so the label is painted at once or it
    // would not appear until the scan ended.
    lblAttendere->repaint();
}

void SearchWindow::btnCercaClick()
{
    btnCercaPressed();
    QStringList texts;
    for (QLineEdit *box : m_boxes)
        texts.append(box->text());
    SearchCriteria criteria(m_setup.layout, m_setup.criteriaFields());
    criteria.setTexts(texts);
    lblConta->setText(QString::number(criteria.filled()));

    ListScan scan;
    try {
        // A FileError from opening or scanning leaves the criteria panel showing, forgets the
        // listed positions so no pick can load, and shows the access message.
        const RecordFile file(ProgramFolder::file(m_setup.archiveName), layoutBytes(m_setup.layout));
        // The old lines go before the scan, so a failed scan leaves the list empty.
        lstRecords->clear();
        scan = ListLines::scanSorted(file, m_setup.line, [&criteria](const QByteArray &record) {
            return criteria.matches(record) ? ListLines::Listing::List : ListLines::Listing::Skip;
        }, &m_listed);
    } catch (const FileError &) {
        m_listed.clear();
        lblAttendere->hide();
        Messages::plain(this, RecordFile::accessMessage());
        return;
    }
    // The count is taken before the lines are moved into the panel, which empties scan.lines.
    const int found = int(scan.lines.size());
    panContainer->setSortedLines(std::move(scan.lines));
    lblTrovate->setText(m_setup.countText.arg(found));
    panAvvio->hide();
    panContainer->show();
    txtTrova->clear();
    txtTrova->setFocus();
    // Records the scan tallied as faulty are reported only after the list is on screen.
    if (!scan.tally.clean())
        Messages::warning(this, scan.tally.message());
}

void SearchWindow::lstRecordsDblClick()
{
    try {
        // With no line selected the throw goes to the same catch as a failed load, so the window
        // closes without loading anything.
        if (lstRecords->currentRow() < 0)
            throw FileError("no line selected");
        const QString tag = Text::trimmed(lblMemory->text());
        RecordFile file(ProgramFolder::file(m_setup.archiveName), layoutBytes(m_setup.layout));
        SearchPick::loadEqual(file, m_setup.line, lstRecords->currentLine(),
            [&](qint64 position, const QByteArray &record) {
                // Only positions listed by the last search are loaded; std::binary_search needs
                // m_listed in ascending order.
                if (std::binary_search(m_listed.cbegin(), m_listed.cend(), position))
                    loadPicked(tag, position, record);
            });
    } catch (const std::exception &) {
        // A failed pick closes the window; what was loaded before stays loaded.
    }
    // The window accepts whether or not a record was loaded.
    accept();
}

void SearchWindow::writeToCaller(
    const QList<PickDestination> &destinations, const QString &tag, const QByteArray &record) const
{
    QWidget *caller = parentWidget();
    // Without a parent there is nowhere to write, and nothing happens.
    if (!caller)
        return;
    for (const PickDestination &destination : destinations) {
        // Only the destinations carrying the given tag take part.
        if (destination.tag != tag)
            continue;
        for (const PickTarget &target : destination.targets) {
            QStringList parts;
            // The fields of one target are joined with single spaces: fields reading "Rossi" and
            // "Mario" give "Rossi Mario".
            for (std::string_view field : target.fields)
                parts.append(fieldSlot(m_setup.layout, field).read(record));
            // The search window is itself a child of the caller and has boxes
            // of the same names: those are not the destination.
            for (QWidget *control : caller->findChildren<QWidget *>(target.control)) {
                if (control == this || isAncestorOf(control))
                    continue;
                // The first matching control outside this window gets the text; any further
                // controls of the same name are skipped.
                setControlText(control, parts.join(u' '));
                break;
            }
        }
    }
}

void SearchWindow::done(int result)
{
    // Every way of closing (Chiudi, the panel's close, a pick) passes through here, so the next
    // showing starts with an empty list and no wait label.
    lstRecords->clear();
    lblAttendere->hide();
    QDialog::done(result);
}
