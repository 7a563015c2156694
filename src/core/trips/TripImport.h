#pragma once

#include "framework/SheetImport.h"

// Trips brought in from a spreadsheet. The totals are worked out as the
// editor's "CALCOLA  >>" and "CALCOLA" do from the refuel lines and the
// odometer readings when the file has their columns; a total the file also
// gives must agree with them. A file with the totals alone (the export has no
// refuel lines) keeps them as given, once they read as numbers.
namespace TripImport {

const SheetImport::Spec &spec();

} // namespace TripImport
