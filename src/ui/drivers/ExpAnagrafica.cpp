/*
 * Opens the driver export window, built from DriverExport's setup, as a modal dialog.
 */
#include "ExpAnagrafica.h"

#include "drivers/DriverSearch.h"

TfrmExpAnagrafica::TfrmExpAnagrafica(QWidget *parent) : ExportWindow(DriverExport::setup(), parent) { }

void TfrmExpAnagrafica::run(QWidget *caller)
{
    TfrmExpAnagrafica window(caller);
    window.exec();
}
