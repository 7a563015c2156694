#pragma once

#include "validators/CheckWindow.h"

// Checks a payment card number with the Luhn digit and names its brand.
class TfrmCarta : public CheckWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmCarta)

public:
    explicit TfrmCarta(QWidget *parent = nullptr);

    QLineEdit *txtNumero = nullptr;

protected:
    void runCheck() override;
};
