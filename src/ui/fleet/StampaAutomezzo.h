#pragma once

#include "framework/SheetPrintWindow.h"

// Prints the vehicle sheet ("Scheda Veicolo") of what the vehicle editor shows.
// The editor creates it with itself as parent and runs it modally; the photo is
// the one the editor shows (when none is given, the window looks for the editor's
// imgFoto picture, then falls back to its own stand-by picture).
class TfrmStampaAutomezzo : public SheetPrintWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmStampaAutomezzo)

public:
    explicit TfrmStampaAutomezzo(QWidget *editor, const QImage &photo = QImage());
};

namespace VehicleSheet {
// The design and the 32 printed fields (every field but the attachments).
SheetPrintWindow::Sheet sheet();
// The photo given, else the picture of the editor's imgFoto, else null.
QImage photoOf(const QWidget *editor, const QImage &given);
} // namespace VehicleSheet
