#pragma once

#include <QString>

class QFile;

// A file the user picked to be read whole (an attachment, a photo). Only a
// regular file is opened: a named pipe would hold the window until another
// program wrote to it, and a device never ends.
namespace SourceFile {

enum class Opening { Opened, NotAFile, Failed };

// Opens `path` for reading into `file` without ever waiting on it. `size`
// receives the file's size at the moment it was opened.
Opening open(QFile &file, const QString &path, qint64 *size = nullptr);

inline const QString kNotAFile = QStringLiteral(
    "Attenzione: il file scelto non \u00e8 un normale file su disco (potrebbe essere una periferica, una pipe o una "
    "cartella) e non pu\u00f2 essere letto.\n\r\n\rScegliere un file salvato su disco e ripetere l'operazione.");

} // namespace SourceFile
