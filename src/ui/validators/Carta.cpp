/*
 * Builds the payment card check window on the shared check frame: digit keys only, the text
 * trimmed and capitalised while typing, at most 30 characters. The check passes the box's text to
 * PaymentCard::check and hands the verdict to the frame's report.
 */
#include "Carta.h"

#include "validators/CardCheck.h"

#include <QLineEdit>

namespace {
// The box's character limit, the same number the frame sizes every box's width for, so a
// full-length number fits.
constexpr int kMaxLength = 30;
}

TfrmCarta::TfrmCarta(QWidget *parent)
    : CheckWindow({ .windowName = QStringLiteral("frmCarta"),
                      .caption = QStringLiteral(" Controllo carta di credito"),
                      .instruction
                      = QStringLiteral("Immettere il numero di carta di credito e premere il pulsante di controllo."),
                      .inputName = QStringLiteral("txtNumero"),
                      .picture = QStringLiteral(":/validators/carta.svg"),
                      .maxLength = kMaxLength,
                      .digitKeysOnly = true,
                      .tidyWhileTyping = true },
        parent)
{
    // The frame creates and owns the line edit; this keeps a named pointer to it for the check.
    txtNumero = input();
}

void TfrmCarta::runCheck() { report(PaymentCard::verdict(PaymentCard::check(txtNumero->text()))); }
