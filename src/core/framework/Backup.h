#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

// Backups of the program folder's data in one .zip file, and their restore.
//
// A backup holds every archive (the *.pro files and the scheduler's year files,
// each copied under the archive's shared lock so no record is half rewritten),
// the password store, the settings file and the files of the Autoparco and
// Documenti_Allegati folders, by their paths under the program folder. It is
// written aside, read back whole (every entry's CRC) and only then renamed to
// its name. Pictures and documents that are compressed already are stored as
// they are; everything else is deflated.
//
// A restore checks the whole zip before it changes anything, unpacks it into a
// staging folder inside the program folder, backs up the data there are now (so
// the restore can be undone), and then renames each file into place.
namespace Backup {

// Called now and then with the share of the work done (0-1000); returning
// false cancels a backup (a restore can be cancelled only before it replaces
// anything).
using Progress = std::function<bool(int permille)>;

// "Tornevo_copia_2026-12-13_0930.zip"
QString defaultFileName(const QDateTime &when);
// Where automatic backups go: the folder of the last backup the user made when
// it still exists, else the program folder's "Copie_di_sicurezza" (whose
// contents are never backed up themselves).
QString defaultFolder();

// Why a backup must not be written to `target` (an Italian sentence without
// the "Attenzione: " opening), or nothing when it may: a backup never replaces an
// archive, the password store or the settings, never goes into the photo or the
// attachments folder (the next backup would hold it), and never replaces what
// is not a plain file.
std::optional<QString> targetRefusal(const QString &target);

struct Outcome {
    bool ok = false;
    bool cancelled = false;
    QString error; // Italian, ready for a message box
    QString path; // the backup written
    int files = 0; // entries in it
    qint64 bytes = 0; // their size, uncompressed
};

// What a backup remembers in the settings when it succeeds: always the time;
// for one the user asked for, also the folder, proposed again next time.
enum class Kind { Chosen, Automatic };

// Backs up the program folder into `target` (replacing a file there only once
// the new one is whole and checked).
Outcome create(const QString &target, const Progress &progress = {}, Kind kind = Kind::Chosen);

// When the last backup was made, from the settings; invalid when never.
QDateTime lastBackup();
// "Ultima copia di sicurezza: 13/12/2026 09:30" for the backup made at `last`,
// or that none was ever made when `last` is invalid.
QString lastBackupText(const QDateTime &last);
// True when the backup made at `last` is 7 days or more before `now` (or none
// was ever made).
bool backupSuggested(const QDateTime &last, const QDateTime &now);
inline constexpr int kSuggestAfterDays = 7;

// The automatic backup made before the first removal of a record in a day,
// into defaultFolder(). The day is remembered in the settings, so later removals
// of that day go ahead at once. False, with an Italian message in `error`, when
// the backup could not be made: the removal must not go ahead then.
bool beforeRemoval(QString *error, const Progress &progress = {});

struct Restored {
    bool ok = false;
    bool refused = false; // the file is damaged or not a backup: nothing changed
    bool cancelled = false;
    QString error; // Italian, ready for a message box
    QString undoBackup; // the backup of the data replaced
    int archives = 0; // *.pro and year files
    int photos = 0;
    int attachments = 0;
    bool passwordStore = false;
    bool settings = false;
    int removed = 0; // archives, year files and photos the backup did not hold
    // What the user is told once the restore is done.
    QString summary() const;
};

// Restores the backup `zip` into the program folder.
//
// Archives, year files and photos that are there now but not in the backup are
// removed (a photo left behind would show on the wrong vehicle, a year file
// would show appointments the backup never had); attachments that are not in
// the backup stay, since nothing finds them by position. A password store or a
// settings file missing from the backup leaves the present one in place, and the
// settings keep this folder's record of its backups. Everything replaced or
// removed is in the undo backup.
Restored restore(const QString &zip, const Progress &progress = {});

} // namespace Backup
