#pragma once

#include "validators/CheckWindow.h"

// Checks the check digits of an Italian IBAN (27 characters).
class TfrmIban : public CheckWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmIban)

public:
    explicit TfrmIban(QWidget *parent = nullptr);

    QLineEdit *txtIban = nullptr;

protected:
    void runCheck() override;
};
