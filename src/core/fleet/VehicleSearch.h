#pragma once

#include "framework/ExcelExport.h"
#include "framework/SearchCriteria.h"

// The vehicle search (also the vehicle picker of the trip editor, the cost
// summary, the drivers' editor and the scheduler) and the vehicle export.
namespace VehicleSearch {

const SearchSetup &setup();
// The pick destinations other than the vehicle editor itself ("autoparco"),
// which loads the whole record.
const QList<PickDestination> &destinations();
inline const QString kEditorTag = QStringLiteral("autoparco");

} // namespace VehicleSearch

namespace VehicleExport {

const ExportSetup &setup();
HelpTopic help();

} // namespace VehicleExport
