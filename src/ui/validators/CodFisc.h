#pragma once

#include "validators/CheckWindow.h"

// Checks the check character of a personal fiscal code (16 characters).
class TfrmCodFisc : public CheckWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmCodFisc)

public:
    explicit TfrmCodFisc(QWidget *parent = nullptr);

    QLineEdit *txtCodFisc = nullptr;

protected:
    void runCheck() override;
};
