/*
 * The trip export window, which run shows modally and destroys when it returns.
 */
#include "ExpServizi.h"

#include "trips/TripLists.h"

TfrmExpServizi::TfrmExpServizi(QWidget *parent) : ExportWindow(TripExport::setup(), parent) { }

void TfrmExpServizi::run(QWidget *caller)
{
    TfrmExpServizi window(caller);
    window.exec();
}
