#pragma once

#include "framework/ExcelExport.h"
#include "framework/ScanTally.h"
#include "framework/SearchCriteria.h"

// The trip search, the list of trips in progress and the trip export: what they
// read of Registro_Viaggi.pro and how they show it.
namespace TripSearch {

const SearchSetup &setup();
// The trip line shared by the search and the list of trips in progress:
// departure and return date, destination, vehicle, plate, litres, cost, distance.
const LineLayout &line();
// The one caller tag whose pick loads the trip into the trip editor.
inline const QString kEditorTag = QStringLiteral("servizi");

} // namespace TripSearch

namespace TripsInProgress {

inline const QString kTitle = QStringLiteral("Riepilogo viaggi in corso");

// The lines of every trip whose InCorso is exactly "Sì", in the lists' order
// (ListLines). Throws FileError when the archive cannot be opened.
void collect(ListScan &scan);

} // namespace TripsInProgress

namespace TripExport {

const ExportSetup &setup();
HelpTopic help();

} // namespace TripExport
