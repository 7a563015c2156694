#pragma once

#include <QString>

// The program folder: where the executable lies and where every archive, the
// password store, the photos, the attachments and the exports live. main() sets
// it from the executable's path; tests point it at a temporary folder.
namespace ProgramFolder {

void set(const QString &folder);
QString path();                           // no trailing separator
QString file(const QString &name);        // path() + "/" + name

}  // namespace ProgramFolder
