#pragma once

#include "validators/CheckWindow.h"

// Checks the check digit of a VAT number (11 digits) and names its VAT office.
class TfrmPartitaIva : public CheckWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmPartitaIva)

public:
    explicit TfrmPartitaIva(QWidget *parent = nullptr);

    // Puts the number to check into the box whole: a longer text (a company's
    // fiscal code of more than 11 digits) widens the box's limit, so the check
    // warns about its length instead of judging its first 11 digits.
    void setNumber(const QString &number);

    QLineEdit *txtPartitaIva = nullptr;

protected:
    void runCheck() override;
};
