/*
 * Builds and shows the fuel and cost summary dialog. The constructor lays out, top to bottom, a
 * header with the plate and a help icon, the find row, the line list, and the totals with their
 * buttons. Each show that the program itself asks for calls buildSummary. buildSummary reads the
 * plate, destination and the two dates from the selection window given to setSelection, clears
 * every display, and fills the list and totals from CostSummary::compute. The filters of the
 * summary on screen are kept in m_filters so the charts open on the same period. done clears the
 * list and hides the selection window's wait label before closing.
 */
#include "RiepCosti.h"

#include "GraficiConsumi.h"
#include "MenuRiepCosti.h"

#include "costs/CostSummary.h"
#include "framework/FieldEdit.h"
#include "framework/Guida.h"
#include "framework/LineList.h"
#include "framework/ListFinder.h"
#include "framework/ListReportPrint.h"
#include "framework/Messages.h"
#include "framework/RecordFile.h"
#include "framework/ShellLook.h"
#include "framework/SvgPicture.h"
#include "framework/Text.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The last text looked for lasts from the program's start to its end, across
// summaries: the same text again goes on after the selected line.
ListFinder &finder()
{
    // A function-local static: it is built on the first call, lives until the program ends and is
    // shared by every TfrmRiepCosti, so the find position carries across summaries.
    static ListFinder value;
    return value;
}

// Shown in lblIntervallo whenever no summary is on screen; buildSummary resets the label to it
// before it checks the dates.
const QString kNoInterval = QStringLiteral("Dal gg/mm/aaaa al gg/mm/aaaa");

// Caption labels are navy and bold; valueLabel below makes the framed boxes that hold the figures.
QLabel *infoLabel(const QString &name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setStyleSheet(QStringLiteral("color: #1F3A5F; font-weight: bold;"));
    return label;
}

QLabel *valueLabel(const QString &name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    // Keeps each value box at least 110 pixels wide so a short figure such as "0" does not shrink
    // it.
    label->setMinimumWidth(110);
    label->setStyleSheet(QStringLiteral("color: #DC143C; font-weight: bold; background: #F0F8FF;"
                                        " border: 1px solid #87CEEB; border-radius: 4px; padding: 3px 8px;"));
    return label;
}

} // namespace

TfrmRiepCosti::TfrmRiepCosti(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRiepCosti"));
    // Every widget built below goes into this layout, in the order it is added.
    QVBoxLayout *layout = ShellLook::screenWindow(this, QStringLiteral(" Tornevo - Riepilogo consumi carburante e chilometri percorsi"));

    // Header: which vehicle, and the help.
    QFrame *header = ShellLook::headerBand(this, false);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(14, 8, 14, 8);
    headerRow->setSpacing(10);
    lblTipologia = new QLabel(QStringLiteral("Targa veicolo:"), header);
    lblTipologia->setObjectName(QStringLiteral("lblTipologia"));
    lblTipologia->setFont(ShellLook::pixelFont(QStringLiteral("DejaVu Sans"), 18, true));
    titTipologia = new QLabel(QStringLiteral("- - -"), header);
    titTipologia->setObjectName(QStringLiteral("titTipologia"));
    titTipologia->setFont(ShellLook::pixelFont(QStringLiteral("DejaVu Sans"), 18, true));
    titTipologia->setStyleSheet(QStringLiteral("color: #F28C28;"));
    imgGuida = new SvgPicture(QStringLiteral(":/shell/guide.svg"), QStringLiteral("imgGuida"), header);
    imgGuida->setFixedSize(29, 28);
    imgGuida->setClickable(true);
    imgGuida->setToolTip(QStringLiteral("Guida all'utilizzo dell'app"));
    headerRow->addWidget(lblTipologia);
    // Stretch factor 1 gives the plate all the free width, which pushes the help icon to the right
    // edge.
    headerRow->addWidget(titTipologia, 1);
    headerRow->addWidget(imgGuida);
    layout->addWidget(header);

    // The find, with its two instruction lines.
    lblRigo01 = new QLabel(QStringLiteral("Immettere una o più parole consecutive presenti nella scheda in elenco da "
                                          "cercare e premere il pulsante Trova."),
        this);
    lblRigo01->setObjectName(QStringLiteral("lblRigo01"));
    lblRigo02 = new QLabel(QStringLiteral("Per spostarsi sulla voce successiva contenente la stessa chiave di ricerca, "
                                          "fare di nuovo clic su Trova."),
        this);
    lblRigo02->setObjectName(QStringLiteral("lblRigo02"));
    for (QLabel *line : { lblRigo01, lblRigo02 }) {
        line->setStyleSheet(QStringLiteral("color: #1F3A5F;"));
        layout->addWidget(line);
    }
    auto *findRow = new QHBoxLayout;
    findRow->setSpacing(8);
    txtTrova = new FieldEdit(this);
    txtTrova->setObjectName(QStringLiteral("txtTrova"));
    txtTrova->setMinimumHeight(28);
    // Routes the find box's key presses through eventFilter, where Enter moves the focus to Trova
    // instead of reaching the field.
    txtTrova->installEventFilter(this);
    btnTrova = new QPushButton(QStringLiteral("Trova"), this);
    btnTrova->setObjectName(QStringLiteral("btnTrova"));
    btnTrova->setMinimumWidth(110);
    btnTrova->setAutoDefault(true); // Enter on the focused button presses it
    findRow->addWidget(txtTrova, 1);
    findRow->addWidget(btnTrova);
    findRow->addSpacing(24);
    infIntervallo = infoLabel(QStringLiteral("infIntervallo"), QStringLiteral("Intervallo selezionato:"), this);
    lblIntervallo = valueLabel(QStringLiteral("lblIntervallo"), kNoInterval, this);
    // Wider than the other value boxes so that the whole "Dal gg/mm/aaaa al gg/mm/aaaa" text fits.
    lblIntervallo->setMinimumWidth(300);
    findRow->addWidget(infIntervallo);
    findRow->addWidget(lblIntervallo);
    layout->addLayout(findRow);

    lstRecords = new LineList(this);
    // Stretch factor 1 gives the list all the spare height of the window.
    layout->addWidget(lstRecords, 1);

    // The totals, and the buttons.
    auto *bottom = new QHBoxLayout;
    bottom->setSpacing(8);
    infLitriTot = infoLabel(QStringLiteral("infLitriTot"), QStringLiteral("Totale litri carburante:"), this);
    lblLitriTot = valueLabel(QStringLiteral("lblLitriTot"), QStringLiteral("0"), this);
    infKmPercorsi = infoLabel(QStringLiteral("infKmPercorsi"), QStringLiteral("Km percorsi:"), this);
    lblKmPercorsi = valueLabel(QStringLiteral("lblKmPercorsi"), QStringLiteral("0"), this);
    infTotCosti = infoLabel(QStringLiteral("infTotCosti"), QStringLiteral("Totale costi carburante: \u20AC"), this);
    lblTotCosti = valueLabel(QStringLiteral("lblTotCosti"), QStringLiteral("0,00"), this);
    bottom->addWidget(infLitriTot);
    bottom->addWidget(lblLitriTot);
    bottom->addSpacing(18);
    bottom->addWidget(infKmPercorsi);
    bottom->addWidget(lblKmPercorsi);
    bottom->addSpacing(18);
    bottom->addWidget(infTotCosti);
    bottom->addWidget(lblTotCosti);
    bottom->addStretch(1);
    btnStampa = new QPushButton(QStringLiteral("Stampa riepilogo"), this);
    btnStampa->setObjectName(QStringLiteral("btnStampa"));
    btnGrafici = new QPushButton(QStringLiteral("Grafici"), this);
    btnGrafici->setObjectName(QStringLiteral("btnGrafici"));
    btnGrafici->setToolTip(QStringLiteral("Grafici dei consumi e dei costi per mese e per veicolo, sullo stesso "
                                          "intervallo e con gli stessi filtri del riepilogo"));
    btnEsci = new QPushButton(QStringLiteral("Esci"), this);
    btnEsci->setObjectName(QStringLiteral("btnEsci"));
    for (QPushButton *button : { btnStampa, btnGrafici, btnEsci }) {
        button->setMinimumWidth(130);
        // Unlike Trova, these buttons are not auto-default, so pressing Enter while one has the
        // focus does not press it.
        button->setAutoDefault(false);
        bottom->addWidget(button);
    }
    layout->addLayout(bottom);
    lblKmEsclusi = new QLabel(this);
    lblKmEsclusi->setObjectName(QStringLiteral("lblKmEsclusi"));
    lblKmEsclusi->setWordWrap(true);
    lblKmEsclusi->setStyleSheet(QStringLiteral("color: #DC143C;"));
    lblKmEsclusi->hide();
    layout->addWidget(lblKmEsclusi);

    // The count of filters in use is written here by buildSummary, and the label is kept hidden.
    lblConta = new QLabel(this);
    lblConta->setObjectName(QStringLiteral("lblConta"));
    lblConta->hide();

    // Tab order: find box, Trova, list, then the three bottom buttons from left to right.
    setTabOrder(txtTrova, btnTrova);
    setTabOrder(btnTrova, lstRecords);
    setTabOrder(lstRecords, btnStampa);
    setTabOrder(btnStampa, btnGrafici);
    setTabOrder(btnGrafici, btnEsci);

    connect(btnTrova, &QPushButton::clicked, this, &TfrmRiepCosti::btnTrovaClick);
    connect(btnStampa, &QPushButton::clicked, this, &TfrmRiepCosti::btnStampaClick);
    connect(btnGrafici, &QPushButton::clicked, this, &TfrmRiepCosti::btnGraficiClick);
    // Esci rejects the dialog, and rejecting runs through done below.
    connect(btnEsci, &QPushButton::clicked, this, &QDialog::reject);
    connect(imgGuida, &SvgPicture::clicked, this, &TfrmRiepCosti::imgGuidaClick);
}

void TfrmRiepCosti::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when the window is restored
    // from minimised. Only program-requested shows rebuild, so restoring keeps the list and the
    // selected line.
    if (!event->spontaneous())
        buildSummary();
}

void TfrmRiepCosti::buildSummary()
{
    CostSummary::Filters filters;
    QString from;
    QString to;
    // Without a selection window the filters stay default and both dates stay empty, so parsing
    // fails below. The summary then stays empty with Grafici disabled.
    if (m_selection) {
        filters.plate = m_selection->txtCliente->text();
        filters.destination = m_selection->txtTarga->text();
        from = m_selection->lblDataInizio->text();
        to = m_selection->lblDataFine->text();
    }
    // filtersInUse counts the plate and destination filters that are set.
    lblConta->setText(QString::number(CostSummary::filtersInUse(filters)));
    const QString plate = Text::trimmed(filters.plate);
    titTipologia->setText(plate.isEmpty() ? QStringLiteral("- - -") : plate);
    // All displays are reset before the dates are checked, so an early return leaves an empty
    // summary rather than the previous one.
    lstRecords->clear();
    lblLitriTot->setText(QStringLiteral("0"));
    lblKmPercorsi->setText(QStringLiteral("0"));
    lblTotCosti->setText(QStringLiteral("0,00"));
    lblIntervallo->setText(kNoInterval);
    lblKmEsclusi->clear();
    lblKmEsclusi->hide();
    txtTrova->clear();
    txtTrova->setFocus();
    // An empty m_filters has an invalid from date, which is what btnGraficiClick tests for.
    m_filters = {};
    btnGrafici->setEnabled(false);

    const auto start = Text::parseDate(Text::trimmed(from));
    const auto end = Text::parseDate(Text::trimmed(to));
    if (!start || !end)
        return; // the selection window lets no such period through
    filters.from = *start;
    filters.to = *end;
    // Kept and enabled before computing, so Grafici stays available for this period even if the
    // archive cannot be read just below.
    m_filters = filters;
    btnGrafici->setEnabled(true);
    CostSummary::Summary summary;
    try {
        summary = CostSummary::compute(filters);
    } catch (const FileError &) {
        // Said, rather than shown as a summary with nothing in it.
        Messages::plain(this, QStringLiteral("Attenzione: il file di archivio non risulta accessibile."));
        return;
    }
    // The lines come sorted from the scan; the labels are set once, at the end.
    lstRecords->setSortedLines(std::move(summary.lines));
    // The totals come already formatted from the summary, for example "0,00" in the cost style.
    lblLitriTot->setText(summary.litresText());
    lblKmPercorsi->setText(summary.kilometresText());
    lblTotCosti->setText(summary.costText());
    // Built from the raw date texts of the selection window, not from the parsed dates.
    lblIntervallo->setText(CostSummary::intervalText(from, to));
    lblKmEsclusi->setText(summary.kmLeftOutText());
    // Shown only when some trip's kilometres were left out of the total, that is, when the text is
    // not empty.
    lblKmEsclusi->setVisible(!lblKmEsclusi->text().isEmpty());
    // Said once the summary is on screen, over it rather than over the selection.
    if (!summary.tally.clean())
        QTimer::singleShot(0, this, [this, text = summary.tally.message()]() { Messages::warning(this, text); });
}

bool TfrmRiepCosti::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in the find box goes on to its button.
    if (watched == txtTrova && event->type() == QEvent::KeyPress) {
        // The KeyPress type check above is what allows the cast to QKeyEvent.
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            btnTrova->setFocus();
            // Returning true consumes the key, so the field never sees Enter.
            return true;
        }
    }
    // Every other event, and every key other than Enter, takes its usual path.
    return QDialog::eventFilter(watched, event);
}

void TfrmRiepCosti::btnTrovaClick()
{
    if (lstRecords->count() == 0) {
        Messages::plain(this, QStringLiteral("Ricerca non applicabile: la lista non contiene nessuna voce."));
        return;
    }
    // With no line selected, the search starts from the first row, and that row is selected.
    int selected = lstRecords->currentRow();
    if (selected < 0) {
        selected = 0;
        lstRecords->setCurrentRow(0);
    }
    // Searches the list's text lines from the selected row for the find text. A negative result
    // leaves the selection where it was.
    const int found = finder().find(lstRecords->lines(), selected, txtTrova->text());
    if (found >= 0)
        lstRecords->setCurrentRow(found);
}

void TfrmRiepCosti::btnStampaClick()
{
    if (lstRecords->count() == 0) {
        Messages::warning(
            this, QStringLiteral("Operazione di stampa non applicabile: il riepilogo non contiene nessuna voce."));
        return;
    }
    if (!Messages::question(this, QStringLiteral("Si vuole stampare il presente riepilogo?")))
        return;
    // Prints exactly what is on screen: the title comes from the plate label and the lines and
    // totals come from the displayed texts.
    ListReportPrint::print(this, CostSummary::printTitle(titTipologia->text()),
        CostSummary::printLines(lstRecords->lines(), lblIntervallo->text(), lblLitriTot->text(),
            lblKmPercorsi->text(), lblTotCosti->text(), lblKmEsclusi->text()));
}

void TfrmRiepCosti::btnGraficiClick()
{
    // An invalid from date means no summary was built, so nothing opens. The button is also
    // disabled in that case.
    if (m_filters.from.isValid())
        TfrmGraficiConsumi::run(this, m_filters);
}

void TfrmRiepCosti::imgGuidaClick() { TfrmGuida::showTopic(this, CostSummary::help()); }

void TfrmRiepCosti::done(int result)
{
    // Runs on every close, Esci and the window's close included, and empties the list before the
    // base class hides the dialog.
    lstRecords->clear();
    if (m_selection)
        m_selection->lblAttendere->hide();
    QDialog::done(result);
}
