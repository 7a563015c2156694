/*
 * Builds the gate: a masked password edit with a focus frame, and OK, Esci and Cambia password
 * buttons. OK is enabled only while the edit holds something besides spaces. A check through
 * Password::check with a fresh PasswordStore then opens the launcher, clears the edit for another
 * try or reports a read error. Enter in the edit submits, Cambia password opens the change window,
 * which later calls comeBack, and closing the gate by any route quits the application.
 */
#include "Password.h"

#include "framework/ShellLook.h"
#include "framework/SvgPicture.h"
#include "framework/Messages.h"
#include "framework/Text.h"
#include "framework/WindowRegistry.h"
#include "shell/PasswordStore.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <initializer_list>
#include <utility>

namespace {
const QString kWrongPassword = QStringLiteral("Attenzione: password errata.");
}  // namespace

TfrmPassword::TfrmPassword(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmPassword"));
    ShellLook::makeFixedWindow(this, QStringLiteral(" Tornevo - Autenticazione"), 388, 405);

    imgLogo = new SvgPicture(QStringLiteral(":/shell/logo.svg"), QStringLiteral("imgLogo"), this);
    imgLogo->setGeometry(44, 26, 300, 110);

    lblIstruzioni = ShellLook::label(QStringLiteral("Immetti la password e premi OK."), this, QRect(24, 166, 340, 24));
    lblIstruzioni->setAlignment(Qt::AlignCenter);

    const QRect editRect(44, 204, 300, 34);
    // Created before the edit with the same rectangle, so the edit lies over it; eventFilter shows
    // the frame on focus in and hides it on focus out.
    effPassword = ShellLook::focusRectangle(QStringLiteral("effPassword"), this, editRect);
    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setGeometry(editRect);
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setFont(ShellLook::pixelFont(QStringLiteral("Verdana"), 14, true));
    txtPassword->installEventFilter(this);

    cmdOK = ShellLook::button(QStringLiteral("OK"), QStringLiteral("cmdOK"), this, QRect(44, 268, 145, 36));
    // Disabled until updateOk finds non-blank text.
    cmdOK->setEnabled(false);
    cmdEsci = ShellLook::button(QStringLiteral("Esci"), QStringLiteral("cmdEsci"), this, QRect(199, 268, 145, 36));
    btnCambiaPassword = ShellLook::button(QStringLiteral("Cambia password"), QStringLiteral("btnCambiaPassword"), this,
                                          QRect(44, 320, 300, 36));

    // Enter on a focused button presses it, as in any dialog.
    for (QPushButton *button : {cmdOK, cmdEsci, btnCambiaPassword})
        button->setAutoDefault(true);

    // The mouse cursors come after the first paint (paintEvent): the first
    // custom cursor loads the cursor theme, which the first sight of the
    // program does not need.
    for (QWidget *widget : std::initializer_list<QWidget *> { txtPassword, cmdOK, cmdEsci, btnCambiaPassword })
        widget->unsetCursor();

    // Tab goes edit, OK, Esci, Cambia password.
    setTabOrder(txtPassword, cmdOK);
    setTabOrder(cmdOK, cmdEsci);
    setTabOrder(cmdEsci, btnCambiaPassword);

    connect(txtPassword, &QLineEdit::textChanged, this, &TfrmPassword::updateOk);
    connect(cmdOK, &QPushButton::clicked, this, &TfrmPassword::cmdOKClick);
    connect(cmdEsci, &QPushButton::clicked, this, &QWidget::close);
    connect(btnCambiaPassword, &QPushButton::clicked, this, &TfrmPassword::btnCambiaPasswordClick);
}

void TfrmPassword::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    // std::exchange sets the flag and returns its old value, so only the first paint goes on.
    if (std::exchange(m_cursorsSet, true))
        return;
    // Queued, so the cursors are set once this paint has finished rather than during it.
    QMetaObject::invokeMethod(
        this,
        [this] {
            txtPassword->setCursor(Qt::IBeamCursor);
            for (QPushButton *button : { cmdOK, cmdEsci, btnCambiaPassword })
                button->setCursor(Qt::PointingHandCursor);
        },
        Qt::QueuedConnection);
}

void TfrmPassword::comeBack()
{
    // The edit is emptied before show, so no earlier text comes back; show also triggers
    // showEvent, which focuses the edit again.
    txtPassword->clear();
    show();
    activateWindow();
    txtPassword->setFocus();
}

void TfrmPassword::updateOk() { cmdOK->setEnabled(!Text::trimmed(txtPassword->text()).isEmpty()); }

void TfrmPassword::cmdOKClick()
{
    switch (Password::check(PasswordStore(), txtPassword->text())) {
    case Password::CheckOutcome::Accepted:
        // The opener passed is the gate; the edit's text is left as typed.
        WindowRegistry::open(QStringLiteral("frmAvvio"), this);
        break;
    case Password::CheckOutcome::Wrong:
        Messages::plain(this, kWrongPassword);
        txtPassword->clear();
        txtPassword->setFocus();
        break;
    case Password::CheckOutcome::ReadError:
        // A read error keeps the typed text and the focus where they are.
        Messages::plain(this, Password::readErrorMessage());
        break;
    }
}

void TfrmPassword::btnCambiaPasswordClick() { WindowRegistry::open(QStringLiteral("frmCambiaPassword"), this); }

bool TfrmPassword::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtPassword) {
        switch (event->type()) {
        case QEvent::FocusIn:
            effPassword->show();
            break;
        case QEvent::FocusOut:
            effPassword->hide();
            break;
        case QEvent::KeyRelease:
            updateOk();
            break;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // Enter submits only non-blank text, matching OK's enabled state; blank or not,
                // Enter is consumed, so it never reaches a button.
                if (!Text::trimmed(txtPassword->text()).isEmpty())
                    cmdOKClick();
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

void TfrmPassword::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())  // shown again by the system (restored), not by the program
        return;
    // Centred at the first showing only.
    if (!m_centred) {
        ShellLook::centreOnScreen(this);
        m_centred = true;
    }
    activateWindow();
    txtPassword->setFocus();
}

void TfrmPassword::closeEvent(QCloseEvent *event)
{
    // "Esci" is the way out before the password is given: closing the gate ends the program.
    event->accept();
    // quit ends the event loop whatever other windows are still open, the launcher included.
    QApplication::quit();
}
