/*
 * Builds the drivers' card editor on top of the shared record editor. It adds toolbar buttons and
 * lays the fields out on a fixed pixel grid, each with a caption and a hidden yellow rectangle. It
 * also adds check buttons that open the identifier checkers. An event filter on each placed
 * control shows its rectangle while it has focus, and tidies or clears some fields as focus
 * leaves. The other buttons open modal search, list, attach, print and export windows over this
 * editor.
 */
#include "Anagrafica.h"

#include "DriverPictures.h"
#include "ExpAnagrafica.h"
#include "ListaConduttori.h"
#include "StampaConduttore.h"
#include "TrovaAnagrafica.h"

#include "drivers/AnagraficaHelp.h"
#include "drivers/DriverImport.h"
#include "drivers/SchedaConducente.h"
#include "fleet/TrovaAutomezzi.h"
#include "framework/AllegaCartella.h"
#include "framework/FieldEdit.h"
#include "framework/FieldFilter.h"
#include "framework/Importa.h"
#include "framework/Messages.h"
#include "framework/OpenURL.h"
#include "framework/Pictures.h"
#include "framework/Text.h"
#include "validators/Carta.h"
#include "validators/CodFisc.h"
#include "validators/Iban.h"
#include "validators/PartitaIva.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>
#include <initializer_list>

namespace {

// The card's grid: rows 52 px apart, a caption above each 22 px box.
constexpr int kLeft = 16;
constexpr int kInset = 26; // left edge of the fields inside the section boxes
// kLeft + kWidth = 972 is the right edge shared by the title, the section boxes and the notes. The
// second person row ends inside it: 26 + 412 + 12 + 100 + 12 + 316 + 12 + 72 = 962.
constexpr int kWidth = 956;
// A row takes 16 + 1 + 22 = 39 px of caption, gap and box, leaving 13 px before the next row's
// caption.
constexpr int kRowPitch = 52;
constexpr int kGap = 12;
constexpr int kCaptionHeight = 16;
constexpr int kBoxHeight = 22;
// Size of each check button; placeRows reserves its width plus 4 px after any box that has one.
constexpr QSize kCheckButton { 26, 22 };

// One field of a row: its name in SchedaConducente, the box width in pixels, and the object name
// given to its check button, null when it has none.
struct Cell {
    std::string_view field;
    int width;
    const char *button = nullptr; // a check button right of the box
};

// Person rows in layout order, each listed left to right; the widths are chosen so every row ends
// at or before x = 962.
const std::initializer_list<std::initializer_list<Cell>> kPersonRows = {
    { { "Conducente", 300 }, { "Patenti", 300 }, { "Recapito", 312 } },
    { { "Via", 412 }, { "Cap", 100 }, { "Citta", 316 }, { "Prov", 72 } },
    { { "TelCasa", 225 }, { "TelUff", 225 }, { "TelCel", 225 }, { "Fax", 225 } },
    { { "CodFisc", 196, "btnCodFisc" }, { "PartitaIva", 150, "btnPartitaIva" }, { "Carta", 270, "btnCarta" },
        { "ScadeCarta", 194 } },
    { { "Iban", 290, "btnIban" }, { "Email", 290, "btnEmail" }, { "Compensi", 272 } },
};
// Every vehicle box is 225 px wide, so each box starts 225 + 12 = 237 px after the previous one.
const std::initializer_list<std::initializer_list<Cell>> kVehicleRows = {
    { { "Veicolo", 225 }, { "Marca", 225 }, { "Modello", 225 }, { "Colore", 225 } },
    { { "Alimentazione", 225 }, { "Targa", 225 } },
};

constexpr int kTitleTop = 10;
constexpr int kPersonTop = 56;
// 56 + 260 + 14 = 330. The person box ends at 48 + 266 = 314, so the vehicle box, drawn from 330 -
// 8 = 322, starts below it.
constexpr int kVehicleTop = kPersonTop + 5 * kRowPitch + 14;
// 330 + 104 + 14 = 448, just below the vehicle box, which ends at 322 + 110 = 432.
constexpr int kNotesTop = kVehicleTop + 2 * kRowPitch + 14;

// Everything the shared editor needs to run the driver archive: field table, file name, window
// title, caller tag, required fields and help.
RecordEditor::Config driverConfig()
{
    RecordEditor::Config config;
    config.fields = SchedaConducente::kFields;
    config.fileName = QString::fromLatin1(SchedaConducente::kFileName);
    config.title = QStringLiteral(" Tornevo - Anagrafica Conduttori");
    config.callerTag = QStringLiteral("anagrafica");
    config.required = SchedaConducente::required();
    config.help = anagraficaHelp;
    return config;
}

// A string_view need not end in a terminator, so the length is passed explicitly.
QString fieldName(std::string_view field) { return QString::fromLatin1(field.data(), qsizetype(field.size())); }

// Holds for an empty string too, since all_of over an empty range is true; callers that need a
// value must test isEmpty themselves.
bool digitsOnly(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

// Built once by splitting the space-separated codes; the drop-down lists them in this order.
const QStringList TfrmAnagrafica::kProvinces = QStringLiteral(
    "AG AL AN AO AP AQ AR AT AV BA BG BI BL BN BO BR BS BT BZ CA CB CE CH CI CL CN CO CR CS CT CZ EE EN FC FE FG FI "
    "FM FO FR GE GO GR IM IS KR LC LE LI LO LT LU MB MC MD ME MI MN MO MS MT NA NO NU OG OR OT PA PC PD PE PG PI PN "
    "PO PR PT PU PV PZ RA RC RE RG RI RM RN RO SA SI SO SP SR SS SV TA TE TN TO TP TR TS TV UD VA VB VC VE VI VR VT "
    "VV")
                                                       .split(u' ');

const QString TfrmAnagrafica::kReadyHint = QStringLiteral("Pronto per archiviare una nuova scheda...");

// initDriverPictures runs first because the toolbar and field buttons load pictures from the
// drivers' resources. The two flags are fetched before buildLayout, which dereferences them, so
// the Ferie and Trasferte fields must be check boxes.
TfrmAnagrafica::TfrmAnagrafica(QWidget *parent) : RecordEditor(driverConfig(), parent)
{
    initDriverPictures();
    setObjectName(QStringLiteral("frmAnagrafica"));
    panInfo->setText(kReadyHint);
    chkFerie = qobject_cast<QCheckBox *>(fieldControl("Ferie"));
    chkTrasferte = qobject_cast<QCheckBox *>(fieldControl("Trasferte"));
    buildToolbar();
    buildLayout();
    buildShaping();
}

void TfrmAnagrafica::buildToolbar()
{
    // No duplicate: a driver is entered once.
    cmdDuplica->hide();
    // The driver buttons are added with their pictures and hints; the three list buttons stay
    // where addToolButton puts them, and only Importa is moved below.
    cmdImporta = addToolButton(QStringLiteral("cmdImporta"), QStringLiteral(":/drivers/importa.svg"),
        QStringLiteral("Importa i dati dal Parco Automezzi."));
    cmdFerie = addToolButton(QStringLiteral("cmdFerie"), QStringLiteral(":/drivers/ferie.svg"),
        QStringLiteral("Visualizza l'elenco dei conduttori attualmente in ferie."));
    cmdServizio = addToolButton(QStringLiteral("cmdServizio"), QStringLiteral(":/drivers/servizio.svg"),
        QStringLiteral("Visualizza l'elenco dei conduttori attualmente in servizio."));
    cmdTrasferte = addToolButton(QStringLiteral("cmdTrasferte"), QStringLiteral(":/drivers/trasferte.svg"),
        QStringLiteral("Visualizza l'elenco dei conduttori disponibili per trasferte."));

    // The import goes into the first group, after New, and the attach button
    // before Save: New, Import, Attach, Save, Find.
    cmdImporta->parentWidget()->layout()->removeWidget(cmdImporta);
    auto *first = qobject_cast<QBoxLayout *>(cmdNuovo->parentWidget()->layout());
    // cmdFile is taken out first so the insert positions computed next follow the final order. The
    // first group's layout must be a box layout for the cast to succeed.
    first->removeWidget(cmdFile);
    first->insertWidget(first->indexOf(cmdNuovo) + 1, cmdImporta);
    first->insertWidget(first->indexOf(cmdImporta) + 1, cmdFile);

    // Print and preview as square pictures, so the toolbar keeps to the panel.
    const QSize square(37, 39);
    // The 37 x 39 buttons get 33 x 35 pictures, 2 px inside each edge. The pictures are rendered
    // at the window's device pixel ratio.
    for (auto [button, picture] : { std::pair { cmdAnteprima, ":/drivers/anteprima.svg" },
             std::pair { cmdStampa, ":/drivers/stampa.svg" } }) {
        button->setFixedSize(square);
        button->setIcon(
            QIcon(Pictures::pixmap(QString::fromLatin1(picture), square - QSize(4, 4), devicePixelRatioF())));
        button->setIconSize(square - QSize(4, 4));
    }

    setHint(cmdNuovo, QStringLiteral("Prepara la schermata per la registrazione di una nuova scheda."));
    setHint(cmdFile, QStringLiteral("Allega file alla scheda corrente."));
    setHint(cmdSalva, QStringLiteral("Salva la scheda corrente in archivio."));
    setHint(cmdAnteprima, QStringLiteral("Visualizza l'anteprima di stampa della scheda corrente."));
    setHint(cmdStampa, QStringLiteral("Stampa la scheda corrente."));
    setHint(cmdEsporta, QStringLiteral("Esporta le schede in archivio in un file di Microsoft Excel."));
    setHint(cmdGuida, QStringLiteral("Visualizza la pagina della guida sensibile al contesto."));
    setHint(cmdEsci, QStringLiteral("Esci da questa schermata di lavoro."));

    connect(cmdImporta, &QToolButton::clicked, this, &TfrmAnagrafica::cmdImportaClick);
    connect(cmdFerie, &QToolButton::clicked, this, &TfrmAnagrafica::cmdFerieClick);
    connect(cmdServizio, &QToolButton::clicked, this, &TfrmAnagrafica::cmdServizioClick);
    connect(cmdTrasferte, &QToolButton::clicked, this, &TfrmAnagrafica::cmdTrasferteClick);
    // Records brought in from a spreadsheet.
    connect(addToolButton(QStringLiteral("cmdImportaFile"), QStringLiteral(":/framework/importa.svg"),
                TfrmImporta::kHint),
        &QToolButton::clicked, this, [this] { TfrmImporta::openFrom(this, DriverImport::spec()); });
}

// Creates a square check button in the record area, with the object name buildLayout later finds
// it by. Because it takes no focus, clicking it leaves the focus, and so the yellow rectangle, on
// the field being checked.
QPushButton *TfrmAnagrafica::makeFieldButton(const QString &name, const QString &picture, const QString &hint)
{
    auto *button = new QPushButton(recordArea());
    button->setObjectName(name);
    button->setFixedSize(kCheckButton);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIcon(QIcon(Pictures::pixmap(picture, QSize(18, 15), devicePixelRatioF())));
    button->setIconSize(QSize(18, 15));
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: #F0F8FF; border: 1px solid #1F3A5F;"
                                         " border-radius: 4px; }"
                                         " QPushButton:hover { background-color: #87CEEB; }"
                                         " QPushButton:pressed { background-color: #4A6FA5; }"));
    setHint(button, hint);
    return button;
}

void TfrmAnagrafica::buildLayout()
{
    QWidget *area = recordArea();
    QFont captionFont(QStringLiteral("Verdana"));
    captionFont.setPixelSize(11);

    // The province is an editable drop-down around the field's own box, so the
    // record workflow still reads, fills and chains it.
    FieldEdit *prov = fieldEdit("Prov");
    // The drop-down takes the field's own FieldEdit as its line edit, so the field's text and the
    // drop-down's text are the same widget.
    txtProv = new QComboBox(area);
    txtProv->setObjectName(QStringLiteral("txtProv"));
    txtProv->setEditable(true);
    txtProv->setLineEdit(prov);
    // Without a completer, typing is never auto-finished to a listed code; NoInsert keeps Enter
    // from adding the typed text to the list.
    txtProv->setCompleter(nullptr);
    txtProv->setInsertPolicy(QComboBox::NoInsert);
    txtProv->addItems(kProvinces);
    txtProv->setMaxVisibleItems(12);
    // -1 starts the drop-down with no code selected, instead of the list's first.
    txtProv->setCurrentIndex(-1);
    txtProv->setStyleSheet(QStringLiteral("QComboBox { background-color: #F0F8FF; border: 1px solid #87CEEB;"
                                          " border-radius: 2px; color: #1F3A5F; }"));

    // Draws a rounded section frame from 8 px above its first caption, tall enough for its rows.
    // The person box is 5 * 52 + 6 = 266 px high from y = 48.
    auto box = [&](const QString &name, int top, int rows) {
        auto *frame = new QFrame(area);
        frame->setObjectName(name);
        frame->setStyleSheet(QStringLiteral("#%1 { background-color: #DDEFFA; border: 2px solid #87CEEB;"
                                            " border-radius: 8px; }")
                                 .arg(name));
        frame->setGeometry(kLeft, top - 8, kWidth, rows * kRowPitch + 6);
        setBackground(frame);
    };
    box(QStringLiteral("shpPersonali"), kPersonTop, 5);
    box(QStringLiteral("shpVeicolo"), kVehicleTop, 2);

    auto *title = new QLabel(QStringLiteral("SCHEDA ANAGRAFICA CONDUTTORE"), area);
    title->setObjectName(QStringLiteral("imgTitolo"));
    title->setAlignment(Qt::AlignCenter);
    title->setGeometry(kLeft, kTitleTop, kWidth, 34);
    title->setStyleSheet(QStringLiteral("QLabel { background-color: #1F3A5F; color: white; border-radius: 8px;"
                                        " font-family: 'DejaVu Sans'; font-weight: bold; font-size: 17px;"
                                        " letter-spacing: 2px; }"));
    setBackground(title);

    // Lays one field out at (x, y): caption on top, box 17 px lower, and a hidden rectangle 4 px
    // larger all round. For Prov the drop-down is placed, since the line edit now lives inside it.
    auto place = [&](const Cell &cell, int x, int y) {
        const QString name = fieldName(cell.field);
        QWidget *control = cell.field == "Prov" ? static_cast<QWidget *>(txtProv) : fieldControl(cell.field);
        auto *caption = new QLabel(SchedaConducente::caption(cell.field), area);
        caption->setObjectName(QStringLiteral("lblTxt") + name);
        caption->setFont(captionFont);
        caption->setStyleSheet(QStringLiteral("QLabel { color: #1F3A5F; }"));
        caption->setGeometry(x, y, cell.width, kCaptionHeight);
        const QRect geometry(x, y + kCaptionHeight + 1, cell.width, kBoxHeight);
        auto *mark = new QFrame(area);
        mark->setObjectName(QStringLiteral("eff") + name);
        // With the caption at y, the box starts at y + 17, so the rectangle starts at y + 13,
        // under the caption's last 3 px (the caption ends at y + 16).
        mark->setGeometry(geometry.adjusted(-4, -4, 4, 4));
        mark->setStyleSheet(QStringLiteral("#eff%1 { background-color: #FFFF00; border: 2px solid;"
                                           " border-color: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
                                           " stop:0 #FFFF00, stop:1 #FFFFFF); border-radius: 4px; }")
                                .arg(name));
        mark->hide();
        control->setGeometry(geometry);
        control->raise();
        caption->raise(); // the rectangle reaches under the caption's last pixels
        // The map drives both the focus rectangles and which widgets the event filter treats as
        // fields.
        m_marks.insert(control, mark);
        control->installEventFilter(this);
        // The card and the VAT number are digits only, typed or pasted.
        if (auto *box = qobject_cast<QLineEdit *>(control); box && (cell.field == "Carta" || cell.field == "PartitaIva"))
            FieldFilter::install(box, FieldFilter::Accepts::Digits);
        if (cell.button) {
            const QString button = QString::fromLatin1(cell.button);
            // Only the e-mail button gets its own picture and hint and is kept in a member here;
            // the others are found by object name once all rows are placed.
            QPushButton *check = button == QLatin1String("btnEmail")
                ? (btnEmail = makeFieldButton(button, QStringLiteral(":/drivers/email.svg"),
                       QStringLiteral("Invia una e-mail all'indirizzo indicato.")))
                : makeFieldButton(button, QStringLiteral(":/drivers/controlla.svg"), QString());
            // The check button sits 5 px right of the box's right edge, aligned with the box's
            // top.
            check->move(geometry.right() + 5, geometry.top());
            check->raise();
        }
    };

    // Places each row left to right from kInset and moves one pitch down per row. A field with a
    // button also takes 26 + 4 px. In the fourth person row, CodFisc starts at 26, PartitaIva at
    // 26 + 196 + 30 + 12 = 264, Carta at 456 and ScadeCarta at 768, ending at 962.
    auto placeRows = [&](const std::initializer_list<std::initializer_list<Cell>> &rows, int top) {
        int y = top;
        for (const auto &row : rows) {
            int x = kInset;
            for (const Cell &cell : row) {
                place(cell, x, y);
                x += cell.width + (cell.button ? kCheckButton.width() + 4 : 0) + kGap;
            }
            y += kRowPitch;
        }
    };
    placeRows(kPersonRows, kPersonTop);
    placeRows(kVehicleRows, kVehicleTop);
    // The two note fields span the full width from kLeft, outside the section boxes, one pitch
    // apart.
    place({ "Programma", kWidth }, kLeft, kNotesTop);
    place({ "Note", kWidth }, kLeft, kNotesTop + kRowPitch);

    // The check buttons were named in place, so findChild recovers them; these lookups must come
    // after placeRows.
    btnCodFisc = findChild<QPushButton *>(QStringLiteral("btnCodFisc"));
    btnPartitaIva = findChild<QPushButton *>(QStringLiteral("btnPartitaIva"));
    btnCarta = findChild<QPushButton *>(QStringLiteral("btnCarta"));
    btnIban = findChild<QPushButton *>(QStringLiteral("btnIban"));
    setHint(btnCodFisc, QStringLiteral("Controlla il codice fiscale."));
    setHint(btnPartitaIva, QStringLiteral("Controlla il numero di partita IVA."));
    setHint(btnCarta, QStringLiteral("Controlla il numero di carta di credito."));
    setHint(btnIban, QStringLiteral("Controlla l'IBAN."));
    connect(btnCodFisc, &QPushButton::clicked, this, &TfrmAnagrafica::btnCodFiscClick);
    connect(btnPartitaIva, &QPushButton::clicked, this, &TfrmAnagrafica::btnPartitaIvaClick);
    connect(btnCarta, &QPushButton::clicked, this, &TfrmAnagrafica::btnCartaClick);
    connect(btnIban, &QPushButton::clicked, this, &TfrmAnagrafica::btnIbanClick);
    connect(btnEmail, &QPushButton::clicked, this, &TfrmAnagrafica::btnEmailClick);

    // The two flags on the vehicle's second row, after the plate.
    const int flagsX = kInset + 2 * (225 + kGap) + 20;
    // The flags start at x = 26 + 2 * 237 + 20 = 520, past the plate box, which ends at 488. They
    // sit on the box line of the second vehicle row: 330 + 52 + 17 = 399.
    const int flagsY = kVehicleTop + kRowPitch + kCaptionHeight + 1;
    chkFerie->setText(SchedaConducente::caption("Ferie"));
    chkTrasferte->setText(SchedaConducente::caption("Trasferte"));
    chkFerie->setGeometry(flagsX, flagsY, 200, kBoxHeight);
    chkTrasferte->setGeometry(flagsX + 220, flagsY, 220, kBoxHeight);
    chkFerie->setStyleSheet(QStringLiteral("QCheckBox { color: #1F3A5F; }"));
    chkTrasferte->setStyleSheet(QStringLiteral("QCheckBox { color: #1F3A5F; }"));
    chkFerie->raise();
    chkTrasferte->raise();
    setHint(chkFerie, QStringLiteral("Spunta questa casella per annotare che il conduttore è attualmente in ferie."));
    setHint(chkTrasferte,
        QStringLiteral(
            "Spunta questa casella per annotare che il conduttore è disposto ad effettuare lunghe trasferte."));

    // The focused field is marked by its rectangle, not by recolouring.
    for (const FieldDef &field : SchedaConducente::kFields)
        if (FieldEdit *edit = fieldEdit(field.name))
            edit->setFocusColouring(false);
}

// textEdited fires only on the user's edits, not on setText, so tidy's own setText does not call
// it again. Codes and the plate are trimmed and capitalised as typed; e-mail and fax are only
// trimmed.
void TfrmAnagrafica::buildShaping()
{
    for (const char *field : { "CodFisc", "Iban", "Targa", "Prov" }) {
        FieldEdit *edit = fieldEdit(field);
        connect(edit, &QLineEdit::textEdited, this, [edit]() { tidy(edit, true); });
    }
    for (const char *field : { "Email", "Fax" }) {
        FieldEdit *edit = fieldEdit(field);
        connect(edit, &QLineEdit::textEdited, this, [edit]() { tidy(edit, false); });
    }
}

// Returns early when nothing changes, so the cursor stays put. Otherwise the cursor moves left by
// the leading characters up to 0x20 and is clamped to the new length. For example, '  ab1 ' with
// the cursor at 5 has 2 leading blanks; if it tidies to 'AB1', the cursor goes to clamp(3, 0, 3) =
// 3.
void TfrmAnagrafica::tidy(QLineEdit *edit, bool capitals)
{
    const QString text = edit->text();
    const QString trimmed = Text::trimmed(text);
    const QString tidied = capitals ? Text::upperAscii(trimmed) : trimmed;
    if (tidied == text)
        return;
    int lead = 0; // blanks stripped before the cursor
    while (lead < text.size() && text.at(lead).unicode() <= 0x20)
        ++lead;
    const int cursor = std::clamp<int>(edit->cursorPosition() - lead, 0, int(tidied.size()));
    edit->setText(tidied);
    edit->setCursorPosition(cursor);
}

// Found by the object name 'eff' plus the field, as set by place; null for a field that was never
// placed.
QFrame *TfrmAnagrafica::focusMark(std::string_view field) const
{
    return findChild<QFrame *>(QStringLiteral("eff") + fieldName(field));
}

// Controls without a rectangle are ignored, since value returns null for them.
void TfrmAnagrafica::markFocus(QWidget *box, bool focused)
{
    if (QFrame *mark = m_marks.value(box))
        mark->setVisible(focused);
}

// Only placed controls, the keys of m_marks, are handled here; every other watched object goes to
// the record editor's own filter.
bool TfrmAnagrafica::eventFilter(QObject *watched, QEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    if (widget && m_marks.contains(widget)) {
        switch (event->type()) {
        case QEvent::FocusIn:
            if (widget == txtProv) {
                // The list's selection is cleared as the drop-down takes the focus;
                // the text typed stays.
                const QString text = txtProv->currentText();
                txtProv->setCurrentIndex(-1);
                txtProv->setEditText(text);
            }
            markFocus(widget, true);
            break;
        case QEvent::FocusOut:
            markFocus(widget, false);
            // On leaving, the province gets the same trimming and capitals that typing gives it.
            if (widget == txtProv)
                tidy(txtProv->lineEdit(), true);
            else if (widget == fieldControl("PartitaIva")) {
                // A VAT number is digits only: anything else (pasted) is dropped.
                auto *vat = static_cast<QLineEdit *>(widget);
                // An empty number is kept, since digitsOnly holds for empty text.
                if (!digitsOnly(vat->text()))
                    vat->clear();
            }
            break;
        default:
            break;
        }
        // A field is not background: the hint bar keeps its text over it.
        return QWidget::eventFilter(watched, event);
    }
    return RecordEditor::eventFilter(watched, event);
}

// Unticks both flags and leaves the province drop-down with no selected entry and empty text, as
// at construction.
void TfrmAnagrafica::afterNewRecord()
{
    chkFerie->setChecked(false);
    chkTrasferte->setChecked(false);
    txtProv->setCurrentIndex(-1);
    txtProv->setEditText(QString());
}

// Uses the stored Conducente name in the removal wording; with an empty name it falls back to the
// editor's default subject.
QString TfrmAnagrafica::removalSubject(qint64 position, const QByteArray &record) const
{
    const QString name = storedText(record, "Conducente");
    return name.isEmpty() ? RecordEditor::removalSubject(position, record)
                          : QStringLiteral("il conduttore %1").arg(name);
}

// Hands the vehicle search this editor's caller tag, as the find and attach buttons below also do.
void TfrmAnagrafica::cmdImportaClick() { TfrmTrovaAutomezzi::run(this, callerTag()); }

// Each list opens modally over this editor, which a double click in the list can load a driver
// into.
void TfrmAnagrafica::cmdFerieClick() { TfrmListaConduttori::run(DriverLists::Kind::Ferie, this); }

void TfrmAnagrafica::cmdServizioClick() { TfrmListaConduttori::run(DriverLists::Kind::Servizio, this); }

void TfrmAnagrafica::cmdTrasferteClick() { TfrmListaConduttori::run(DriverLists::Kind::Trasferte, this); }

// The code is trimmed first. An empty code fails the first test and opens the fiscal-code checker
// with an empty box; an all-digit one opens the VAT checker instead.
void TfrmAnagrafica::btnCodFiscClick()
{
    // A company's fiscal code is its VAT number: digits only.
    const QString code = Text::trimmed(fieldText("CodFisc"));
    if (!code.isEmpty() && digitsOnly(code)) {
        TfrmPartitaIva window(this);
        window.setNumber(code);
        window.exec();
        return;
    }
    TfrmCodFisc window(this);
    window.txtCodFisc->setText(code);
    window.exec();
}

// Each checker is a modal local window given the trimmed field text; it is destroyed when exec
// returns.
void TfrmAnagrafica::btnPartitaIvaClick()
{
    TfrmPartitaIva window(this);
    window.setNumber(Text::trimmed(fieldText("PartitaIva")));
    window.exec();
}

void TfrmAnagrafica::btnCartaClick()
{
    TfrmCarta window(this);
    window.txtNumero->setText(Text::trimmed(fieldText("Carta")));
    window.exec();
}

void TfrmAnagrafica::btnIbanClick()
{
    TfrmIban window(this);
    window.txtIban->setText(Text::trimmed(fieldText("Iban")));
    window.exec();
}

// The trimmed address is put in quotes after 'mailto:'. When Open reports failure, the
// kNoMailProgram warning is shown.
void TfrmAnagrafica::btnEmailClick()
{
    if (!TMisc::Open(QStringLiteral("\"mailto:") + Text::trimmed(fieldText("Email")) + u'"'))
        Messages::warning(this, TMisc::kNoMailProgram);
}

// The search window compares the tag it gets with its editor tag to decide whether a pick loads
// into this editor.
void TfrmAnagrafica::cmdTrovaClick() { TfrmTrovaAnagrafica::run(this, callerTag()); }

void TfrmAnagrafica::cmdFileClick() { TfrmAllegaCartella::run(this, callerTag()); }

// Preview and print take this editor as parent, read the sheet from it and run modally.
void TfrmAnagrafica::cmdAnteprimaClick()
{
    TfrmAnteprimaConduttore window(this);
    window.exec();
}

void TfrmAnagrafica::cmdStampaClick()
{
    TfrmStampaConduttore window(this);
    window.exec();
}

void TfrmAnagrafica::cmdEsportaClick() { TfrmExpAnagrafica::run(this); }
