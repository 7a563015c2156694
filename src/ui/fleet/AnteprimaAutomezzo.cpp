/*
 * Opens the shared sheet print window in preview mode, with the vehicle editor's sheet and photo.
 */
#include "AnteprimaAutomezzo.h"

#include "StampaAutomezzo.h"

// VehicleSheet::photoOf falls back to the editor's shown picture only when `photo` is null.
TfrmAnteprimaAutomezzo::TfrmAnteprimaAutomezzo(QWidget *editor, const QImage &photo)
    : SheetPrintWindow(editor, Action::Preview, VehicleSheet::sheet(), VehicleSheet::photoOf(editor, photo))
{
}
