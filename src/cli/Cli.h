#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The command-line companion: reads the program's archives through the core and
// prints due dates, totals and exports, or checks an identifier.
namespace Cli {

enum Exit {
    Done = 0,
    Found = 1,     // `scadenze` found something; `verifica` found the value wrong
    BadUsage = 2,
    Unreadable = 3 // an archive could not be read
};

// Runs one command line (without the program name); writes to `out` and `err`.
int run(const QStringList &arguments, const std::function<void(const QString &)> &out,
    const std::function<void(const QString &)> &err);

} // namespace Cli
