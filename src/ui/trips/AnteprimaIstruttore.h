#pragma once

#include "framework/SheetPrintWindow.h"

// Shows the trip sheet of what the trip editor shows in the print preview; the
// page is the one TfrmStampaIstruttore prints.
class TfrmAnteprimaIstruttore : public SheetPrintWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmAnteprimaIstruttore)

public:
    explicit TfrmAnteprimaIstruttore(QWidget *editor);
};
