/*
 * Builds the cost-summary menu. The user gives a year, a plate, a destination and a start and end
 * day and month, and from these the summary or the fuel charts are opened. Each show asked for by
 * the program resets the fields to the current year and blanks. The event filter mirrors the year
 * into both period groups, turns the plate into capitals and limits the four combos to values from
 * their lists. Both buttons run checkPeriod first, which writes the two built dates into hidden
 * labels; openSummary and openCharts read those labels, so they must only follow a successful
 * check.
 */
#include "MenuRiepCosti.h"

#include "GraficiConsumi.h"
#include "RiepCosti.h"

#include "fleet/TrovaAutomezzi.h"
#include "framework/Clock.h"
#include "framework/FieldEdit.h"
#include "framework/FieldFilter.h"
#include "framework/Messages.h"
#include "framework/ShellLook.h"
#include "framework/SvgPicture.h"
#include "framework/Text.h"
#include "framework/WindowRegistry.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

// Resources compiled into a static library have to be registered by hand.
static void initCostPictures() { Q_INIT_RESOURCE(costs); }

namespace {

// Day texts "01" to "31", two digits with a leading zero (7 gives "07"). The same list fills the
// day combos and decides whether a day is valid, so "7" is refused.
QStringList days()
{
    QStringList out;
    for (int day = 1; day <= 31; ++day)
        out.append(QStringLiteral("%1").arg(day, 2, 10, QLatin1Char('0')));
    return out;
}

QLabel *caption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("color: #1F3A5F; font-weight: bold;"));
    return label;
}

QLabel *guideLine(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: #1F3A5F;"));
    return label;
}

} // namespace

TfrmMenuRiepCosti::TfrmMenuRiepCosti(QWidget *parent) : AppWindow(parent)
{
    // Registers the resources before the menu panel and the vehicle picker load their pictures
    // from them.
    initCostPictures();
    setWindowTitle(QStringLiteral(" Tornevo - Riepilogo consumi carburante e chilometri percorsi"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("TfrmMenuRiepCosti { background-color: #4A6FA5; }"));

    const ShellLook::MenuPanel menu = ShellLook::menuPanel(
        this, QSize(860, 600), QStringLiteral(":/costs/riepilogo.svg"), QStringLiteral("RIEPILOGO CONSUMI E CHILOMETRI"));
    QFrame *panel = menu.panel;
    QVBoxLayout *column = menu.column;

    auto *body = new QVBoxLayout;
    body->setContentsMargins(28, 20, 28, 20);
    body->setSpacing(10);
    body->addWidget(guideLine(
        QStringLiteral("Indicare l'anno solare di interesse, la targa del veicolo e/o il luogo di destinazione."), panel));
    body->addWidget(guideLine(QStringLiteral("Per ottenere il riepilogo dei consumi e dei km percorsi relativamente a "
                                             "tutti i viaggi, lasciare in bianco i campi di testo."),
        panel));

    auto *form = new QGridLayout;
    form->setHorizontalSpacing(12);
    form->setVerticalSpacing(8);
    txtAnno = new FieldEdit(panel);
    txtAnno->setObjectName(QStringLiteral("txtAnno"));
    // At most four characters and digits only; checkPeriod still requires exactly four.
    txtAnno->setMaxLength(4);
    FieldFilter::install(txtAnno, FieldFilter::Accepts::Digits);
    txtAnno->setFixedWidth(80);
    // txtCliente takes the plate, as its row's caption shows; the picture beside it opens the
    // vehicle finder.
    txtCliente = new FieldEdit(panel);
    txtCliente->setObjectName(QStringLiteral("txtCliente"));
    txtCliente->setMaxLength(30);
    txtCliente->setFixedWidth(300);
    impCliente = new SvgPicture(QStringLiteral(":/costs/scegli_targa.svg"), QStringLiteral("impCliente"), panel);
    impCliente->setFixedSize(28, 28);
    impCliente->setClickable(true);
    impCliente->setToolTip(QStringLiteral("Scegli il veicolo dal parco automezzi"));
    // txtTarga takes the destination, up to 120 characters.
    txtTarga = new FieldEdit(panel);
    txtTarga->setObjectName(QStringLiteral("txtTarga"));
    txtTarga->setMaxLength(120);
    for (FieldEdit *edit : { txtAnno, txtCliente, txtTarga })
        edit->setMinimumHeight(28);
    form->addWidget(caption(QStringLiteral("Anno:"), panel), 0, 0);
    form->addWidget(txtAnno, 0, 1, Qt::AlignLeft);
    form->addWidget(caption(QStringLiteral("Targa veicolo:"), panel), 1, 0);
    auto *plateRow = new QHBoxLayout;
    plateRow->setSpacing(6);
    plateRow->addWidget(txtCliente);
    plateRow->addWidget(impCliente);
    plateRow->addStretch(1);
    form->addLayout(plateRow, 1, 1);
    form->addWidget(caption(QStringLiteral("Luogo destinazione:"), panel), 2, 0);
    form->addWidget(txtTarga, 2, 1);
    form->setColumnStretch(1, 1);
    body->addLayout(form);

    body->addSpacing(6);
    body->addWidget(guideLine(QStringLiteral("Indicare l'intervallo di tempo relativo al periodo da riepilogare in "
                                             "base alla data di partenza."),
        panel));
    auto *groups = new QHBoxLayout;
    groups->setSpacing(20);
    // Each group creates its own day combo, month combo and year label and hands them back through
    // the pointers passed in.
    groups->addWidget(buildPeriodGroup(
        QStringLiteral(" Data inizio intervallo: "), &txtGiornoInizio, &txtMeseInizio, &lblAnnoInizio));
    groups->addWidget(
        buildPeriodGroup(QStringLiteral(" Data fine intervallo: "), &txtGiornoFine, &txtMeseFine, &lblAnnoFine));
    body->addLayout(groups);
    body->addStretch(1);

    // Hidden labels holding the start and end dates built by checkPeriod; openCharts parses them
    // again.
    lblDataInizio = new QLabel(panel);
    lblDataInizio->setObjectName(QStringLiteral("lblDataInizio"));
    lblDataInizio->hide();
    lblDataFine = new QLabel(panel);
    lblDataFine->setObjectName(QStringLiteral("lblDataFine"));
    lblDataFine->hide();

    auto *bottom = new QHBoxLayout;
    lblAttendere = ShellLook::waitLabel(QStringLiteral("Caricamento riepilogo in corso. Attendere..."), panel);
    // The wait line has a row of its own: beside three buttons it would squeeze their captions.
    body->addWidget(lblAttendere, 0, Qt::AlignRight);
    bottom->addStretch(1);
    btnVisualizza = new QPushButton(QStringLiteral("Visualizza riepilogo"), panel);
    btnVisualizza->setObjectName(QStringLiteral("btnVisualizza"));
    btnGrafici = new QPushButton(QStringLiteral("Visualizza grafici"), panel);
    btnGrafici->setObjectName(QStringLiteral("btnGrafici"));
    btnGrafici->setToolTip(QStringLiteral("Grafici dei consumi e dei costi per mese e per veicolo, sullo stesso "
                                          "intervallo e con gli stessi filtri del riepilogo"));
    btnEsci = new QPushButton(QStringLiteral("Esci"), panel);
    btnEsci->setObjectName(QStringLiteral("btnEsci"));
    for (QPushButton *button : { btnVisualizza, btnGrafici, btnEsci }) {
        button->setMinimumSize(150, 36);
        button->setCursor(Qt::PointingHandCursor);
        button->setFont(ShellLook::pixelFont(QStringLiteral("DejaVu Sans"), 14, true));
        button->setStyleSheet(QStringLiteral(
            "QPushButton { color: white; background-color: #1F3A5F; border: none; border-bottom: 3px solid #F28C28;"
            " border-radius: 6px; padding: 0 14px; }"
            "QPushButton:hover { background-color: #4A6FA5; }"
            "QPushButton:pressed, QPushButton:focus { background-color: #F28C28; }"));
        // Never narrower than 150 pixels, and wider when the bold caption needs more room.
        button->setMinimumWidth(std::max(150, button->sizeHint().width()));
        bottom->addWidget(button);
    }
    body->addLayout(bottom);
    column->addLayout(body, 1);

    setTabOrder(txtAnno, txtCliente);
    setTabOrder(txtCliente, txtTarga);
    setTabOrder(txtTarga, txtGiornoInizio);
    setTabOrder(txtGiornoInizio, txtMeseInizio);
    setTabOrder(txtMeseInizio, txtGiornoFine);
    setTabOrder(txtGiornoFine, txtMeseFine);
    setTabOrder(txtMeseFine, btnVisualizza);
    setTabOrder(btnVisualizza, btnGrafici);
    setTabOrder(btnGrafici, btnEsci);

    // The filter watches the year, the plate and the four combos; see eventFilter.
    txtAnno->installEventFilter(this);
    txtCliente->installEventFilter(this);
    for (QComboBox *combo : { txtGiornoInizio, txtMeseInizio, txtGiornoFine, txtMeseFine })
        combo->installEventFilter(this);
    // Enter moves through the text fields in tab order, ending on the start day.
    connect(txtAnno, &FieldEdit::enterPressed, this, [this]() { txtCliente->setFocus(); });
    connect(txtCliente, &FieldEdit::enterPressed, this, [this]() { txtTarga->setFocus(); });
    connect(txtTarga, &FieldEdit::enterPressed, this, [this]() { txtGiornoInizio->setFocus(); });
    // The picture opens the fleet finder over this window with the key "riepcosti".
    connect(impCliente, &SvgPicture::clicked, this, [this]() { TfrmTrovaAutomezzi::run(this, QStringLiteral("riepcosti")); });
    // On press, before the click starts the slow work, the wait line is shown and painted at once
    // with repaint; update would only paint after the work was over.
    connect(btnVisualizza, &QPushButton::pressed, this, [this]() {
        lblAttendere->show();
        lblAttendere->repaint();
    });
    connect(btnVisualizza, &QPushButton::clicked, this, &TfrmMenuRiepCosti::btnVisualizzaClick);
    connect(btnGrafici, &QPushButton::pressed, this, [this]() {
        lblAttendere->show();
        lblAttendere->repaint();
    });
    connect(btnGrafici, &QPushButton::clicked, this, &TfrmMenuRiepCosti::btnGraficiClick);
    connect(btnEsci, &QPushButton::clicked, this, &QWidget::close);
}

// The title decides which group is built: one containing "inizio" gets the "Inizio" object names,
// and any other gets "Fine".
QWidget *TfrmMenuRiepCosti::buildPeriodGroup(const QString &title, QComboBox **day, QComboBox **month, QLabel **year)
{
    const bool start = title.contains(QStringLiteral("inizio"));
    const QString suffix = start ? QStringLiteral("Inizio") : QStringLiteral("Fine");
    auto *group = new QGroupBox(title, this);
    group->setStyleSheet(QStringLiteral("QGroupBox { color: #1F3A5F; font-weight: bold; border: 1px solid #87CEEB;"
                                        " border-radius: 6px; margin-top: 10px; padding-top: 8px; }"
                                        "QGroupBox::title { subcontrol-origin: margin; left: 10px; }"));
    auto *row = new QHBoxLayout(group);
    row->setContentsMargins(14, 14, 14, 12);
    row->setSpacing(8);
    *day = new QComboBox(group);
    (*day)->setObjectName(QStringLiteral("txtGiorno") + suffix);
    (*day)->addItems(days());
    (*day)->setMinimumWidth(70);
    *month = new QComboBox(group);
    (*month)->setObjectName(QStringLiteral("txtMese") + suffix);
    (*month)->addItems(Text::monthNames());
    (*month)->setMinimumWidth(130);
    for (QComboBox *combo : { *day, *month }) {
        combo->setMaxVisibleItems(12);
        // Index -1 leaves the combos blank, so checkPeriod asks the user to choose.
        combo->setCurrentIndex(-1);
        combo->setMinimumHeight(28);
    }
    *year = new QLabel(QStringLiteral("ANNO"), group);
    (*year)->setObjectName(QStringLiteral("lblAnno") + suffix);
    (*year)->setStyleSheet(QStringLiteral("color: #1F3A5F; font-weight: bold;"));
    row->addWidget(caption(QStringLiteral("Giorno:"), group));
    row->addWidget(*day);
    row->addSpacing(8);
    row->addWidget(caption(QStringLiteral("Mese:"), group));
    row->addWidget(*month);
    row->addSpacing(8);
    row->addWidget(*year);
    row->addStretch(1);
    return group;
}

// Only a show asked for by the program resets the form; restoring a minimised window keeps what
// was typed. The plate, destination and combos are blanked, and the year is set to today's.
void TfrmMenuRiepCosti::showEvent(QShowEvent *event)
{
    AppWindow::showEvent(event);
    if (event->spontaneous())
        return;
    txtCliente->clear();
    txtTarga->clear();
    for (QComboBox *combo : { txtGiornoInizio, txtMeseInizio, txtGiornoFine, txtMeseFine })
        combo->setCurrentIndex(-1);
    // rightJustified pads a short year, so 987 becomes "0987" and the four-digit check passes.
    txtAnno->setText(QString::number(Clock::today().year()).rightJustified(4, u'0'));
    showYear();
    lblAttendere->hide();
    txtCliente->setFocus();
}

void TfrmMenuRiepCosti::showYear()
{
    // Both group labels show the trimmed year; builtDate reads the year from these labels, not
    // from txtAnno.
    lblAnnoInizio->setText(Text::trimmed(txtAnno->text()));
    lblAnnoFine->setText(Text::trimmed(txtAnno->text()));
}

bool TfrmMenuRiepCosti::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtAnno) {
        if (event->type() == QEvent::KeyRelease || event->type() == QEvent::FocusOut)
            showYear();
        // Returning false lets the year field still receive every event.
        return false;
    }
    if (watched == txtCliente && event->type() == QEvent::KeyRelease) {
        // Plates are kept in capitals, as the fleet stores them.
        const QString plate = Text::upperAscii(Text::trimmed(txtCliente->text()));
        if (plate != txtCliente->text())
            txtCliente->setText(plate);
        return false;
    }
    // Events of other watched objects go to AppWindow's filter.
    auto *combo = qobject_cast<QComboBox *>(watched);
    if (!combo)
        return AppWindow::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        // Each time a combo gains focus, the selection in its drop-down list is cleared.
        if (QItemSelectionModel *selection = combo->view()->selectionModel())
            selection->clearSelection();
        break;
    case QEvent::KeyPress:
        return comboKey(combo, static_cast<QKeyEvent *>(event));
    case QEvent::FocusOut: {
        // Only a value of the list stays.
        const QString text = Text::trimmed(combo->currentText());
        const bool isDay = combo == txtGiornoInizio || combo == txtGiornoFine;
        // A day is valid when it is one of days(), and a month when Text::monthNumber returns a
        // nonzero number for it; anything else is blanked when focus leaves.
        const bool valid = isDay ? days().contains(text) : Text::monthNumber(text) != 0;
        if (!valid)
            combo->setCurrentIndex(-1);
        break;
    }
    default:
        break;
    }
    return false;
}

// Enter moves on from start day to start month, end day, end month, then the Visualizza button.
// Backspace and Delete blank the combo. Left, Right, Tab and Backtab pass through. Any other key,
// letters and Up and Down included, is consumed by returning true.
bool TfrmMenuRiepCosti::comboKey(QComboBox *combo, QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        QWidget *next = combo == txtGiornoInizio ? static_cast<QWidget *>(txtMeseInizio)
            : combo == txtMeseInizio           ? static_cast<QWidget *>(txtGiornoFine)
            : combo == txtGiornoFine           ? static_cast<QWidget *>(txtMeseFine)
                                               : static_cast<QWidget *>(btnVisualizza);
        next->setFocus();
        return true;
    }
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        combo->setCurrentIndex(-1);
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return false;
    default:
        // A value is chosen from the drop-down list only.
        return true;
    }
}

// Gives an empty string when dateText yields no date. That empty text then fails parseDate in
// checkPeriod and is reported as a date that does not exist.
QString TfrmMenuRiepCosti::builtDate(const QComboBox *day, const QComboBox *month, const QLabel *year)
{
    return Text::dateText(day->currentText(), month->currentText(), year->text()).value_or(QString());
}

// The wait line is hidden before the message so it does not stay up while the box is open.
// plainBox picks a plain box over a warning, and `focus`, when given, goes to the field to
// correct.
void TfrmMenuRiepCosti::refuse(bool plainBox, const QString &text, QWidget *focus)
{
    lblAttendere->hide();
    if (plainBox)
        Messages::plain(this, text);
    else
        Messages::warning(this, text);
    if (focus)
        focus->setFocus();
}

void TfrmMenuRiepCosti::btnVisualizzaClick()
{
    if (checkPeriod())
        openSummary();
}

void TfrmMenuRiepCosti::btnGraficiClick()
{
    if (checkPeriod())
        openCharts();
}

// Checks in this order and stops at the first failure: a four-character year, each of the four
// combos chosen, the start date exists, the end date exists, the start is not after the end. The
// hidden date labels are cleared first, so a failed check leaves no stale date. For example, 31
// February fails on the start date with focus on the start day; 10 to 5 March fails the last step
// and leaves focus where it was. Equal dates pass.
bool TfrmMenuRiepCosti::checkPeriod()
{
    lblAttendere->show();
    lblDataInizio->clear();
    lblDataFine->clear();
    // Size counts characters, so "202" is refused; the digit filter keeps letters out.
    if (txtAnno->text().size() != 4)
        return refused(false, QStringLiteral("Attenzione: indicare l'anno solare utilizzando quattro cifre."), txtAnno);
    const struct {
        QComboBox *combo;
        const char *text;
    } required[] = {
        { txtGiornoInizio,
            "Attenzione: indicare il giorno di inizio intervallo selezionandolo dall'elenco a cascata." },
        { txtMeseInizio, "Attenzione: indicare il mese di inizio intervallo selezionandolo dall'elenco a cascata." },
        { txtGiornoFine, "Attenzione: indicare il giorno di fine intervallo selezionandolo dall'elenco a cascata." },
        { txtMeseFine, "Attenzione: indicare il mese di fine intervallo selezionandolo dall'elenco a cascata." },
    };
    // The first blank combo, in list order, chooses the message and takes the focus.
    for (const auto &field : required)
        if (Text::trimmed(field.combo->currentText()).isEmpty())
            return refused(false, QString::fromUtf8(field.text), field.combo);

    lblDataInizio->setText(builtDate(txtGiornoInizio, txtMeseInizio, lblAnnoInizio));
    const auto start = Text::parseDate(Text::trimmed(lblDataInizio->text()));
    if (!start)
        return refused(true,
            QStringLiteral("Attenzione: la data ") + Text::trimmed(lblDataInizio->text())
                + QStringLiteral(" di inizio intervallo non esiste.\n\r\n\rPer poter visualizzare il riepilogo è "
                                 "necessario indicare una data valida."),
            txtGiornoInizio);
    lblDataFine->setText(builtDate(txtGiornoFine, txtMeseFine, lblAnnoFine));
    const auto end = Text::parseDate(Text::trimmed(lblDataFine->text()));
    if (!end)
        return refused(true,
            QStringLiteral("Attenzione: la data ") + Text::trimmed(lblDataFine->text())
                + QStringLiteral(" di fine intervallo non esiste.\n\r\n\rPer poter visualizzare il riepilogo è "
                                 "necessario indicare una data valida."),
            txtGiornoFine);
    if (*start > *end)
        return refused(true,
            QStringLiteral("Attenzione: la data di fine intervallo (") + Text::trimmed(lblDataFine->text())
                + QStringLiteral(") non può essere anteriore a quella di inizio intervallo (")
                + Text::trimmed(lblDataInizio->text())
                + QStringLiteral(").\n\r\n\rPer poter visualizzare il riepilogo è necessario indicare un intervallo "
                                 "di tempo valido."),
            nullptr);
    return true;
}

// Calls refuse and returns false, so each check can return in one statement.
bool TfrmMenuRiepCosti::refused(bool plainBox, const QString &text, QWidget *focus)
{
    refuse(plainBox, text, focus);
    return false;
}

// The summary is handed this menu through setSelection before it runs modally, and a window made
// here is destroyed when the block ends. Any std::exception raised on the way ends in a plain
// message about the archive.
void TfrmMenuRiepCosti::openSummary()
{
    try {
        // The long-lived summary window when the program made one, else one for this time.
        std::unique_ptr<TfrmRiepCosti> own;
        auto *summary = qobject_cast<TfrmRiepCosti *>(WindowRegistry::find(QStringLiteral("frmRiepCosti")));
        if (!summary) {
            own = std::make_unique<TfrmRiepCosti>(this);
            summary = own.get();
        }
        summary->setSelection(this);
        summary->exec();
    } catch (const std::exception &) {
        lblAttendere->hide();
        Messages::plain(this, QStringLiteral("Attenzione: il file di archivio non risulta accessibile."));
    }
}

void TfrmMenuRiepCosti::openCharts()
{
    try {
        // Both dates parse, because openCharts runs only after checkPeriod has returned true with
        // these labels filled. The plate and destination go in untrimmed; fill trims them.
        const CostSummary::Filters filters { txtCliente->text(), txtTarga->text(),
            *Text::parseDate(Text::trimmed(lblDataInizio->text())), *Text::parseDate(Text::trimmed(lblDataFine->text())) };
        TfrmGraficiConsumi::run(this, filters);
        // run returns only when the charts dialog closes, so the wait line stays up while the
        // dialog is open.
        lblAttendere->hide();
    } catch (const std::exception &) {
        lblAttendere->hide();
        Messages::plain(this, QStringLiteral("Attenzione: il file di archivio non risulta accessibile."));
    }
}
