#include "SpillFile.h"

#include "RecordFile.h"

#include <QDir>
#include <QFileInfo>

#include <vector>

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
    if (!from.seek(0))
        throw FileError(from.errorString().toStdString());
    std::vector<char> block(1 << 20);
    for (;;) {
        const qint64 n = from.read(block.data(), qint64(block.size()));
        if (n < 0)
            throw FileError(from.errorString().toStdString());
        if (n == 0)
            return;
        if (to.write(block.data(), n) != n)
            throw FileError(to.errorString().toStdString());
    }
}

} // namespace SpillFile
