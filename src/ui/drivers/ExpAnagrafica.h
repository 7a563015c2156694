#pragma once

#include "framework/ExportWindow.h"

// The driver archive in a grid, exported to Conducenti.xls.
class TfrmExpAnagrafica : public ExportWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmExpAnagrafica)

public:
    explicit TfrmExpAnagrafica(QWidget *parent = nullptr);

    // What the editor's export button does: the window over `caller`, shown
    // modally and destroyed when it closes.
    static void run(QWidget *caller);
};
