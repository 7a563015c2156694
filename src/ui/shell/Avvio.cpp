/*
 * Builds and runs the launcher window: a fixed-size panel centred on a gradient background, with a
 * header, six tiles that open application windows by registry name, a footer of clickable icons,
 * and backup and restore controls in the header. Panels floating over two tiles count vehicle
 * deadlines and imminent scheduler appointments. refreshDue recounts them; it is queued from the
 * first paint after each show and run again after a restore through reloadWindows. The tiles keep
 * their creation order in m_tiles, which the arrow keys walk as a grid of three columns. Closing
 * the launcher quits the application.
 */
#include "Avvio.h"

#include "deadlines/Deadlines.h"
#include "deadlines/ListaScadenze.h"
#include "framework/Clock.h"
#include "framework/FileDialogs.h"
#include "framework/Messages.h"
#include "framework/RecordEditor.h"
#include "framework/WorkProgress.h"
#include "framework/Backup.h"
#include "framework/Guida.h"
#include "framework/Settings.h"
#include "framework/Text.h"
#include "Info.h"
#include "scheduler/ExpScadenze.h"
#include "scheduler/SchedaScadenza.h"
#include "framework/OpenURL.h"
#include "framework/ShellLook.h"
#include "Splash.h"
#include "framework/SvgPicture.h"
#include "framework/WindowRegistry.h"
#include "shell/Maker.h"
#include "shell/ShellHelp.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QFrame>
#include <QLabel>
#include <QLinearGradient>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

#include <functional>

namespace {

// Size of panContainer, inside which every band and tile below is placed by absolute coordinates:
// the right column ends at 666 + 320 = 986 and the footer at 612 + 70 = 682.
constexpr int kPanelWidth = 995;
constexpr int kPanelHeight = 692;
// moveTileFocus uses this as the row stride, so it must match the constructor's layout of three
// tiles per row at left 8, 337 and 666.
constexpr int kTilesPerRow = 3;

// The white bands and tiles of the launcher: rounded, with a light blue-grey border.
class WhiteBand : public QWidget
{
public:
    WhiteBand(const QString &name, QWidget *parent, const QRect &geometry) : QWidget(parent)
    {
        setObjectName(name);
        setGeometry(geometry);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(ShellLook::kTileBorder, 2));
        painter.setBrush(Qt::white);
        // Inset by one pixel so the 2-pixel pen, centred on the outline, is not clipped at the
        // widget's edges.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 10, 10);
    }
};

// A launcher tile that the keyboard reaches: Tab and the arrows bring the focus,
// an orange border marks it, Enter or Space opens the tile's window.
class TileBand : public WhiteBand
{
public:
    TileBand(const QString &name, QWidget *parent, const QRect &geometry) : WhiteBand(name, parent, geometry)
    {
        // StrongFocus lets both Tab and a click give the tile focus, which the key handling below
        // relies on.
        setFocusPolicy(Qt::StrongFocus);
    }

    // Both are set by addTile; while one is empty its keys are swallowed and do nothing.
    std::function<void()> open;
    std::function<void(int key)> move; // an arrow key: the focus goes to the neighbouring tile

protected:
    void paintEvent(QPaintEvent *event) override
    {
        WhiteBand::paintEvent(event);
        // Without focus the tile is a plain band; with it, a 4-pixel orange frame inset by two is
        // drawn over the grey border.
        if (!hasFocus())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(ShellLook::kOrange, 4));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 10, 10);
    }
    void focusInEvent(QFocusEvent *event) override
    {
        // Repaint so the frame follows the focus, since paintEvent checks hasFocus on each paint.
        update();
        WhiteBand::focusInEvent(event);
    }
    void focusOutEvent(QFocusEvent *event) override
    {
        update();
        WhiteBand::focusOutEvent(event);
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            // These keys are consumed even with no callback set, so they never reach the parent.
            if (open)
                open();
            return;
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
            if (move)
                move(event->key());
            return;
        default:
            WhiteBand::keyPressEvent(event);
        }
    }
};

SvgPicture *picture(const QString &file, const QString &name, QWidget *parent, const QRect &geometry)
{
    // The file is taken from the :/shell/ resource prefix, so "title.svg" becomes
    // ":/shell/title.svg".
    auto *result = new SvgPicture(QStringLiteral(":/shell/") + file, name, parent);
    result->setGeometry(geometry);
    return result;
}

// Where a due panel may sit on its tile: over the picture, a little wider so a
// line of counts fits whole, down to the picture's bottom edge.
constexpr QRect kDueArea(8, 8, 304, 166);

const QColor kOverdue(0xC0, 0x39, 0x2B);

// Builds a hidden, rounded panel that holds only its heading in a vertical layout; dueButton and
// unreadableLabel append to that layout, setPanelFrame colours its border and placeDuePanel sizes
// and places it.
QFrame *duePanel(const QString &name, const QString &title, QWidget *tile)
{
    auto *panel = new QFrame(tile);
    panel->setObjectName(name);
    panel->setAttribute(Qt::WA_StyledBackground);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(8, 6, 8, 7);
    column->setSpacing(3);
    auto *heading = new QLabel(title, panel);
    heading->setFont(ShellLook::pixelFont(QStringLiteral("Tahoma"), 13, true));
    heading->setStyleSheet(QStringLiteral("color: #1F3A5F; background: transparent; border: none;"));
    column->addWidget(heading);
    // Hidden until refreshDue finds something to show.
    panel->hide();
    return panel;
}

QPushButton *dueButton(const QString &name, QWidget *panel)
{
    auto *button = new QPushButton(panel);
    button->setObjectName(name);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(ShellLook::pixelFont(QStringLiteral("Tahoma"), 13, false));
    // TabFocus rather than StrongFocus: Tab reaches the button, but a mouse click does not move
    // the focus onto it.
    button->setFocusPolicy(Qt::TabFocus);
    // The cast relies on the panel having been made by duePanel, whose layout is a QVBoxLayout;
    // any other layout would give a null pointer here.
    qobject_cast<QVBoxLayout *>(panel->layout())->addWidget(button);
    button->hide();
    return button;
}

// A count's colour mark: red when something has passed, orange when only coming.
void markButton(QPushButton *button, bool overdue)
{
    // Hover and focus share the same pale fill and underline, so a count reached with Tab looks
    // like one under the mouse.
    button->setStyleSheet(QStringLiteral("QPushButton { text-align: left; color: #1F3A5F; background: #FFFFFF;"
                                         " border: none; border-left: 5px solid %1; border-radius: 3px;"
                                         " padding: 3px 6px; }"
                                         "QPushButton:hover, QPushButton:focus { background: #FDEBD0;"
                                         " text-decoration: underline; }")
            .arg(overdue ? kOverdue.name() : ShellLook::kOrange.name()));
}

QLabel *unreadableLabel(const QString &name, QWidget *panel)
{
    auto *label = new QLabel(panel);
    label->setObjectName(name);
    label->setFont(ShellLook::pixelFont(QStringLiteral("Tahoma"), 12, false));
    label->setStyleSheet(QStringLiteral("color: #C0392B; background: transparent; border: none;"));
    qobject_cast<QVBoxLayout *>(panel->layout())->addWidget(label);
    label->hide();
    return label;
}

void setPanelFrame(QFrame *panel, bool overdue)
{
    // The #name selector confines the border and the almost opaque white fill to the panel itself;
    // a rule without it would also reach the heading, buttons and labels inside.
    panel->setStyleSheet(QStringLiteral("#%1 { background-color: rgba(255, 255, 255, 238); border: 2px solid %2;"
                                        " border-radius: 8px; }")
            .arg(panel->objectName(), overdue ? kOverdue.name() : ShellLook::kOrange.name()));
}

// A backup control of the header; Tab reaches it, Enter and Space press it.
QPushButton *backupButton(const QString &text, const QString &name, QWidget *parent, const QRect &geometry)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::StrongFocus);
    // autoDefault is what makes a QPushButton respond to Enter and Return as well as Space when it
    // has focus.
    button->setAutoDefault(true);
    button->setFont(ShellLook::pixelFont(QStringLiteral("Tahoma"), 13, true));
    // Navy with an orange line, as the tiles' captions; the focus gets the
    // tiles' orange frame.
    button->setStyleSheet(QStringLiteral("QPushButton { color: white; background: %1; border: 2px solid %1;"
                                         " border-bottom: 3px solid %2; border-radius: 6px; padding: 2px 8px; }"
                                         "QPushButton:hover { background: %3; border-color: %3;"
                                         " border-bottom-color: %2; }"
                                         "QPushButton:focus { border: 3px solid %2; }"
                                         "QPushButton:pressed { background: %4; }")
            .arg(ShellLook::kNavy.name(), ShellLook::kOrange.name(), ShellLook::kSteel.name(),
                 ShellLook::kSky.name()));
    return button;
}

// "340 kB", "12,5 MB"
QString sizeText(qint64 bytes)
{
    // Below one MiB the size is rounded up to whole kB, so 1 byte shows as 1 kB and 348160 bytes
    // as 340 kB; from 1048576 bytes on it is MB with one decimal, so 13107200 bytes gives 12.5 MB.
    if (bytes < 1024 * 1024)
        return QString::number((bytes + 1023) / 1024) + QStringLiteral(" kB");
    return Text::fixedText(double(bytes) / (1024.0 * 1024.0), 1) + QStringLiteral(" MB");
}

}  // namespace

const QString TfrmAvvio::kBackupTitle = QStringLiteral("Copia di sicurezza");
const QString TfrmAvvio::kRestoreTitle = QStringLiteral("Ripristina copia di sicurezza");
const QString TfrmAvvio::kBackupFilter = QStringLiteral("Copia di sicurezza di Tornevo (*.zip)|*.zip");
const QString TfrmAvvio::kBackupAdvice
    = QStringLiteral("Oltre %1 giorni fa: si consiglia una nuova copia.")
          .arg(Backup::kSuggestAfterDays);

// Qt::Window makes the launcher a top-level window even when it is given a parent.
TfrmAvvio::TfrmAvvio(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmAvvio"));
    setWindowTitle(QStringLiteral(" Tornevo"));
    // Without a window manager to honour the maximised state the launcher still
    // covers the screen.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    setWindowState(Qt::WindowMaximized);
    // Qt's own controls follow the Italian conventions from here on; the archives'
    // dates and numbers never depend on it (they always use dd/mm/yyyy and ",").
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));

    panContainer = new QWidget(this);
    panContainer->setObjectName(QStringLiteral("panContainer"));
    // No layout manages the panel: resizeEvent only moves it, and its size never changes.
    panContainer->resize(kPanelWidth, kPanelHeight);

    auto *header = new WhiteBand(QStringLiteral("shpIntestazione"), panContainer, QRect(8, 4, 978, 128));
    imgTitolo = picture(QStringLiteral("title.svg"), QStringLiteral("imgTitolo"), header, QRect(209, 8, 560, 80));
    imgScopo = picture(QStringLiteral("purpose.svg"), QStringLiteral("imgScopo"), header, QRect(39, 96, 900, 22));
    imgInfo = picture(QStringLiteral("info.svg"), QStringLiteral("imgInfo"), header, QRect(10, 10, 30, 30));
    imgGuida = picture(QStringLiteral("guide.svg"), QStringLiteral("imgGuida"), header, QRect(939, 10, 29, 28));

    // The number picks tile-NN.svg and caption-NN.svg and names the tile shpAppNN, which
    // buildDuePanels looks up; the window name is the registry key openApp uses. With 320-pixel
    // tiles the columns leave 9-pixel gaps, and the rows start at 140 and 376.
    addTile(QStringLiteral("04"), QStringLiteral("frmAnagrafica"), 8, 140, &imgApp04, &btnApp04);
    addTile(QStringLiteral("02"), QStringLiteral("frmAutoparco"), 337, 140, &imgApp02, &btnApp02);
    addTile(QStringLiteral("03"), QStringLiteral("frmMenuScadenze"), 666, 140, &imgApp03, &btnApp03);
    addTile(QStringLiteral("07"), QStringLiteral("frmScadenzario"), 8, 376, &imgApp07, &btnApp07);
    addTile(QStringLiteral("06"), QStringLiteral("frmServizi"), 337, 376, &imgApp06, &btnApp06);
    addTile(QStringLiteral("08"), QStringLiteral("frmMenuRiepCosti"), 666, 376, &imgApp08, &btnApp08);
    // After the tiles, so Tab comes to them after the last tile.
    buildBackupControls(header);

    auto *footer = new WhiteBand(QStringLiteral("shpPiede"), panContainer, QRect(8, 612, 978, 70));
    imgAutore = picture(QStringLiteral("maker-icon.svg"), QStringLiteral("imgAutore"), footer, QRect(10, 10, 23, 22));
    imgSito = picture(QStringLiteral("site.svg"), QStringLiteral("imgSito"), footer, QRect(259, 8, 460, 28));
    imgEsci = picture(QStringLiteral("exit.svg"), QStringLiteral("imgEsci"), footer, QRect(951, 10, 17, 18));
    imgNota = picture(QStringLiteral("note.svg"), QStringLiteral("imgNota"), footer, QRect(39, 44, 900, 18));

    // imgTitolo, imgScopo and imgNota stay unclickable.
    for (SvgPicture *icon : {imgInfo, imgGuida, imgAutore, imgSito, imgEsci})
        icon->setClickable(true);
    imgInfo->setToolTip(QStringLiteral("Informazioni su Tornevo"));
    imgGuida->setToolTip(QStringLiteral("Guida all'utilizzo del software"));
    imgAutore->setToolTip(Maker::kName);
    imgSito->setToolTip(Maker::kWebSite);
    imgEsci->setToolTip(QStringLiteral("Esci da Tornevo"));

    connect(imgInfo, &SvgPicture::clicked, this, &TfrmAvvio::imgInfoClick);
    connect(imgGuida, &SvgPicture::clicked, this, &TfrmAvvio::imgGuidaClick);
    connect(imgAutore, &SvgPicture::clicked, this, &TfrmAvvio::imgAutoreClick);
    connect(imgSito, &SvgPicture::clicked, this, &TfrmAvvio::imgSitoClick);
    // Exit goes through close, so closeEvent runs and ends the program.
    connect(imgEsci, &SvgPicture::clicked, this, &QWidget::close);

    // Must follow the addTile calls, because the panels are parented to tiles found by their
    // object names.
    buildDuePanels();
}

void TfrmAvvio::buildDuePanels()
{
    auto *deadlineTile = panContainer->findChild<QWidget *>(QStringLiteral("shpApp03"));
    pnlScadenze = duePanel(QStringLiteral("pnlScadenze"), QStringLiteral("Scadenze dei veicoli"), deadlineTile);
    // One button per kind, in kinds() order; refreshDue indexes btnAvvisi by the kind's numeric
    // value, so this order has to match the values counted from 0.
    for (const Deadlines::KindInfo &info : Deadlines::kinds()) {
        QPushButton *button = dueButton(QStringLiteral("btnAvviso") + info.buttonText, pnlScadenze);
        // " Veicoli con revisione ..." -> "Apri l'elenco dei veicoli con revisione ..."
        QString listName = info.caption.trimmed();
        // The caption was trimmed first, so index 0 is its first letter and not a leading space.
        listName[0] = listName.at(0).toLower();
        button->setToolTip(QStringLiteral("Apri l'elenco dei ") + listName);
        // Captured by value as an int, so each button opens the list of its own kind.
        const int kind = int(info.kind);
        connect(button, &QPushButton::clicked, this, [this, kind]() { openDueList(kind); });
        btnAvvisi.append(button);
    }
    lblScadenzeIlleggibili = unreadableLabel(QStringLiteral("lblScadenzeIlleggibili"), pnlScadenze);

    auto *schedulerTile = panContainer->findChild<QWidget *>(QStringLiteral("shpApp07"));
    pnlAppuntamenti
        = duePanel(QStringLiteral("pnlAppuntamenti"), QStringLiteral("Manutenzioni programmate"), schedulerTile);
    // The scheduler has one count button, for imminent appointments.
    btnAvvisoAppuntamenti = dueButton(QStringLiteral("btnAvvisoAppuntamenti"), pnlAppuntamenti);
    btnAvvisoAppuntamenti->setToolTip(QStringLiteral("Apri l'elenco delle scadenze imminenti"));
    connect(btnAvvisoAppuntamenti, &QPushButton::clicked, this, &TfrmAvvio::openImminent);
    lblAppuntamentiIlleggibili = unreadableLabel(QStringLiteral("lblAppuntamentiIlleggibili"), pnlAppuntamenti);
}

void TfrmAvvio::buildBackupControls(QWidget *header)
{
    lblUltimaCopia = new QLabel(header);
    lblUltimaCopia->setObjectName(QStringLiteral("lblUltimaCopia"));
    lblUltimaCopia->setWordWrap(true);
    lblUltimaCopia->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblUltimaCopia->setFont(ShellLook::pixelFont(QStringLiteral("Tahoma"), 12, false));
    lblUltimaCopia->setStyleSheet(QStringLiteral("color: #1F3A5F; background: transparent;"));

    lblCopiaConsigliata = new QLabel(header);
    lblCopiaConsigliata->setObjectName(QStringLiteral("lblCopiaConsigliata"));
    lblCopiaConsigliata->setWordWrap(true);
    lblCopiaConsigliata->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblCopiaConsigliata->setFont(ShellLook::pixelFont(QStringLiteral("Tahoma"), 11, true));
    lblCopiaConsigliata->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(ShellLook::kOrange.name()));
    // Shown by refreshBackupInfo only when a new backup is suggested.
    lblCopiaConsigliata->hide();

    // Both buttons sit at the header's right, 40 pixels apart, ending at 932, just left of
    // imgGuida at 939.
    btnCopia = backupButton(QStringLiteral("Copia di sicurezza"), QStringLiteral("btnCopia"), header,
                            QRect(776, 14, 156, 32));
    btnCopia->setToolTip(QStringLiteral("Salva tutti gli archivi, le fotografie, i documenti allegati e le "
                                        "impostazioni in un unico file .zip"));
    btnRipristina = backupButton(QStringLiteral("Ripristina copia"), QStringLiteral("btnRipristina"), header,
                                 QRect(776, 54, 156, 32));
    btnRipristina->setToolTip(QStringLiteral("Sostituisce i dati del programma con quelli di una copia di sicurezza"));
    connect(btnCopia, &QPushButton::clicked, this, &TfrmAvvio::btnCopiaClick);
    connect(btnRipristina, &QPushButton::clicked, this, &TfrmAvvio::btnRipristinaClick);
}

void TfrmAvvio::refreshBackupInfo()
{
    const QDateTime last = Backup::lastBackup();
    lblUltimaCopia->setText(Backup::lastBackupText(last));
    const bool suggested = Backup::backupSuggested(last, Clock::now());
    // An invalid last picks the "do one now" advice instead of kBackupAdvice; visibility depends
    // only on suggested.
    lblCopiaConsigliata->setText(last.isValid()
            ? kBackupAdvice
            : QStringLiteral("Si consiglia di eseguirne una ora."));
    lblCopiaConsigliata->setVisible(suggested);
    // The advice goes right under the text, as many lines as that takes, down
    // to the header's line of purpose.
    const QRect area(48, 10, 156, 82);
    // The text takes the height it needs at 156 pixels wide, capped at 82, and the advice fills
    // from 4 pixels below it to the area's last row, 91. A 30-pixel text puts the advice at 44
    // with 92 - 44 = 48 pixels; a capped text leaves it 0 high.
    const int textHeight = std::min(lblUltimaCopia->heightForWidth(area.width()), area.height());
    lblUltimaCopia->setGeometry(area.left(), area.top(), area.width(), textHeight);
    const int adviceTop = area.top() + textHeight + 4;
    lblCopiaConsigliata->setGeometry(area.left(), adviceTop, area.width(), std::max(0, area.bottom() + 1 - adviceTop));
}

void TfrmAvvio::btnCopiaClick()
{
    const QString folder = Backup::defaultFolder();
    // The folder is created first so the save dialog can open inside it with the proposed file
    // name.
    QDir().mkpath(folder);
    const QString target = FileDialogs::saveFile(this, kBackupTitle, kBackupFilter,
                                                 QDir(folder).filePath(Backup::defaultFileName(Clock::now())));
    // An empty target means the dialog was dismissed, and nothing is written.
    if (target.isEmpty())
        return;
    // The refusal is checked before any work starts; a refused target only gets a warning.
    if (const auto refused = Backup::targetRefusal(target)) {
        Messages::warning(this, QStringLiteral("Attenzione: ") + *refused);
        return;
    }
    Backup::Outcome outcome;
    {
        // The inner block destroys the progress object before the header refresh and the result
        // message.
        WorkProgress progress(this, QStringLiteral("Copia di sicurezza in corso..."));
        outcome = Backup::create(target, progress.callback());
    }
    // Refreshed whatever the outcome, so the header shows what Backup::lastBackup reports now.
    refreshBackupInfo();
    if (outcome.ok)
        Messages::information(this, QStringLiteral("La copia di sicurezza \u00e8 stata salvata nel file \"%1\".\n\r\n\r"
                                                   "Dati salvati: %2.")
                                        .arg(QDir::toNativeSeparators(outcome.path), sizeText(outcome.bytes)));
    else if (outcome.cancelled)
        Messages::information(this, QStringLiteral("La copia di sicurezza \u00e8 stata annullata: nessun file \u00e8 "
                                                   "stato scritto."));
    else
        Messages::error(this, outcome.error);
}

void TfrmAvvio::btnRipristinaClick()
{
    const QString zip = FileDialogs::openFile(this, kRestoreTitle, kBackupFilter);
    if (zip.isEmpty())
        return;
    // Nothing is restored unless the user confirms the question.
    if (!Messages::question(this,
                            QStringLiteral("Ripristinare la copia di sicurezza \"%1\"?\n\r\n\rGli archivi dei veicoli, "
                                           "dei conduttori, dei viaggi e dello scadenzario, le fotografie dei veicoli, "
                                           "i documenti allegati, la password e le impostazioni saranno sostituiti da "
                                           "quelli della copia. I dati attuali saranno prima salvati in una copia di "
                                           "sicurezza, che permette di annullare il ripristino.")
                                .arg(QDir::toNativeSeparators(zip))))
        return;
    Backup::Restored restored;
    {
        WorkProgress progress(this, QStringLiteral("Ripristino della copia di sicurezza in corso..."));
        restored = Backup::restore(zip, progress.callback());
    }
    // A restore stopped part-way has changed files too: the windows read them again.
    if (!restored.refused && !restored.cancelled)
        reloadWindows();
    // Refreshed in every case, also after a refusal or a cancellation.
    refreshBackupInfo();
    if (restored.ok)
        Messages::information(this, restored.summary());
    else if (restored.cancelled)
        Messages::information(this, QStringLiteral("Il ripristino \u00e8 stato annullato: nessun dato \u00e8 stato "
                                                   "modificato."));
    else
        Messages::error(this, restored.error);
}

void TfrmAvvio::reloadWindows()
{
    // Only registered windows that are RecordEditors are told that the archives changed; then both
    // due panels are recounted from the files now on disk.
    for (QWidget *window : WindowRegistry::all()) {
        if (auto *editor = qobject_cast<RecordEditor *>(window))
            editor->archivesReplaced();
    }
    refreshDue();
}

void TfrmAvvio::refreshDue()
{
    const QDate today = Clock::today();
    // The notice period is read from the settings on each refresh, so a changed setting shows the
    // next time the counts run.
    const int days = Settings().noticeDays();

    const Deadlines::DueCounts counts = Deadlines::dueCounts(today, days);
    bool anyOverdue = false;
    for (const Deadlines::KindInfo &info : Deadlines::kinds()) {
        // counts.kinds and btnAvvisi are both indexed by the kind's value: the kind with value 2
        // reads counts.kinds[2] and updates the third button.
        const Deadlines::DueCount &count = counts.kinds.at(std::size_t(info.kind));
        QPushButton *button = btnAvvisi.at(int(info.kind));
        button->setText(Deadlines::countText(info.kind, count));
        // A red mark when anything of this kind is overdue, orange otherwise; a kind with a total
        // of zero is hidden.
        markButton(button, count.overdue > 0);
        button->setVisible(count.total() > 0);
        anyOverdue = anyOverdue || count.overdue > 0;
    }
    // Unreadable records are reported as a count with details in the tooltip, and they turn the
    // frame red just as an overdue item does.
    lblScadenzeIlleggibili->setText(counts.tally.countText());
    lblScadenzeIlleggibili->setToolTip(counts.tally.message());
    lblScadenzeIlleggibili->setVisible(!counts.tally.clean());
    setPanelFrame(pnlScadenze, anyOverdue || !counts.tally.clean());
    pnlScadenze->setVisible(counts.any());
    placeDuePanel(pnlScadenze);

    // A fresh tally for the scheduler file, filled by imminentCount through the pointer.
    ScanTally tally;
    const int imminent = SchedaScadenza::imminentCount(today, &tally);
    btnAvvisoAppuntamenti->setText(SchedaScadenza::imminentText(imminent));
    // Always orange: this panel never marks imminent appointments as overdue.
    markButton(btnAvvisoAppuntamenti, false);
    btnAvvisoAppuntamenti->setVisible(imminent > 0);
    lblAppuntamentiIlleggibili->setText(tally.countText());
    lblAppuntamentiIlleggibili->setToolTip(tally.message());
    lblAppuntamentiIlleggibili->setVisible(!tally.clean());
    setPanelFrame(pnlAppuntamenti, !tally.clean());
    // Shown for imminent appointments or unreadable records; its frame turns red only for
    // unreadable ones.
    pnlAppuntamenti->setVisible(imminent > 0 || !tally.clean());
    placeDuePanel(pnlAppuntamenti);
    // Emitted only after both panels have been updated and placed.
    emit dueCounted();
}

void TfrmAvvio::placeDuePanel(QFrame *panel)
{
    // At the bottom of the tile's picture, as tall as its lines need.
    panel->setFixedWidth(kDueArea.width());
    // adjustSize at the fixed width makes sizeHint reflect the lines that are visible now.
    panel->adjustSize();
    // Capped at 166, then bottom-aligned to y 173, the picture's lower edge: a 60-pixel panel
    // spans y 114 to 173.
    const int height = qMin(panel->sizeHint().height(), kDueArea.height());
    panel->setGeometry(kDueArea.left(), kDueArea.bottom() + 1 - height, kDueArea.width(), height);
    panel->raise();
}

void TfrmAvvio::openDueList(int kind)
{
    // Modal: exec returns only when the list is closed.
    const auto window = TfrmListaScadenze::create(Deadlines::Kind(kind), this);
    window->exec();
}

void TfrmAvvio::openImminent() { TfrmExpImminenti::run(this, Clock::today()); }

void TfrmAvvio::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Counted once the launcher has painted, so the counts never hold it back.
    m_countPending = true;
    refreshBackupInfo();
    update();
}

void TfrmAvvio::addTile(const QString &number, const QString &window, int left, int top, SvgPicture **picture,
                        SvgPicture **caption)
{
    // The picture fills y 10 to 173 of the 228-pixel tile and the caption y 176 to 220.
    auto *tile = new TileBand(QStringLiteral("shpApp") + number, panContainer, QRect(left, top, 320, 228));
    // Keyboard and mouse open the same window: the tile's callback and both clicks call openApp
    // with the registry name.
    tile->open = [this, window]() { openApp(window); };
    tile->move = [this, tile](int key) { moveTileFocus(tile, key); };
    m_tiles.append(tile);
    *picture = ::picture(QStringLiteral("tile-%1.svg").arg(number), QStringLiteral("imgApp") + number, tile,
                         QRect(31, 10, 258, 164));
    *caption = ::picture(QStringLiteral("caption-%1.svg").arg(number), QStringLiteral("btnApp") + number, tile,
                         QRect(31, 176, 258, 45));
    for (SvgPicture *part : {*picture, *caption}) {
        part->setClickable(true);
        connect(part, &SvgPicture::clicked, this, [this, window]() { openApp(window); });
    }
}

void TfrmAvvio::moveTileFocus(QWidget *from, int key)
{
    // The tiles lie in rows of three, in reading order; the arrows wrap around.
    const qsizetype count = m_tiles.size();
    // indexOf gives -1 for a widget that is not one of the tiles, and the move is then ignored.
    const qsizetype at = m_tiles.indexOf(from);
    if (at < 0 || count == 0)
        return;
    qsizetype to = at;
    switch (key) {
    case Qt::Key_Left:
        to = at - 1;
        break;
    case Qt::Key_Right:
        to = at + 1;
        break;
    case Qt::Key_Up:
        to = at - kTilesPerRow;
        break;
    case Qt::Key_Down:
        to = at + kTilesPerRow;
        break;
    default:
        return;
    }
    // In C++ the remainder keeps its sign, so adding count keeps the index in range. With six
    // tiles, Left from 0 gives -1 and lands on 5, Up from 1 gives -2 and lands on 4, and Down from
    // 4 gives 7 and lands on 1.
    m_tiles.at(((to % count) + count) % count)->setFocus(Qt::OtherFocusReason);
}

void TfrmAvvio::openApp(const QString &window)
{
    // An application window not built yet is simply not registered: the tile does nothing.
    WindowRegistry::open(window, this);
}

void TfrmAvvio::imgInfoClick() { TfrmInfo::open(this); }

void TfrmAvvio::imgGuidaClick() { TfrmGuida::showTopic(this, ShellHelp::launcherOverview()); }

void TfrmAvvio::imgAutoreClick() { TfrmSplash::open(this); }

void TfrmAvvio::imgSitoClick() { TMisc::Open(Maker::kWebSite); }

void TfrmAvvio::paintEvent(QPaintEvent *)
{
    // std::exchange reads and clears the flag at once, so one show queues one count, and the
    // queued call runs only after this paint returns.
    if (std::exchange(m_countPending, false))
        QMetaObject::invokeMethod(this, &TfrmAvvio::refreshDue, Qt::QueuedConnection);
    QPainter painter(this);
    // Navy at the top, steel at 60% of the height and sky at the bottom.
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0.0, ShellLook::kNavy);
    gradient.setColorAt(0.6, ShellLook::kSteel);
    gradient.setColorAt(1.0, ShellLook::kSky);
    painter.fillRect(rect(), gradient);
}

void TfrmAvvio::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Centred, never at a negative position: a 1920-pixel-wide window puts the panel at x 462, and
    // a window narrower than 995 keeps it at 0.
    panContainer->move(qMax(0, (width() - kPanelWidth) / 2), qMax(0, (height() - kPanelHeight) / 2));
}

void TfrmAvvio::closeEvent(QCloseEvent *event)
{
    // The launcher is the program: closing it ends the run, although the gate
    // still exists, hidden.
    event->accept();
    QApplication::quit();
}
