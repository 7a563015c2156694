#pragma once

#include "framework/SheetPrintWindow.h"

// Prints the driver sheet ("Scheda Conduttore") of what the driver editor shows,
// saved or not.
class TfrmStampaConduttore : public SheetPrintWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmStampaConduttore)

public:
    explicit TfrmStampaConduttore(QWidget *editor);
};

// The same sheet in the print preview.
class TfrmAnteprimaConduttore : public SheetPrintWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmAnteprimaConduttore)

public:
    explicit TfrmAnteprimaConduttore(QWidget *editor);
};

namespace DriverSheet {
// The design, its 24 value memos (two of them joining two boxes) and the footer.
SheetPrintWindow::Sheet sheet();
} // namespace DriverSheet
