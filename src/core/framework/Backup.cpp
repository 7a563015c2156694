/*
 * Writes the program folder's data into one zip and puts such a zip back, keeping the folder
 * unchanged until each step has been checked. A backup first snapshots every archive into a
 * temporary folder beside the target, then has libzip write a hidden partial file. That file is
 * reopened and read to the end, synced to disk and only then renamed to the target. A restore vets
 * the zip's directory, unpacks it into a staging folder inside the program folder and backs up the
 * present data with create(). Only after all that does it move each file into place and delete
 * archives and photos the backup lacked. Progress is reported in permille, and each phase gets its
 * own band through Stage.
 */
#include "Backup.h"

#include "framework/Clock.h"
#include "framework/ProgramFolder.h"
#include "framework/RecordFile.h"
#include "framework/Settings.h"
#include "framework/Text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <zip.h>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Backup {

namespace {

// These folder and file names are matched exactly and are case-sensitive everywhere except in
// targetRefusal, whose pattern ignores case.
const QString kPhotoFolder = QStringLiteral("Autoparco");
const QString kAttachmentFolder = QStringLiteral("Documenti_Allegati");
const QString kStoreName = QStringLiteral("unins000.dll");
const QString kAutomaticFolder = QStringLiteral("Copie_di_sicurezza");

// What a file of a backup is; anything else is not in a backup.
enum class FileKind { Archive, Store, SettingsFile, Photo, Attachment };

// One file of a backup. Its name is the same in the zip and under the program folder, so the same
// Entry serves reading, zipping and restoring.
struct Entry {
    QString name; // in the zip, "/" between folder and file
    // In create this starts as the live file and, for archives, is switched to the snapshot copy.
    // In restore it first holds the zip index as decimal text, and unpack turns it into the staged
    // file.
    QString path; // where it is read from, or written to
    FileKind kind;
    // Uncompressed bytes. In create it is re-read after the snapshot. In restore it comes from the
    // zip directory and is the most unpack will accept.
    qint64 size = 0;
};

// A file name a backup keeps and a restore writes: nothing that names a folder
// or climbs out of one, no separator of any system, no control characters.
bool isBareName(const QString &name)
{
    // "." and ".." are refused, since as file names they would point at the folder itself or its
    // parent.
    if (name.isEmpty() || name == u'.' || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        // Both separators are refused on every system, so a name read from a zip cannot reach
        // another folder on Windows or on Unix. 0x7F is DEL.
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    }
    return true;
}

std::optional<FileKind> topLevelKind(const QString &name)
{
    // Matches any name ending in ".pro" with at least one character before it, or exactly four
    // digits followed by ".sca". The match is case-sensitive, so "X.PRO" is not an archive.
    static const QRegularExpression archive(QStringLiteral("^(.+\\.pro|\\d{4}\\.sca)$"));
    if (!isBareName(name))
        return std::nullopt;
    if (archive.match(name).hasMatch())
        return FileKind::Archive;
    if (name == kStoreName)
        return FileKind::Store;
    if (name == QLatin1String(Settings::kFileName))
        return FileKind::SettingsFile;
    return std::nullopt;
}

// The kind of a file named `name` in a backup (its path under the program
// folder), or nothing when a backup never holds such a file.
std::optional<FileKind> kindOf(const QString &name)
{
    // Only one folder level is allowed. For "Autoparco/a/b" the file part is "a/b", which
    // isBareName rejects. For "Autoparco/" the file part is empty and is rejected too;
    // isFolderEntry handles that case.
    const qsizetype slash = name.indexOf(u'/');
    if (slash < 0)
        return topLevelKind(name);
    const QString folder = name.left(slash);
    const QString file = name.mid(slash + 1);
    if (!isBareName(file))
        return std::nullopt;
    if (folder == kPhotoFolder)
        return FileKind::Photo;
    if (folder == kAttachmentFolder)
        return FileKind::Attachment;
    return std::nullopt;
}

bool isFolderEntry(const QString &name)
{
    // These are the only two directory entries a backup may hold, and create writes exactly these
    // forms with a trailing slash.
    return name == kPhotoFolder + u'/' || name == kAttachmentFolder + u'/';
}

// Pictures and documents that are compressed already: deflating them again
// costs time and saves nothing.
bool storedAsIs(const QString &name)
{
    static const QSet<QString> packed { QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
        QStringLiteral("gif"), QStringLiteral("pdf"), QStringLiteral("zip"), QStringLiteral("7z"),
        QStringLiteral("rar"), QStringLiteral("docx"), QStringLiteral("xlsx"), QStringLiteral("pptx"),
        QStringLiteral("odt"), QStringLiteral("ods"), QStringLiteral("mp3"), QStringLiteral("mp4") };
    // The suffix is lower-cased, so "IMG.JPG" is stored as is. Names with no suffix or another
    // suffix are deflated.
    return packed.contains(QFileInfo(name).suffix().toLower());
}

// The data files of the program folder, in the order a backup holds them.
QList<Entry> dataFiles(const QString &root)
{
    // Top-level files come first, then the photo folder, then the attachment folder, each sorted
    // by name. Both create and restore rely on this listing.
    QList<Entry> files;
    const QDir top(root);
    // Hidden files are included so they are not silently skipped. topLevelKind still filters them
    // to the known names.
    for (const QFileInfo &info : top.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name)) {
        const auto kind = topLevelKind(info.fileName());
        if (kind && info.isFile())
            files.append({ info.fileName(), info.filePath(), *kind, info.size() });
    }
    // A missing subfolder yields an empty listing, so a folder without photos or attachments adds
    // nothing.
    for (const auto &[folder, kind] : { std::pair { kPhotoFolder, FileKind::Photo },
             std::pair { kAttachmentFolder, FileKind::Attachment } }) {
        const QDir dir(top.filePath(folder));
        for (const QFileInfo &info : dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name)) {
            // Only plain files directly inside each folder are taken. Subfolders and names that
            // would not pass kindOf on restore are left out of the backup.
            if (info.isFile() && isBareName(info.fileName()))
                files.append({ folder + u'/' + info.fileName(), info.filePath(), kind, info.size() });
        }
    }
    return files;
}

// Reports progress in [from, to) of the whole, given done out of total.
class Stage
{
public:
    Stage(const Progress &progress, int from, int to) : m_progress(progress), m_from(from), m_to(to) { }
    bool report(qint64 done, qint64 total) const
    {
        if (!m_progress)
            return true;
        // Example: band 100 to 800, 500 of 1000 done gives a share of 500*700/1000 = 350, so 450
        // is reported. The clamp keeps a done count above total inside the band. A zero total
        // reports the band's start.
        const qint64 share = total > 0 ? std::clamp<qint64>(done * (m_to - m_from) / total, 0, m_to - m_from) : 0;
        return m_progress(m_from + int(share));
    }

private:
    // Only a reference is kept, so the Progress passed to the constructor must outlive the Stage.
    const Progress &m_progress;
    int m_from;
    int m_to;
};

// Shared state for libzip's two callbacks. The progress callback records a cancel, and the cancel
// callback passes it back to libzip on its next poll.
struct ZipCallbacks {
    const Stage *stage;
    bool cancelled = false;
};

void zipProgress(zip_t *, double done, void *state)
{
    auto *callbacks = static_cast<ZipCallbacks *>(state);
    // libzip gives progress as a fraction from 0 to 1. It is scaled to thousandths so that Stage
    // can map it onto its band.
    if (!callbacks->stage->report(qint64(done * 1000), 1000))
        callbacks->cancelled = true;
}

// A non-zero return tells libzip to abort zip_close, which then fails and leaves the partial file
// to be discarded.
int zipCancel(zip_t *, void *state) { return static_cast<ZipCallbacks *>(state)->cancelled ? 1 : 0; }

QString writeFailed(const QString &target)
{
    return QStringLiteral("Attenzione: non \u00e8 stato possibile scrivere la copia di sicurezza \"%1\".\n\r\n\r"
                          "Verificare che i file del programma siano leggibili, che il disco di destinazione non "
                          "sia pieno e di possedere i privilegi di scrittura nella cartella scelta. Nessuna copia "
                          "\u00e8 stata scritta.")
        .arg(target);
}

// Reopens the finished file by path and flushes it to the disk, so the rename that follows never
// publishes a name whose data is still only in cache.
bool syncFile(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

// One read buffer of 1 MiB serves both verifying and unpacking.
constexpr qint64 kChunk = 1024 * 1024;

// Reads every entry of `zip` to its end, so that libzip checks its CRC and size;
// false on the first that fails. `expected` (when given) must list the entries'
// names in order.
bool readsBack(zip_t *zip, const QStringList *expected, const Stage &stage, bool *cancelled)
{
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    // A count mismatch already means the zip does not hold what create added, for example a
    // missing entry.
    if (count < 0 || (expected && count != expected->size()))
        return false;
    qint64 total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        if (zip_stat_index(zip, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
            return false;
        // Entries must come back in the order they were added, directory entries included, since
        // names lists them in that order.
        if (expected && QString::fromUtf8(st.name) != expected->at(i))
            return false;
        total += qint64(st.size);
    }
    // The total is taken from the directory before reading, so progress covers every byte of every
    // entry.
    QByteArray buffer(int(kChunk), Qt::Uninitialized);
    qint64 done = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_file_t *file = zip_fopen_index(zip, zip_uint64_t(i), 0);
        if (!file)
            return false;
        zip_int64_t n = 0;
        // The data read is thrown away. Reading to the end is what makes libzip compare the CRC
        // and size, and it reports a mismatch as an error.
        while ((n = zip_fread(file, buffer.data(), zip_uint64_t(buffer.size()))) > 0) {
            done += n;
            if (!stage.report(done, total)) {
                zip_fclose(file);
                *cancelled = true;
                return false;
            }
        }
        zip_fclose(file);
        // A negative count means a read or CRC error. A normal end returns zero and moves on to
        // the next entry.
        if (n < 0)
            return false;
    }
    return true;
}

QString uniquePath(const QString &folder, const QString &base)
{
    QString path = QDir(folder).filePath(base + QStringLiteral(".zip"));
    // Example: if "base.zip" exists, "base_2.zip" is tried, then "base_3.zip", until a free name
    // is found. An existing file is never replaced.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = QDir(folder).filePath(QStringLiteral("%1_%2.zip").arg(base).arg(n));
    return path;
}

} // namespace

QString defaultFileName(const QDateTime &when)
{
    // Minutes only, so two backups in the same minute share this name. Callers that must not
    // overwrite use uniquePath instead.
    return QStringLiteral("Tornevo_copia_") + when.toString(QStringLiteral("yyyy-MM-dd_HHmm")) + QStringLiteral(".zip");
}

QString defaultFolder()
{
    const QString remembered = Settings().value(QString::fromLatin1(Settings::kBackupFolder));
    // A remembered folder is used only while it exists and is writable. Otherwise automatic
    // backups fall back to the program's own subfolder, which dataFiles never reads.
    if (!remembered.isEmpty() && QFileInfo(remembered).isDir() && QFileInfo(remembered).isWritable())
        return remembered;
    return ProgramFolder::file(kAutomaticFolder);
}

std::optional<QString> targetRefusal(const QString &target)
{
    const QString path = ProgramFolder::landingPath(target);
    const QFileInfo info(path);
    // A link is refused before any name check, whatever it points to.
    if (info.isSymLink())
        return QStringLiteral("il file \"%1\" \u00e8 un collegamento che non porta a un file.").arg(target);
    static const QRegularExpression programFile(
        QStringLiteral("^(.*\\.pro|\\d{4}\\.sca|unins000\\.dll|%1)$")
            .arg(QRegularExpression::escape(QString::fromLatin1(Settings::kFileName))),
        QRegularExpression::CaseInsensitiveOption);
    // This check ignores case, unlike topLevelKind. So "X.PRO" cannot be the target, even though
    // it would not be backed up.
    if (programFile.match(info.fileName()).hasMatch())
        return QStringLiteral("il file \"%1\" \u00e8 un archivio di Tornevo e la copia di sicurezza non lo "
                              "sostituisce: indicare un altro file.")
            .arg(target);
    // The canonical form resolves links. If the program folder cannot be resolved, the result is
    // empty and the subfolder check is skipped.
    const QString folder = QFileInfo(ProgramFolder::path()).canonicalFilePath();
    if (!folder.isEmpty()) {
        for (const QString &sub : { kPhotoFolder, kAttachmentFolder }) {
            const QString kept = folder + u'/' + sub;
            // The trailing slash keeps a sibling such as "Autoparco2" from matching, while the
            // subfolder itself and anything below it are refused.
            if (path == kept || path.startsWith(kept + u'/'))
                return QStringLiteral("il file \"%1\" \u00e8 nella cartella %2 del programma, che la copia di "
                                      "sicurezza salva: indicare un file in un'altra cartella.")
                    .arg(target, sub);
        }
    }
    // A missing target is allowed. An existing directory, device or pipe is not.
    if (info.exists() && !info.isFile())
        return QStringLiteral("\"%1\" esiste e non \u00e8 un file ordinario: indicare un altro file.").arg(target);
    return std::nullopt;
}

Outcome create(const QString &target, const Progress &progress, Kind kind)
{
    Outcome outcome;
    outcome.path = target;
    if (const auto refused = targetRefusal(target)) {
        outcome.error = QStringLiteral("Attenzione: ") + *refused;
        return outcome;
    }
    const QFileInfo targetInfo(target);
    const QString folder = targetInfo.absolutePath();
    // The target's folder is created if needed, because the snapshot folder and the partial file
    // both live there.
    if (!QDir().mkpath(folder)) {
        outcome.error = writeFailed(target);
        return outcome;
    }
    // The archives are copied first, each under its lock, into a folder beside
    // the backup (not the system's temporary folder, which may live in memory).
    QTemporaryDir snapshots(QDir(folder).filePath(QStringLiteral(".Tornevo_copia-XXXXXX")));
    if (!snapshots.isValid()) {
        outcome.error = writeFailed(target);
        return outcome;
    }
    // This check runs before anything is copied. A folder holding only subfolders with no files is
    // refused here.
    QList<Entry> files = dataFiles(ProgramFolder::path());
    if (files.isEmpty()) {
        outcome.error = QStringLiteral("Attenzione: nella cartella del programma non ci sono archivi n\u00e9 altri "
                                       "dati da salvare. Nessuna copia \u00e8 stata scritta.");
        return outcome;
    }
    // Only archive bytes drive the copying band, since only archives are snapshotted. Other files
    // are zipped straight from where they are.
    qint64 archiveBytes = 0;
    for (const Entry &file : std::as_const(files))
        archiveBytes += file.kind == FileKind::Archive ? file.size : 0;
    // Snapshots take the whole permille range from 0 to 100.
    const Stage copying(progress, 0, 100);
    qint64 copied = 0;
    for (qsizetype i = 0; i < files.size();) {
        Entry &file = files[i];
        if (file.kind != FileKind::Archive) {
            ++i;
            continue;
        }
        // Each archive is copied flat into the snapshot folder, since archive names have no folder
        // part.
        const QString copy = snapshots.filePath(file.name);
        try {
            if (!RecordFile(file.path, 1, RecordFile::Missing::LooksEmpty).copyTo(copy)) {
                files.removeAt(i); // gone since the folder was read
                continue;
            }
        } catch (const FileError &) {
            outcome.error = QStringLiteral("Attenzione: non \u00e8 stato possibile leggere l'archivio \"%1\" per la "
                                           "copia di sicurezza.\n\r\n\rL'archivio potrebbe essere in uso da un'altra "
                                           "copia del programma: ripetere l'operazione fra qualche istante. Nessuna "
                                           "copia \u00e8 stata scritta.")
                                .arg(file.name);
            return outcome;
        }
        // From here on the zip reads the snapshot, so later changes to the live archive do not
        // reach this backup. The snapshot folder must still exist when zip_close runs.
        file.path = copy;
        file.size = QFileInfo(copy).size();
        copied += file.size;
        if (!copying.report(copied, archiveBytes)) {
            outcome.cancelled = true;
            return outcome;
        }
        ++i;
    }

    // Written under a name of its own, renamed only once read back whole.
    const QString partial = QDir(folder).filePath(u'.' + targetInfo.fileName() + QStringLiteral(".parziale"));
    // A leftover partial file from an earlier failed run is removed first. ZIP_TRUNCATE would also
    // empty it.
    QFile::remove(partial);
    int code = 0;
    zip_t *zip = zip_open(QFile::encodeName(partial).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!zip) {
        outcome.error = writeFailed(target);
        return outcome;
    }
    QStringList names;
    bool added = true;
    for (const QString &sub : { kPhotoFolder, kAttachmentFolder }) {
        if (!QFileInfo(ProgramFolder::file(sub)).isDir())
            continue;
        // A directory entry is added only when the folder exists. Each one added is also appended
        // to names, so the read-back check expects it.
        const zip_int64_t index = zip_dir_add(zip, QString(sub + u'/').toUtf8().constData(), ZIP_FL_ENC_UTF_8);
        // Once any step fails, added stays false and no more files are added. The failure is
        // reported after zip_close is skipped.
        added = added && index >= 0
            && zip_file_set_external_attributes(zip, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                   zip_uint32_t(S_IFDIR | 0755) << 16) == 0;
        names.append(sub + u'/');
    }
    for (const Entry &file : std::as_const(files)) {
        if (!added)
            break;
        // This only records the file to read. libzip reads the data during zip_close, so a file
        // deleted before then makes the close fail.
        zip_source_t *source = zip_source_file_create(QFile::encodeName(file.path).constData(), 0, 0, nullptr);
        const zip_int64_t index = source ? zip_file_add(zip, file.name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8)
                                         : -1;
        if (index < 0) {
            if (source)
                zip_source_free(source);
            added = false;
            break;
        }
        // Archives are always deflated, and other files are stored as they are only when their
        // suffix is listed. Deflate level 1 favours speed over size.
        const bool store = file.kind != FileKind::Archive && storedAsIs(file.name);
        added = zip_set_file_compression(zip, zip_uint64_t(index), store ? ZIP_CM_STORE : ZIP_CM_DEFLATE, store ? 0 : 1)
                == 0
            && zip_file_set_external_attributes(zip, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                   zip_uint32_t(S_IFREG | 0644) << 16) == 0;
        // Outcome.bytes counts file bytes only, while files later counts names, which includes the
        // folder entries.
        names.append(file.name);
        outcome.bytes += file.size;
    }
    // Writing takes the permille range from 100 to 800, since libzip compresses and writes
    // everything during zip_close.
    const Stage writing(progress, 100, 800);
    ZipCallbacks callbacks { &writing };
    // The callbacks are registered just before zip_close, which does all the writing. The
    // callbacks struct outlives the close.
    zip_register_progress_callback_with_state(zip, 0.005, zipProgress, nullptr, &callbacks);
    zip_register_cancel_callback_with_state(zip, zipCancel, nullptr, &callbacks);
    // zip_close leaves the handle open when it fails, and when added is false it is never called.
    // In both cases zip_discard frees the handle and its sources, and the partial file is deleted.
    if (!added || zip_close(zip) != 0) {
        zip_discard(zip);
        QFile::remove(partial);
        outcome.cancelled = callbacks.cancelled;
        if (!outcome.cancelled)
            outcome.error = writeFailed(target);
        return outcome;
    }

    // Read back whole before it counts: a disk that lost a block must not leave
    // a backup that only looks good.
    const Stage checking(progress, 800, 1000);
    bool cancelled = false;
    // ZIP_CHECKCONS makes libzip also compare the central directory with the local headers while
    // opening.
    zip = zip_open(QFile::encodeName(partial).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    const bool whole = zip && readsBack(zip, &names, checking, &cancelled);
    if (zip)
        zip_discard(zip);
    // Any of the three steps can fail, and each leaves the target untouched. The message says the
    // file does not read back only when reading back failed; a sync or rename failure gets the
    // ordinary write message.
    if (!whole || !syncFile(partial) || ::rename(QFile::encodeName(partial).constData(),
                                           QFile::encodeName(target).constData()) != 0) {
        QFile::remove(partial);
        outcome.cancelled = cancelled;
        if (!cancelled)
            outcome.error = whole ? writeFailed(target)
                                  : QStringLiteral("Attenzione: la copia di sicurezza appena scritta in \"%1\" non si "
                                                   "rilegge correttamente e non \u00e8 stata conservata.\n\r\n\rIl disco "
                                                   "di destinazione potrebbe essere danneggiato o pieno: ripetere "
                                                   "l'operazione su un altro disco.")
                                        .arg(target);
        return outcome;
    }
    // The settings are written only after the rename, so a failed backup never updates the
    // last-backup time.
    outcome.ok = true;
    outcome.files = int(names.size());
    const Settings settings;
    // This format is what lastBackup parses with Qt::ISODate.
    settings.setValue(QString::fromLatin1(Settings::kLastBackup),
        Clock::now().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
    // An automatic backup never changes the remembered folder, so defaultFolder keeps following
    // the user's own choice.
    if (kind == Kind::Chosen)
        settings.setValue(QString::fromLatin1(Settings::kBackupFolder), folder);
    return outcome;
}

QDateTime lastBackup()
{
    // A missing key gives an empty string, which parses to an invalid QDateTime, and that is read
    // as no backup made.
    return QDateTime::fromString(Settings().value(QString::fromLatin1(Settings::kLastBackup)), Qt::ISODate);
}

QString lastBackupText(const QDateTime &last)
{
    if (!last.isValid())
        return QStringLiteral("Nessuna copia di sicurezza \u00e8 stata ancora eseguita");
    return QStringLiteral("Ultima copia di sicurezza: ") + last.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

bool backupSuggested(const QDateTime &last, const QDateTime &now)
{
    // daysTo counts calendar days, not whole 24-hour spans, so the time of day does not change the
    // count.
    return !last.isValid() || last.daysTo(now) >= kSuggestAfterDays;
}

bool beforeRemoval(QString *error, const Progress &progress)
{
    const Settings settings;
    const QString key = QString::fromLatin1(Settings::kRemovalBackupDay);
    const QString today = Clock::today().toString(Qt::ISODate);
    // The stored day is compared as text in ISO date form. Only an exact match for today skips the
    // backup.
    if (settings.value(key) == today)
        return true;
    // uniquePath keeps two removal backups made in the same minute, for example on different days
    // into the same folder, from replacing each other.
    const QString target = uniquePath(defaultFolder(),
        QStringLiteral("Tornevo_prima_delle_eliminazioni_") + Clock::now().toString(QStringLiteral("yyyy-MM-dd_HHmm")));
    const Outcome outcome = create(target, progress, Kind::Automatic);
    if (!outcome.ok) {
        if (error)
            *error = outcome.cancelled
                ? QStringLiteral("Attenzione: la copia di sicurezza che precede la prima eliminazione del giorno "
                                 "\u00e8 stata annullata e la scheda non \u00e8 stata eliminata.")
                : QStringLiteral("Attenzione: non \u00e8 stato possibile eseguire la copia di sicurezza che precede "
                                 "la prima eliminazione del giorno, e la scheda non \u00e8 stata eliminata.\n\r\n\r")
                    + outcome.error;
        return false;
    }
    // The backup is there even if the day cannot be remembered: the next
    // removal then makes another one, which costs time and loses nothing.
    settings.setValue(key, today);
    // A day already covered returns true here without touching progress.
    return true;
}

QString Restored::summary() const
{
    // The three counts are filled in by restore. The optional lines follow and are added only when
    // they apply.
    QString text = QStringLiteral("La copia di sicurezza \u00e8 stata ripristinata.\n\r\n\r"
                                  "Archivi: %1\r\nFotografie dei veicoli: %2\r\nDocumenti allegati: %3")
                       .arg(archives)
                       .arg(photos)
                       .arg(attachments);
    if (passwordStore)
        text += QStringLiteral("\r\nPassword di accesso: quella in uso al momento della copia");
    if (settings)
        text += QStringLiteral("\r\nImpostazioni: ripristinate");
    // Only archives and photos are ever counted here, since restore never deletes attachments, the
    // store or the settings.
    if (removed > 0)
        text += QStringLiteral("\n\r\n\rArchivi e fotografie non presenti nella copia e tolti dalla cartella: %1")
                    .arg(removed);
    // An empty undoBackup means restore found no data files and made no undo backup.
    if (undoBackup.isEmpty())
        text += QStringLiteral("\n\r\n\rPrima del ripristino la cartella del programma non conteneva dati.");
    else
        text += QStringLiteral("\n\r\n\rI dati presenti prima del ripristino sono stati salvati nella copia di "
                               "sicurezza \"%1\": ripristinarla per annullare l'operazione.")
                    .arg(QDir::toNativeSeparators(undoBackup));
    return text;
}

namespace {

QString notABackup(const QString &zip)
{
    return QStringLiteral("Attenzione: il file \"%1\" non \u00e8 una copia di sicurezza di Tornevo oppure \u00e8 "
                          "danneggiato.\n\r\n\rNessun dato \u00e8 stato modificato.")
        .arg(zip);
}

// The checks made on the zip's directory before a byte is unpacked: each entry
// a file a backup holds (or one of its two folders), a plain file or folder by
// its attributes, neither encrypted nor packed in a way a backup never is, and
// each name once.
bool listEntries(zip_t *zip, QList<Entry> *entries)
{
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    // An empty zip, or one whose directory cannot be read, is not a backup.
    if (count <= 0)
        return false;
    QSet<QString> seen;
    bool anyTopLevel = false;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        if (zip_stat_index(zip, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME)
            || !(st.valid & ZIP_STAT_SIZE) || !(st.valid & ZIP_STAT_COMP_METHOD))
            return false;
        // The encryption method is checked only when libzip reports it. An unreported method lets
        // the entry through, but opening or reading an encrypted entry later fails.
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
            return false;
        if (st.comp_method != ZIP_CM_STORE && st.comp_method != ZIP_CM_DEFLATE)
            return false;
        const QString name = QString::fromUtf8(st.name);
        // Duplicate names are refused here. Otherwise a later entry would overwrite an earlier one
        // when staged.
        if (seen.contains(name))
            return false;
        seen.insert(name);
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(zip, zip_uint64_t(i), 0, &system, &attributes) != 0)
            return false;
        const bool folder = isFolderEntry(name);
        if (system == ZIP_OPSYS_UNIX) {
            // The file type sits in the high 16 bits for Unix entries, just as create writes it. A
            // type of 0 means none was recorded and is accepted. Entries from other systems are
            // not type-checked.
            const zip_uint32_t type = (attributes >> 16) & S_IFMT;
            // A link or device entry is refused here, even when its name passes kindOf.
            if (type != 0 && type != (folder ? zip_uint32_t(S_IFDIR) : zip_uint32_t(S_IFREG)))
                return false;
        }
        if (folder)
            continue;
        const auto kind = kindOf(name);
        if (!kind)
            return false;
        anyTopLevel = anyTopLevel || (*kind != FileKind::Photo && *kind != FileKind::Attachment);
        // The zip index is stored as text in path, and unpack reads it back. Folder entries are
        // not listed, since unpack creates folders as needed.
        entries->append({ name, QString::number(i), *kind, qint64(st.size) });
    }
    // Photos and documents alone could come from anywhere.
    return anyTopLevel;
}

enum class Unpacked { Done, Damaged, WriteFailed, Cancelled };

// Unpacks the entries into `staging`, checking each one's size and CRC as it
// goes; each entry's path becomes its file there.
Unpacked unpack(zip_t *zip, QList<Entry> &entries, const QString &staging, const Stage &stage)
{
    qint64 total = 0;
    for (const Entry &entry : std::as_const(entries))
        total += entry.size;
    QByteArray buffer(int(kChunk), Qt::Uninitialized);
    qint64 done = 0;
    for (Entry &entry : entries) {
        // The index must be read before path is overwritten with the staging file's name.
        const zip_uint64_t index = entry.path.toULongLong();
        entry.path = staging + u'/' + entry.name;
        if (!QDir().mkpath(QFileInfo(entry.path).absolutePath()))
            return Unpacked::WriteFailed;
        QFile out(entry.path);
        // NewOnly makes an existing file in the fresh staging folder an error instead of something
        // silently overwritten.
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return Unpacked::WriteFailed;
        zip_file_t *file = zip_fopen_index(zip, index, 0);
        if (!file)
            return Unpacked::Damaged;
        qint64 written = 0;
        zip_int64_t n = 0;
        while ((n = zip_fread(file, buffer.data(), zip_uint64_t(buffer.size()))) > 0) {
            written += n;
            // Reading stops as soon as more bytes come out than the directory listed. This keeps
            // unpacking within the space checked by restore.
            if (written > entry.size) {
                n = -1;
                break;
            }
            if (out.write(buffer.constData(), n) != n) {
                zip_fclose(file);
                return Unpacked::WriteFailed;
            }
            done += n;
            if (!stage.report(done, total)) {
                zip_fclose(file);
                return Unpacked::Cancelled;
            }
        }
        zip_fclose(file);
        // A short entry is damaged too. A zero-length read ends the loop without error, so the
        // size is compared as well.
        if (n < 0 || written != entry.size)
            return Unpacked::Damaged;
        // Each staged file is synced before it can be renamed over live data. Partly written files
        // stay in staging, which is removed with its QTemporaryDir.
        if (!out.flush() || ::fsync(out.handle()) != 0)
            return Unpacked::WriteFailed;
    }
    return Unpacked::Done;
}

} // namespace

Restored restore(const QString &zipPath, const Progress &progress)
{
    Restored result;
    int code = 0;
    QList<Entry> entries;
    zip_t *zip = nullptr;
    {
        // Only a plain file is opened: a pipe or a device would hold the program.
        const QFileInfo info(zipPath);
        // The file is never opened unless it is a regular file, so a missing path also gets the
        // not-a-backup message.
        if (info.isFile())
            zip = zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    }
    if (!zip || !listEntries(zip, &entries)) {
        if (zip)
            zip_discard(zip);
        result.refused = true;
        result.error = notABackup(zipPath);
        return result;
    }
    // From here every return discards the read-only handle through this guard.
    struct ZipCloser {
        zip_t *zip;
        ~ZipCloser() { zip_discard(zip); }
    } closer { zip };

    const QString root = ProgramFolder::path();
    qint64 needed = 0;
    for (const Entry &entry : std::as_const(entries))
        needed += entry.size;
    const QStorageInfo disk(root);
    // The space check counts the uncompressed bytes only. It is skipped when the volume cannot be
    // queried or reports a negative figure.
    if (disk.isValid() && disk.bytesAvailable() >= 0 && disk.bytesAvailable() < needed) {
        result.error = QStringLiteral("Attenzione: sul disco del programma non c'\u00e8 spazio sufficiente per "
                                      "ripristinare la copia di sicurezza (servono %1 MB).\n\r\n\rNessun dato "
                                      "\u00e8 stato modificato.")
                           .arg((needed + 1024 * 1024 - 1) / (1024 * 1024));
        return result;
    }
    // Unpacked beside the files it replaces, so each one is renamed into place.
    QTemporaryDir staging(root + QStringLiteral("/.Tornevo_ripristino-XXXXXX"));
    const QString unchanged = QStringLiteral("\n\r\n\rNessun dato \u00e8 stato modificato.");
    if (!staging.isValid()) {
        result.error = RecordFile::accessMessage() + unchanged;
        return result;
    }
    // Unpacking takes the permille range from 0 to 450. Until it succeeds the program folder holds
    // only the staging folder.
    switch (unpack(zip, entries, staging.path(), Stage(progress, 0, 450))) {
    case Unpacked::Done:
        break;
    case Unpacked::Damaged:
        result.refused = true;
        result.error = notABackup(zipPath);
        return result;
    case Unpacked::WriteFailed:
        result.error = QStringLiteral("Attenzione: non \u00e8 stato possibile scrivere i file della copia di "
                                      "sicurezza nella cartella del programma.\n\r\n\rVerificare che il disco non sia "
                                      "pieno e di possedere i privilegi di scrittura nella cartella del programma.")
            + unchanged;
        return result;
    case Unpacked::Cancelled:
        result.cancelled = true;
        return result;
    }

    // What is there now goes into a backup of its own before anything is replaced.
    const Progress undoProgress = [&progress](int permille) {
        // The undo backup's 0–1000 is squeezed into the range from 450 to 900. For example, 500
        // becomes 450 + 225 = 675. Returning false from progress cancels it and, with it, the
        // restore.
        return progress ? progress(450 + permille * 45 / 100) : true;
    };
    // A folder with no data at all has nothing to save.
    const bool anyData = !dataFiles(root).isEmpty();
    if (anyData)
        result.undoBackup = uniquePath(defaultFolder(),
            QStringLiteral("Tornevo_prima_del_ripristino_") + Clock::now().toString(QStringLiteral("yyyy-MM-dd_HHmmss")));
    // With no data there is nothing to undo, so the restore goes ahead as if an undo backup had
    // succeeded, and undoBackup stays empty.
    Outcome undo;
    undo.ok = true;
    if (anyData)
        undo = create(result.undoBackup, undoProgress, Kind::Automatic);
    if (!undo.ok) {
        result.cancelled = undo.cancelled;
        if (!undo.cancelled)
            result.error = QStringLiteral("Attenzione: non \u00e8 stato possibile salvare i dati attuali prima del "
                                          "ripristino, e la copia di sicurezza non \u00e8 stata ripristinata.\n\r\n\r")
                + undo.error;
        return result;
    }

    // The settings say where and when this folder's backups were made; the
    // restored file keeps that, whatever the backup held.
    const Settings current;
    for (const Entry &entry : std::as_const(entries)) {
        if (entry.kind != FileKind::SettingsFile)
            continue;
        const Settings restored(entry.path);
        // The three backup keys are carried over only when they have a current value. An empty
        // current value leaves whatever the backup held.
        for (const char *key : { Settings::kBackupFolder, Settings::kLastBackup, Settings::kRemovalBackupDay }) {
            const QString value = current.value(QString::fromLatin1(key));
            if (!value.isEmpty())
                restored.setValue(QString::fromLatin1(key), value);
        }
    }

    // Past this point the return value of progress is ignored, so the restore can no longer be
    // cancelled.
    if (progress)
        progress(950);
    QSet<QString> restoredNames;
    for (const Entry &entry : std::as_const(entries)) {
        // Destinations are built from names already checked by kindOf, so each lands directly in
        // the program folder or in one of its two subfolders.
        const QString destination = root + u'/' + entry.name;
        bool placed = QDir().mkpath(QFileInfo(destination).absolutePath());
        if (placed && entry.kind == FileKind::Archive) {
            try {
                // Archives are swapped in through RecordFile so they are replaced under its
                // handling. Other files are renamed straight from staging, which lies on the same
                // file system.
                RecordFile(destination, 1).replaceWith(entry.path);
            } catch (const FileError &) {
                placed = false;
            }
        } else if (placed) {
            placed = ::rename(QFile::encodeName(entry.path).constData(), QFile::encodeName(destination).constData())
                == 0;
        }
        // A failure stops the loop with earlier files already replaced, and the undo backup is the
        // way back.
        if (!placed) {
            result.error = QStringLiteral("Attenzione: il ripristino si \u00e8 interrotto al file \"%1\", che non "
                                          "\u00e8 stato possibile sostituire.\n\r\n\rI dati presenti prima del "
                                          "ripristino sono nella copia di sicurezza \"%2\": ripristinarla per tornare "
                                          "alla situazione precedente.")
                               .arg(entry.name, QDir::toNativeSeparators(result.undoBackup));
            return result;
        }
        restoredNames.insert(entry.name);
        switch (entry.kind) {
        case FileKind::Archive:
            ++result.archives;
            break;
        case FileKind::Photo:
            ++result.photos;
            break;
        case FileKind::Attachment:
            ++result.attachments;
            break;
        case FileKind::Store:
            result.passwordStore = true;
            break;
        case FileKind::SettingsFile:
            result.settings = true;
            break;
        }
    }
    // The folder is listed again after placing. An archive or photo whose name the backup did not
    // hold is deleted; attachments, the store and the settings always stay.
    for (const Entry &present : dataFiles(root)) {
        // A file that cannot be deleted is skipped quietly and not counted.
        if ((present.kind == FileKind::Archive || present.kind == FileKind::Photo) && !restoredNames.contains(present.name)
            && QFile::remove(present.path))
            ++result.removed;
    }
    result.ok = true;
    if (progress)
        progress(1000);
    return result;
}

} // namespace Backup
