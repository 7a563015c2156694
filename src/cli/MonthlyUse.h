#pragma once

#include "Table.h"

#include <QString>

namespace FuelUse {
struct Report;
}

namespace Cli {

// The months of a fuel-use report as `consumi --mensile` prints them: one row per
// month of the period (empty months at zero) with its trips, kilometres, litres
// and fuel cost, then the totals (text: lines after the rows; CSV: a last row;
// JSON: "totali" beside "righe").
QString monthlyUse(const FuelUse::Report &report, Format format);

} // namespace Cli
