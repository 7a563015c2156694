/*
 * Builds the vehicle editor on top of RecordEditor: a fixed-pixel grid of captioned field
 * controls, a photo frame with four photo buttons, and filtering of the plate field. The picture
 * lives in m_photo at full size; m_showsPlaceholder tells whether it is the placeholder, and
 * m_photoOf names the position whose stored file it matches. setPhoto clears m_photoOf and
 * afterRecordShown sets it. RecordEditor drives the hooks: afterRecordShown fetches the stored
 * photo, checkBeforeWrite warns about a duplicate plate, and storeBesideRecord writes the photo
 * file. New and duplicated sheets fall back to the placeholder.
 */
#include "Autoparco.h"

#include "FleetPictures.h"
#include "AnteprimaAutomezzo.h"
#include "ExpAutoparco.h"
#include "SlideshowAutomezzi.h"
#include "StampaAutomezzo.h"
#include "TrovaAutomezzi.h"
#include "Zoom.h"

#include "fleet/AutoparcoHelp.h"
#include "fleet/SchedaVeicolo.h"
#include "fleet/VehicleImport.h"
#include "fleet/VehiclePhotos.h"
#include "fleet/VehiclePlates.h"
#include "framework/AllegaCartella.h"
#include "framework/FieldEdit.h"
#include "framework/FileDialogs.h"
#include "framework/Importa.h"
#include "framework/Messages.h"
#include "framework/Pictures.h"
#include "framework/SourceFile.h"
#include "framework/Text.h"

#include <QFile>
#include <QFrame>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>
#include <initializer_list>

namespace {

// The picture area inside the photo frame. It is 16 px smaller each way, which leaves an 8 px
// inset on every side, as buildPhotoArea computes.
constexpr QSize kPhotoArea { 308, 173 };
// The photo frame's outer size. Its width is also the width of the people box and the span the
// four photo buttons share.
constexpr QSize kPhotoFrame { 324, 189 };
// The placeholder is drawn at twice the frame's size so the zoom window and the
// stored file of a vehicle without a photo stay sharp.
constexpr QSize kPlaceholderSize { 616, 346 };

// The sheet's grid: rows 50 px apart, a caption above each 22 px box.
constexpr int kLeft = 16;
// The x where every right-hand row starts; the title picture spans from here to kSheetRight.
constexpr int kRight = 360;
// Right edge of the sheet. The Note row spans kSheetRight - kLeft = 956 px, and the title picture
// 972 - 360 = 612 px.
constexpr int kSheetRight = 972;
// The y of the first row's caption. Each field box sits kCaptionHeight + 1 = 17 px below its
// caption, so the first boxes run from 83 to 105.
constexpr int kFirstRow = 66;
// Row n's caption is at kFirstRow + (n - 1) * 50. For example, row 6 is at 66 + 250 = 316.
constexpr int kRowPitch = 50;
// Horizontal space between the cells of a row. Row 1 puts Tipo at 360 and Destinazione at 360 +
// 240 + 12 = 612, ending at 966, inside kSheetRight.
constexpr int kGap = 12;
// Caption label height; place() leaves one more pixel before the 22 px box.
constexpr int kCaptionHeight = 16;
// Shared top of the photo frame and the title picture. The title ends at 12 + 44 = 56, above the
// first caption at 66.
constexpr int kPhotoTop = 12;
// The light box of people and due dates starts just above row 6.
constexpr int kBoxTop = kFirstRow + 5 * kRowPitch - 16;

// One captioned field of the grid: the field's name in SchedaVeicolo and its width in pixels,
// shared by the caption and the field box.
struct Cell {
    std::string_view field;
    int width;
};

// Rows 1 to 9 of the right part and rows 6 to 9 of the left part.
const std::initializer_list<std::initializer_list<Cell>> kRightRows = {
    { { "Tipo", 240 }, { "Destinazione", 354 } },
    { { "Marca", 240 }, { "Modello", 354 } },
    { { "Targa", 100 }, { "Anno", 132 }, { "Colore", 354 } },
    { { "Telaio", 240 }, { "Pneumatici", 354 } },
    { { "Stato", 240 }, { "Chilometri", 216 }, { "Lettura", 132 } },
    { { "Alimentazione", 240 }, { "Cilindrata", 174 }, { "KW", 174 } },
    { { "Ambiente", 240 }, { "Posti", 174 }, { "Portata", 174 } },
    { { "Compagnia", 240 }, { "TelAssicuratore", 174 }, { "Polizza", 174 } },
    { { "Incidenti", 297 }, { "Proprietario", 297 } },
};
// Placed from row 6 at x = kLeft + 10, inside the light box. Two 148 px cells and a 12 px gap
// reach x = 334, which is 6 px short of the box's right edge at 16 + 324 = 340.
const std::initializer_list<std::initializer_list<Cell>> kLeftRows = {
    { { "Autista", 148 }, { "TelAutista", 148 } },
    { { "Meccanico", 148 }, { "TelMeccanico", 148 } },
    { { "ScadRevisione", 148 }, { "ScadTagliando", 148 } },
    { { "ScadAssicurazione", 148 }, { "ScadBollo", 148 } },
};

// Characters the plate field never takes.
const QString &kRefusedInPlate = VehiclePlates::kRefused;

// Gathers what RecordEditor needs for the vehicle archive: the field list, the file name, the
// window title, the caller tag, the required fields and the help.
RecordEditor::Config vehicleConfig()
{
    RecordEditor::Config config;
    config.fields = SchedaVeicolo::kFields;
    config.fileName = QString::fromLatin1(SchedaVeicolo::kFileName);
    config.title = QStringLiteral(" Tornevo - Parco Automezzi");
    config.callerTag = QStringLiteral("autoparco");
    config.required = SchedaVeicolo::required();
    config.help = autoparcoHelp;
    return config;
}

// Warning from storeBesideRecord, shown only when a real photo (not the placeholder) could not be
// written after the record was saved.
const QString kPhotoNotStored
    = QStringLiteral("Attenzione: la scheda è stata salvata in archivio, ma il sistema non permette di salvare la "
                     "foto del veicolo.\n\r\n\rAccertarsi di possedere i privilegi di scrittura nella cartella "
                     "Autoparco del programma, quindi premere di nuovo Salva.");
// Warning from btnSalvaFotoClick when the copy chosen in the save dialog could not be written.
const QString kCopyNotSaved
    = QStringLiteral("Attenzione: il sistema non permette di salvare la foto nel file indicato.\n\r\n\r"
                     "Accertarsi di possedere i privilegi di scrittura nella cartella scelta e di indicare un file "
                     "Jpeg (.jpg).");

} // namespace

const QString TfrmAutoparco::kOpenPhotoTitle
    = QStringLiteral("Selezionare un file di immagine in formato Jpeg o Bitmap.");
// Builds pairs of description and patterns, joined by '|': first every reader format, then the
// JPEG and Bitmap entries. Lower-casing before removeDuplicates leaves one pattern for formats
// whose names differ only in case.
QString TfrmAutoparco::openPhotoFilter()
{
    // Asked of the image plugins when the dialog opens, so a format they add is
    // offered too.
    QStringList patterns;
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format).toLower();
    patterns.removeDuplicates();
    return QStringLiteral("Tutte le immagini|") + patterns.join(u';')
        + QStringLiteral("|Immagine JPEG (*.jpg; *.jpeg)|*.jpg;*.jpeg|Immagine Bitmap (*.bmp)|*.bmp");
}
const QString TfrmAutoparco::kSavePhotoTitle
    = QStringLiteral("Selezionare la cartella in cui si desidera salvare il file Jpeg.");
// A single-entry filter, so the save dialog offers only .jpg files.
const QString TfrmAutoparco::kSavePhotoFilter = QStringLiteral("File Jpeg (*.jpg)|*.jpg");

// The order of steps matters. The pictures are registered before the placeholder is read from
// ":/fleet". The placeholder exists before buildPhotoArea draws it into imgBianco. The photo
// labels exist before showPlaceholder sets imgFoto's pixmap.
TfrmAutoparco::TfrmAutoparco(QWidget *parent) : RecordEditor(vehicleConfig(), parent)
{
    // Registers the fleet resources once; later calls do nothing.
    initFleetPictures();
    setObjectName(QStringLiteral("frmAutoparco"));
    // Kept at full kPlaceholderSize; setPhoto scales it down only for the label, while zoom and
    // storage use the full image.
    m_placeholder = Pictures::opaqueImage(QStringLiteral(":/fleet/veicolo.svg"), kPlaceholderSize);
    cmdSlideshow = addToolButton(QStringLiteral("cmdSlideshow"), QStringLiteral(":/fleet/slideshow.svg"),
        QStringLiteral("Esegui lo slide show del parco automezzi."));
    // The slide show has its own position and does not move the editor's record.
    connect(cmdSlideshow, &QToolButton::clicked, this, &TfrmAutoparco::cmdSlideshowClick);
    // Records brought in from a spreadsheet.
    connect(addToolButton(QStringLiteral("cmdImportaFile"), QStringLiteral(":/framework/importa.svg"),
                TfrmImporta::kHint),
        &QToolButton::clicked, this, [this] { TfrmImporta::openFrom(this, VehicleImport::spec()); });
    // Must run before the plate lookups below, since the grid places the controls that fieldEdit
    // and fieldControl return.
    buildLayout();
    buildPhotoArea();
    showPlaceholder();

    // The plate gets two guards: the event filter drops refused keys as they are typed, and
    // textEdited cleans text that arrives in other ways, such as pasting.
    FieldEdit *plate = fieldEdit("Targa");
    plate->installEventFilter(this);
    connect(plate, &FieldEdit::textEdited, this, &TfrmAutoparco::txtTargaTextEdited);
}

// Places every caption and field control at absolute coordinates on the record area, in three
// groups: nine right-hand rows from kFirstRow, four left-hand rows from row 6, and a full-width
// Note row under row 9.
void TfrmAutoparco::buildLayout()
{
    QWidget *area = recordArea();
    QFont captionFont(QStringLiteral("Verdana"));
    captionFont.setPixelSize(11);

    // Puts a caption over the field's existing control and gives the control a 22 px box of the
    // same width. raise() lifts the control above the box frame and title picture, which are
    // created after it and would otherwise cover it.
    auto place = [&](const Cell &cell, int x, int y) {
        QWidget *edit = fieldControl(cell.field);
        auto *caption = new QLabel(SchedaVeicolo::caption(cell.field), area);
        // Names look like "lblTxtTarga". The string_view is copied by data and size because it
        // need not end in a null character.
        caption->setObjectName(QStringLiteral("lblTxt") + QString::fromLatin1(cell.field.data(), cell.field.size()));
        caption->setFont(captionFont);
        caption->setStyleSheet(QStringLiteral("QLabel { color: #1F3A5F; }"));
        caption->setGeometry(x, y, cell.width, kCaptionHeight);
        edit->setGeometry(x, y + kCaptionHeight + 1, cell.width, 22);
        edit->raise();
    };

    // The light box of the people and due dates, under the photo buttons.
    auto *box = new QFrame(area);
    box->setObjectName(QStringLiteral("shpPersone"));
    box->setStyleSheet(QStringLiteral("#shpPersone { background-color: #DDEFFA; border: 2px solid #87CEEB;"
                                      " border-radius: 8px; }"));
    // The box is 4 * 50 + 14 = 214 px tall from kBoxTop = 66 + 250 - 16 = 300. It ends at 514,
    // just above the Note caption at 520.
    box->setGeometry(kLeft, kBoxTop, kPhotoFrame.width(), 4 * kRowPitch + 14);
    setBackground(box);

    imgTitolo = new QLabel(area);
    imgTitolo->setObjectName(QStringLiteral("imgTitolo"));
    imgTitolo->setGeometry(kRight, kPhotoTop, kSheetRight - kRight, 44);
    imgTitolo->setPixmap(
        Pictures::pixmap(QStringLiteral(":/fleet/scheda_veicolo.svg"), imgTitolo->size(), devicePixelRatioF()));
    setBackground(imgTitolo);

    int y = kFirstRow;
    for (const auto &row : kRightRows) {
        int x = kRight;
        for (const Cell &cell : row) {
            place(cell, x, y);
            x += cell.width + kGap;
        }
        y += kRowPitch;
    }
    // The left rows start at row 6 (y = 316), 16 px below the light box's top.
    y = kFirstRow + 5 * kRowPitch;
    for (const auto &row : kLeftRows) {
        // The 10 px indent keeps the fields inside the rounded box.
        int x = kLeft + 10;
        for (const Cell &cell : row) {
            place(cell, x, y);
            x += cell.width + kGap;
        }
        y += kRowPitch;
    }
    // Note goes under row 9 at y = 66 + 450 + 4 = 520, spanning the full 956 px.
    place({ "Note", kSheetRight - kLeft }, kLeft, kFirstRow + 9 * kRowPitch + 4);
}

// Every photo button gets the same style and a 28 px icon rendered for the screen's pixel ratio.
// NoFocus keeps the buttons out of the field controls' tab order and never takes focus from the
// field being edited.
QPushButton *TfrmAutoparco::makePhotoButton(
    const QString &name, const QString &picture, const QString &hint, QSize size)
{
    auto *button = new QPushButton(recordArea());
    button->setObjectName(name);
    button->setFixedSize(size);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIcon(QIcon(Pictures::pixmap(picture, QSize(28, 28), devicePixelRatioF())));
    button->setIconSize(QSize(28, 28));
    button->setStyleSheet(
        QStringLiteral("QPushButton { background-color: #F0F8FF; border: 2px solid #1F3A5F; border-radius: 6px;"
                       " color: #1F3A5F; font-family: 'DejaVu Sans'; font-weight: bold; font-size: 13px; }"
                       " QPushButton:hover { background-color: #87CEEB; }"
                       " QPushButton:pressed { background-color: #4A6FA5; color: white; }"));
    setHint(button, hint);
    return button;
}

// imgBianco and imgFoto share the same rectangle inside shpFoto. imgBianco holds the fitted
// placeholder but stays hidden, so imgFoto shows whatever setPhoto gives it.
void TfrmAutoparco::buildPhotoArea()
{
    QWidget *area = recordArea();
    shpFoto = new QFrame(area);
    shpFoto->setObjectName(QStringLiteral("shpFoto"));
    shpFoto->setGeometry(kLeft, kPhotoTop, kPhotoFrame.width(), kPhotoFrame.height());
    shpFoto->setStyleSheet(QStringLiteral("#shpFoto { background-color: white; border: 2px solid #1F3A5F;"
                                          " border-radius: 8px; }"));
    // Both insets are (324 - 308) / 2 = (189 - 173) / 2 = 8 px.
    const QPoint inset(
        (kPhotoFrame.width() - kPhotoArea.width()) / 2, (kPhotoFrame.height() - kPhotoArea.height()) / 2);
    imgBianco = new QLabel(shpFoto);
    imgBianco->setObjectName(QStringLiteral("imgBianco"));
    imgBianco->setGeometry(QRect(inset, kPhotoArea));
    imgBianco->setAlignment(Qt::AlignCenter);
    imgBianco->setPixmap(Pictures::fitted(m_placeholder, kPhotoArea, devicePixelRatioF()));
    imgBianco->hide();
    imgFoto = new QLabel(shpFoto);
    imgFoto->setObjectName(QStringLiteral("imgFoto"));
    imgFoto->setGeometry(QRect(inset, kPhotoArea));
    imgFoto->setAlignment(Qt::AlignCenter);
    setBackground(shpFoto);
    setBackground(imgFoto);

    // The button bar halfway between the frame and the box.
    const int frameBottom = kPhotoTop + kPhotoFrame.height();
    // The frame ends at 12 + 189 = 201, so the 40 px bar starts at 201 + (300 - 201 - 40) / 2 =
    // 230 and ends at 270, 30 px above the box.
    const int top = frameBottom + (kBoxTop - frameBottom - 40) / 2;
    btnCaricaFoto = makePhotoButton(QStringLiteral("btnCaricaFoto"), QStringLiteral(":/fleet/carica_foto.svg"),
        QStringLiteral("Carica una foto."), QSize(157, 40));
    btnCaricaFoto->setText(QStringLiteral("Carica foto"));
    btnSalvaFoto = makePhotoButton(QStringLiteral("btnSalvaFoto"), QStringLiteral(":/fleet/salva_foto.svg"),
        QStringLiteral("Salva la foto su disco."), QSize(42, 40));
    btnCancFoto = makePhotoButton(QStringLiteral("btnCancFoto"), QStringLiteral(":/fleet/cancella_foto.svg"),
        QStringLiteral("Cancella la foto."), QSize(42, 40));
    btnZoomFoto = makePhotoButton(QStringLiteral("btnZoomFoto"), QStringLiteral(":/fleet/zoom_foto.svg"),
        QStringLiteral("Visualizza la foto nelle sue dimensioni reali."), QSize(42, 40));
    // "Carica foto" on the left, the three small buttons spread over the rest.
    btnCaricaFoto->move(kLeft, top);
    // The spare width is 324 - 157 - 126 = 41, so spare / 4 = 10. The small buttons land at x =
    // 183, 235 and 287, and the last ends at 329, inside the frame's right edge at 340.
    const int spare = kPhotoFrame.width() - 157 - 3 * 42;
    int x = kLeft + 157 + spare / 4;
    for (QPushButton *button : { btnSalvaFoto, btnCancFoto, btnZoomFoto }) {
        button->move(x, top);
        x += 42 + spare / 4;
    }
    connect(btnCaricaFoto, &QPushButton::clicked, this, &TfrmAutoparco::btnCaricaFotoClick);
    connect(btnSalvaFoto, &QPushButton::clicked, this, &TfrmAutoparco::btnSalvaFotoClick);
    connect(btnCancFoto, &QPushButton::clicked, this, &TfrmAutoparco::btnCancFotoClick);
    connect(btnZoomFoto, &QPushButton::clicked, this, &TfrmAutoparco::btnZoomFotoClick);
}

// Only key texts of exactly one character are checked; returning true swallows the key. Longer
// text, such as an input-method commit, passes through and is cleaned by txtTargaTextEdited. Every
// other event goes to RecordEditor's filter.
bool TfrmAutoparco::eventFilter(QObject *watched, QEvent *event)
{
    // A refused character typed into the plate never reaches the field.
    if (event->type() == QEvent::KeyPress && watched == fieldControl("Targa")) {
        const QString typed = static_cast<QKeyEvent *>(event)->text();
        if (typed.size() == 1 && kRefusedInPlate.contains(typed.at(0)))
            return true;
    }
    return RecordEditor::eventFilter(watched, event);
}

// Drops refused characters, trims the text and upper-cases it as ASCII, then puts the cursor back
// where it was in the edited text. Each refused character to the left of the cursor moves the
// cursor back by one, and so does each leading blank. Example: " ab" with one refused character
// between a and b and the cursor at 4 gives cleaned " ab", cursor 3 and lead 1, so the result is
// "AB" with the cursor at 2.
void TfrmAutoparco::txtTargaTextEdited(const QString &text)
{
    FieldEdit *plate = fieldEdit("Targa");
    // Pasted text may still carry what typing refuses; the plate keeps none of it.
    QString cleaned;
    int cursor = plate->cursorPosition();
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (kRefusedInPlate.contains(text.at(i))) {
            if (i < cursor)
                --cursor;
            continue;
        }
        cleaned += text.at(i);
    }
    // Counts the leading characters at or below U+0020, which trimming removes in front of the
    // cursor.
    int lead = 0; // blanks stripped before the cursor
    while (lead < cleaned.size() && cleaned.at(lead).unicode() <= 0x20)
        ++lead;
    const QString plateText = Text::upperAscii(Text::trimmed(cleaned));
    // When nothing changed, setText is skipped, since setText would move the cursor to the end.
    if (plateText == text)
        return;
    plate->setText(plateText);
    // The clamp covers trailing blanks that trimming removed after the cursor.
    plate->setCursorPosition(std::clamp<int>(cursor - lead, 0, int(plateText.size())));
}

// A new picture no longer matches any stored file, so m_photoOf is cleared and the next save
// encodes it again. The label gets a copy fitted to kPhotoArea for the screen's pixel ratio, while
// m_photo stays at full size.
void TfrmAutoparco::setPhoto(const QImage &image)
{
    m_photo = image;
    m_showsPlaceholder = false;
    m_photoOf.clear();
    imgFoto->setPixmap(Pictures::fitted(m_photo, kPhotoArea, devicePixelRatioF()));
}

// setPhoto resets the flag, so it is set only afterwards.
void TfrmAutoparco::showPlaceholder()
{
    setPhoto(m_placeholder);
    m_showsPlaceholder = true;
}

// With no stored photo for the position, the placeholder is shown. Otherwise m_photoOf is set
// after setPhoto, which clears it, so a save that leaves the photo alone does not encode the file
// again.
void TfrmAutoparco::afterRecordShown()
{
    const QImage stored = VehiclePhotos::fetch(lblPosizione->text());
    if (stored.isNull()) {
        showPlaceholder();
        return;
    }
    setPhoto(stored);
    // Trimmed, matching the comparison in storeBesideRecord.
    m_photoOf = Text::trimmed(lblPosizione->text());
}

// Writes nothing when the photo is the unchanged file of this same position and that file still
// exists. Otherwise it stores m_photo, the placeholder included. It returns false only when a real
// photo failed to store, after the warning.
bool TfrmAutoparco::storeBesideRecord()
{
    const QString position = Text::trimmed(lblPosizione->text());
    // The exists check catches a photo file removed after it was read, which is then written
    // again.
    if (m_photoOf == position && QFile::exists(VehiclePhotos::path(position)))
        return true;
    // A photo that cannot be stored stays on screen, and the next Save tries
    // again; the file on disk keeps the photo it had. The placeholder of a
    // vehicle without a photo loses nothing when it is not stored.
    if (!VehiclePhotos::store(position, m_photo)) {
        if (m_showsPlaceholder)
            return true;
        Messages::warning(this, kPhotoNotStored);
        return false;
    }
    // The stored file now matches the shown photo, so an immediate second save skips it.
    m_photoOf = position;
    return true;
}

// Returns true to let the save go on. A read error also lets it go on. A tally that is not clean
// is shown as a warning first. Then a match at a position other than 0 asks whether to save
// anyway, and the answer decides.
bool TfrmAutoparco::checkBeforeWrite()
{
    // A position label that is no number fails the save itself, with its message.
    const qint64 shown = Text::trimmed(lblPosizione->text()).toLongLong();
    VehiclePlates::Match match;
    try {
        match = VehiclePlates::findOther(recordFile(), fieldText("Targa"), shown);
    } catch (const FileError &) {
        return true; // the save that follows reports the archive
    }
    if (!match.tally.clean())
        Messages::warning(this, match.tally.message());
    if (match.position == 0)
        return true;
    return Messages::question(this,
        QStringLiteral("Esiste già un veicolo con targa %1 (scheda n. %2). Salvare comunque?")
            .arg(VehiclePlates::key(fieldText("Targa")), QString::number(match.position)));
}

// A new sheet starts on the placeholder with m_photoOf empty.
void TfrmAutoparco::afterNewRecord() { showPlaceholder(); }

// Names the vehicle by the plate stored in the record bytes, not the one on screen, for example
// "il veicolo targato AB123CD". An empty plate falls back to the base wording.
QString TfrmAutoparco::removalSubject(qint64 position, const QByteArray &record) const
{
    const QString plate = storedText(record, "Targa");
    return plate.isEmpty() ? RecordEditor::removalSubject(position, record)
                           : QStringLiteral("il veicolo targato %1").arg(plate);
}

std::optional<RecordRemoval::PositionalFiles> TfrmAutoparco::positionalFiles() const
{
    // Each remaining vehicle keeps its own photo.
    return VehiclePhotos::positionalFiles();
}

// A duplicated sheet does not take the source's photo. It shows the placeholder, which the next
// save stores for the new position.
void TfrmAutoparco::afterDuplicate() { showPlaceholder(); }

// An empty choice means the dialog was cancelled and nothing changes. A file that yields a null
// image shows the placeholder. In both that case and a loaded photo, the sheet is marked changed
// so the next save stores the picture.
void TfrmAutoparco::btnCaricaFotoClick()
{
    const QString chosen = FileDialogs::openFile(this, kOpenPhotoTitle, openPhotoFilter());
    if (chosen.isEmpty())
        return;
    bool notAFile = false;
    // `notAFile` reports a choice that is not a regular file; the image is not used then.
    const QImage image = VehiclePhotos::loadPicture(chosen, &notAFile);
    if (notAFile) {
        // Refused unread: the sheet keeps the photo it shows.
        Messages::warning(this, SourceFile::kNotAFile);
        return;
    }
    if (image.isNull())
        showPlaceholder();
    else
        setPhoto(image);
    markChanged();
}

// Writes m_photo at full size, which may be the placeholder. It does not mark the sheet changed,
// because the record is untouched.
void TfrmAutoparco::btnSalvaFotoClick()
{
    const QString chosen = FileDialogs::saveFile(this, kSavePhotoTitle, kSavePhotoFilter, QStringLiteral("Foto.jpg"));
    if (chosen.isEmpty())
        return;
    // A copy that cannot be written leaves the sheet's photo as it is: replacing it
    // by the placeholder would store the placeholder over the vehicle's photo at
    // the next save.
    if (!VehiclePhotos::saveCopy(m_photo, chosen))
        Messages::warning(this, kCopyNotSaved);
}

// The sheet is marked changed only when a real photo is removed; clearing the placeholder again
// changes nothing.
void TfrmAutoparco::btnCancFotoClick()
{
    if (!m_showsPlaceholder)
        markChanged();
    showPlaceholder();
}

// The zoom gets the full-size m_photo, not the label's fitted pixmap.
void TfrmAutoparco::btnZoomFotoClick()
{
    TfrmZoom zoom(this);
    zoom.setPhoto(m_photo);
    zoom.exec();
}

// Modal: it runs until a click closes it or the archive turns out empty.
void TfrmAutoparco::cmdSlideshowClick()
{
    TfrmSlideshow_Automezzi show(this);
    show.exec();
}

void TfrmAutoparco::cmdTrovaClick() { TfrmTrovaAutomezzi::run(this, callerTag()); }

void TfrmAutoparco::cmdFileClick() { TfrmAllegaCartella::run(this, callerTag()); }

// m_photo goes in at full size, placeholder included; the window's photoOf reads the imgFoto label
// only when this image is null.
void TfrmAutoparco::cmdAnteprimaClick()
{
    TfrmAnteprimaAutomezzo window(this, photo());
    window.exec();
}

// Same photo handling as the preview, with the print action.
void TfrmAutoparco::cmdStampaClick()
{
    TfrmStampaAutomezzo window(this, photo());
    window.exec();
}

// Opens the export window modally over the editor.
void TfrmAutoparco::cmdEsportaClick() { TfrmExpAutoparco::run(this); }
