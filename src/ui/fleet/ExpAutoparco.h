#pragma once

#include "framework/ExportWindow.h"

// The vehicle archive in a grid, exported to Parco_Automezzi.xls.
class TfrmExpAutoparco : public ExportWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmExpAutoparco)

public:
    explicit TfrmExpAutoparco(QWidget *parent = nullptr);

    // What the editor's export button does: the window over `caller`, shown
    // modally and destroyed when it closes.
    static void run(QWidget *caller);
};
