/*
 * Runs the maintenance scheduler window, a RecordEditor over a yearly file of appointment records,
 * fronted by a start panel. The constructor builds extra toolbar buttons, lays out the field
 * controls that the base editor created, and builds the start panel. Each program-driven show
 * resets the window to that panel and checks for imminent appointments, which sets the banner, the
 * OK button and the alert sound. Opening a year sets the editor's file and the hidden lblFile
 * path, swaps panels and starts a new record. The base editor's hooks then fill defaults and
 * validate before a save, while eventFilter drives focus rectangles, upper-casing and cost
 * normalisation.
 */
#include "Scadenzario.h"

#include "AlertSound.h"
#include "ExpScadenze.h"
#include "StatusList.h"
#include "TrovaScadenzario.h"

#include "drivers/TrovaAnagrafica.h"
#include "fleet/TrovaAutomezzi.h"
#include "framework/ChoiceBox.h"
#include "framework/Clock.h"
#include "framework/FieldEdit.h"
#include "framework/ListReport.h"
#include "framework/Messages.h"
#include "framework/ProgramFolder.h"
#include "framework/ReportOutput.h"
#include "framework/ShellLook.h"
#include "framework/StoredNumber.h"
#include "framework/SvgPicture.h"
#include "framework/Text.h"
#include "framework/Guida.h"
#include "scheduler/SchedaScadenza.h"
#include "scheduler/SchedulerLists.h"
#include "validators/CodFisc.h"
#include "validators/PartitaIva.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QToolButton>

// Q_INIT_RESOURCE cannot be used inside a namespace, so it sits in a file-scope function. The
// constructor calls it first, before any ":/scheduler/" picture is loaded.
static void initSchedulerResources()
{
    Q_INIT_RESOURCE(scheduler);
    Q_INIT_RESOURCE(scheduler_sheet);
}

namespace {

using SchedaScadenza::kFields;

// Returns zero-padded two-digit strings for the inclusive range. For example, numbers(8, 10) gives
// "08", "09", "10". If first is greater than last, the list is empty.
QStringList numbers(int first, int last)
{
    QStringList out;
    for (int n = first; n <= last; ++n)
        out << QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
    return out;
}

// The file name starts as the current year's file, and btnApriClick replaces it with the typed
// year's file. The choices fill the drop-downs: days 01–31, month names, hours 00–23 and minutes
// 00–59.
RecordEditor::Config schedulerConfig()
{
    RecordEditor::Config config;
    config.fields = kFields;
    config.fileName = SchedaScadenza::yearFileName(QString::number(Clock::today().year()));
    config.title = TfrmScadenzario::kCaption;
    config.callerTag = SchedulerLists::kEditorTag;
    config.help = SchedulerLists::schedulerHelp;
    config.choices = {
        { "Giorno", numbers(1, 31) },
        { "Mese", Text::monthNames() },
        { "OreApp", numbers(0, 23) },
        { "MinutiApp", numbers(0, 59) },
    };
    config.insertedMessage = QStringLiteral("La scheda corrente è stata salvata in archivio.");
    return config;
}

// Builds the refusal text used by beforeSave. For example, must("il mese della scadenza") gives
// "Attenzione: per salvare la scheda è necessario indicare il mese della scadenza."
QString must(const char *what)
{
    return QStringLiteral("Attenzione: per salvare la scheda è necessario indicare ") + QString::fromUtf8(what) + u'.';
}

// The sheet's grid: a caption 16 px above each 22 px box.
constexpr int kCaptionHeight = 16;
// The left and right edges of the record area's layout. Each light box reaches 10 px beyond them
// on both sides.
constexpr int kLeft = 20;
constexpr int kRight = 962;

// The label takes its fixed height from kCaptionHeight. The place lambda puts the box 1 px below
// that height.
QLabel *captionLabel(const QString &text, QWidget *parent, int x, int y, int width)
{
    auto *caption = new QLabel(text, parent);
    QFont font(QStringLiteral("Verdana"));
    font.setPixelSize(11);
    caption->setFont(font);
    caption->setStyleSheet(QStringLiteral("QLabel { color: #1F3A5F; }"));
    caption->setGeometry(x, y, width, kCaptionHeight);
    return caption;
}

// The style rule uses the object name, so it colours only this frame and not widgets inside it.
// lower() sends it beneath its siblings so it acts as a backdrop for the fields placed over it.
QFrame *lightBox(const QString &name, QWidget *parent, const QRect &geometry)
{
    auto *box = new QFrame(parent);
    box->setObjectName(name);
    box->setStyleSheet(QStringLiteral("#%1 { background-color: #DDEFFA; border: 2px solid #87CEEB;"
                                      " border-radius: 8px; }")
                           .arg(name));
    box->setGeometry(geometry);
    box->lower();
    return box;
}

QPushButton *panelButton(const QString &text, const QString &name, QWidget *parent, const QRect &geometry)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(
        QStringLiteral("QPushButton { background-color: #F0F8FF; border: 2px solid #1F3A5F; border-radius: 6px;"
                       " color: #1F3A5F; font-family: 'DejaVu Sans'; font-weight: bold; font-size: 13px; }"
                       " QPushButton:hover { background-color: #87CEEB; }"
                       " QPushButton:pressed { background-color: #4A6FA5; color: white; }"
                       " QPushButton:disabled { color: #9AA9BC; border-color: #B0C4DE; background-color: #F4F6F8; }"));
    return button;
}

} // namespace

const QString TfrmScadenzario::kReady = QStringLiteral("Pronto per archiviare una nuova scheda...");
const QString TfrmScadenzario::kCaption = QStringLiteral(" Tornevo - Scadenzario Manutenzioni");

// Order matters here. Resources must be registered before addToolButton loads the SVG icons, and
// buildRecordArea needs the field controls the RecordEditor constructor made from kFields.
// showStartPanel can only run after buildStartPanel has created panAvvio.
TfrmScadenzario::TfrmScadenzario(QWidget *parent) : RecordEditor(schedulerConfig(), parent)
{
    initSchedulerResources();
    setObjectName(QStringLiteral("frmScadenzario"));
    // The sound is owned by this window and created through AlertSound::create, so a test factory
    // set beforehand replaces it.
    m_sound = AlertSound::create(this);

    // The base editor's panel holds the record area. It is hidden whenever the start panel shows.
    panContainer = editorPanel();
    panContainer->setObjectName(QStringLiteral("panContainer"));
    panContainer->setStyleSheet(QStringLiteral("#panContainer { background-color: white; border: 2px solid #1F3A5F;"
                                               " border-radius: 8px; }"));
    panInfo->setText(kReady);

    // The workflow's buttons with the scheduler's own hints; no attachments and
    // no preview here.
    setHint(cmdNuovo, QStringLiteral("Prepara la schermata per la registrazione di una nuova scheda."));
    setHint(cmdDuplica,
        QStringLiteral("Prepara la schermata per la registrazione di una nuova scheda duplicando i dati correnti."));
    setHint(cmdSalva, QStringLiteral("Salva la scheda corrente in archivio."));
    setHint(cmdStampa, QStringLiteral("Stampa la scheda corrente."));
    setHint(cmdEsporta, QStringLiteral("Esporta le schede in archivio in un file di Microsoft Excel."));
    setHint(cmdGuida, QStringLiteral("Visualizza la pagina della guida sensibile al contesto."));
    setHint(cmdEsci, QStringLiteral("Esci da questa schermata di lavoro."));
    cmdFile->hide();
    cmdAnteprima->parentWidget()->hide();

    cmdImporta = addToolButton(QStringLiteral("cmdImporta"), QStringLiteral(":/scheduler/importa_veicolo.svg"),
        QStringLiteral("Importa i dati dal parco automezzi."));
    impConduttore = addToolButton(QStringLiteral("impConduttore"),
        QStringLiteral(":/scheduler/importa_conduttore.svg"), QStringLiteral("Importa i dati dall'archivio dei conduttori."));
    cmdDaEffettuare = addToolButton(QStringLiteral("cmdDaEffettuare"), QStringLiteral(":/scheduler/da_effettuare.svg"),
        QStringLiteral("Visualizza il riepilogo delle manutenzioni da effettuare, sia scadute che non."));
    cmdEffettuate = addToolButton(QStringLiteral("cmdEffettuate"), QStringLiteral(":/scheduler/effettuate.svg"),
        QStringLiteral("Visualizza il riepilogo storico delle manutenzioni effettuate."));
    cmdDaConfermare = addToolButton(QStringLiteral("cmdDaConfermare"), QStringLiteral(":/scheduler/da_confermare.svg"),
        QStringLiteral("Visualizza l'elenco degli appuntamenti in attesa di conferma."));
    connect(cmdImporta, &QToolButton::clicked, this, &TfrmScadenzario::cmdImportaClick);
    connect(impConduttore, &QToolButton::clicked, this, &TfrmScadenzario::impConduttoreClick);
    connect(cmdDaEffettuare, &QToolButton::clicked, this, &TfrmScadenzario::cmdDaEffettuareClick);
    connect(cmdEffettuate, &QToolButton::clicked, this, &TfrmScadenzario::cmdEffettuateClick);
    connect(cmdDaConfermare, &QToolButton::clicked, this, &TfrmScadenzario::cmdDaConfermareClick);

    buildRecordArea();
    buildStartPanel();
    showStartPanel();
}

TfrmScadenzario::~TfrmScadenzario() = default;

// Each qobject_cast relies on the field's kind in kFields producing that control type. A different
// kind yields a null pointer here.
void TfrmScadenzario::buildRecordArea()
{
    QWidget *area = recordArea();
    txtGiorno = qobject_cast<ChoiceBox *>(fieldControl("Giorno"));
    txtMese = qobject_cast<ChoiceBox *>(fieldControl("Mese"));
    txtOreApp = qobject_cast<ChoiceBox *>(fieldControl("OreApp"));
    txtMinutiApp = qobject_cast<ChoiceBox *>(fieldControl("MinutiApp"));
    lblAnno = qobject_cast<QLabel *>(fieldControl("Anno"));
    lblData = qobject_cast<QLabel *>(fieldControl("Data"));
    lblOra = qobject_cast<QLabel *>(fieldControl("Ora"));
    chkDaConfermare = qobject_cast<QCheckBox *>(fieldControl("DaConfermare"));
    chkEffettuata = qobject_cast<QCheckBox *>(fieldControl("Effettuata"));
    // The hidden label holds the full path of the open year file. afterNewRecord and
    // afterDuplicate read the year from it, and the list, search and export buttons pass it on.
    lblFile = new QLabel(area);
    lblFile->setObjectName(QStringLiteral("lblFile"));
    lblFile->hide();

    // The caption goes at y and the 22 px control at y + 17. Captions are at least 140 px wide so
    // a narrow box doesn't clip its text, and an empty caption adds no label, as for Mese beside
    // Giorno. raise() keeps the control above the light box.
    auto place = [&](std::string_view field, const QString &caption, int x, int y, int width) {
        QWidget *control = fieldControl(field);
        if (!caption.isEmpty())
            captionLabel(caption, area, x, y, std::max(width, 140))
                ->setObjectName(QStringLiteral("lblTxt") + QString::fromLatin1(field.data(), qsizetype(field.size())));
        control->setGeometry(x, y + kCaptionHeight + 1, width, 22);
        control->raise();
    };

    // The date group: day, month and year, time, notice days.
    int y = 14;
    // Spans y − 6 to y + 48, covering caption (16) + gap (1) + box (22) with margin.
    lightBox(QStringLiteral("shpData"), area, QRect(kLeft - 10, y - 6, kRight - kLeft + 20, 54));
    place("Giorno", QStringLiteral("Data scadenza:"), kLeft + 4, y, 58);
    place("Mese", QString(), kLeft + 68, y, 124);
    // The year is a read-only label showing the open file's year. It is placed by hand rather than
    // through place so it gets no caption and its own bold style.
    lblAnno->setParent(area);
    lblAnno->setGeometry(kLeft + 200, y + kCaptionHeight + 1, 50, 22);
    lblAnno->setStyleSheet(QStringLiteral("QLabel { color: #1F3A5F; font-family: Verdana; font-weight: bold;"
                                          " font-size: 14px; }"));
    lblAnno->show();
    place("OreApp", QStringLiteral("Ora appuntamento:"), kLeft + 290, y, 58);
    captionLabel(QStringLiteral(":"), area, kLeft + 352, y + kCaptionHeight + 4, 8);
    place("MinutiApp", QString(), kLeft + 362, y, 58);
    captionLabel(QStringLiteral("Avvisa n."), area, kLeft + 470, y + kCaptionHeight + 4, 64);
    place("Avviso", QString(), kLeft + 534, y, 46);
    captionLabel(QStringLiteral("giorni prima della scadenza."), area, kLeft + 590, y + kCaptionHeight + 4, 220);

    // The driver.
    y = 82;
    place("Conducente", QStringLiteral("Conduttore:"), kLeft, y, 330);
    place("CodFisc", QStringLiteral("Codice fiscale:"), kLeft + 342, y, 168);
    btnCodFisc = new QPushButton(QStringLiteral("Controlla"), area);
    btnCodFisc->setObjectName(QStringLiteral("btnCodFisc"));
    btnCodFisc->setGeometry(kLeft + 514, y + kCaptionHeight, 80, 24);
    btnCodFisc->setCursor(Qt::PointingHandCursor);
    btnCodFisc->setFocusPolicy(Qt::NoFocus);
    setHint(btnCodFisc, QStringLiteral("Controlla il codice fiscale."));
    connect(btnCodFisc, &QPushButton::clicked, this, &TfrmScadenzario::btnCodFiscClick);
    place("Recapito", QStringLiteral("Recapito preferenziale:"), kLeft + 608, y, kRight - kLeft - 608);

    // The vehicle.
    y = 140;
    lightBox(QStringLiteral("shpVeicolo"), area, QRect(kLeft - 10, y - 6, kRight - kLeft + 20, 108));
    // Four equal columns with three 12 px gaps: (962 − 20 − 36) / 4 = 226 px each. That fills 940
    // of the 942 px between kLeft and kRight.
    const int quarter = (kRight - kLeft - 3 * 12) / 4;
    place("Veicolo", QStringLiteral("Tipo veicolo:"), kLeft, y, quarter);
    place("Marca", QStringLiteral("Marca:"), kLeft + (quarter + 12), y, quarter);
    place("Modello", QStringLiteral("Modello:"), kLeft + 2 * (quarter + 12), y, quarter);
    place("Targa", QStringLiteral("Targa:"), kLeft + 3 * (quarter + 12), y, quarter);
    y += 50;
    place("Colore", QStringLiteral("Colore:"), kLeft, y, quarter);
    place("Alimentazione", QStringLiteral("Alimentazione:"), kLeft + (quarter + 12), y, quarter);

    // The maintenance.
    y = 258;
    // Two columns plus one gap, 2 × 226 + 12 = 464 px, so Costo and Contatto line up with the
    // third and fourth vehicle columns.
    place("Manutenzione", QStringLiteral("Tipo manutenzione:"), kLeft, y, 2 * quarter + 12);
    place("Costo", QStringLiteral("Costo intervento:"), kLeft + 2 * (quarter + 12), y, quarter);
    place("Contatto", QStringLiteral("Meccanico esecutore:"), kLeft + 3 * (quarter + 12), y, quarter);
    y += 50;
    place("Dettagli", QStringLiteral("Dettagli intervento:"), kLeft, y, kRight - kLeft);
    y += 50;
    place("Officina", QStringLiteral("Ricambi sostituiti:"), kLeft, y, kRight - kLeft);
    y += 50;
    place("Note", QStringLiteral("Note:"), kLeft, y, kRight - kLeft);
    // After Note, y is 470. The status box starts 8 px above the checkboxes.
    y += 62;
    lightBox(QStringLiteral("shpStato"), area, QRect(kLeft - 10, y - 8, kRight - kLeft + 20, 40));
    chkDaConfermare->setText(QStringLiteral("Appuntamento da confermare"));
    chkEffettuata->setText(QStringLiteral("Manutenzione effettuata"));
    chkDaConfermare->setGeometry(kLeft + 4, y, 300, 24);
    chkEffettuata->setGeometry(kLeft + 340, y, 300, 24);
    chkDaConfermare->setStyleSheet(QStringLiteral("QCheckBox { color: #1F3A5F; }"));
    chkEffettuata->setStyleSheet(QStringLiteral("QCheckBox { color: #1F3A5F; }"));
    chkDaConfermare->raise();
    chkEffettuata->raise();
    setHint(chkDaConfermare,
        QStringLiteral("Spunta questa casella per annotare che l'appuntamento è in attesa di conferma."));
    setHint(chkEffettuata,
        QStringLiteral("Spunta questa casella per annotare che la manutenzione è stata effettuata."));

    // Avviso accepts up to three digits and Costo only digits and commas. Partial input passes
    // while typing, and beforeSave checks what is left.
    fieldEdit("Avviso")->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), this));
    fieldEdit("Costo")->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,]*")), this));
    // These three need eventFilter for the upper-casing on key release (CodFisc, Targa) and the
    // amount normalisation on focus out (Costo).
    for (const char *field : { "CodFisc", "Targa", "Costo" })
        fieldEdit(field)->installEventFilter(this);

    // A yellow rectangle behind each field while it has the focus.
    for (const FieldDef &field : kFields) {
        if (field.kind == FieldKind::Hidden || field.kind == FieldKind::Flag)
            continue;
        QWidget *control = fieldControl(field.name);
        auto *rectangle = new QFrame(area);
        rectangle->setObjectName(QStringLiteral("eff") + QString::fromLatin1(field.name.data(), qsizetype(field.name.size())));
        rectangle->setGeometry(control->geometry().adjusted(-4, -4, 4, 4));
        rectangle->setStyleSheet(QStringLiteral("#%1 { background-color: #FFFF00; border-radius: 4px; border: 2px solid"
                                                " qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #FFFF00, stop:1 #FFFFFF); }")
                                     .arg(rectangle->objectName()));
        rectangle->hide();
        // Stacked just under the control and 4 px larger on every side, so only a yellow border
        // shows around the focused field.
        rectangle->stackUnder(control);
        control->installEventFilter(this);
        m_focusRectangles.append({ control, rectangle });
        // The rectangle alone marks the focus: the field keeps its normal look.
        if (auto *edit = qobject_cast<FieldEdit *>(control))
            edit->setFocusColouring(false);
        else if (auto *choice = qobject_cast<ChoiceBox *>(control))
            choice->setFocusColouring(false);
    }
}

// The panel goes into cell (1, 1) of the window's layout, which this cast assumes is a
// QGridLayout. Its fixed 780 × 520 size matches the absolute geometries used below.
void TfrmScadenzario::buildStartPanel()
{
    panAvvio = new QFrame(this);
    panAvvio->setObjectName(QStringLiteral("panAvvio"));
    panAvvio->setFixedSize(780, 520);
    panAvvio->setStyleSheet(QStringLiteral("#panAvvio { background-color: white; border: 2px solid #1F3A5F;"
                                           " border-radius: 8px; }"));
    static_cast<QGridLayout *>(layout())->addWidget(panAvvio, 1, 1, Qt::AlignCenter);
    setBackground(panAvvio);

    auto *title = new QLabel(QStringLiteral("Scadenzario Manutenzioni"), panAvvio);
    title->setGeometry(2, 2, 776, 52);
    title->setIndent(20);
    title->setStyleSheet(QStringLiteral("QLabel { background-color: #1F3A5F; color: white; font-family: Verdana;"
                                        " font-size: 20px; font-weight: bold; border-top-left-radius: 6px;"
                                        " border-top-right-radius: 6px; }"));
    imgGuida = new SvgPicture(QStringLiteral(":/framework/guida.svg"), QStringLiteral("imgGuida"), panAvvio);
    imgGuida->setGeometry(686, 10, 33, 35);
    imgGuida->setClickable(true);
    imgGuida->setStyleSheet(QStringLiteral("background-color: white; border-radius: 4px;"));
    imgEsci = new SvgPicture(QStringLiteral(":/framework/esci.svg"), QStringLiteral("imgEsci"), panAvvio);
    imgEsci->setGeometry(728, 10, 33, 35);
    imgEsci->setClickable(true);
    // Both pictures get the same light background, replacing the style set on imgGuida above.
    // Qt::WA_StyledBackground makes the widget paint the style sheet's background.
    for (SvgPicture *picture : { imgGuida, imgEsci }) {
        picture->setAttribute(Qt::WA_StyledBackground);
        picture->setStyleSheet(QStringLiteral("background-color: #F0F8FF; border-radius: 4px;"));
    }
    connect(imgGuida, &SvgPicture::clicked, this, &RecordEditor::cmdGuidaClick);
    connect(imgEsci, &SvgPicture::clicked, this, &RecordEditor::cmdEsciClick);

    auto wrapped = [this](const QString &text, const QRect &geometry, bool bold) {
        QLabel *label = ShellLook::label(text, panAvvio, geometry);
        label->setWordWrap(true);
        label->setStyleSheet(QStringLiteral("QLabel { color: #1F3A5F; font-family: Verdana; font-size: 13px; %1 }")
                                 .arg(bold ? QStringLiteral("font-weight: bold;") : QString()));
        return label;
    };

    // The year.
    lightBox(QStringLiteral("shpAnno"), panAvvio, QRect(20, 72, 350, 180));
    wrapped(QStringLiteral("Indicare l'anno solare e premere Apri."), QRect(36, 84, 320, 22), true);
    txtAnno = new FieldEdit(panAvvio);
    txtAnno->setObjectName(QStringLiteral("txtAnno"));
    txtAnno->setMaxLength(4);
    // Accepts zero to four digits so a partial year can be typed. btnApriClick requires exactly
    // four characters.
    txtAnno->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), this));
    txtAnno->setGeometry(36, 122, 90, 30);
    txtAnno->setAlignment(Qt::AlignCenter);
    QFont yearFont(QStringLiteral("Verdana"));
    yearFont.setPixelSize(16);
    yearFont.setBold(true);
    txtAnno->setFont(yearFont);
    btnApri = panelButton(QStringLiteral("Apri"), QStringLiteral("btnApri"), panAvvio, QRect(140, 120, 110, 34));
    wrapped(QStringLiteral("Accedi all'archivio annuale per inserire o modificare le scadenze."), QRect(36, 170, 320, 60),
        false);

    // The imminent appointments.
    lightBox(QStringLiteral("shpImminenti"), panAvvio, QRect(20, 272, 350, 226));
    imgAssenti = new SvgPicture(QStringLiteral(":/scheduler/assenti.svg"), QStringLiteral("imgAssenti"), panAvvio);
    imgPresenti = new SvgPicture(QStringLiteral(":/scheduler/presenti.svg"), QStringLiteral("imgPresenti"), panAvvio);
    // The two banners share one spot; refreshImminent shows exactly one of them. Until it runs,
    // the "none" banner shows and OK stays disabled.
    for (SvgPicture *banner : { imgAssenti, imgPresenti })
        banner->setGeometry(35, 290, 320, 56);
    imgPresenti->hide();
    wrapped(QStringLiteral("Premere OK per ottenere l'elenco delle scadenze."), QRect(36, 362, 320, 40), false);
    btnOK = panelButton(QStringLiteral("OK"), QStringLiteral("btnOK"), panAvvio, QRect(36, 408, 110, 34));
    btnOK->setEnabled(false);
    wrapped(QStringLiteral("Visualizza le scadenze imminenti."), QRect(160, 408, 200, 34), false);

    // The calendar of the day and month lists.
    lightBox(QStringLiteral("shpCalendario"), panAvvio, QRect(390, 72, 370, 426));
    wrapped(QStringLiteral("Scegliere un giorno per elencare le sue scadenze o quelle del suo mese."),
        QRect(406, 84, 340, 40), true);
    calAppuntamenti = new QCalendarWidget(panAvvio);
    calAppuntamenti->setObjectName(QStringLiteral("calAppuntamenti"));
    calAppuntamenti->setLocale(QLocale(QLocale::Italian, QLocale::Italy));
    calAppuntamenti->setFirstDayOfWeek(Qt::Monday);
    calAppuntamenti->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calAppuntamenti->setGridVisible(true);
    calAppuntamenti->setGeometry(406, 130, 338, 280);
    // The calendar starts on today. The day and month buttons use whatever date is selected when
    // they are clicked.
    calAppuntamenti->setSelectedDate(Clock::today());
    btnGiorno = panelButton(
        QStringLiteral("Scadenze del giorno"), QStringLiteral("btnGiorno"), panAvvio, QRect(406, 430, 164, 40));
    btnMese = panelButton(
        QStringLiteral("Scadenze del mese"), QStringLiteral("btnMese"), panAvvio, QRect(580, 430, 164, 40));

    // Enter in the year field only moves the focus to Apri. It does not open the year.
    connect(txtAnno, &FieldEdit::enterPressed, btnApri, qOverload<>(&QWidget::setFocus));
    connect(btnApri, &QPushButton::clicked, this, &TfrmScadenzario::btnApriClick);
    connect(btnOK, &QPushButton::clicked, this, &TfrmScadenzario::btnOKClick);
    connect(btnGiorno, &QPushButton::clicked, this, &TfrmScadenzario::btnGiornoClick);
    connect(btnMese, &QPushButton::clicked, this, &TfrmScadenzario::btnMeseClick);
}

void TfrmScadenzario::showStartPanel()
{
    panContainer->hide();
    panAvvio->show();
}

// Spontaneous show events come from the window system, for example when the window is restored.
// Only a show requested by the program resets the panel, the year field and the imminent check.
void TfrmScadenzario::showEvent(QShowEvent *event)
{
    RecordEditor::showEvent(event);
    if (event->spontaneous())
        return;
    setWindowTitle(kCaption);
    showStartPanel();
    txtAnno->setText(QString::number(Clock::today().year()));
    txtAnno->setFocus();
    refreshImminent();
}

// anyImminent fills the tally with scan problems. Any FileError stops the refresh before anything
// changes.
void TfrmScadenzario::refreshImminent()
{
    ScanTally tally;
    bool any = false;
    try {
        any = SchedaScadenza::anyImminent(Clock::today(), &tally);
    } catch (const FileError &) {
        return; // the banner, the OK button and the sound stay as they were
    }
    imgAssenti->setVisible(!any);
    imgPresenti->setVisible(any);
    btnOK->setEnabled(any);
    // The sound plays each time the check finds something, without blocking. Any scan warning is
    // shown right after the sound starts.
    if (any)
        m_sound->play(AlertSound::alertSource());
    if (!tally.clean())
        Messages::warning(this, tally.message());
}

// The sound is stopped only once the base editor has accepted the close, so an alert keeps playing
// while the user still answers the unsaved-sheet question.
void TfrmScadenzario::closeEvent(QCloseEvent *event)
{
    // A user who stays with an unsaved sheet keeps the window as it is.
    RecordEditor::closeEvent(event);
    if (!event->isAccepted())
        return;
    m_sound->stop();
    showStartPanel();
}

// The length is checked on the raw text, so exactly four characters are needed. The validator
// already limits these to digits.
void TfrmScadenzario::btnApriClick()
{
    const QString year = Text::trimmed(txtAnno->text());
    if (txtAnno->text().size() != 4) {
        Messages::warning(this, QStringLiteral("Attenzione: indicare l'anno solare utilizzando quattro cifre."));
        txtAnno->setFocus();
        return;
    }
    setFileName(SchedaScadenza::yearFileName(year));
    // lblFile must be set before newRecord, because afterNewRecord reads the year back from this
    // path.
    lblFile->setText(SchedaScadenza::yearFilePath(year));
    lblAnno->setText(year);
    setWindowTitle(kCaption + QStringLiteral(" anno ") + year);
    panAvvio->hide();
    panContainer->show();
    panInfo->setText(kReady);
    // Starts an empty sheet in the newly opened year, which calls afterNewRecord.
    newRecord();
}

// Called by the base editor after it clears the sheet. It sets the defaults that beforeSave would
// otherwise refuse or normalise.
void TfrmScadenzario::afterNewRecord()
{
    // A new appointment is neither done nor waiting for confirmation, whatever
    // the sheet showed before.
    chkDaConfermare->setChecked(false);
    chkEffettuata->setChecked(false);
    // The year belongs to the open file, not to the sheet.
    lblAnno->setText(QFileInfo(lblFile->text()).completeBaseName());
    txtOreApp->setText(QStringLiteral("00"));
    txtMinutiApp->setText(QStringLiteral("00"));
    fieldEdit("Costo")->setText(QStringLiteral("0,00"));
}

// Names the record in the removal question from its stored Data and Ora. With Ora "09:30" it gives
// "l'appuntamento del <data> alle 09:30"; with no Ora, the " alle" part is left out. With no Data
// it falls back to the base editor's wording.
QString TfrmScadenzario::removalSubject(qint64 position, const QByteArray &record) const
{
    const QString date = storedText(record, "Data");
    if (date.isEmpty())
        return RecordEditor::removalSubject(position, record);
    const QString time = storedText(record, "Ora");
    return QStringLiteral("l'appuntamento del ") + date + (time.isEmpty() ? QString() : QStringLiteral(" alle ") + time);
}

// Called after the base editor copies the current sheet. Day and month are cleared so the copy
// needs a new date, which beforeSave enforces, and the time goes back to 00:00.
void TfrmScadenzario::afterDuplicate()
{
    lblAnno->setText(QFileInfo(lblFile->text()).completeBaseName());
    txtGiorno->setText(QString());
    txtMese->setText(QString());
    txtOreApp->setText(QStringLiteral("00"));
    txtMinutiApp->setText(QStringLiteral("00"));
}

namespace {

// The width of Costo in kFields, the longest amount text the record can store.
int costWidth() { return SchedaScadenza::kFields[fieldIndex(SchedaScadenza::kFields, "Costo")].width; }

} // namespace

// Always returns false, so a validation hook can return refuse(...) directly after warning and
// focusing the field.
bool TfrmScadenzario::refuse(QWidget *field, const QString &message)
{
    Messages::warning(this, message);
    field->setFocus();
    return false;
}

// Checks run in a fixed order, and the first failure warns and focuses its own field. Giorno,
// OreApp and MinutiApp must have two characters after trimming, so "7" is refused and "07" passes.
// Both time parts are checked for emptiness before either is checked for length.
bool TfrmScadenzario::beforeSave()
{
    // An empty cost is "0,00"; any other is normalised as on leaving the field,
    // which a click on Salva does not do (the toolbar takes no focus).
    FieldEdit *cost = fieldEdit("Costo");
    cost->setText(StoredNumber::amountOnLeave(cost->text(), costWidth()));
    auto empty = [this](std::string_view field) { return Text::trimmed(fieldText(field)).isEmpty(); };
    auto shortText = [this](std::string_view field) { return Text::trimmed(fieldText(field)).size() < 2; };
    if (empty("Giorno"))
        return refuse(txtGiorno, must("il giorno della scadenza"));
    if (shortText("Giorno"))
        return refuse(txtGiorno, must("il giorno della scadenza usando due cifre"));
    if (empty("Mese"))
        return refuse(txtMese, must("il mese della scadenza"));
    if (empty("OreApp"))
        return refuse(txtOreApp, must("l'ora dell'appuntamento"));
    if (empty("MinutiApp"))
        return refuse(txtMinutiApp, must("i minuti dell'ora dell'appuntamento"));
    if (shortText("OreApp"))
        return refuse(txtOreApp, must("l'ora dell'appuntamento usando due cifre"));
    if (shortText("MinutiApp"))
        return refuse(txtMinutiApp, must("i minuti dell'ora dell'appuntamento usando due cifre"));
    const struct {
        std::string_view field;
        const char *what;
    } required[] = {
        { "Avviso", "i giorni di preavviso" },
        { "Veicolo", "il tipo di veicolo" },
        { "Marca", "la marca del veicolo" },
        { "Modello", "il modello del veicolo" },
        { "Targa", "il numero di targa del veicolo" },
        { "Manutenzione", "il tipo di manutenzione da effettuare" },
    };
    // Each remaining required field is only checked for being non-empty.
    for (const auto &check : required)
        if (empty(check.field))
            return refuse(fieldControl(check.field), must(check.what));
    // A cost whose normal form is longer than its field would be stored cut.
    if (auto problem = StoredNumber::problem(Text::amountText(cost->text()), costWidth(),
            QStringLiteral("Costo intervento"), QStringLiteral("Verificare il costo dell'intervento.")))
        return refuse(cost, *problem);
    return true;
}

// Runs after beforeSave has passed. It writes the stored Ora and Data labels from the drop-downs.
// For example, OreApp "09" and MinutiApp "30" give Ora "09:30".
bool TfrmScadenzario::checkBeforeWrite()
{
    lblOra->setText(Text::trimmed(txtOreApp->text()) + u':' + Text::trimmed(txtMinutiApp->text()));
    const auto date = Text::dateText(txtGiorno->text(), txtMese->text(), lblAnno->text());
    // dateText gives no value when day, month and year do not form a date text. The warning asks
    // for the month to be picked from the list.
    if (!date)
        return refuse(txtMese,
            QStringLiteral("Attenzione: selezionare il mese dal menu a cascata.\n\r\n\r"
                           "Per poter salvare la scheda è necessario indicare una data valida."));
    // lblData is set before the check below, so a refused date still shows in the label.
    lblData->setText(*date);
    // A date text that parseDate does not accept is reported as a date that does not exist, and
    // the focus goes to the day.
    if (!Text::parseDate(*date)) {
        Messages::plain(this,
            QStringLiteral("Attenzione: la data ") + *date
                + QStringLiteral(" non esiste.\n\r\n\rPer poter salvare la scheda è necessario indicare una data valida."));
        txtGiorno->setFocus();
        return false;
    }
    return true;
}

// Never consumes an event. Every branch falls through to RecordEditor::eventFilter.
bool TfrmScadenzario::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::FocusIn || type == QEvent::FocusOut) {
        // Looks up the watched control among the focus pairs and shows its rectangle on FocusIn
        // and hides it on FocusOut.
        for (const auto &[control, rectangle] : std::as_const(m_focusRectangles))
            if (control == watched)
                rectangle->setVisible(type == QEvent::FocusIn);
    }
    if (type == QEvent::KeyRelease && (watched == fieldControl("CodFisc") || watched == fieldControl("Targa"))) {
        // Typed blanks and small letters do not stay: trimmed and in capitals after every key.
        auto *edit = static_cast<FieldEdit *>(watched);
        const QString tidy = Text::upperAscii(Text::trimmed(edit->text()));
        if (tidy != edit->text()) {
            // The cursor is clamped to the new length. For example, "ab1 " with the cursor at 4
            // becomes "AB1" with the cursor at 3.
            const int cursor = std::min<int>(edit->cursorPosition(), int(tidy.size()));
            edit->setText(tidy);
            edit->setCursorPosition(cursor);
        }
    }
    // Normalises the cost when it loses focus, the same step beforeSave repeats for a save clicked
    // from the toolbar.
    if (type == QEvent::FocusOut && watched == fieldControl("Costo")) {
        FieldEdit *cost = fieldEdit("Costo");
        cost->setText(StoredNumber::amountOnLeave(cost->text(), costWidth()));
    }
    return RecordEditor::eventFilter(watched, event);
}

// The imminent list always uses today, not the calendar's selection.
void TfrmScadenzario::btnOKClick() { TfrmExpImminenti::run(this, Clock::today()); }

void TfrmScadenzario::btnGiornoClick() { TfrmExpGiornaliere::run(this, calAppuntamenti->selectedDate()); }

void TfrmScadenzario::btnMeseClick() { TfrmExpMensili::run(this, calAppuntamenti->selectedDate()); }

// The import windows are opened with the "scadenzario" tag.
void TfrmScadenzario::cmdImportaClick() { TfrmTrovaAutomezzi::run(this, QStringLiteral("scadenzario")); }

void TfrmScadenzario::impConduttoreClick() { TfrmTrovaAnagrafica::run(this, QStringLiteral("scadenzario")); }

// A code made only of digits opens the partita IVA check. Anything else, including an empty code,
// opens the codice fiscale check with the code filled in. Both windows are modal.
void TfrmScadenzario::btnCodFiscClick()
{
    const QString code = Text::trimmed(fieldText("CodFisc"));
    const bool digitsOnly = !code.isEmpty()
        && std::all_of(code.cbegin(), code.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (digitsOnly) {
        TfrmPartitaIva window(this);
        window.setNumber(code);
        window.exec();
    } else {
        TfrmCodFisc window(this);
        window.txtCodFisc->setText(code);
        window.exec();
    }
}

// The list windows read the year file named by lblFile, the one opened through btnApriClick.
void TfrmScadenzario::cmdDaEffettuareClick() { TfrmConfermati::run(this, lblFile->text()); }

void TfrmScadenzario::cmdEffettuateClick() { TfrmNonConfermati::run(this, lblFile->text()); }

void TfrmScadenzario::cmdDaConfermareClick() { TfrmDaConfermare::run(this, lblFile->text()); }

void TfrmScadenzario::cmdTrovaClick() { TfrmTrovaScadenzario::run(this, lblFile->text()); }

void TfrmScadenzario::cmdEsportaClick() { TfrmExpScadenzario::run(this, lblFile->text()); }

// Prints the current sheet as label and value pairs in the SchedaScadenza.json layout, even if it
// has not been saved.
void TfrmScadenzario::cmdStampaClick()
{
    const QString yes = Text::kYes;
    const QString no = Text::kNo;
    const QList<QPair<QString, QString>> pairs {
        { QStringLiteral("Data scadenza:"),
            Text::trimmed(txtGiorno->text()) + u' ' + Text::trimmed(txtMese->text()) + u' ' + lblAnno->text() },
        { QStringLiteral("Ora appuntamento:"), Text::trimmed(txtOreApp->text()) + u':' + Text::trimmed(txtMinutiApp->text()) },
        { QStringLiteral("Giorni preavviso:"), fieldText("Avviso") },
        { QStringLiteral("Conduttore:"), fieldText("Conducente") },
        { QStringLiteral("Codice fiscale:"), fieldText("CodFisc") },
        { QStringLiteral("Recapito preferenziale:"), fieldText("Recapito") },
        { QStringLiteral("Tipo veicolo:"), fieldText("Veicolo") },
        { QStringLiteral("Marca:"), fieldText("Marca") },
        { QStringLiteral("Modello:"), fieldText("Modello") },
        { QStringLiteral("Colore:"), fieldText("Colore") },
        { QStringLiteral("Alimentazione:"), fieldText("Alimentazione") },
        { QStringLiteral("Targa:"), fieldText("Targa") },
        { QStringLiteral("Tipo manutenzione:"), fieldText("Manutenzione") },
        { QStringLiteral("Dettagli intervento:"), fieldText("Dettagli") },
        { QStringLiteral("Ricambi sostituiti:"), fieldText("Officina") },
        { QStringLiteral("Costo intervento:"), fieldText("Costo") },
        { QStringLiteral("Meccanico esecutore:"), fieldText("Contatto") },
        { QStringLiteral("Note:"), fieldText("Note") },
        { QStringLiteral("Appuntamento da confermare:"), chkDaConfermare->isChecked() ? yes : no },
        { QStringLiteral("Manutenzione effettuata:"), chkEffettuata->isChecked() ? yes : no },
    };
    try {
        Report report = ReportOutput::loadDesign(QStringLiteral("SchedaScadenza.json"));
        report.setOrientation(QPageLayout::Portrait);
        report.memo(QStringLiteral("txtTitolo")).text = QStringLiteral("SCHEDA SCADENZA MANUTENZIONE");
        // The layout has 24 slots (lblCampo01–24, txtCampo01–24). The 20 pairs fill slots 01–20,
        // and the last four get a single space so the layout shows nothing there.
        for (int n = 1; n <= 24; ++n) {
            const QString number = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
            const bool used = n <= pairs.size();
            report.memo(QStringLiteral("lblCampo") + number).text = used ? pairs.at(n - 1).first : QStringLiteral(" ");
            report.memo(QStringLiteral("txtCampo") + number).text
                = used ? Text::trimmed(pairs.at(n - 1).second) : QStringLiteral(" ");
        }
        report.memo(QStringLiteral("txtCalce")).text = ListReport::printedAt(Clock::now());
        report.prepare();
        ReportOutput::print(this, report);
    } catch (const std::exception &) {
        Messages::warning(this, QStringLiteral("Attenzione: la stampa del documento non è andata a buon fine."));
    }
}
