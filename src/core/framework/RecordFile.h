#pragma once

#include "framework/ScanTally.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <stdexcept>

// Any failure to open, create, read or write an archive.
class FileError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Copies `size` bytes of the open file `from`, from `fromOffset` on, into the
// open file `to` at `toOffset`: in the kernel where the file system can, else
// through a bounded buffer. Neither file's own offset moves. Throws FileError.
void copyFileBytes(int from, qint64 fromOffset, int to, qint64 toOffset, qint64 size);

// A headerless file of fixed-size records. Every call opens the file, does its
// work and closes it again: nothing stays open between user actions, so another
// copy of the program may change the file in between. A missing file is created
// empty; anything that is not a regular file (a device, a pipe) is refused.
// Appends and rewrites hold an exclusive lock for the length of the write, so two
// copies of the program on one shared folder never lose an append; a lock that
// another copy holds for longer than a few seconds fails the write, and a file
// system that keeps no locks is written without one. Reads hold a shared lock
// on the bytes of one read (a record, or a block of a scan), so a record is
// never seen half rewritten; a reader that has waited the same few seconds in
// all (over a whole scan, not per block) reads without it.
class RecordFile
{
public:
    // What a read finds when the file is missing: a new empty file, or nothing at
    // all for a window that only looks and must leave no file behind. Writes
    // always create it.
    enum class Missing { Create, LooksEmpty };
    RecordFile(QString path, int recordSize, Missing missing = Missing::Create);

    const QString &path() const { return m_path; }
    int recordSize() const { return m_recordSize; }

    // Complete records; an incomplete tail is ignored.
    qint64 count() const;
    // Record at 0-based index.
    QByteArray read(qint64 index) const;
    // Rewrites the record at 0-based index in place; index == count() appends.
    void write(qint64 index, const QByteArray &record) const;
    // Appends after the last complete record; returns the new 1-based position.
    qint64 append(const QByteArray &record) const;
    // Appends whole records (a multiple of the record size) after the last
    // complete record in one locked operation; returns the 1-based position of
    // the first. When a write fails part-way the file is cut back to its old
    // size and an incomplete tail it had is put back, so it holds exactly the
    // bytes it held before, and FileError is thrown. A small journal beside the
    // archive ("<archive>.importa") says what the archive was while the batch
    // is written: when the process is killed half way, the next opening of the
    // archive puts it back the same way.
    qint64 appendAll(const QByteArray &records) const;
    // What a scan's visitor says of one record: go on, the record could not be
    // read (it is counted and the scan goes on), or stop here.
    enum class Step { Next, Unreadable, Stop };
    using Visitor = std::function<Step(qint64 index, const QByteArray &record)>;

    // Reads every record from the first to the last in one opening, in large
    // blocks. The visitor gets the 0-based index and a view of the record that is
    // valid only during the call (copy it to keep it). A record the file cannot
    // give back is skipped and counted like one the visitor calls unreadable; the
    // records around it are still visited. Throws FileError only when the file
    // cannot be opened at all.
    ScanTally scan(const Visitor &visit) const;

    // The same scan split over several threads for the large archives: the
    // records are cut into `parts` runs that follow each other in file order,
    // and each run is read in blocks and visited on a thread of its own, in file
    // order within the run. The visitor gets the run's number and a view of the
    // record (recordSize() bytes, valid only during the call); it must touch
    // only what belongs to its run, so a caller keeps one result per run and
    // joins them in run order to get file order. A Stop ends its run and every
    // later run; the result says how many runs count. Throws FileError only when
    // the file cannot be opened, and rethrows what a visitor threw. `finish`,
    // when given, is called on a run's own thread once the run has ended, for
    // work on the run's results that can go on side by side (sorting them).
    using PartVisitor = std::function<Step(int part, qint64 index, const char *record)>;
    using PartFinisher = std::function<void(int part)>;
    struct PartsScan {
        ScanTally tally;
        int parts = 0; // runs whose results count
    };
    PartsScan scanParts(int parts, const PartVisitor &visit, const PartFinisher &finish = {}) const;
    // How many runs pay for an archive of `records` records of this size on
    // this machine: one for small files, one per core for large ones.
    int partsFor(qint64 records) const;

    // Copies the whole file, byte for byte, into a new file at `target` under one
    // shared lock on the whole archive, so the copy holds no record half
    // rewritten and no append half made. The copy streams through a small buffer.
    // Returns false when the archive is missing (nothing is written); throws
    // FileError when it cannot be read, when another copy of the program keeps it
    // locked for longer than kLockWaitMs, or when the target cannot be written.
    bool copyTo(const QString &target) const;
    // Puts the file at `replacement` in place of the archive by renaming it over
    // the old one, under the old file's exclusive lock, so no write of another
    // copy of the program lands half in the old file. Throws FileError when the
    // lock cannot be had or the rename fails; the old file is then untouched.
    void replaceWith(const QString &replacement) const;

    // Opens (creating when missing) and closes again: what a window does on show.
    void touch() const;

    // Whether reading an archive that is missing creates it empty (the program's
    // windows, the default) or only reads it as empty and leaves the folder as it
    // is (a process that only reads, such as the command line). Writes always
    // create a missing file.
    static void setReadsCreateMissing(bool create);

    // The access failure message of the record editors and search windows.
    static QString accessMessage();

    // How long a write or a read waits for a lock that another copy of the program holds.
    static constexpr int kLockWaitMs = 3000;

    // Test seam: failures a test cannot cause for real (a disk error inside a
    // file, an open that root is never refused, a share that keeps no locks).
    // Each returns 0 to let the call go ahead, or the errno it fails with.
    struct Faults {
        std::function<int(int openFlags)> open; // O_RDWR, O_RDONLY, O_CREAT...
        std::function<int()> lock;
        std::function<int(qint64 offset, qint64 size)> read;
    };
    static void setFaults(Faults faults);
    // The same for each write call of appends and rewrites (ENOSPC: a full disk).
    static void setWriteFault(std::function<int(qint64 offset, qint64 size)> fault);

private:
    friend class RecordRemoval;
    int open() const;
    // Opened and locked for writing, with a removal left unfinished by another
    // copy of the program finished first. The lock is on the file that has the
    // archive's name when it is granted: a writer that waited while a removal
    // put a new file in place of the old one opens the new one.
    int lockedForWrite() const;
    // Finishes an unfinished removal before a read, as far as the lock allows.
    void finishRemoval() const;
    // For reading: -1 when the file is missing and reads do not create it.
    int openForReading() const;

    QString m_path;
    int m_recordSize;
    Missing m_missing;
};
