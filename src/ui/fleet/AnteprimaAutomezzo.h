#pragma once

#include "framework/SheetPrintWindow.h"

// Shows the vehicle sheet of what the vehicle editor shows in the print preview;
// see TfrmStampaAutomezzo for the photo.
class TfrmAnteprimaAutomezzo : public SheetPrintWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmAnteprimaAutomezzo)

public:
    explicit TfrmAnteprimaAutomezzo(QWidget *editor, const QImage &photo = QImage());
};
