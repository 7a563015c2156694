/*
 * Builds the VAT number check window on the shared frame, with digit keys only and no tidying, and
 * lets openers place a number longer than VatNumber::kLength in the box.
 */
#include "PartitaIva.h"

#include "validators/VatNumberCheck.h"

#include <QLineEdit>

#include <algorithm>

TfrmPartitaIva::TfrmPartitaIva(QWidget *parent)
    : CheckWindow(
        { .windowName = QStringLiteral("frmPartitaIva"),
            .caption = QStringLiteral(" Controllo partita IVA"),
            .instruction = QStringLiteral("Immettere il numero di partita IVA e premere il pulsante di controllo."),
            .inputName = QStringLiteral("txtPartitaIva"),
            .picture = QStringLiteral(":/validators/partitaiva.svg"),
            .maxLength = VatNumber::kLength,
            .digitKeysOnly = true,
            .tidyWhileTyping = false },
        parent)
{
    txtPartitaIva = input();
}

void TfrmPartitaIva::setNumber(const QString &number)
{
    // The limit is raised first because setText cuts a text to the current maximum: a 16-character
    // text sets the limit to 16, while a 9-digit one leaves it at kLength.
    txtPartitaIva->setMaxLength(std::max(int(number.size()), VatNumber::kLength));
    txtPartitaIva->setText(number);
}

void TfrmPartitaIva::runCheck() { report(VatNumber::verdict(VatNumber::check(txtPartitaIva->text()))); }
