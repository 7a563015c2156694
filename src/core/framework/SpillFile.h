#pragma once

#include <QFileDevice>
#include <QString>
#include <QTemporaryFile>

#include <memory>

// A file written in parts side by side: the first part goes to the file
// itself, each other part to a hidden spill file beside it, whose bytes are
// appended in order once every part is done.
namespace SpillFile {

// A new hidden file beside `target`, removed when it is closed. Throws
// FileError when it cannot be made.
std::unique_ptr<QTemporaryFile> beside(const QString &target);

// Appends everything `from` holds to `to`. Throws FileError.
void append(QFileDevice &to, QFileDevice &from);

} // namespace SpillFile
