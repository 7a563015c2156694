/*
 * Builds the dialog the identifier checks share: a picture beside the instruction, one input box
 * under it and the two buttons below, at a fixed size. Each subclass's Setup names the window and
 * the box, sets the box's limit and chooses whether a digit filter is installed and whether the
 * text is tidied after every change. Return or Enter in the box only moves focus to Controlla. A
 * click on Controlla calls the subclass's runCheck, which hands its Verdict to report; report
 * shows the message, then either accepts the dialog or puts focus back in the box.
 */
#include "CheckWindow.h"

#include "framework/FieldFilter.h"
#include "framework/Messages.h"
#include "framework/Pictures.h"
#include "framework/Text.h"
#include "validators/Verdict.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

#include <algorithm>

namespace {

constexpr int kPictureSize = 72;
constexpr int kWidestInput = 30;

}  // namespace

// The pictures live in the static UI library: make sure they are registered.
static void initValidatorPictures() { Q_INIT_RESOURCE(validators); }

CheckWindow::CheckWindow(const Setup &setup, QWidget *parent) : QDialog(parent), m_digitKeysOnly(setup.digitKeysOnly)
{
    // Registers the picture resources before Pictures::pixmap reads one of them below.
    initValidatorPictures();
    setObjectName(setup.windowName);
    setWindowTitle(setup.caption);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // The background comes from the palette and each control carries its own
    // sheet: a sheet on the window would also restyle the message boxes it opens.
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(0xF0, 0xF8, 0xFF));
    setPalette(background);
    // Without auto-fill the palette's window colour is not painted behind the controls.
    setAutoFillBackground(true);

    imgControllo = new QLabel(this);
    imgControllo->setObjectName(QStringLiteral("imgControllo"));
    // The device pixel ratio goes with the logical 72×72 size the picture is drawn for.
    imgControllo->setPixmap(Pictures::pixmap(setup.picture, QSize(kPictureSize, kPictureSize), devicePixelRatioF()));
    imgControllo->setFixedSize(kPictureSize, kPictureSize);

    lblIstruzioni = new QLabel(setup.instruction, this);
    lblIstruzioni->setObjectName(QStringLiteral("lblIstruzioni"));
    lblIstruzioni->setWordWrap(true);
    lblIstruzioni->setStyleSheet(QStringLiteral("color: #1F3A5F; font-weight: bold;"));

    m_input = new QLineEdit(this);
    m_input->setObjectName(setup.inputName);
    m_input->setMaxLength(setup.maxLength);
    if (m_digitKeysOnly)
        FieldFilter::install(m_input, FieldFilter::Accepts::Digits);
    m_input->setStyleSheet(
        QStringLiteral("QLineEdit { background: white; color: #1F3A5F; border: 2px solid #4A6FA5; border-radius: 4px;"
                       " padding: 4px 6px; font-family: 'DejaVu Sans Mono'; font-size: 13pt; }"
                       "QLineEdit:focus { border-color: #F28C28; }"));
    // One width for the four windows, enough for the longest box (the card's 30 digits).
    m_input->ensurePolished();
    // ensurePolished applies the sheet's 13pt monospace font first, so fontMetrics measures thirty
    // zeros in that font; the extra 24 pixels leave room for the sheet's 2-pixel borders and
    // 6-pixel side padding.
    m_input->setMinimumWidth(m_input->fontMetrics().horizontalAdvance(QString(kWidestInput, u'0')) + 24);
    // The window sees the box's key presses first, through eventFilter below.
    m_input->installEventFilter(this);

    btnControlla = new QPushButton(QStringLiteral("Controlla"), this);
    btnControlla->setObjectName(QStringLiteral("btnControlla"));
    btnChiudi = new QPushButton(QStringLiteral("Chiudi"), this);
    btnChiudi->setObjectName(QStringLiteral("btnChiudi"));
    const QString button
        = QStringLiteral("QPushButton { min-width: 90px; min-height: 26px; padding: 2px 12px; border-radius: 4px;"
                         " border: 2px solid #1F3A5F; background: %1; color: %2; font-weight: %3; }"
                         "QPushButton:hover { background: %4; }"
                         "QPushButton:focus { border-color: #F28C28; }");
    // One sheet for both buttons: Controlla filled dark with white bold text, Chiudi white with
    // dark normal text.
    btnControlla->setStyleSheet(button.arg("#1F3A5F", "white", "bold", "#4A6FA5"));
    btnChiudi->setStyleSheet(button.arg("white", "#1F3A5F", "normal", "#87CEEB"));

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(18, 18, 18, 14);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(10);
    // The picture spans the instruction's row and the input's row, at their left.
    grid->addWidget(imgControllo, 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(lblIstruzioni, 0, 1);
    grid->addWidget(m_input, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch();
    buttons->addWidget(btnControlla);
    buttons->addWidget(btnChiudi);
    // The button row spans both columns; the stretch pushes the buttons to the right.
    grid->addLayout(buttons, 2, 0, 1, 2);

    if (setup.tidyWhileTyping)
        connect(m_input, &QLineEdit::textChanged, this, &CheckWindow::tidyInput);
    // Through a lambda, so the click reaches the subclass's override of runCheck.
    connect(btnControlla, &QPushButton::clicked, this, [this]() { runCheck(); });
    connect(btnChiudi, &QPushButton::clicked, this, &QDialog::reject);

    // A small window of fixed size, as laid out.
    grid->activate();
    // activate lays the widgets out now, so sizeHint covers all of them before the size is fixed.
    setFixedSize(sizeHint());
}

void CheckWindow::report(const Verdict &verdict)
{
    // Information opens an information box; any other kind opens a warning.
    if (verdict.kind == Verdict::Kind::Information)
        Messages::information(this, verdict.text);
    else
        Messages::warning(this, verdict.text);
    // After the message, closesWindow decides: accept the dialog, or leave it open with focus in
    // the box for correction.
    if (verdict.closesWindow)
        accept();
    else
        m_input->setFocus();
}

void CheckWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Each time the window appears, typing goes straight into the box.
    m_input->setFocus();
}

bool CheckWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Only the box's key presses are handled here; everything else goes to the base filter.
    if (watched == m_input && event->type() == QEvent::KeyPress)
        return inputKeyPress(static_cast<QKeyEvent *>(event));
    return QDialog::eventFilter(watched, event);
}

bool CheckWindow::inputKeyPress(QKeyEvent *event)
{
    const int key = event->key();
    // Returning true swallows Return and Enter, so they neither reach the box nor set off the
    // dialog's default button; the user confirms from the focused Controlla.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        btnControlla->setFocus();
        return true;
    }
    // Every other key goes on to the box as usual.
    return false;
}

void CheckWindow::tidyInput()
{
    const QString text = m_input->text();
    const QString tidy = Text::upperAscii(Text::trimmed(text));
    // Setting the tidy text fires textChanged again; that second pass finds the text already tidy
    // and stops here, so there is no loop.
    if (tidy == text)
        return;
    // Keep the cursor where it was among the characters that stay.
    int leading = 0;
    // Counts the leading characters at or below U+0020, taken as those the trim removes from the
    // front.
    while (leading < text.size() && text.at(leading).unicode() <= 0x20)
        ++leading;
    // Example: text "  ab" with the cursor at 4 gives leading 2, so the cursor goes to 2, after
    // the B of "AB"; the clamp keeps it within the tidy text.
    const int kept = std::clamp(m_input->cursorPosition() - leading, 0, int(tidy.size()));
    m_input->setText(tidy);
    m_input->setCursorPosition(kept);
}
