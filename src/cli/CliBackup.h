#pragma once

#include "CliCommands.h"

// The backup and restore commands of the command line.
namespace Cli {

int backupFolder(const Arguments &args, const Output &output);
int restoreBackup(const Arguments &args, const Output &output);

} // namespace Cli
