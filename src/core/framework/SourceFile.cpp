#include "SourceFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SourceFile {

Opening open(QFile &file, const QString &path, qint64 *size)
{
    // O_NONBLOCK keeps the open of a pipe from waiting for a writer; the kind of
    // file is then read from what was opened, so nothing can be swapped in
    // between a look and the open.
    int fd = -1;
    do
        fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return Opening::Failed;
    struct stat st { };
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return Opening::Failed;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return Opening::NotAFile;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags == -1 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1
        || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return Opening::Failed;
    }
    if (size)
        *size = qint64(st.st_size);
    return Opening::Opened;
}

} // namespace SourceFile
