/*
 * Builds the fiscal code check window on the shared frame: any key accepted, the text trimmed and
 * capitalised while typing, at most FiscalCode::kLength characters. The check passes the text to
 * FiscalCode::check and reports its verdict.
 */
#include "CodFisc.h"

#include "validators/FiscalCodeCheck.h"

#include <QLineEdit>

TfrmCodFisc::TfrmCodFisc(QWidget *parent)
    : CheckWindow({ .windowName = QStringLiteral("frmCodFisc"),
                      .caption = QStringLiteral(" Controllo codice fiscale"),
                      .instruction = QStringLiteral("Immettere il codice fiscale e premere il pulsante di controllo."),
                      .inputName = QStringLiteral("txtCodFisc"),
                      .picture = QStringLiteral(":/validators/codfisc.svg"),
                      .maxLength = FiscalCode::kLength,
                      .digitKeysOnly = false,
                      .tidyWhileTyping = true },
        parent)
{
    txtCodFisc = input();
}

void TfrmCodFisc::runCheck() { report(FiscalCode::verdict(FiscalCode::check(txtCodFisc->text()))); }
