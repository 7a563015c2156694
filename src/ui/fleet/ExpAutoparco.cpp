/*
 * Builds the export window from the vehicle export setup and runs it modally on the stack.
 */
#include "ExpAutoparco.h"

#include "fleet/VehicleSearch.h"

TfrmExpAutoparco::TfrmExpAutoparco(QWidget *parent) : ExportWindow(VehicleExport::setup(), parent) { }

void TfrmExpAutoparco::run(QWidget *caller)
{
    TfrmExpAutoparco window(caller);
    window.exec();
}
