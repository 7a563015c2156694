/*
 * Trip editor on the shared RecordEditor. The constructor lays out the trip fields on the left and
 * the refuel grid, totals, odometer and in-progress box on the right, then routes every field
 * box's events through this object's filter. The filter turns Enter into moves along the trip's
 * chain (enterIn) and turns focus loss into rounding of number fields (leaving). The two CALCOLA
 * buttons hand field texts to TripTotals and write back everything it returns; beforeSave runs
 * both so that checkBeforeWrite judges fresh totals. The tool buttons open the search, attachment,
 * preview, print, export, in-progress and vehicle windows, passing callerTag() where the window
 * needs to know who called.
 */
#include "Servizi.h"

#include "AnteprimaIstruttore.h"
#include "ExpServizi.h"
#include "InCorso.h"
#include "StampaIstruttore.h"
#include "TripPictures.h"
#include "TrovaServizi.h"
#include "fleet/TrovaAutomezzi.h"

#include "framework/AllegaCartella.h"
#include "framework/Calendario.h"
#include "framework/Clock.h"
#include "framework/FieldEdit.h"
#include "framework/FieldFilter.h"
#include "framework/Importa.h"
#include "framework/Istruzioni.h"
#include "framework/LinkLabel.h"
#include "framework/Messages.h"
#include "framework/StoredNumber.h"
#include "framework/SvgPicture.h"
#include "framework/Text.h"
#include "trips/SchedaViaggio.h"
#include "trips/ServiziHelp.h"
#include "trips/TripImport.h"
#include "trips/TripLists.h"
#include "trips/TripTotals.h"

#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <initializer_list>

namespace {

// The sheet's two columns: the trip on the left, refuels and kilometres on the right.
constexpr int kLeft = 16;
// Each row of kTripRows fills kLeftWidth exactly: 104 + 92 + 104 + 134 plus three 12-pixel gaps is
// 470, and the vehicle row's 290 + 12 + 140 plus the 28-pixel arrow is also 470.
constexpr int kLeftWidth = 470;
// kRight is kLeft + kLeftWidth + 20 (16 + 470 + 20 = 506), leaving a 20-pixel channel between the
// columns; 506 + 466 puts the right edge at 972 in the 995-pixel panel.
constexpr int kRight = 506;
constexpr int kRightWidth = 466;
constexpr int kTop = 12;
// One left-hand row is a 16-pixel caption, one pixel of space, a 22-pixel box and 15 pixels before
// the next caption: 16 + 1 + 22 + 15 = 54.
constexpr int kRowPitch = 54;
constexpr int kGap = 12;
constexpr int kCaptionHeight = 16;
constexpr int kBoxHeight = 22;

// One caption and its box: field is the name passed to fieldControl and used for the caption's
// lblTxt name, and width serves both the caption and the box.
struct Cell {
    std::string_view field;
    const char *caption;
    int width;
};

// The trip's fields, row by row, in the order the user fills them in.
const std::initializer_list<std::initializer_list<Cell>> kTripRows = {
    { { "DataPartenza", "Data partenza:", 104 }, { "OraPartenza", "Ora partenza:", 92 },
        { "DataRientro", "Data rientro:", 104 }, { "OraRientro", "Ora rientro:", 134 } },
    { { "Luogo", "Luogo destinazione:", kLeftWidth } },
    { { "Itinerario", "Itinerario:", kLeftWidth } },
    { { "Scopo", "Scopo del viaggio:", kLeftWidth } },
    { { "Veicolo", "Marca e modello veicolo:", 290 }, { "Targa", "Targa:", 140 } },
    { { "Conduttore", "Conduttore:", 229 }, { "Supplementare", "Conduttore supplementare:", 229 } },
    { { "Persone", "Altre persone a bordo:", 338 }, { "TotViaggiatori", "Tot. viaggiatori:", 120 } },
    { { "Merce", "Merce trasportata:", kLeftWidth } },
};

// The refuel grid: heading and width of each column, in line order.
struct RefuelColumn {
    const char *heading;
    int width;
};
// The widths follow the order in which buildLayout walks each line (date, time, station, litres,
// amount): 92 + 56 + 170 + 54 + 70 plus four 6-pixel gaps is 466, exactly kRightWidth. litresX in
// buildLayout repeats the first three widths, so it must change with them.
constexpr RefuelColumn kRefuelColumns[]
    = { { "Data", 92 }, { "Ora", 56 }, { "Stazione di servizio", 170 }, { "Litri", 54 }, { "Importo", 70 } };
constexpr int kRefuelGap = 6;
// Each refuel line is a 22-pixel box plus 8 pixels of space.
constexpr int kRefuelPitch = 30;

// The settings RecordEditor receives before the constructor body runs.
// TfrmTrovaServizi::loadPicked compares against TripSearch::kEditorTag, the callerTag set here,
// before showing a picked record.
RecordEditor::Config tripConfig()
{
    RecordEditor::Config config;
    config.fields = SchedaViaggio::kFields;
    config.fileName = QString::fromLatin1(SchedaViaggio::kFileName);
    config.title = QStringLiteral(" Tornevo - Registro Viaggi");
    config.callerTag = TripSearch::kEditorTag;
    config.required = SchedaViaggio::required();
    config.help = serviziHelp;
    config.panelSize = { 995, 692 };
    return config;
}

// Built from pointer and length, since a string_view need not end in a null.
QString latin1(std::string_view text) { return QString::fromLatin1(text.data(), qsizetype(text.size())); }

// Maps a control's object name to its field definition by dropping the txt prefix; for example,
// txtTarga looks up Targa. Names without the prefix, or unknown to kFields, give null, and the
// event filter then leaves that control alone.
const FieldDef *fieldNamed(const QString &controlName)
{
    if (!controlName.startsWith(QLatin1String("txt")))
        return nullptr;
    const QByteArray name = controlName.mid(3).toLatin1();
    const int index = fieldIndex(SchedaViaggio::kFields, std::string_view(name.constData(), size_t(name.size())));
    return index < 0 ? nullptr : &SchedaViaggio::kFields[std::size_t(index)];
}

// part is a pointer to member that picks which column of every refuel line to compare, so one loop
// serves both the amount test and the litres test in inputOf.
bool isRefuel(std::string_view field, std::string_view SchedaViaggio::RefuelLine::*part)
{
    for (const auto &line : SchedaViaggio::kRefuelLines)
        if (line.*part == field)
            return true;
    return false;
}

// The parent takes ownership of the label, so no caller needs to keep or delete it.
QLabel *sectionTitle(const QString &text, QWidget *parent, const QRect &geometry)
{
    auto *title = new QLabel(text, parent);
    title->setGeometry(geometry);
    title->setStyleSheet(QStringLiteral("QLabel { background-color: #1F3A5F; color: white; font-family: Verdana;"
                                        " font-weight: bold; font-size: 12px; padding-left: 8px;"
                                        " border-radius: 4px; }"));
    return title;
}

// The focus colour marks the button that Enter reaches from the last refuel amount or from the
// arrival reading.
QPushButton *calcButton(const QString &text, const QString &name, QWidget *parent, const QRect &geometry)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(
        QStringLiteral("QPushButton { background-color: #F0F8FF; border: 2px solid #1F3A5F; border-radius: 6px;"
                       " color: #1F3A5F; font-family: Verdana; font-weight: bold; font-size: 12px; }"
                       " QPushButton:hover { background-color: #87CEEB; }"
                       " QPushButton:focus { border-color: #F28C28; }"
                       " QPushButton:pressed { background-color: #4A6FA5; color: white; }"));
    return button;
}

} // namespace

// Put in the info panel when the editor is built.
const QString TfrmServizi::kReadyHint = QStringLiteral("Pronto per archiviare una nuova scheda...");
// setHints gives this to every date field; enterIn opens the calendar when Enter is pressed in
// one.
const QString TfrmServizi::kDateHint
    = QStringLiteral("Fai clic su questo campo e premi un tasto qualsiasi per importare una data dal calendario.");

TfrmServizi::TfrmServizi(QWidget *parent) : RecordEditor(tripConfig(), parent)
{
    // Registers the resource files before the first picture is loaded, beginning with the
    // in-progress icon just below.
    initTripPictures();
    setObjectName(QStringLiteral("frmServizi"));
    cmdInCorso = addToolButton(QStringLiteral("cmdInCorso"), QStringLiteral(":/trips/incorso.svg"),
        QStringLiteral("Visualizza il riepilogo dei viaggi in corso."));
    connect(cmdInCorso, &QToolButton::clicked, this, &TfrmServizi::cmdInCorsoClick);
    // Records brought in from a spreadsheet.
    connect(addToolButton(QStringLiteral("cmdImportaFile"), QStringLiteral(":/framework/importa.svg"),
                TfrmImporta::kHint),
        &QToolButton::clicked, this, [this] { TfrmImporta::openFrom(this, TripImport::spec()); });
    // Fetched before buildLayout, which reparents, places and raises this checkbox.
    chkInCorso = qobject_cast<QCheckBox *>(fieldControl("InCorso"));
    chkInCorso->setText(QStringLiteral("Viaggio in corso"));
    // buildLayout must come before setHints and the connects below, since it creates impVeicolo,
    // icoInfo, titInfo and both calculate buttons; until it runs, those pointers are null.
    buildLayout();
    setHints();
    panInfo->setText(kReadyHint);

    // Each field that has a FieldEdit sends its events to eventFilter, which handles Enter and
    // focus loss; controls without one are skipped.
    for (const FieldDef &field : SchedaViaggio::kFields) {
        FieldEdit *edit = fieldEdit(field.name);
        if (!edit)
            continue;
        edit->installEventFilter(this);
        // Odometer readings and passengers are digits; amounts and litres take a
        // comma too (litres are rounded to whole ones on leaving the box).
        const Input input = inputOf(field.name);
        // Free fields get no filter. Amounts and litres also accept a comma, as in 12,50; the
        // other number fields accept digits only.
        if (input != Input::Free)
            FieldFilter::install(edit,
                input == Input::Amount || input == Input::Litres ? FieldFilter::Accepts::DigitsAndComma
                                                                 : FieldFilter::Accepts::Digits);
    }
    // Computed, never typed. They show the whole result even when it is longer
    // than the record keeps, so the save can refuse it instead of storing it cut.
    for (std::string_view total : { "LitriTot", "ImportoTot", "KmPercorsi" }) {
        FieldEdit *edit = fieldEdit(total);
        edit->setReadOnly(true);
        // With this much room, a total longer than its record width stays whole, and
        // checkBeforeWrite's storable test is what refuses it.
        edit->setMaxLength(32767);
    }
    // Tab follows the same path as enterIn: from Importo05 to the refuel button and on into the
    // totals, and from the arrival reading to the km button, the distance and then the checkbox.
    setTabOrder(fieldEdit("Importo05"), btnCalcolaRif);
    setTabOrder(btnCalcolaRif, fieldEdit("LitriTot"));
    setTabOrder(fieldEdit("KmRientro"), btnCalcolaKm);
    setTabOrder(btnCalcolaKm, fieldEdit("KmPercorsi"));
    setTabOrder(fieldEdit("KmPercorsi"), chkInCorso);

    // The handler returns at once when the text is already trimmed and upper-case, so its own
    // setText cannot make it loop.
    connect(fieldEdit("Targa"), &FieldEdit::textEdited, this, &TfrmServizi::txtTargaTextEdited);
    connect(btnCalcolaRif, &QPushButton::clicked, this, &TfrmServizi::btnCalcolaRifClick);
    connect(btnCalcolaKm, &QPushButton::clicked, this, &TfrmServizi::btnCalcolaKmClick);
    connect(impVeicolo, &SvgPicture::clicked, this, &TfrmServizi::impVeicoloClick);
    connect(icoInfo, &SvgPicture::clicked, this, &TfrmServizi::icoInfoClick);
    connect(titInfo, &LinkLabel::clicked, this, &TfrmServizi::icoInfoClick);
    // Pressing the icon also gives the link label its pressed look, so the two behave as one
    // control; both click signals open the same instructions.
    connect(icoInfo, &SvgPicture::pressed, titInfo, [this]() { titInfo->setPressedLook(true); });
    connect(icoInfo, &SvgPicture::released, titInfo, [this]() { titInfo->setPressedLook(false); });
}

// Places existing field controls and creates the captions, titles, pictures and buttons around
// them, all as children of the record area.
void TfrmServizi::buildLayout()
{
    QWidget *area = recordArea();
    QFont captionFont(QStringLiteral("Verdana"));
    captionFont.setPixelSize(11);
    // Captions take lblTxt plus the field name; column headings get an empty name.
    auto caption = [&](const QString &text, const QString &name, const QRect &geometry) {
        auto *label = new QLabel(text, area);
        label->setObjectName(name);
        label->setFont(captionFont);
        label->setStyleSheet(QStringLiteral("QLabel { color: #1F3A5F; }"));
        label->setGeometry(geometry);
        return label;
    };
    // raise lifts the control above the siblings already in the area, such as the caption just
    // made for it.
    auto place = [&](std::string_view field, int x, int y, int width) {
        QWidget *edit = fieldControl(field);
        edit->setGeometry(x, y, width, kBoxHeight);
        edit->raise();
    };

    // The trip, on the left.
    sectionTitle(QStringLiteral("Dati del viaggio"), area, QRect(kLeft, kTop, kLeftWidth, 24));
    // Rows start 34 pixels down: the 24-pixel title bar plus 10 pixels.
    int y = kTop + 34;
    for (const auto &row : kTripRows) {
        int x = kLeft;
        for (const Cell &cell : row) {
            caption(QString::fromUtf8(cell.caption), QStringLiteral("lblTxt") + latin1(cell.field),
                QRect(x, y, cell.width, kCaptionHeight));
            // The box sits one pixel below its 16-pixel caption.
            place(cell.field, x, y + kCaptionHeight + 1, cell.width);
            // For example, after Veicolo (x = 16, width 290), x becomes 16 + 290 + 12 = 318.
            x += cell.width + kGap;
            if (cell.field == "Veicolo") {
                // The red arrow that imports the vehicle sits right of its box.
                impVeicolo = new SvgPicture(QStringLiteral(":/trips/freccia.svg"), QStringLiteral("impVeicolo"), area);
                impVeicolo->setClickable(true);
                // With x at 318 the arrow starts at 318 - 12 + 4 = 310, four pixels right of the
                // box ending at 306; x then moves on 28, so Targa runs from 346 to 486, the
                // column's edge.
                impVeicolo->setGeometry(x - kGap + 4, y + kCaptionHeight + 1, 24, kBoxHeight);
                x += 28;
            }
        }
        y += kRowPitch;
    }

    // The refuel grid, on the right, built line by line from the record's table.
    sectionTitle(QStringLiteral("Rifornimenti di carburante"), area, QRect(kRight, kTop, kRightWidth, 24));
    icoInfo = new SvgPicture(QStringLiteral(":/trips/info.svg"), QStringLiteral("icoInfo"), area);
    icoInfo->setClickable(true);
    // The icon sits at 972 - 176 = 796 and the link from 820 to 968, both inside the right title
    // bar.
    icoInfo->setGeometry(kRight + kRightWidth - 176, kTop + 2, 20, 20);
    titInfo = new LinkLabel(QStringLiteral("Istruzioni per l'uso"), QStringLiteral("titInfo"), area);
    titInfo->setGeometry(kRight + kRightWidth - 152, kTop + 2, 148, 20);
    // White, so the link reads on the dark title bar.
    titInfo->setStyleSheet(QStringLiteral("QLabel { color: white; }"));
    int x = kRight;
    y = kTop + 34;
    for (const RefuelColumn &column : kRefuelColumns) {
        caption(QString::fromUtf8(column.heading), QString(), QRect(x, y, column.width, kCaptionHeight));
        x += column.width + kRefuelGap;
    }
    // The boxes start one pixel below the headings.
    y += kCaptionHeight + 1;
    // Each refuel line puts its date, time, station, litres and amount boxes under the matching
    // heading, each box as wide as its column.
    for (const SchedaViaggio::RefuelLine &line : SchedaViaggio::kRefuelLines) {
        x = kRight;
        int column = 0;
        for (std::string_view field : { line.date, line.time, line.station, line.litres, line.amount }) {
            // column keeps pace with the five listed fields, indexing the five entries of
            // kRefuelColumns.
            place(field, x, y, kRefuelColumns[column].width);
            x += kRefuelColumns[column++].width + kRefuelGap;
        }
        y += kRefuelPitch;
    }
    // The totals sit under the litres and amount columns, the button before them.
    const int litresX = kRight + 92 + 56 + 170 + 3 * kRefuelGap;
    const int amountX = litresX + 54 + kRefuelGap;
    y += 6;
    // The button runs from 842 - 6 - 170 = 666 to 836, six pixels before the litres total. It is
    // 26 pixels tall, starting 2 pixels above the boxes.
    btnCalcolaRif = calcButton(QStringLiteral("CALCOLA  >>"), QStringLiteral("btnCalcolaRif"), area,
        QRect(litresX - kRefuelGap - 170, y - 2, 170, kBoxHeight + 4));
    place("LitriTot", litresX, y, 54);
    place("ImportoTot", amountX, y, 70);
    // The caption is nudged 3 pixels down to line up with the 22-pixel boxes.
    caption(QStringLiteral("Totali:"), QString(), QRect(kRight, y + 3, 140, kCaptionHeight));

    // The odometer readings and the distance.
    y += 48;
    sectionTitle(QStringLiteral("Chilometri"), area, QRect(kRight, y, kRightWidth, 24));
    y += 34;
    // An empty field name marks the slot where the km button goes instead of a box.
    const struct {
        std::string_view field;
        const char *caption;
        int width;
    } odometer[] = { { "KmPartenza", "Km alla partenza", 120 }, { "KmRientro", "Km al rientro", 120 }, { "", "", 90 },
        { "KmPercorsi", "Km percorsi", 100 } };
    x = kRight;
    for (const auto &cell : odometer) {
        if (cell.field.empty()) {
            // Starting at y + 15 and 26 pixels tall, the button extends two pixels above and below
            // the boxes at y + 17.
            btnCalcolaKm = calcButton(QStringLiteral("CALCOLA"), QStringLiteral("btnCalcolaKm"), area,
                QRect(x, y + kCaptionHeight - 1, cell.width, kBoxHeight + 4));
        } else {
            caption(QString::fromUtf8(cell.caption), QStringLiteral("lblTxt") + latin1(cell.field),
                QRect(x, y, cell.width, kCaptionHeight));
            place(cell.field, x, y + kCaptionHeight + 1, cell.width);
        }
        // x runs 506, 638, 770 for the button, then 872; the distance box ends at 872 + 100 = 972,
        // the right edge.
        x += cell.width + kGap;
    }

    // Whether the trip is still under way.
    y += kRowPitch + 16;
    auto *box = new QFrame(area);
    box->setObjectName(QStringLiteral("shpInCorso"));
    box->setStyleSheet(QStringLiteral("#shpInCorso { background-color: #DDEFFA; border: 2px solid #87CEEB;"
                                      " border-radius: 8px; }"));
    box->setGeometry(kRight, y, kRightWidth, 44);
    setBackground(box);
    // The checkbox moves into the area and is raised above the frame created just before it. In
    // Qt, setParent hides a widget, so show is needed to bring it back.
    chkInCorso->setParent(area);
    chkInCorso->setGeometry(kRight + 16, y + 11, 240, 22);
    chkInCorso->setStyleSheet(QStringLiteral("QCheckBox { color: #DC143C; }"));
    chkInCorso->raise();
    chkInCorso->show();
}

// Runs after buildLayout, because several of the widgets named here are created there.
void TfrmServizi::setHints()
{
    setHint(cmdNuovo, QStringLiteral("Predisponi la schermata per l'inserimento di una nuova scheda."));
    setHint(cmdSalva, QStringLiteral("Salva la scheda corrente in archivio."));
    setHint(cmdFile, QStringLiteral("Allega file alla scheda corrente."));
    setHint(cmdAnteprima, QStringLiteral("Visualizza l'anteprima di stampa della scheda corrente."));
    setHint(cmdEsporta, QStringLiteral("Esporta le schede in archivio in un file di Microsoft Excel."));
    setHint(cmdStampa, QStringLiteral("Stampa la scheda corrente."));
    setHint(cmdGuida, QStringLiteral("Visualizza la pagina della guida sensibile al contesto."));
    setHint(cmdEsci, QStringLiteral("Esci da questa schermata di lavoro."));
    setHint(impVeicolo, QStringLiteral("Importa i dati dal Parco Automezzi."));
    const QString info
        = QStringLiteral("Visualizza le istruzioni per l'uso su come calcolare i consumi di carburante.");
    setHint(icoInfo, info);
    setHint(titInfo, info);
    setHint(btnCalcolaRif,
        QStringLiteral("Calcola il totale dei litri di carburante e l'importo complessivo pagato per i "
                       "rifornimenti effettuati."));
    setHint(btnCalcolaKm, QStringLiteral("Calcola il totale dei chilometri percorsi."));
    setHint(chkInCorso, QStringLiteral("Spunta questa casella per annotare che il viaggio non è ancora terminato."));
    // Every field of kind Date gets the calendar hint, whatever its position.
    for (const FieldDef &field : SchedaViaggio::kFields)
        if (field.kind == FieldKind::Date)
            setHint(fieldControl(field.name), kDateHint);
}

// Fills the departure with today's date and the current time, formatted by Text.
void TfrmServizi::proposeDeparture()
{
    setFieldText("DataPartenza", Text::formatDate(Clock::today()));
    setFieldText("OraPartenza", Text::formatTime(Clock::time()));
}

// A fresh record gets today as departure, zero in every count and distance, 0,00 in the amounts
// with a decimal comma, and the in-progress box unticked.
void TfrmServizi::afterNewRecord()
{
    proposeDeparture();
    for (std::string_view field : { "TotViaggiatori", "LitriTot", "KmPartenza", "KmRientro", "KmPercorsi" })
        setFieldText(field, QStringLiteral("0"));
    setFieldText("ImportoTot", QStringLiteral("0,00"));
    for (const SchedaViaggio::RefuelLine &line : SchedaViaggio::kRefuelLines) {
        setFieldText(line.litres, QStringLiteral("0"));
        setFieldText(line.amount, QStringLiteral("0,00"));
    }
    chkInCorso->setChecked(false);
}

// Builds the removal prompt from the stored record rather than the screen. For example, a trip
// with no date and Luogo Roma reads "il viaggio a Roma"; with both empty, the base class text is
// used.
QString TfrmServizi::removalSubject(qint64 position, const QByteArray &record) const
{
    const QString date = storedText(record, "DataPartenza");
    const QString place = storedText(record, "Luogo");
    if (date.isEmpty() && place.isEmpty())
        return RecordEditor::removalSubject(position, record);
    QString subject = QStringLiteral("il viaggio");
    if (!date.isEmpty())
        subject += QStringLiteral(" del ") + date;
    if (!place.isEmpty())
        subject += QStringLiteral(" a ") + place;
    return subject;
}

// A duplicated trip keeps its other data but gets the current date and time as its departure.
void TfrmServizi::afterDuplicate() { proposeDeparture(); }

// Focus lands on the return date, the first field that proposeDeparture does not fill.
void TfrmServizi::focusFirstField() { fieldControl("DataRientro")->setFocus(); }

// The lower-case field name (DataPartenza gives datapartenza), which enterIn passes to
// TfrmCalendario::pick.
QString TfrmServizi::dateTag(const FieldDef &field) const { return Text::lowerAscii(latin1(field.name)); }

// Copies every line's litres and amount and both totals into TripTotals::Refuels, lets
// computeRefuels rework them, then writes all of them back, so both the line values and the totals
// may change. The loops index kRefuelLines up to TripTotals::kLines, so the two counts must agree.
void TfrmServizi::btnCalcolaRifClick()
{
    TripTotals::Refuels refuels;
    for (int i = 0; i < TripTotals::kLines; ++i) {
        refuels.litres[i] = fieldText(SchedaViaggio::kRefuelLines[i].litres);
        refuels.amounts[i] = fieldText(SchedaViaggio::kRefuelLines[i].amount);
    }
    refuels.litresTotal = fieldText("LitriTot");
    refuels.amountTotal = fieldText("ImportoTot");
    refuels = TripTotals::computeRefuels(refuels);
    for (int i = 0; i < TripTotals::kLines; ++i) {
        setFieldText(SchedaViaggio::kRefuelLines[i].litres, refuels.litres[i]);
        setFieldText(SchedaViaggio::kRefuelLines[i].amount, refuels.amounts[i]);
    }
    setFieldText("LitriTot", refuels.litresTotal);
    setFieldText("ImportoTot", refuels.amountTotal);
}

// Sends the departure, arrival and distance texts to computeDistance and writes back all three
// values it returns.
void TfrmServizi::btnCalcolaKmClick()
{
    const TripTotals::Odometer odometer
        = TripTotals::computeDistance({ fieldText("KmPartenza"), fieldText("KmRientro"), fieldText("KmPercorsi") });
    setFieldText("KmPartenza", odometer.departure);
    setFieldText("KmRientro", odometer.arrival);
    setFieldText("KmPercorsi", odometer.distance);
}

// Recomputes both groups of totals before each save, so what checkBeforeWrite sees matches the
// lines; this step never refuses the save.
bool TfrmServizi::beforeSave()
{
    btnCalcolaRifClick();
    btnCalcolaKmClick();
    return true;
}

// Two gates. When storable names a problem, its message is shown, focus goes to its field and
// nothing is written. Otherwise, when TripTotals returns a question about the readings (it is also
// told whether the trip is in progress), a no answer puts focus on KmRientro and cancels the
// write.
bool TfrmServizi::checkBeforeWrite()
{
    const auto problem = TripTotals::storable(
        fieldText("DataPartenza"), fieldText("LitriTot"), fieldText("ImportoTot"), fieldText("KmPercorsi"));
    if (problem) {
        Messages::warning(this, problem->message);
        fieldControl(problem->field)->setFocus();
        return false;
    }
    const auto question = TripTotals::negativeDistanceQuestion(
        { fieldText("KmPartenza"), fieldText("KmRientro"), fieldText("KmPercorsi") }, chkInCorso->isChecked());
    if (question && !Messages::question(this, *question)) {
        fieldControl("KmRientro")->setFocus();
        return false;
    }
    return true;
}

// Amount is tested before litres. Any field outside both refuel columns and the three named here
// is Free, so it is neither filtered while typing nor rounded on leaving.
TfrmServizi::Input TfrmServizi::inputOf(std::string_view field) const
{
    if (isRefuel(field, &SchedaViaggio::RefuelLine::amount))
        return Input::Amount;
    if (isRefuel(field, &SchedaViaggio::RefuelLine::litres))
        return Input::Litres;
    if (field == "KmPartenza" || field == "KmRientro" || field == "TotViaggiatori")
        return Input::Digits;
    return Input::Free;
}

// Date fields open the calendar and stop there. A few fields jump to a fixed control; for example,
// Targa goes to Conduttore and KmRientro to the km button. Any other field keeps focus, although
// eventFilter still consumes the Enter.
void TfrmServizi::enterIn(const FieldDef &field)
{
    if (field.kind == FieldKind::Date) {
        TfrmCalendario::pick(this, dateTag(field));
        return;
    }
    QWidget *next = nullptr;
    if (field.name == "Targa")
        next = fieldControl("Conduttore");
    else if (field.name == "TotViaggiatori")
        next = fieldControl("Merce");
    else if (field.name == "KmPartenza")
        next = fieldControl("KmRientro");
    else if (field.name == "KmRientro")
        next = btnCalcolaKm;
    // A litres box goes to its own amount. An amount goes to the next line's date, or, on the last
    // line, to btnCalcolaRif.
    const auto &lines = SchedaViaggio::kRefuelLines;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (field.name == lines[i].litres)
            next = fieldControl(lines[i].amount);
        else if (field.name == lines[i].amount)
            next = i + 1 < lines.size() ? fieldControl(lines[i + 1].date) : btnCalcolaRif;
    }
    if (next)
        next->setFocus();
}

// Rewrites a number field's text when it loses focus. Amount rounding also needs the field's
// record width, looked up through its index in kFields; the name comes from fieldNamed, so it is
// always a known field.
void TfrmServizi::leaving(std::string_view field)
{
    const Input input = inputOf(field);
    if (input == Input::Digits)
        setFieldText(field, TripTotals::wholeNumberOnLeave(fieldText(field)));
    else if (input == Input::Litres)
        setFieldText(field, TripTotals::wholeLitresOnLeave(fieldText(field)));
    else if (input == Input::Amount)
        setFieldText(field,
            StoredNumber::amountOnLeave(fieldText(field), SchedaViaggio::kFields[fieldIndex(SchedaViaggio::kFields, field)].width));
}

// Only FieldEdits whose txt name matches a field are handled here. Focus loss runs leaving and
// still goes on to RecordEditor. Return or Enter runs enterIn and is consumed, so the base class
// never sees it.
bool TfrmServizi::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::KeyPress || type == QEvent::FocusOut) && qobject_cast<FieldEdit *>(watched)) {
        if (const FieldDef *field = fieldNamed(watched->objectName())) {
            if (type == QEvent::FocusOut) {
                leaving(field->name);
            } else {
                const auto *key = static_cast<QKeyEvent *>(event);
                if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                    enterIn(*field);
                    return true;
                }
            }
        }
    }
    return RecordEditor::eventFilter(watched, event);
}

// For example, typing " ab1" with the cursor at 4 gives lead 1 and cursor 3; the box becomes "AB1"
// with the cursor at 3. The clamp covers trailing blanks dropped after the cursor.
void TfrmServizi::txtTargaTextEdited(const QString &text)
{
    FieldEdit *plate = fieldEdit("Targa");
    const QString plateText = Text::upperAscii(Text::trimmed(text));
    if (plateText == text)
        return;
    int lead = 0; // blanks stripped before the cursor
    while (lead < text.size() && text.at(lead).unicode() <= 0x20)
        ++lead;
    const int cursor = plate->cursorPosition() - lead;
    plate->setText(plateText);
    plate->setCursorPosition(std::clamp<int>(cursor, 0, int(plateText.size())));
}

// Opens the vehicle search with this editor's tag.
void TfrmServizi::impVeicoloClick() { TfrmTrovaAutomezzi::run(this, callerTag()); }

void TfrmServizi::icoInfoClick() { TfrmIstruzioni::open(this); }

// The window lives on the stack, runs modally and is destroyed when exec returns.
void TfrmServizi::cmdInCorsoClick()
{
    TfrmInCorso window(this);
    window.exec();
}

void TfrmServizi::cmdTrovaClick() { TfrmTrovaServizi::run(this, callerTag()); }

void TfrmServizi::cmdFileClick() { TfrmAllegaCartella::run(this, callerTag()); }

// Both the preview and the print window read this editor's controls through TripSheetPrint::sheet.
void TfrmServizi::cmdAnteprimaClick()
{
    TfrmAnteprimaIstruttore window(this);
    window.exec();
}

void TfrmServizi::cmdStampaClick()
{
    TfrmStampaIstruttore window(this);
    window.exec();
}

// The export window has no link back to this editor beyond being its parent.
void TfrmServizi::cmdEsportaClick() { TfrmExpServizi::run(this); }
