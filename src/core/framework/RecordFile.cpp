#include "RecordFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Closes the descriptor when the action ends, whatever way it ends.
class Descriptor
{
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

// Whole-file write lock, held until the descriptor closes or unlock() is called.
void lockForWrite(int fd)
{
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    while (::fcntl(fd, F_SETLKW, &lock) == -1) {
        if (errno != EINTR)
            throw FileError("lock failed");
    }
}

qint64 fileSize(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        throw FileError("stat failed");
    return st.st_size;
}

void readAll(int fd, char *data, qint64 size, qint64 offset)
{
    while (size > 0) {
        const ssize_t n = ::pread(fd, data, size_t(size), offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw FileError("short read");
        data += n;
        size -= n;
        offset += n;
    }
}

void writeAll(int fd, const char *data, qint64 size, qint64 offset)
{
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, size_t(size), offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw FileError("short write");
        data += n;
        size -= n;
        offset += n;
    }
}

}  // namespace

RecordFile::RecordFile(QString path, int recordSize) : m_path(std::move(path)), m_recordSize(recordSize) {}

QString RecordFile::accessMessage()
{
    return QStringLiteral(
        "Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\r"
        "Accertarsi di possedere i privilegi di scrittura nella cartella di installazione del programma.");
}

// An existing file is opened for reading and writing, or for reading only when
// that is all the system allows; only a missing file is created. An archive that
// exists is never emptied here.
int RecordFile::open() const
{
    const QByteArray name = QFile::encodeName(m_path);
    int fd = ::open(name.constData(), O_RDWR | O_CLOEXEC);
    if (fd >= 0)
        return fd;
    if (errno == ENOENT)
        fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST)
        fd = ::open(name.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw FileError(std::strerror(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw FileError("not a regular file");
    }
    return fd;
}

void RecordFile::touch() const { Descriptor file(open()); }

qint64 RecordFile::count() const
{
    Descriptor file(open());
    return fileSize(file.fd()) / m_recordSize;
}

QByteArray RecordFile::read(qint64 index) const
{
    Descriptor file(open());
    if (index < 0 || index >= fileSize(file.fd()) / m_recordSize)
        throw FileError("no such record");
    QByteArray record(m_recordSize, Qt::Uninitialized);
    readAll(file.fd(), record.data(), m_recordSize, index * m_recordSize);
    return record;
}

void RecordFile::write(qint64 index, const QByteArray &record) const
{
    if (record.size() != m_recordSize || index < 0)
        throw FileError("bad record");
    Descriptor file(open());
    lockForWrite(file.fd());
    if (index > fileSize(file.fd()) / m_recordSize)
        throw FileError("write past the end");
    writeAll(file.fd(), record.constData(), m_recordSize, index * m_recordSize);
}

qint64 RecordFile::append(const QByteArray &record) const
{
    if (record.size() != m_recordSize)
        throw FileError("bad record");
    Descriptor file(open());
    lockForWrite(file.fd());
    // The end is taken under the lock, so a concurrent append lands after ours.
    const qint64 index = fileSize(file.fd()) / m_recordSize;
    writeAll(file.fd(), record.constData(), m_recordSize, index * m_recordSize);
    return index + 1;
}

void RecordFile::scan(const std::function<bool(qint64, const QByteArray &)> &visit) const
{
    Descriptor file(open());
    const qint64 total = fileSize(file.fd()) / m_recordSize;
    // Read in blocks of records; the visitor still sees one record at a time.
    constexpr qint64 kBlockRecords = 64;
    QByteArray block;
    QByteArray record;
    for (qint64 first = 0; first < total; first += kBlockRecords) {
        const qint64 n = std::min(kBlockRecords, total - first);
        block.resize(n * m_recordSize);
        readAll(file.fd(), block.data(), block.size(), first * m_recordSize);
        for (qint64 i = 0; i < n; ++i) {
            record = block.mid(i * m_recordSize, m_recordSize);
            if (!visit(first + i, record))
                return;
        }
    }
}
