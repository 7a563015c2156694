#pragma once

#include "framework/ExcelExport.h"
#include "framework/SearchCriteria.h"

// The driver search (also the driver picker of the scheduler) and the driver
// export.
namespace DriverSearch {

const SearchSetup &setup();
// The pick destinations other than the driver editor itself ("anagrafica"),
// which loads the whole record.
const QList<PickDestination> &destinations();
inline const QString kEditorTag = QStringLiteral("anagrafica");

} // namespace DriverSearch

namespace DriverExport {

const ExportSetup &setup();
HelpTopic help();

} // namespace DriverExport
