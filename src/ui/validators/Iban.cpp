/*
 * Builds the IBAN check window on the shared frame: any key accepted, the text trimmed and
 * capitalised while typing, at most Iban::kLength characters. The check passes the text to
 * Iban::check and reports its verdict.
 */
#include "Iban.h"

#include "validators/IbanCheck.h"

#include <QLineEdit>

TfrmIban::TfrmIban(QWidget *parent)
    : CheckWindow({ .windowName = QStringLiteral("frmIban"),
                      .caption = QStringLiteral(" Controllo IBAN"),
                      .instruction = QStringLiteral("Immettere l'IBAN e premere il pulsante di controllo."),
                      .inputName = QStringLiteral("txtIban"),
                      .picture = QStringLiteral(":/validators/iban.svg"),
                      .maxLength = Iban::kLength,
                      .digitKeysOnly = false,
                      .tidyWhileTyping = true },
        parent)
{
    txtIban = input();
}

void TfrmIban::runCheck() { report(Iban::verdict(Iban::check(txtIban->text()))); }
