#pragma once

#include "framework/SheetPrintWindow.h"

// Prints the trip sheet ("Scheda Viaggio") of what the trip editor shows: the
// trip's fields, one line per refuel and the print date in the foot.
class TfrmStampaIstruttore : public SheetPrintWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmStampaIstruttore)

public:
    explicit TfrmStampaIstruttore(QWidget *editor);
};

namespace TripSheetPrint {
// The design, the printed fields and the composed memos, read from `editor`.
SheetPrintWindow::Sheet sheet(QWidget *editor);
} // namespace TripSheetPrint
