#include "RecordFile.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <algorithm>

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

RecordFile::Faults &faults()
{
    static RecordFile::Faults value;
    return value;
}

// Whole-file write lock, held until the descriptor closes. A lock that another
// copy of the program keeps is waited for a bounded time, never forever: a copy
// stuck on a shared folder must not freeze this one. On a file system that keeps
// no locks at all (some network shares) the write goes ahead without one.
void lockForWrite(int fd)
{
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    QDeadlineTimer deadline(RecordFile::kLockWaitMs);
    int pauseMs = 1;
    for (;;) {
        int error = faults().lock ? faults().lock() : 0;
        if (error == 0) {
            if (::fcntl(fd, F_SETLK, &lock) == 0)
                return;
            error = errno;
        }
        if (error == ENOLCK)
            return;
        if (error != EINTR && error != EACCES && error != EAGAIN)
            throw FileError("lock failed");
        if (deadline.hasExpired())
            throw FileError("lock held too long");
        QThread::msleep(std::min<qint64>(pauseMs, deadline.remainingTime()));
        pauseMs = std::min(pauseMs * 2, 50);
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
    if (faults().read) {
        if (const int error = faults().read(offset, size))
            throw FileError(std::strerror(error));
    }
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

// One attempt of the opener. Never blocks: a pipe in place of an archive would
// otherwise wait forever for a writer.
int openOnce(const QByteArray &name, int flags)
{
    if (faults().open) {
        if (const int error = faults().open(flags)) {
            errno = error;
            return -1;
        }
    }
    return ::open(name.constData(), flags | O_CLOEXEC | O_NONBLOCK, 0666);
}

}  // namespace

void RecordFile::setFaults(Faults value) { faults() = std::move(value); }

RecordFile::RecordFile(QString path, int recordSize) : m_path(std::move(path)), m_recordSize(recordSize) {}

QString RecordFile::accessMessage()
{
    return QStringLiteral(
        "Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\r"
        "Accertarsi di possedere i privilegi di scrittura nella cartella di installazione del programma.");
}

// An existing file is opened for reading and writing, or for reading only when
// that is all the system allows; only a missing file is created. An archive that
// exists is never emptied here. Whatever was opened must be a regular file: a
// link to a device would swallow every record and report success.
int RecordFile::open() const
{
    const QByteArray name = QFile::encodeName(m_path);
    int fd = openOnce(name, O_RDWR);
    if (fd < 0 && errno == ENOENT)
        fd = openOnce(name, O_RDWR | O_CREAT | O_EXCL);
    if (fd < 0 && errno == EEXIST)
        fd = openOnce(name, O_RDWR);
    if (fd < 0)
        fd = openOnce(name, O_RDONLY);
    if (fd < 0)
        throw FileError(std::strerror(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw FileError("not a regular file");
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags == -1 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1) {
        ::close(fd);
        throw FileError("cannot set blocking mode");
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

ScanTally RecordFile::scan(const Visitor &visit) const
{
    Descriptor file(open());
    const qint64 total = fileSize(file.fd()) / m_recordSize;
    // About a megabyte a read; the visitor still sees one record at a time.
    const qint64 blockRecords = std::max<qint64>(1, (1 << 20) / m_recordSize);
    ScanTally tally;
    QByteArray block(blockRecords * m_recordSize, Qt::Uninitialized);
    auto visitOne = [&](qint64 index, const char *data) {
        const Step step = visit(index, QByteArray::fromRawData(data, m_recordSize));
        if (step == Step::Unreadable)
            tally.skip(index);
        return step != Step::Stop;
    };
    for (qint64 first = 0; first < total; first += blockRecords) {
        const qint64 n = std::min(blockRecords, total - first);
        bool whole = true;
        try {
            readAll(file.fd(), block.data(), n * m_recordSize, first * m_recordSize);
        } catch (const FileError &) {
            whole = false;
        }
        for (qint64 i = 0; i < n; ++i) {
            const qint64 index = first + i;
            char *data = block.data() + i * m_recordSize;
            if (!whole) {
                // The block failed somewhere: take its records one by one, so
                // every record that can be read still is.
                try {
                    readAll(file.fd(), data, m_recordSize, index * m_recordSize);
                } catch (const FileError &) {
                    tally.skip(index);
                    continue;
                }
            }
            if (!visitOne(index, data))
                return tally;
        }
    }
    return tally;
}
