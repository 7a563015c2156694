/*
 * Removes one record by writing a new copy of the archive without it, and shifts the positional
 * files (names holding a 1-based record position) down one place. remove locks the archive, writes
 * the copy under a temporary name, stages the renamed files in a staging folder, lists positions
 * left with no file, then writes a journal. rollForward carries that journal out: it renames the
 * copy over the archive, moves the staged files in, deletes the listed files and removes the
 * journal. Each step can be repeated, so a removal killed after its journal is finished later, and
 * one killed before it is discarded as leftovers.
 */
#include "RecordRemoval.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Empty until setCheckpoint sets it, so checkpoint does nothing by default.
std::function<void(RecordRemoval::Step)> &checkpointHook()
{
    static std::function<void(RecordRemoval::Step)> hook;
    return hook;
}

void checkpoint(RecordRemoval::Step step)
{
    if (checkpointHook())
        checkpointHook()(step);
}

// Owns one descriptor and closes it on destruction or reset; copying is forbidden so it is never
// closed twice.
class Descriptor
{
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) { }
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int fd() const { return m_fd; }
    void reset(int fd)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd;
};

QByteArray native(const QString &path) { return QFile::encodeName(path); }

// The default argument takes errno at the call, before building the message can change it.
[[noreturn]] void fail(const char *what, int error = errno)
{
    throw FileError(std::string(what) + ": " + std::strerror(error));
}

// lstat, so a dangling symbolic link at the path still counts as present.
bool exists(const QString &path)
{
    struct stat st {};
    return ::lstat(native(path).constData(), &st) == 0;
}

void renameOver(const QString &from, const QString &to)
{
    if (::rename(native(from).constData(), native(to).constData()) != 0)
        fail("rename");
}

// Syncing the folder makes renames and creations in it durable; a folder that cannot be opened is
// skipped.
void syncFolder(const QString &folder)
{
    const int fd = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

QString folderOf(const QString &path) { return QFileInfo(path).absolutePath(); }

// The new archive is locked as soon as it exists: once it has taken the old
// one's name, another copy of the program that wants the archive waits for
// this removal to end instead of finishing it under its feet.
void lockWhole(int fd)
{
    // l_start and l_len stay 0, so the lock covers the whole file, however far it grows.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    // EINVAL means open-file-description locks are not supported, so a process lock is tried
    // instead; other failures leave the file unlocked.
    if (::fcntl(fd, F_OFD_SETLK, &lock) != 0 && errno == EINVAL)
        ::fcntl(fd, F_SETLK, &lock);
}

// The positions that have a file: names of the exact form prefix + number +
// suffix, the number as the position label shows it (no sign, no leading zero).
QSet<qint64> positionsWithFiles(const RecordRemoval::PositionalFiles &files)
{
    QSet<qint64> positions;
    const QStringList names = QDir(files.folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        if (!name.startsWith(files.prefix) || !name.endsWith(files.suffix))
            continue;
        const QString digits = name.mid(files.prefix.size(), name.size() - files.prefix.size() - files.suffix.size());
        // A leading zero is refused so "07" never counts as position 7; position 0 never counts.
        if (digits.isEmpty() || digits.front() == u'0')
            continue;
        // The digit check refuses signs and blanks; ok is false when the digits do not fit in a
        // qint64.
        bool number = std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        bool ok = false;
        const qint64 position = digits.toLongLong(&ok);
        if (number && ok)
            positions.insert(position);
    }
    return positions;
}

QString positionalName(const RecordRemoval::PositionalFiles &files, qint64 position)
{
    return files.prefix + QString::number(position) + files.suffix;
}

// A link is enough (the old name goes once the new one takes its place); a
// file system without links gets a copy.
void stageFile(const QString &from, const QString &to)
{
    // A link leaves the source in place; when it fails, a copy is tried.
    if (::link(native(from).constData(), native(to).constData()) == 0)
        return;
    if (!QFile::copy(from, to))
        throw FileError("cannot stage a file");
}

// Removes what a removal that stopped before its journal left behind.
void discardLeftovers(const QString &archivePath, const RecordRemoval::PositionalFiles *files)
{
    // Missing leftovers are ignored.
    QFile::remove(RecordRemoval::newArchivePath(archivePath));
    if (files)
        QDir(RecordRemoval::stagingFolder(files->folder)).removeRecursively();
}

struct Journal {
    bool hasFiles = false;
    RecordRemoval::PositionalFiles files;
    QList<qint64> deletions;
};

const QByteArray kJournalHeader = QByteArrayLiteral("Tornevo eliminazione 1");

void writeJournal(const QString &archivePath, const Journal &journal)
{
    QByteArray text = kJournalHeader + '\n';
    if (journal.hasFiles) {
        const QDir base(folderOf(archivePath));
        // Stored relative to the archive's folder and resolved against it again on reading.
        text += "cartella=" + base.relativeFilePath(journal.files.folder).toUtf8() + '\n';
        text += "prefisso=" + journal.files.prefix.toUtf8() + '\n';
        text += "suffisso=" + journal.files.suffix.toUtf8() + '\n';
        for (const qint64 position : journal.deletions)
            text += "cancella=" + QByteArray::number(position) + '\n';
    }
    text += "fine\n";
    // QSaveFile writes a temporary file and renames it on commit, so the journal appears whole or
    // not at all.
    QSaveFile file(RecordRemoval::journalPath(archivePath));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || file.write(text) != text.size()) {
        file.cancelWriting();
        throw FileError("cannot write the journal");
    }
    if (!file.commit())
        throw FileError("cannot write the journal");
}

Journal readJournal(const QString &archivePath)
{
    QFile file(RecordRemoval::journalPath(archivePath));
    // Any failure to open is reported as ENOENT, whatever the real cause.
    if (!file.open(QIODevice::ReadOnly))
        fail("cannot read the journal", ENOENT);
    const QList<QByteArray> lines = file.readAll().split('\n');
    // The journal is renamed into place whole; anything else is not ours.
    if (lines.isEmpty() || lines.front() != kJournalHeader || !lines.contains("fine"))
        throw FileError("not a removal journal");
    Journal journal;
    const QDir base(folderOf(archivePath));
    for (const QByteArray &line : lines) {
        // The header, "fine" and the empty last line have no '=' and are skipped.
        const qsizetype equals = line.indexOf('=');
        if (equals < 0)
            continue;
        const QByteArray key = line.left(equals);
        const QString value = QString::fromUtf8(line.mid(equals + 1));
        if (key == "cartella") {
            journal.hasFiles = true;
            journal.files.folder = QDir::cleanPath(base.filePath(value));
        } else if (key == "prefisso") {
            journal.files.prefix = value;
        } else if (key == "suffisso") {
            journal.files.suffix = value;
        } else if (key == "cancella") {
            journal.deletions.append(value.toLongLong());
        }
    }
    return journal;
}

} // namespace

void RecordRemoval::setCheckpoint(std::function<void(Step)> hook) { checkpointHook() = std::move(hook); }

bool RecordRemoval::pending(const QString &archivePath)
{
    // Only presence is checked; readJournal checks the content.
    return ::access(native(journalPath(archivePath)).constData(), F_OK) == 0;
}

// Every step can be repeated: a step already done finds nothing left to do.
void RecordRemoval::rollForward(const QString &archivePath)
{
    const Journal journal = readJournal(archivePath);
    const QString newArchive = newArchivePath(archivePath);
    // Gone after its first rename, so a repeated run skips it.
    if (exists(newArchive)) {
        renameOver(newArchive, archivePath);
        syncFolder(folderOf(archivePath));
        checkpoint(Step::ArchiveReplaced);
    }
    if (journal.hasFiles) {
        const QString staging = stagingFolder(journal.files.folder);
        const QStringList staged = QDir(staging).entryList(QDir::Files | QDir::Hidden | QDir::System);
        // Each staged name already carries its target position; the rename replaces any file
        // there.
        for (qsizetype i = 0; i < staged.size(); ++i) {
            renameOver(staging + u'/' + staged[i], journal.files.folder + u'/' + staged[i]);
            if (i == 0 && staged.size() > 1)
                checkpoint(Step::FirstFileMoved);
        }
        if (!staged.isEmpty())
            syncFolder(journal.files.folder);
        checkpoint(Step::FilesMoved);
        // Fails, and is ignored, unless the folder is empty.
        QDir().rmdir(staging);
        for (const qint64 position : journal.deletions) {
            const QString name = journal.files.folder + u'/' + positionalName(journal.files, position);
            // ENOENT means an earlier run already deleted it.
            if (::unlink(native(name).constData()) != 0 && errno != ENOENT)
                fail("delete");
        }
        checkpoint(Step::FilesDeleted);
    }
    // Removed last, so a stop at any earlier point leaves the journal for a later roll-forward.
    if (::unlink(native(journalPath(archivePath)).constData()) != 0 && errno != ENOENT)
        fail("delete the journal");
    syncFolder(folderOf(archivePath));
}

void RecordRemoval::remove(const RecordFile &file, qint64 index, const PositionalFiles *files)
{
    const QString archivePath = file.path();
    // Locked, with any earlier removal finished first.
    Descriptor archive(file.lockedForWrite());
    discardLeftovers(archivePath, files);

    struct stat st {};
    if (::fstat(archive.fd(), &st) != 0)
        fail("stat");
    const qint64 size = st.st_size;
    const qint64 recordSize = file.recordSize();
    // Complete records only: size 350 with recordSize 100 gives count 3 and a 50-byte tail.
    const qint64 count = size / recordSize;
    if (index < 0 || index >= count)
        throw FileError("no such record");

    Descriptor copy;
    try {
        // O_EXCL refuses an existing file; discardLeftovers has just removed any.
        copy.reset(::open(native(newArchivePath(archivePath)).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (copy.fd() < 0)
            fail("create");
        lockWhole(copy.fd());
        // An incomplete tail, which nobody reads, is kept as it was.
        copyFileBytes(archive.fd(), 0, copy.fd(), 0, index * recordSize);
        copyFileBytes(archive.fd(), (index + 1) * recordSize, copy.fd(), index * recordSize,
            size - (index + 1) * recordSize);
        // The copy's data is on disk before the journal, so the rename never publishes a partial
        // copy.
        if (::fdatasync(copy.fd()) != 0)
            fail("sync");
        checkpoint(Step::ArchiveWritten);

        Journal journal;
        // Without a files folder the journal lists no files, and only the archive is replaced.
        if (files && QFileInfo(files->folder).isDir()) {
            journal.hasFiles = true;
            journal.files = *files;
            const QSet<qint64> present = positionsWithFiles(*files);
            const QString staging = stagingFolder(files->folder);
            if (!QDir().mkpath(staging))
                throw FileError("cannot make the staging folder");
            // Positions are 1-based: index 1 removes position 2.
            const qint64 removed = index + 1;
            // Position p (removed..count) ends with the file of p + 1, or with none.
            for (qint64 position = removed; position <= count; ++position) {
                // With count 4, index 1 and files at 2, 3 and 4: the file of 3 is staged as 2, 4
                // as 3, and position 4, with no successor, is listed for deletion.
                const bool next = position < count && present.contains(position + 1);
                if (next)
                    stageFile(files->folder + u'/' + positionalName(*files, position + 1),
                              staging + u'/' + positionalName(*files, position));
                else if (present.contains(position))
                    journal.deletions.append(position);
            }
            // The staged names are durable before the journal refers to them.
            syncFolder(staging);
        }
        checkpoint(Step::FilesStaged);

        writeJournal(archivePath, journal);
        syncFolder(folderOf(archivePath));
    } catch (const FileError &) {
        // Closes the copy first, then removes it and the staging folder; the archive itself was
        // never changed.
        copy.reset(-1);
        discardLeftovers(archivePath, files);
        throw;
    }
    // From here the journal is durable and the removal counts as decided; if rollForward fails,
    // the next opening finishes it.
    checkpoint(Step::JournalWritten);
    rollForward(archivePath);
}
