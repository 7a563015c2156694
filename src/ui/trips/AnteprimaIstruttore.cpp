/*
 * The print preview window over the trip editor, built from the same sheet the print window uses.
 */
#include "AnteprimaIstruttore.h"

#include "StampaIstruttore.h"

TfrmAnteprimaIstruttore::TfrmAnteprimaIstruttore(QWidget *editor)
    : SheetPrintWindow(editor, Action::Preview, TripSheetPrint::sheet(editor), QImage())
{
    setObjectName(QStringLiteral("frmAnteprimaIstruttore"));
}
