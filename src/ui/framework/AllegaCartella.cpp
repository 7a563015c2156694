/*
 * Builds the three-slot attach dialog and moves names between it and its caller. run copies the
 * caller's lblFile and lblDesc labels into the slots, Sfoglia copies a chosen file into the
 * attachments folder under its bare name, Apri opens the slot's file from that folder, the cross
 * empties the name, and Applica writes the trimmed texts back before closing. All slot controls
 * live in m_slots. Annulla or the close box leaves the caller's labels untouched.
 */
#include "AllegaCartella.h"

#include "FileDialogs.h"
#include "Messages.h"
#include "OpenURL.h"
#include "Pictures.h"
#include "ShellLook.h"

#include "framework/Attachments.h"
#include "framework/SourceFile.h"
#include "framework/Text.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

// Q_INIT_RESOURCE cannot be used inside a namespace, so the attachments resource is registered
// from this file-scope function before its pictures are loaded.
static void initAttachmentPictures() { Q_INIT_RESOURCE(attachments); }

namespace {

// The callers whose hidden labels receive the slots.
const QStringList kCallers { QStringLiteral("autoparco"), QStringLiteral("servizi"), QStringLiteral("anagrafica") };

// Turns a zero-based slot into the two-digit control suffix: slot 0 gives "01" and slot 2 gives
// "03". The leading zero is fixed, so this holds only for slots 0 to 8.
QString number(int slot) { return QStringLiteral("0%1").arg(slot + 1); }

// The arguments fill, in order, the background, the text colour, the font weight and the hover
// background; the disabled and focus rules are the same for every button.
const QString kButtonStyle
    = QStringLiteral("QPushButton { min-height: 24px; padding: 2px 12px; border-radius: 4px;"
                     " border: 2px solid #1F3A5F; background: %1; color: %2; font-weight: %3; }"
                     "QPushButton:hover { background: %4; }"
                     "QPushButton:disabled { border-color: #B0C4DE; color: #B0C4DE; background: white; }"
                     "QPushButton:focus { border-color: #F28C28; }");

} // namespace

const QString TfrmAllegaCartella::kDialogTitle = QStringLiteral("Selezionare il file da allegare:");
const QString TfrmAllegaCartella::kDialogFilter = QStringLiteral("Tutti i file (*.*)|*.*");
const QString TfrmAllegaCartella::kOverwriteQuestion
    = QStringLiteral("Attenzione: nella cartella dei documenti allegati \u00e8 presente un file con lo stesso nome."
                     "\r\n\r\nSi vuole sovrascrivere il file esistente?");

TfrmAllegaCartella::TfrmAllegaCartella(QWidget *caller) : QDialog(caller)
{
    initAttachmentPictures();
    setObjectName(QStringLiteral("frmAllegaCartella"));
    ShellLook::makeFixedWindow(this, QStringLiteral(" Allega file"), 640, 450);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 14, 18, 14);
    layout->setSpacing(10);

    auto *heading = new QHBoxLayout;
    auto *picture = new QLabel(this);
    picture->setPixmap(
        Pictures::pixmap(QStringLiteral(":/attachments/cartella.svg"), QSize(56, 49), devicePixelRatioF()));
    auto *intro = new QLabel(QStringLiteral("Scegliere con Sfoglia fino a tre file da allegare alla scheda: "
                                            "ogni file \u00e8 copiato nella cartella dei documenti allegati."),
        this);
    intro->setWordWrap(true);
    intro->setStyleSheet(QStringLiteral("color: #1F3A5F; font-weight: bold;"));
    heading->addWidget(picture);
    heading->addWidget(intro, 1);
    layout->addLayout(heading);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(3);
    for (int slot = 0; slot < 3; ++slot)
        buildSlot(slot, grid);
    layout->addLayout(grid);
    layout->addStretch(1);

    // The numbered members are aliases of the slot controls, set once here; the handlers
    // themselves go through m_slots.
    txtFile01 = m_slots[0].file;
    txtFile02 = m_slots[1].file;
    txtFile03 = m_slots[2].file;
    txtDesc01 = m_slots[0].desc;
    txtDesc02 = m_slots[1].desc;
    txtDesc03 = m_slots[2].desc;
    btnSfoglia01 = m_slots[0].sfoglia;
    btnSfoglia02 = m_slots[1].sfoglia;
    btnSfoglia03 = m_slots[2].sfoglia;
    btnApri01 = m_slots[0].apri;
    btnApri02 = m_slots[1].apri;
    btnApri03 = m_slots[2].apri;
    imgCancella01 = m_slots[0].cancella;
    imgCancella02 = m_slots[1].cancella;
    imgCancella03 = m_slots[2].cancella;

    // Carries the caller tag set by run; btnApplicaClick reads it back to decide whether anything
    // is written.
    lblMemory = new QLabel(this);
    lblMemory->setObjectName(QStringLiteral("lblMemory"));
    lblMemory->hide();

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnAnnulla = new QPushButton(QStringLiteral("Annulla"), this);
    btnAnnulla->setObjectName(QStringLiteral("btnAnnulla"));
    btnAnnulla->setStyleSheet(kButtonStyle.arg("white", "#1F3A5F", "normal", "#87CEEB"));
    btnApplica = new QPushButton(QStringLiteral("Applica e chiudi"), this);
    btnApplica->setObjectName(QStringLiteral("btnApplica"));
    btnApplica->setStyleSheet(kButtonStyle.arg("#1F3A5F", "white", "bold", "#4A6FA5"));
    for (QPushButton *button : { btnAnnulla, btnApplica }) {
        button->setMinimumWidth(140);
        // With no auto-default and no default button, Enter in a description field presses neither
        // button.
        button->setAutoDefault(false);
        button->setCursor(Qt::PointingHandCursor);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);

    connect(btnAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnApplica, &QPushButton::clicked, this, &TfrmAllegaCartella::btnApplicaClick);
}

// Each slot takes five grid rows starting at slot*5: the caption, the name line with the cross,
// Sfoglia and Apri, the description caption, the description, and an empty spacer row. Slot 1, for
// example, spans rows 5 to 9. Every object name ends in the slot's two-digit number.
void TfrmAllegaCartella::buildSlot(int slot, QGridLayout *grid)
{
    const QString n = number(slot);
    const QString ordinal = QStringLiteral("%1\u00b0").arg(slot + 1);
    Slot &s = m_slots[std::size_t(slot)];
    const int row = slot * 5;
    const QString captionStyle = QStringLiteral("color: #1F3A5F; font-weight: bold;");
    const QString editStyle = QStringLiteral("QLineEdit { background: %1; color: %2; border: 1px solid #87CEEB;"
                                             " border-radius: 2px; padding: 2px 4px; }"
                                             "QLineEdit:focus { border-color: #F28C28; }");

    auto *fileCaption = new QLabel(QStringLiteral("Nome %1 file allegato:").arg(ordinal), this);
    fileCaption->setStyleSheet(captionStyle);
    grid->addWidget(fileCaption, row, 0, 1, 4);

    // The name is read-only and takes no focus, so it changes only through Sfoglia, the cross or
    // run.
    s.file = new QLineEdit(this);
    s.file->setObjectName(QStringLiteral("txtFile") + n);
    s.file->setReadOnly(true);
    s.file->setFocusPolicy(Qt::NoFocus);
    s.file->setStyleSheet(editStyle.arg(QStringLiteral("#F5F5F5"), QStringLiteral("#808080")));
    grid->addWidget(s.file, row + 1, 0);

    s.cancella = new QToolButton(this);
    s.cancella->setObjectName(QStringLiteral("imgCancella") + n);
    s.cancella->setAutoRaise(true);
    s.cancella->setCursor(Qt::PointingHandCursor);
    s.cancella->setFocusPolicy(Qt::NoFocus);
    s.cancella->setToolTip(QStringLiteral("Toglie il file dalla scheda (il file resta nella cartella)."));
    s.cancella->setIcon(
        QIcon(Pictures::pixmap(QStringLiteral(":/attachments/cancella.svg"), QSize(20, 20), devicePixelRatioF())));
    s.cancella->setIconSize(QSize(20, 20));
    grid->addWidget(s.cancella, row + 1, 1);

    s.sfoglia = new QPushButton(QStringLiteral("Sfoglia..."), this);
    s.sfoglia->setObjectName(QStringLiteral("btnSfoglia") + n);
    s.sfoglia->setStyleSheet(kButtonStyle.arg("white", "#1F3A5F", "normal", "#87CEEB"));
    grid->addWidget(s.sfoglia, row + 1, 2);

    s.apri = new QPushButton(QStringLiteral("Apri"), this);
    s.apri->setObjectName(QStringLiteral("btnApri") + n);
    s.apri->setStyleSheet(kButtonStyle.arg("white", "#1F3A5F", "normal", "#87CEEB"));
    // Apri starts disabled. The textChanged link below enables it, and it also fires on setText,
    // so a name filled in by run enables the button.
    s.apri->setEnabled(false);
    grid->addWidget(s.apri, row + 1, 3);
    for (QPushButton *button : { s.sfoglia, s.apri }) {
        button->setAutoDefault(false);
        button->setCursor(Qt::PointingHandCursor);
    }

    auto *descCaption = new QLabel(QStringLiteral("Descrizione %1 file allegato:").arg(ordinal), this);
    descCaption->setStyleSheet(captionStyle);
    grid->addWidget(descCaption, row + 2, 0, 1, 4);
    s.desc = new QLineEdit(this);
    s.desc->setObjectName(QStringLiteral("txtDesc") + n);
    // The description is capped at the attachments' name limit.
    s.desc->setMaxLength(Attachments::kMaxName);
    s.desc->setStyleSheet(editStyle.arg(QStringLiteral("white"), QStringLiteral("#1F3A5F")));
    grid->addWidget(s.desc, row + 3, 0, 1, 4);
    grid->setRowMinimumHeight(row + 4, 12);

    QPushButton *apri = s.apri;
    // A name made only of blanks counts as empty and keeps Apri disabled.
    connect(s.file, &QLineEdit::textChanged, this,
        [apri](const QString &text) { apri->setEnabled(!Text::trimmed(text).isEmpty()); });
    // The slot index is captured by value, so each button acts on its own slot.
    connect(s.sfoglia, &QPushButton::clicked, this, [this, slot]() { btnSfogliaClick(slot); });
    connect(s.apri, &QPushButton::clicked, this, [this, slot]() { btnApriClick(slot); });
    connect(s.cancella, &QToolButton::clicked, this, [this, slot]() { imgCancellaClick(slot); });
}

// Fills each slot from the caller's labels with the same number before showing; a missing label
// leaves that field empty. caller is dereferenced here, so it must not be null.
void TfrmAllegaCartella::run(QWidget *caller, const QString &tag)
{
    TfrmAllegaCartella window(caller);
    window.lblMemory->setText(tag);
    for (int slot = 0; slot < 3; ++slot) {
        const QString n = number(slot);
        const Slot &s = window.m_slots[std::size_t(slot)];
        if (const auto *label = caller->findChild<QLabel *>(QStringLiteral("lblFile") + n))
            s.file->setText(Text::trimmed(label->text()));
        if (const auto *label = caller->findChild<QLabel *>(QStringLiteral("lblDesc") + n))
            s.desc->setText(Text::trimmed(label->text()));
    }
    window.exec();
}

void TfrmAllegaCartella::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ShellLook::centreOver(this, parentWidget());
}

// The copy happens at once, not on Applica. An empty choice means the file dialog was cancelled,
// and nothing changes. Each refusal shows a warning and leaves the slot's name as it was.
void TfrmAllegaCartella::btnSfogliaClick(int slot)
{
    QLineEdit *file = m_slots[std::size_t(slot)].file;
    const QString chosen = FileDialogs::openFile(this, kDialogTitle, kDialogFilter);
    if (chosen.isEmpty())
        return;
    // The card keeps the bare name only; one it cannot hold as it is would name
    // a file that is not in the folder.
    const QString name = QFileInfo(chosen).fileName();
    if (const QString refused = Attachments::refusal(name); !refused.isEmpty()) {
        Messages::warning(this, refused);
        return;
    }
    // Refused before the overwrite question; the copy itself checks again on the
    // file it opens.
    if (const QFileInfo source(chosen); source.exists() && !source.isFile()) {
        Messages::warning(this, SourceFile::kNotAFile);
        return;
    }
    // Declining the overwrite copies nothing.
    if (Attachments::exists(name) && !Messages::question(this, kOverwriteQuestion)) {
        file->setText(name); // the slot names the file already there
        return;
    }
    // Every failure case returns before the name is set, so the slot keeps its previous name.
    switch (Attachments::copyIn(chosen, name)) {
    case Attachments::Copy::Done:
        break;
    case Attachments::Copy::NotAFile:
        Messages::warning(this, SourceFile::kNotAFile);
        return;
    case Attachments::Copy::Short:
        Messages::warning(this, Attachments::kShortCopy);
        return;
    case Attachments::Copy::Failed:
        Messages::warning(this, Attachments::kCopyFailed);
        return;
    }
    file->setText(name);
}

// The name is checked again here because it may have come from the caller's labels through run
// rather than from Sfoglia.
void TfrmAllegaCartella::btnApriClick(int slot)
{
    const QString name = Text::trimmed(m_slots[std::size_t(slot)].file->text());
    const auto path = Attachments::pathOf(name);
    // pathOf gives nothing for a name that is not bare, and that case is warned about instead of
    // opened.
    if (!path) {
        Messages::warning(this, Attachments::kNotABareName);
        return;
    }
    if (!QFileInfo(*path).isFile()) {
        Messages::warning(this, Attachments::kMissingFile.arg(name));
        return;
    }
    TMisc::Open(u'"' + *path + u'"');
}

// Only the name is cleared; the description stays, and this code does not remove the copied file
// from the folder.
void TfrmAllegaCartella::imgCancellaClick(int slot) { m_slots[std::size_t(slot)].file->clear(); }

// A tag outside kCallers, or a missing parent, returns without writing and without closing.
// Otherwise each label found by name takes its slot's trimmed text, missing labels are skipped,
// and the dialog is accepted.
void TfrmAllegaCartella::btnApplicaClick()
{
    const QString tag = Text::trimmed(lblMemory->text());
    QWidget *caller = parentWidget();
    if (!kCallers.contains(tag) || !caller)
        return;
    for (int slot = 0; slot < 3; ++slot) {
        const QString n = number(slot);
        const Slot &s = m_slots[std::size_t(slot)];
        if (auto *label = caller->findChild<QLabel *>(QStringLiteral("lblFile") + n))
            label->setText(Text::trimmed(s.file->text()));
        if (auto *label = caller->findChild<QLabel *>(QStringLiteral("lblDesc") + n))
            label->setText(Text::trimmed(s.desc->text()));
    }
    accept();
}
