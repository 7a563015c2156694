#pragma once

#include "framework/RecordFile.h"

#include <QString>

#include <functional>

// Taking one record out of an archive. The records after it move up by one, so
// whatever is named after a record's position (a vehicle's photo) moves with
// its record.
//
// The archive is never rewritten in place. Under the archive's exclusive lock
// the new archive is copied aside (the same folder, "<archive>.nuovo"), the
// renamed files are linked into a staging folder beside theirs, and only when
// all of that is complete a small journal ("<archive>.elimina") is written
// aside and renamed into place: that is the moment the removal happens. The
// journal's steps (new archive over the old one, staged files over theirs,
// files of positions that no longer have one deleted) can each be repeated, so
// a removal that stops after the journal, by a failure or a kill, is finished
// by whoever next opens the archive. One that stops before it leaves the old
// archive and files as they were; its leftovers go with the next removal.
class RecordRemoval
{
public:
    // Files kept in `folder`, named prefix + 1-based position + suffix.
    struct PositionalFiles {
        QString folder;
        QString prefix;
        QString suffix;
    };

    // Removes the record at the 0-based `index`; the files of the later
    // positions take the position before theirs, and the file of the removed
    // record is deleted. Other files of the folder are left alone. Throws
    // FileError when the record could not be removed; the archive and the files
    // are then as they were, unless the failure came after the removal was
    // decided, in which case it is finished at the archive's next opening.
    static void remove(const RecordFile &file, qint64 index, const PositionalFiles *files = nullptr);

    // Whether a removal of this archive was decided and not finished.
    static bool pending(const QString &archivePath);
    // Finishes such a removal. The caller holds the exclusive lock on the
    // archive as it is now.
    static void rollForward(const QString &archivePath);

    // Test seam: called after each step; a test throws from it to fail there
    // (a FileError) or to stop as a killed process would (anything else: the
    // removal then cleans nothing up and only its descriptors close).
    enum class Step {
        ArchiveWritten,
        FilesStaged,
        JournalWritten,
        ArchiveReplaced,
        FirstFileMoved,
        FilesMoved,
        FilesDeleted,
    };
    static void setCheckpoint(std::function<void(Step)> checkpoint);

    static QString journalPath(const QString &archivePath) { return archivePath + QStringLiteral(".elimina"); }
    static QString newArchivePath(const QString &archivePath) { return archivePath + QStringLiteral(".nuovo"); }
    static QString stagingFolder(const QString &folder) { return folder + QStringLiteral(".nuovo"); }
};
