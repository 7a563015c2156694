#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The program folder: where the executable lies and where every archive, the
// password store, the photos, the attachments and the exports live. main() sets
// it from the executable's path; tests point it at a temporary folder.
namespace ProgramFolder {

void set(const QString &folder);
QString path();                           // no trailing separator
QString file(const QString &name);        // path() + "/" + name

// The folder of the running executable, from the file system's own bytes;
// nothing when it cannot be found, and then the caller stops rather than take
// the root or the working directory in its place.
std::optional<QString> executableFolder();

// A path given as the file system's bytes, as a QString that opens the same
// file. Qt keeps file names as Unicode and turns bytes that are not UTF-8 (a
// folder named in Latin-1 on an old share) into replacement characters, which
// name another file; such a folder is opened once and reached for the rest of
// the run through its descriptor (/proc/self/fd/N), so every path still lands
// in it. A file name that is not UTF-8 is left as Qt reads it.
QString fromNative(const QByteArray &path);

// Where writing `target` puts the bytes: symbolic links followed (a file is
// written through them), the folders made canonical. For checking that a
// write never lands on one of the program's own files.
QString landingPath(const QString &target);

}  // namespace ProgramFolder
