/*
 * Builds the password-change window, which has three masked edits for the old password, the new
 * one and its repetition, each with a focus frame shown only while it has focus, plus OK and
 * Chiudi buttons. OK stays disabled until all three edits hold something besides spaces. Pressing
 * it hands the three texts to Password::change with a fresh PasswordStore, and the window then
 * reacts to the outcome. An event filter on the edits draws the focus frames, rechecks OK and
 * turns Enter into a move to the next edit. Each showing by the program starts from empty edits,
 * and closing calls the gate's comeBack when the registry holds the gate.
 */
#include "CambiaPassword.h"

#include "Password.h"
#include "framework/ShellLook.h"
#include "framework/SvgPicture.h"
#include "framework/Messages.h"
#include "framework/Text.h"
#include "framework/WindowRegistry.h"
#include "shell/PasswordStore.h"

#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShortcut>

namespace {
// Shown through Messages::plain, one for each Password::ChangeOutcome; only Changed also closes
// the window.
const QString kWrongOld = QStringLiteral("Attenzione: vecchia password errata.");
const QString kNotConfirmed = QStringLiteral("Attenzione: la nuova password non è stata confermata correttamente. E' "
                                             "necessario reinserire entrambi i valori.");
const QString kChanged = QStringLiteral("Modifica della password completata con successo.");
const QString kChangeError = QStringLiteral("Attenzione: si è verificato un errore durante la procedura di modifica "
                                            "della password. Si consiglia di reinstallare il software.");
// The cipher keeps one byte per character and at most 255 of them.
constexpr int kMaxPasswordLength = 255;
}  // namespace

TfrmCambiaPassword::TfrmCambiaPassword(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmCambiaPassword"));
    ShellLook::makeFixedWindow(this, QStringLiteral(" Cambia password"), 411, 418);

    imgLogo = new SvgPicture(QStringLiteral(":/shell/logo.svg"), QStringLiteral("imgLogo"), this);
    imgLogo->setGeometry(82, 14, 246, 90);

    // The three edits sit 72 pixels apart: their captions are at 116, 188 and 260, and each edit
    // is 26 pixels below its caption.
    txtPasswordOld = addEdit(QStringLiteral("Vecchia password:"), QStringLiteral("txtPasswordOld"),
                             QStringLiteral("effPasswordOld"), 116, &effPasswordOld);
    txtPasswordNew = addEdit(QStringLiteral("Nuova password:"), QStringLiteral("txtPasswordNew"),
                             QStringLiteral("effPasswordNew"), 188, &effPasswordNew);
    txtConferma = addEdit(QStringLiteral("Conferma nuova password:"), QStringLiteral("txtConferma"),
                          QStringLiteral("effConferma"), 260, &effConferma);

    // A character the cipher cannot keep would make the new password impossible to type again.
    const QRegularExpression storable(QStringLiteral("[\\x{0000}-\\x{00FF}]*"));
    // Only the two edits whose text can become the stored password get the validator; the
    // old-password edit has none.
    txtPasswordNew->setValidator(new QRegularExpressionValidator(storable, txtPasswordNew));
    txtConferma->setValidator(new QRegularExpressionValidator(storable, txtConferma));

    cmdOK = ShellLook::button(QStringLiteral("OK"), QStringLiteral("cmdOK"), this, QRect(40, 350, 158, 36));
    // Disabled until updateOk sees all three edits filled.
    cmdOK->setEnabled(false);
    cmdEsci = ShellLook::button(QStringLiteral("Chiudi"), QStringLiteral("cmdEsci"), this, QRect(213, 350, 158, 36));

    // Enter on a focused button presses it, as in any dialog; in the edits it
    // only walks the ring.
    for (QPushButton *button : {cmdOK, cmdEsci})
        button->setAutoDefault(true);

    // Tab goes old, new, confirm, OK, Chiudi; Enter inside the edits walks only the first three,
    // in the same order.
    setTabOrder(txtPasswordOld, txtPasswordNew);
    setTabOrder(txtPasswordNew, txtConferma);
    setTabOrder(txtConferma, cmdOK);
    setTabOrder(cmdOK, cmdEsci);

    connect(cmdOK, &QPushButton::clicked, this, &TfrmCambiaPassword::cmdOKClick);
    connect(cmdEsci, &QPushButton::clicked, this, &QWidget::close);
    // Esc leaves as "Chiudi" does.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QWidget::close);
}

QLineEdit *TfrmCambiaPassword::addEdit(const QString &caption, const QString &name, const QString &rectName, int top,
                                       QFrame **rect)
{
    ShellLook::label(caption, this, QRect(40, top, 331, 22));
    // The focus frame takes the edit's exact rectangle and is created before the edit, so the edit
    // is stacked above it.
    const QRect editRect(40, top + 26, 331, 34);
    *rect = ShellLook::focusRectangle(rectName, this, editRect);
    auto *edit = new QLineEdit(this);
    edit->setObjectName(name);
    edit->setGeometry(editRect);
    edit->setEchoMode(QLineEdit::Password);
    edit->setMaxLength(kMaxPasswordLength);
    edit->setFont(ShellLook::pixelFont(QStringLiteral("Verdana"), 14, true));
    // The window filters this edit's events; eventFilter recognises the edit through focusRectOf.
    edit->installEventFilter(this);
    connect(edit, &QLineEdit::textChanged, this, &TfrmCambiaPassword::updateOk);
    return edit;
}

void TfrmCambiaPassword::updateOk()
{
    // Blank or space-only text counts as empty, so with "   " in the old edit OK stays disabled;
    // cmdOKClick still passes the untrimmed texts on.
    cmdOK->setEnabled(!Text::trimmed(txtPasswordOld->text()).isEmpty()
                      && !Text::trimmed(txtPasswordNew->text()).isEmpty()
                      && !Text::trimmed(txtConferma->text()).isEmpty());
}

void TfrmCambiaPassword::cmdOKClick()
{
    // A new PasswordStore is made for each attempt, and the edits' raw text, spaces included, goes
    // to the change.
    switch (Password::change(PasswordStore(), txtPasswordOld->text(), txtPasswordNew->text(), txtConferma->text())) {
    case Password::ChangeOutcome::Changed:
        Messages::plain(this, kChanged);
        close();
        break;
    case Password::ChangeOutcome::WrongOld:
        Messages::plain(this, kWrongOld);
        // For a wrong old password only that edit is cleared; the new pair is kept for the retry.
        txtPasswordOld->clear();
        txtPasswordOld->setFocus();
        break;
    case Password::ChangeOutcome::NotConfirmed:
        Messages::plain(this, kNotConfirmed);
        // A mismatch clears both new edits, as the message asks for both values to be typed again.
        txtPasswordNew->clear();
        txtConferma->clear();
        txtPasswordNew->setFocus();
        break;
    // Failed leaves the window open with all three edits as typed.
    case Password::ChangeOutcome::Failed:
        Messages::plain(this, kChangeError);
        break;
    }
}

// Maps an edit to its focus frame and returns nullptr for any other object, which tells
// eventFilter to leave the event alone.
QFrame *TfrmCambiaPassword::focusRectOf(QObject *edit) const
{
    if (edit == txtPasswordOld)
        return effPasswordOld;
    if (edit == txtPasswordNew)
        return effPasswordNew;
    if (edit == txtConferma)
        return effConferma;
    return nullptr;
}

// Old leads to new, new leads to confirm, and anything else, confirm included, leads back to old:
// Enter in the confirm edit returns to the old-password edit.
QLineEdit *TfrmCambiaPassword::nextInRing(QObject *edit) const
{
    if (edit == txtPasswordOld)
        return txtPasswordNew;
    if (edit == txtPasswordNew)
        return txtConferma;
    return txtPasswordOld;
}

bool TfrmCambiaPassword::eventFilter(QObject *watched, QEvent *event)
{
    // Only the three edits are handled here; every event except a consumed Enter then still goes
    // on to the base filter.
    if (QFrame *rect = focusRectOf(watched)) {
        switch (event->type()) {
        case QEvent::FocusIn:
            rect->show();
            break;
        case QEvent::FocusOut:
            rect->hide();
            break;
        case QEvent::KeyRelease:
            updateOk();
            break;
        case QEvent::KeyPress: {
            // Enter only walks the ring of the three edits; it never submits.
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                nextInRing(watched)->setFocus();
                // Returning true keeps Enter from the edit and from the auto-default buttons.
                return true;
            }
            break;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmCambiaPassword::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())  // shown again by the system (restored), not by the program
        return;
    // Centred only at the first showing; later showings keep wherever the window was moved.
    if (!m_centred) {
        ShellLook::centreOnScreen(this);
        m_centred = true;
    }
    // Clearing here also disables OK, through textChanged.
    txtPasswordOld->clear();
    txtPasswordNew->clear();
    txtConferma->clear();
    activateWindow();
    txtPasswordOld->setFocus();
}

void TfrmCambiaPassword::closeEvent(QCloseEvent *event)
{
    event->accept();
    // Closing by any route goes back to the gate when the registry finds it; otherwise the window
    // just closes.
    if (auto *gate = qobject_cast<TfrmPassword *>(WindowRegistry::find(QStringLiteral("frmPassword"))))
        gate->comeBack();
}
