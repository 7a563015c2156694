#pragma once

#include "framework/ExportWindow.h"

// The trip log in a grid, exported to Viaggi.xls.
class TfrmExpServizi : public ExportWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmExpServizi)

public:
    explicit TfrmExpServizi(QWidget *parent = nullptr);

    // What the editor's export button does: the window over `caller`, shown
    // modally and destroyed when it closes.
    static void run(QWidget *caller);
};
