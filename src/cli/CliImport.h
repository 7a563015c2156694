#pragma once

#include "CliCommands.h"

// The import command of the command line.
namespace Cli {

int importSheet(const Arguments &args, const Output &output);

} // namespace Cli
