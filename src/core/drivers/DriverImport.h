#pragma once

#include "framework/SheetImport.h"

// Drivers brought in from a spreadsheet: the export's columns (its "Città" and
// "Marca e modello" split into their fields), the editor's captions and the
// field names; codes in capitals as the editor types them.
namespace DriverImport {

const SheetImport::Spec &spec();

// The export's "Città": postcode (digits, when the text starts with them),
// town, and province (two capitals, when the text ends with them).
QStringList splitTown(const QString &text);
// The export's "Marca e modello": the make up to the first blank, the model after it.
QStringList splitMakeModel(const QString &text);

} // namespace DriverImport
