#include "SpillFile.h"

#include "RecordFile.h"

#include <QDir>
#include <QFileInfo>

namespace SpillFile {

std::unique_ptr<QTemporaryFile> beside(const QString &target)
{
    auto file = std::make_unique<QTemporaryFile>(
        QFileInfo(target).absoluteDir().filePath(QStringLiteral(".tornevo-esporta-XXXXXX")));
    if (!file->open())
        throw FileError(file->errorString().toStdString());
    return file;
}

void append(QFileDevice &to, QFileDevice &from)
{
    // The bytes go file to file below the devices, so neither may hold any
    // back in its buffer; `to` is then moved past them.
    if (!from.flush())
        throw FileError(from.errorString().toStdString());
    if (!to.flush())
        throw FileError(to.errorString().toStdString());
    const qint64 at = to.size();
    const qint64 size = from.size();
    copyFileBytes(from.handle(), 0, to.handle(), at, size);
    if (!to.seek(at + size))
        throw FileError(to.errorString().toStdString());
}

} // namespace SpillFile
