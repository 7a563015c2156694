#pragma once

#include "framework/SheetImport.h"

// Vehicles brought in from a spreadsheet: the export's columns, the editor's
// captions and the field names; the plate in capitals as the editor types it.
namespace VehicleImport {

const SheetImport::Spec &spec();

} // namespace VehicleImport
