#pragma once

#include "validators/CheckWindow.h"

// Checks the check digit of a VAT number (11 digits) and names its VAT office.
class TfrmPartitaIva : public CheckWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmPartitaIva)

public:
    explicit TfrmPartitaIva(QWidget *parent = nullptr);

    QLineEdit *txtPartitaIva = nullptr;

protected:
    void runCheck() override;
};
