#include "RecordFile.h"

#include "framework/ProcessMemory.h"
#include "framework/RecordRemoval.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>
#include <QThread>

#include <cstdio>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <exception>
#include <thread>
#include <utility>
#include <vector>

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
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

std::atomic<bool> g_readsCreateMissing { true };

RecordFile::Faults &faults()
{
    static RecordFile::Faults value;
    return value;
}

// Locks are taken per open file (F_OFD_SETLK), not per process: a scan on one
// thread and a rewrite on another of the same program then exclude each other
// as two copies of the program do, and closing one descriptor never drops a
// lock taken through another. A kernel without such locks gets the classic ones.
std::atomic<bool> g_classicLocks { false };

int setLock(int fd, struct flock &lock)
{
    if (!g_classicLocks.load(std::memory_order_relaxed)) {
        if (::fcntl(fd, F_OFD_SETLK, &lock) == 0)
            return 0;
        if (errno != EINVAL)
            return errno;
        g_classicLocks.store(true, std::memory_order_relaxed);
    }
    return ::fcntl(fd, F_SETLK, &lock) == 0 ? 0 : errno;
}

enum class Locked { Yes, NoLocks, TimedOut };

// The time one operation may spend waiting for locks, all its reads together:
// a scan of many blocks against a lock held elsewhere waits once, not once per
// block. The runs of a split scan draw on the same allowance.
class LockWait
{
public:
    explicit LockWait(qint64 ms = RecordFile::kLockWaitMs) : m_leftMs(ms) { }
    qint64 left() const { return m_leftMs.load(std::memory_order_relaxed); }
    void spend(qint64 ms) { m_leftMs.fetch_sub(ms, std::memory_order_relaxed); }

private:
    std::atomic<qint64> m_leftMs;
};

// Takes a lock on [start, start + length) (length 0: to the end of the file,
// however it grows). A lock that another holder keeps is waited for a bounded
// time, never forever: a copy stuck on a shared folder must not freeze this one.
// The wait comes out of the operation's allowance; once that is spent, a lock
// that is not free at once is not waited for at all.
Locked takeLock(int fd, short type, qint64 start, qint64 length, LockWait &wait)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = start;
    lock.l_len = length;
    int pauseMs = 1;
    for (;;) {
        int error = faults().lock ? faults().lock() : 0;
        if (error == 0)
            error = setLock(fd, lock);
        if (error == 0)
            return Locked::Yes;
        if (error == ENOLCK)
            return Locked::NoLocks;
        if (error != EINTR && error != EACCES && error != EAGAIN)
            throw FileError("lock failed");
        const qint64 left = wait.left();
        if (left <= 0)
            return Locked::TimedOut;
        const qint64 pause = std::min<qint64>(pauseMs, left);
        QElapsedTimer slept;
        slept.start();
        QThread::msleep(std::max<qint64>(1, pause));
        wait.spend(std::max<qint64>(1, slept.elapsed()));
        pauseMs = std::min(pauseMs * 2, 50);
    }
}

// Whole-file write lock on an open descriptor, held until it closes; without
// locks on the file system the write goes ahead, a lock held too long fails it.
void lockForWrite(int fd)
{
    LockWait wait;
    if (takeLock(fd, F_WRLCK, 0, 0, wait) == Locked::TimedOut)
        throw FileError("lock held too long");
}

// Whether the descriptor still opens the file that has this name.
bool stillNamed(int fd, const QString &path)
{
    struct stat opened {};
    struct stat named {};
    if (::fstat(fd, &opened) != 0 || ::stat(QFile::encodeName(path).constData(), &named) != 0)
        return false;
    return opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// A shared lock on the bytes one read takes, so that a rewrite is never seen
// half done; released when the read is over. A reader never waits for it
// longer than a writer would, counted over its whole operation (every block of
// a scan draws on one allowance): past that, or where no locks are kept, it reads
// without one rather than fail.
class ReadLock
{
public:
    ReadLock(int fd, qint64 start, qint64 length, LockWait &wait)
        : m_fd(fd), m_start(start), m_length(length), m_held(takeLock(fd, F_RDLCK, start, length, wait) == Locked::Yes)
    {
    }
    ~ReadLock()
    {
        if (!m_held)
            return;
        struct flock lock {};
        lock.l_type = F_UNLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = m_start;
        lock.l_len = m_length;
        setLock(m_fd, lock);
    }
    ReadLock(const ReadLock &) = delete;
    ReadLock &operator=(const ReadLock &) = delete;

private:
    int m_fd;
    qint64 m_start;
    qint64 m_length;
    bool m_held;
};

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

// readAll under a shared lock on the bytes it reads.
void readLocked(int fd, char *data, qint64 size, qint64 offset, LockWait &wait)
{
    const ReadLock lock(fd, offset, size, wait);
    readAll(fd, data, size, offset);
}

void writeBytes(int fd, const char *data, qint64 size, qint64 offset)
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

std::function<int(qint64, qint64)> &writeFault()
{
    static std::function<int(qint64, qint64)> value;
    return value;
}

void writeAll(int fd, const char *data, qint64 size, qint64 offset)
{
    if (writeFault()) {
        if (const int error = writeFault()(offset, size))
            throw FileError(std::strerror(error));
    }
    writeBytes(fd, data, size, offset);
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

// The opened descriptor, blocking again, when it is a regular file; closed and
// refused otherwise.
int regularFile(int fd)
{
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

}  // namespace

void RecordFile::setFaults(Faults value) { faults() = std::move(value); }

void RecordFile::setWriteFault(std::function<int(qint64, qint64)> fault) { writeFault() = std::move(fault); }

void RecordFile::setReadsCreateMissing(bool create) { g_readsCreateMissing.store(create); }

RecordFile::RecordFile(QString path, int recordSize, Missing missing)
    : m_path(std::move(path)), m_recordSize(recordSize), m_missing(missing)
{
}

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
    return regularFile(fd);
}

namespace {

// Kept beside the archive for the length of a batch append: the archive's size
// before it, a line feed, then the incomplete tail the batch writes over.
QString appendJournal(const QString &archive) { return archive + QStringLiteral(".importa"); }

// Puts the archive back as the journal says it was before a batch append that
// stopped half way (the process killed), and removes the journal. The caller
// holds the exclusive lock.
void undoAppend(int fd, const QString &archive)
{
    QFile journal(appendJournal(archive));
    if (!journal.open(QIODevice::ReadOnly))
        throw FileError("append journal unreadable");
    const QByteArray content = journal.readAll();
    journal.close();
    const qsizetype newline = content.indexOf('\n');
    bool ok = false;
    const qint64 size = newline < 0 ? -1 : content.left(newline).toLongLong(&ok);
    const QByteArray tail = newline < 0 ? QByteArray() : content.mid(newline + 1);
    // A journal is written aside and renamed, so it is whole or absent.
    if (ok && size >= tail.size()) {
        if (::ftruncate(fd, size) != 0)
            throw FileError("truncate failed");
        if (!tail.isEmpty())
            writeBytes(fd, tail.constData(), tail.size(), size - tail.size());
    }
    if (!QFile::remove(journal.fileName()) && journal.exists())
        throw FileError("append journal kept");
}

} // namespace

// Whole-file write lock, held until the descriptor closes. On a file system
// that keeps no locks at all (some network shares) the write goes ahead
// without one; a lock held by another copy for too long fails the write.
int RecordFile::lockedForWrite() const
{
    LockWait wait;
    for (;;) {
        Descriptor file(open());
        if (takeLock(file.fd(), F_WRLCK, 0, 0, wait) == Locked::TimedOut)
            throw FileError("lock held too long");
        if (!stillNamed(file.fd(), m_path))
            continue;
        if (QFile::exists(appendJournal(m_path)))
            undoAppend(file.fd(), m_path);
        if (RecordRemoval::pending(m_path)) {
            RecordRemoval::rollForward(m_path);
            continue;
        }
        return file.release();
    }
}

void RecordFile::finishRemoval() const
{
    if (!RecordRemoval::pending(m_path) && !QFile::exists(appendJournal(m_path)))
        return;
    try {
        Descriptor file(lockedForWrite());
    } catch (const FileError &) {
        // The reader goes on with the archive as it finds it.
    }
}

int RecordFile::openForReading() const
{
    finishRemoval();
    // A file that only looks, or a process that only reads, finds a missing
    // archive empty and leaves no file behind.
    if (g_readsCreateMissing.load() && m_missing == Missing::Create)
        return open();
    const int fd = openOnce(QFile::encodeName(m_path), O_RDONLY);
    if (fd < 0 && errno == ENOENT)
        return -1;
    if (fd < 0)
        throw FileError(std::strerror(errno));
    return regularFile(fd);
}

void RecordFile::touch() const { Descriptor file(openForReading()); }

qint64 RecordFile::count() const
{
    Descriptor file(openForReading());
    return file.fd() < 0 ? 0 : fileSize(file.fd()) / m_recordSize;
}

QByteArray RecordFile::read(qint64 index) const
{
    Descriptor file(openForReading());
    if (file.fd() < 0 || index < 0 || index >= fileSize(file.fd()) / m_recordSize)
        throw FileError("no such record");
    QByteArray record(m_recordSize, Qt::Uninitialized);
    LockWait wait;
    readLocked(file.fd(), record.data(), m_recordSize, index * m_recordSize, wait);
    return record;
}

void RecordFile::write(qint64 index, const QByteArray &record) const
{
    if (record.size() != m_recordSize || index < 0)
        throw FileError("bad record");
    Descriptor file(lockedForWrite());
    if (index > fileSize(file.fd()) / m_recordSize)
        throw FileError("write past the end");
    writeAll(file.fd(), record.constData(), m_recordSize, index * m_recordSize);
}

qint64 RecordFile::append(const QByteArray &record) const
{
    if (record.size() != m_recordSize)
        throw FileError("bad record");
    Descriptor file(lockedForWrite());
    // The end is taken under the lock, so a concurrent append lands after ours.
    const qint64 index = fileSize(file.fd()) / m_recordSize;
    writeAll(file.fd(), record.constData(), m_recordSize, index * m_recordSize);
    return index + 1;
}

qint64 RecordFile::appendAll(const QByteArray &records) const
{
    if (records.size() % m_recordSize != 0)
        throw FileError("bad records");
    Descriptor file(lockedForWrite());
    const qint64 oldSize = fileSize(file.fd());
    const qint64 index = oldSize / m_recordSize;
    if (records.isEmpty())
        return index + 1;
    // An incomplete tail is written over, as a single append does; it is kept
    // so that a failed batch can put it back.
    QByteArray tail(oldSize - index * m_recordSize, Qt::Uninitialized);
    if (!tail.isEmpty())
        readAll(file.fd(), tail.data(), tail.size(), index * m_recordSize);
    // What the archive was, kept beside it until the batch is whole: a process
    // killed half way leaves it, and whoever next opens the archive puts the
    // archive back before anything else.
    {
        QSaveFile journal(appendJournal(m_path));
        const QByteArray content = QByteArray::number(oldSize) + '\n' + tail;
        if (!journal.open(QIODevice::WriteOnly) || journal.write(content) != content.size() || !journal.commit())
            throw FileError("append journal not written");
    }
    auto undo = [&] {
        if (::ftruncate(file.fd(), oldSize) == 0 && !tail.isEmpty()) {
            try {
                writeBytes(file.fd(), tail.constData(), tail.size(), index * m_recordSize);
            } catch (const FileError &) {
                return; // the journal stays and the next opening tries again
            }
        }
        QFile::remove(appendJournal(m_path));
    };
    // Written in large pieces, each one write call: a failure after some of
    // them is undone below while the lock is still held, so no other copy of
    // the program ever sees part of the batch.
    constexpr qint64 kPiece = 1024 * 1024;
    const qint64 piece = std::max<qint64>(m_recordSize, kPiece / m_recordSize * m_recordSize);
    try {
        for (qint64 done = 0; done < records.size(); done += piece)
            writeAll(file.fd(), records.constData() + done, std::min<qint64>(piece, records.size() - done),
                index * m_recordSize + done);
    } catch (const FileError &) {
        undo();
        throw;
    }
    // The batch is whole once the journal is gone; a journal that stays would
    // undo it at the next opening, so the batch is undone now instead.
    if (!QFile::remove(appendJournal(m_path)) && QFile::exists(appendJournal(m_path))) {
        undo();
        throw FileError("append journal kept");
    }
    return index + 1;
}

namespace {

// About this many bytes a read: large enough that the read and its lock and
// unlock cost next to nothing, small enough that a block is still in the cache
// when its records are visited and that a rewrite waits only for one block.
constexpr qint64 kBlockBytes = 1024 * 1024;

// Visits records [first, end) read in blocks; a record the file cannot give
// back is counted and skipped, the records around it are still visited.
// Returns false when the visitor asked to stop.
template <typename Visit>
bool visitRange(int fd, int recordSize, qint64 first, qint64 end, LockWait &wait, ScanTally &tally, Visit &&visit)
{
    const qint64 blockRecords = std::max<qint64>(1, kBlockBytes / recordSize);
    const ProcessMemory::ReadBlock block(std::min(blockRecords, std::max<qint64>(1, end - first)) * recordSize);
    for (qint64 start = first; start < end; start += blockRecords) {
        const qint64 n = std::min(blockRecords, end - start);
        bool whole = true;
        try {
            readLocked(fd, block.data(), n * recordSize, start * recordSize, wait);
        } catch (const FileError &) {
            whole = false;
        }
        for (qint64 i = 0; i < n; ++i) {
            const qint64 index = start + i;
            char *data = block.data() + i * recordSize;
            if (!whole) {
                // The block failed somewhere: take its records one by one, so
                // every record that can be read still is.
                try {
                    readLocked(fd, data, recordSize, index * recordSize, wait);
                } catch (const FileError &) {
                    tally.skip(index);
                    continue;
                }
            }
            const RecordFile::Step step = visit(index, static_cast<const char *>(data));
            if (step == RecordFile::Step::Unreadable)
                tally.skip(index);
            else if (step == RecordFile::Step::Stop)
                return false;
        }
    }
    return true;
}

} // namespace

ScanTally RecordFile::scan(const Visitor &visit) const
{
    Descriptor file(openForReading());
    const qint64 total = file.fd() < 0 ? 0 : fileSize(file.fd()) / m_recordSize;
    ScanTally tally;
    LockWait wait;
    visitRange(file.fd(), m_recordSize, 0, total, wait, tally,
        [&](qint64 index, const char *data) { return visit(index, QByteArray::fromRawData(data, m_recordSize)); });
    return tally;
}

int RecordFile::partsFor(qint64 records) const
{
    // Below a few megabytes a second thread costs more than it saves.
    if (records * m_recordSize < 4 * 1024 * 1024)
        return 1;
    return std::clamp(int(std::thread::hardware_concurrency()), 1, 4);
}

RecordFile::PartsScan RecordFile::scanParts(int parts, const PartVisitor &visit, const PartFinisher &finish) const
{
    Descriptor file(openForReading());
    const qint64 total = file.fd() < 0 ? 0 : fileSize(file.fd()) / m_recordSize;
    parts = std::max(1, parts);
    // The first run that stopped; later runs end when they see it.
    std::atomic<int> stoppedAt { parts };
    std::vector<ScanTally> tallies(static_cast<size_t>(parts));
    std::vector<std::exception_ptr> failures(static_cast<size_t>(parts));
    // One allowance for every run: the runs wait side by side, not one after another.
    LockWait wait;
    auto run = [&](int part) {
        const qint64 first = total * part / parts;
        const qint64 end = total * (part + 1) / parts;
        try {
            auto visitOne = [&](qint64 index, const char *data) {
                if (stoppedAt.load(std::memory_order_relaxed) < part)
                    return Step::Stop;
                return visit(part, index, data);
            };
            const bool finished
                = visitRange(file.fd(), m_recordSize, first, end, wait, tallies[size_t(part)], visitOne);
            if (!finished) {
                int current = stoppedAt.load();
                while (part < current && !stoppedAt.compare_exchange_weak(current, part)) { }
            }
            if (finish)
                finish(part);
        } catch (...) {
            failures[size_t(part)] = std::current_exception();
            int current = stoppedAt.load();
            while (part < current && !stoppedAt.compare_exchange_weak(current, part)) { }
        }
    };
    // pread() on one descriptor is safe from several threads: each read names its offset.
    std::vector<std::thread> workers;
    for (int part = 1; part < parts; ++part)
        workers.emplace_back(run, part);
    run(0);
    for (std::thread &worker : workers)
        worker.join();

    PartsScan result;
    const int counted = std::min(parts, stoppedAt.load() + 1);
    for (int part = 0; part < counted; ++part) {
        if (failures[size_t(part)])
            std::rethrow_exception(failures[size_t(part)]);
        result.tally.merge(tallies[size_t(part)]);
    }
    result.parts = counted;
    return result;
}

void copyFileBytes(int from, qint64 fromOffset, int to, qint64 toOffset, qint64 size)
{
    qint64 done = 0;
    bool kernelCopy = true;
    while (done < size && kernelCopy) {
        loff_t in = fromOffset + done;
        loff_t out = toOffset + done;
        const ssize_t n = ::copy_file_range(from, &in, to, &out, size_t(std::min<qint64>(size - done, 1 << 30)), 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP || errno == EPERM)) {
            kernelCopy = false;
            break;
        }
        if (n <= 0)
            throw FileError(n == 0 ? "short read" : std::strerror(errno));
        done += n;
    }
    if (done >= size)
        return;
    QByteArray buffer(int(std::min<qint64>(kBlockBytes, size - done)), Qt::Uninitialized);
    while (done < size) {
        const qint64 n = std::min<qint64>(buffer.size(), size - done);
        readAll(from, buffer.data(), n, fromOffset + done);
        writeAll(to, buffer.constData(), n, toOffset + done);
        done += n;
    }
}

bool RecordFile::copyTo(const QString &target) const
{
    const int fd = openOnce(QFile::encodeName(m_path), O_RDONLY);
    if (fd < 0 && errno == ENOENT)
        return false;
    if (fd < 0)
        throw FileError(std::strerror(errno));
    Descriptor file(regularFile(fd));
    LockWait wait;
    if (takeLock(file.fd(), F_RDLCK, 0, 0, wait) == Locked::TimedOut)
        throw FileError("lock held too long");
    // The size is taken under the lock: an append waits for the copy to end.
    const qint64 size = fileSize(file.fd());
    Descriptor out(::open(QFile::encodeName(target).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (out.fd() < 0)
        throw FileError(std::strerror(errno));
    copyFileBytes(file.fd(), 0, out.fd(), 0, size);
    // The lock goes with the descriptor when it closes.
    return true;
}

void RecordFile::replaceWith(const QString &replacement) const
{
    // A removal cut short is finished first, so it is never applied later to
    // the file that replaces this one.
    finishRemoval();
    const QByteArray name = QFile::encodeName(m_path);
    // A file this process may not write is one no other copy writes either:
    // it is replaced without a lock.
    const int fd = openOnce(name, O_RDWR);
    if (fd < 0 && errno != ENOENT && errno != EACCES && errno != EROFS && errno != EPERM)
        throw FileError(std::strerror(errno));
    Descriptor old(fd);
    if (old.fd() >= 0)
        lockForWrite(old.fd());
    if (::rename(QFile::encodeName(replacement).constData(), name.constData()) != 0)
        throw FileError(std::strerror(errno));
}
