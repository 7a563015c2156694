/*
 * Tests that Backup packs a program folder's data files into one zip, restores it, and refuses bad
 * zips, bad targets, locked archives and cancelled runs without changing anything. Each test fills
 * a TempProgramFolder with fillFolder, snapshots it with contents, calls Backup, and compares
 * snapshots before and after. Backup and Settings take no folder argument, and the tests rely on
 * the TempProgramFolder in scope being the one they act on. Clock::setFixed makes saved times and
 * file names predictable, and cleanup clears it after every test. makeZip builds crafted zips with
 * libzip, and zipNames reads back entry names and compression methods.
 */
#include "TestSupport.h"
#include "framework/Clock.h"
#include "framework/ProgramFolder.h"
#include "framework/RecordFile.h"
#include "framework/Settings.h"
#include "framework/Backup.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRandomGenerator>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

namespace {

// Creates missing parent folders first. A QVERIFY failure here returns only from this helper, but
// QtTest still records it, so the calling test fails.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray randomBytes(int size, quint32 seed)
{
    // The seed fixes the content, so each run writes the same bytes; bounded(256) yields 0 to 255.
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(seed);
    for (char &c : bytes)
        c = char(generator.bounded(256));
    return bytes;
}

// Padded text records, as the archives hold them.
QByteArray recordBytes(int records, int size, char fill)
{
    // Each record is `size` bytes: byte 5, "AB", the index padded to three digits, then size - 6
    // fill bytes. For example, records=2 and size=8 give "\x05AB000" plus 2 fills, then
    // "\x05AB001" plus 2 fills. rightJustified does not truncate, so an index above 999 would make
    // a record longer than `size`.
    QByteArray bytes;
    for (int i = 0; i < records; ++i)
        bytes += QByteArray(1, char(5)) + QByteArray("AB") + QByteArray::number(i).rightJustified(3, '0')
            + QByteArray(size - 6, fill);
    return bytes;
}

// A program folder with one file of every kind a backup holds, and a few it
// never holds.
void fillFolder(const QString &root)
{
    // Data files: three .pro archives, two year files, the password store, the settings file, two
    // photos and two attachments. Together they are the 11 files the backup is expected to count.
    writeFile(root + "/Parco_Automezzi.pro", recordBytes(3, 3410, ' '));
    writeFile(root + "/Conducenti.pro", recordBytes(2, 3206, ' '));
    // An incomplete record at the end stays as it is.
    writeFile(root + "/Registro_Viaggi.pro", recordBytes(4, 3378, ' ') + QByteArray("tail"));
    writeFile(root + "/2026.sca", recordBytes(2, 1328, '\0'));
    writeFile(root + "/2027.sca", recordBytes(1, 1328, '\0'));
    writeFile(root + "/unins000.dll", "[Accesso]\r\nValore=4A5B\r\n");
    writeFile(root + "/Impostazioni.ini", "GiorniPreavviso=12\n");
    writeFile(root + "/Autoparco/Scheda_Veicolo_1.jpg", randomBytes(40000, 1));
    writeFile(root + "/Autoparco/Scheda_Veicolo_3.jpg", randomBytes(30000, 3));
    writeFile(root + "/Documenti_Allegati/contratto.pdf", randomBytes(20000, 4));
    // A name with spaces and non-ASCII letters, built from UTF-8, checks that entry names survive
    // the round trip.
    writeFile(root + QString::fromUtf8("/Documenti_Allegati/nota spese \xc3\xa0 Citt\xc3\xa0.txt"), "righe\r\n");
    // Never in a backup.
    writeFile(root + "/Guida.pdf", "guide");
    writeFile(root + "/Parco_Automezzi.xls", "export");
    writeFile(root + "/Copie_di_sicurezza/vecchia.zip", "old");
}

// Every file under `root` by its relative path, with its bytes.
QMap<QString, QByteArray> contents(const QString &root)
{
    QMap<QString, QByteArray> files;
    // Hidden is included so that leftover dot-named staging entries show up in the snapshot. Keys
    // are paths relative to root, with '/' separators.
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(root).relativeFilePath(path), readFileBytes(path));
    }
    return files;
}

// A zip entry for makeZip. The default mode marks a regular file; a mode of 0 skips writing Unix
// attributes; deflate false means the data is stored uncompressed.
struct ZipItem {
    QByteArray name;
    QByteArray data;
    zip_uint32_t mode = S_IFREG | 0644; // 0: no Unix attributes
    bool deflate = false;
};

} // namespace

// Registers the type so that QList<ZipItem> can be a QTest data column.
Q_DECLARE_METATYPE(ZipItem)

namespace {

void makeZip(const QString &path, const QList<ZipItem> &items)
{
    int code = 0;
    // ZIP_TRUNCATE discards any existing file at the path.
    zip_t *zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    QVERIFY(zip);
    for (const ZipItem &item : items) {
        // The last argument is 0, so libzip does not free the buffer. item.data must stay alive
        // until zip_close, which reads the sources; the caller's list outlives this whole call.
        zip_source_t *source = zip_source_buffer(zip, item.data.constData(), zip_uint64_t(item.data.size()), 0);
        QVERIFY(source);
        const zip_int64_t index = zip_file_add(zip, item.name.constData(), source, ZIP_FL_ENC_UTF_8);
        QVERIFY2(index >= 0, zip_strerror(zip));
        zip_set_file_compression(zip, zip_uint64_t(index), item.deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
        // The Unix mode sits in the high 16 bits of the external attributes. For example, S_IFLNK
        // | 0777 becomes 0120777 << 16.
        if (item.mode)
            zip_file_set_external_attributes(zip, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, item.mode << 16);
    }
    // The archive is written only now, so an error in any source surfaces here.
    QCOMPARE(zip_close(zip), 0);
}

// Returns an empty list if the file cannot be opened as a zip. When `methods` is given, it gets
// one compression method per name, at the same index.
QStringList zipNames(const QString &path, QList<int> *methods = nullptr)
{
    QStringList names;
    int code = 0;
    zip_t *zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!zip)
        return names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(zip, zip_uint64_t(i), 0, &st);
        names.append(QString::fromUtf8(st.name));
        if (methods)
            methods->append(st.comp_method);
    }
    zip_discard(zip);
    return names;
}

QStringList zipsIn(const QString &folder)
{
    // Sorted by name, so tests can compare against exact lists.
    return QDir(folder).entryList({ QStringLiteral("*.zip") }, QDir::Files, QDir::Name);
}

// The same bytes fillFolder writes to unins000.dll, used to check which copy a restore left.
const QString kPasswordStoreSample = QStringLiteral("[Accesso]\r\nValore=4A5B\r\n");

} // namespace

// Backups of the program folder's data into one zip, and their restore.
class TestBackup : public QObject
{
    Q_OBJECT

private slots:
    // Passing an empty date-time keeps one test's fixed time from carrying into the next.
    void cleanup() { Clock::setFixed({}); }

    void defaultNameCarriesDateAndTime()
    {
        // The seconds (41) are dropped; only hours and minutes, 0930, enter the name.
        QCOMPARE(Backup::defaultFileName(QDateTime(QDate(2026, 12, 13), QTime(9, 30, 41))),
            QStringLiteral("Tornevo_copia_2026-12-13_0930.zip"));
    }

    // Backed up from one folder and restored into an empty one, every data file
    // comes back byte for byte, in its folder; nothing else is taken along.
    void roundTripIsByteForByte()
    {
        TempProgramFolder source;
        fillFolder(source.path());
        const QMap<QString, QByteArray> before = contents(source.path());
        QTemporaryDir out;
        const QString zipPath = out.filePath("copia.zip");
        // With the time fixed, kLastBackup is a known string, checked below.
        Clock::setFixed(QDateTime(QDate(2026, 12, 13), QTime(9, 30)));
        QList<int> seen;
        // The callback gets progress in thousandths and returns true to go on.
        const Backup::Outcome made = Backup::create(zipPath, [&](int permille) {
            seen.append(permille);
            return true;
        });
        QVERIFY2(made.ok, qPrintable(made.error));
        // 13 = the 11 data files plus the 2 folders Autoparco and Documenti_Allegati.
        QCOMPARE(made.files, 13); // 11 files, 2 folders
        QVERIFY(!seen.isEmpty());
        // Progress never goes backwards and ends at exactly 1000.
        QVERIFY(std::is_sorted(seen.cbegin(), seen.cend()));
        QCOMPARE(seen.constLast(), 1000);
        // Nothing was left beside the backup, and the source folder is as it was.
        QCOMPARE(QDir(out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList { "copia.zip" });
        // Impostazioni.ini is left out because the backup records itself in the settings read
        // below, so that file changes while every other file must not.
        QCOMPARE(contents(source.path()).remove("Impostazioni.ini"), QMap(before).remove("Impostazioni.ini"));
        const Settings settings;
        QCOMPARE(settings.value(Settings::kLastBackup), QStringLiteral("2026-12-13T09:30:00"));
        // The remembered backup folder is the folder the zip was written to.
        QCOMPARE(settings.value(Settings::kBackupFolder), out.path());
        QCOMPARE(settings.value(Settings::kNoticeDays), QStringLiteral("12"));

        // Pictures and documents stored as they are, the rest deflated.
        QList<int> methods;
        const QStringList names = zipNames(zipPath, &methods);
        QVERIFY(!names.contains("Guida.pdf") && !names.contains("Parco_Automezzi.xls"));
        QVERIFY(!names.join(u' ').contains("Copie_di_sicurezza"));
        // Already compressed kinds (jpg, pdf) are stored; .pro and .sca records are deflated.
        QCOMPARE(methods.at(names.indexOf("Autoparco/Scheda_Veicolo_1.jpg")), ZIP_CM_STORE);
        QCOMPARE(methods.at(names.indexOf("Documenti_Allegati/contratto.pdf")), ZIP_CM_STORE);
        QCOMPARE(methods.at(names.indexOf("Registro_Viaggi.pro")), ZIP_CM_DEFLATE);
        QCOMPARE(methods.at(names.indexOf("2026.sca")), ZIP_CM_DEFLATE);

        // The target is created after the backup, and restore takes no folder argument, so the
        // restore goes into this empty folder.
        TempProgramFolder target;
        const Backup::Restored restored = Backup::restore(zipPath);
        QVERIFY2(restored.ok, qPrintable(restored.error));
        // 5 archives = 3 .pro files + 2 .sca files. The 2 attachments are the pdf and the txt.
        QCOMPARE(restored.archives, 5);
        QCOMPARE(restored.photos, 2);
        QCOMPARE(restored.attachments, 2);
        QVERIFY(restored.passwordStore && restored.settings);
        // Nothing was removed because the target held no data beforehand.
        QCOMPARE(restored.removed, 0);
        const QMap<QString, QByteArray> after = contents(target.path());
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            const QString &name = it.key();
            // Impostazioni.ini is checked through noticeDays below rather than byte for byte. The
            // other non-data files must be absent.
            const bool data = !name.startsWith("Copie_di_sicurezza/") && name != "Guida.pdf"
                && name != "Parco_Automezzi.xls" && name != "Impostazioni.ini";
            if (data)
                QVERIFY2(after.value(name) == it.value(), qPrintable(name));
            else if (name != "Impostazioni.ini")
                QVERIFY2(!after.contains(name), qPrintable(name));
        }
        QCOMPARE(Settings().noticeDays(), 12);
        // No staging folder stays behind; an empty folder had nothing to save first.
        QCOMPARE(QDir(target.path()).entryList({ ".Tornevo*" }, QDir::AllEntries | QDir::Hidden), QStringList());
        QVERIFY(restored.undoBackup.isEmpty());
        QVERIFY(!QFileInfo::exists(target.file("Copie_di_sicurezza")));
        // The summary lines are joined with CRLF.
        QVERIFY(restored.summary().contains(QStringLiteral("Archivi: 5\r\nFotografie dei veicoli: 2\r\nDocumenti "
                                                           "allegati: 2")));
    }

    // A restore puts back the state of the backup: archives and photos made
    // since are removed, attachments stay; the state it replaced is in the undo
    // backup, and restoring that brings it back.
    void restoreReplacesAndCanBeUndone()
    {
        TempProgramFolder folder;
        fillFolder(folder.path());
        QTemporaryDir out;
        const QString zipPath = out.filePath("copia.zip");
        // No progress callback is passed here.
        QVERIFY(Backup::create(zipPath).ok);
        const QMap<QString, QByteArray> backedUp = contents(folder.path());

        // Changes after the backup: a rewritten archive, a new year file, a new photo, a new
        // attachment and a removed password store.
        writeFile(folder.file("Parco_Automezzi.pro"), recordBytes(5, 3410, 'x'));
        writeFile(folder.file("2028.sca"), recordBytes(1, 1328, '\0'));
        writeFile(folder.file("Autoparco/Scheda_Veicolo_4.jpg"), randomBytes(100, 9));
        writeFile(folder.file("Documenti_Allegati/nuovo.pdf"), "new");
        QFile::remove(folder.file("unins000.dll"));
        const QMap<QString, QByteArray> changed = contents(folder.path());

        const Backup::Restored restored = Backup::restore(zipPath);
        QVERIFY2(restored.ok, qPrintable(restored.error));
        // 2 = 2028.sca and Scheda_Veicolo_4.jpg; nuovo.pdf is an attachment, so it is kept.
        QCOMPARE(restored.removed, 2);
        QVERIFY(restored.summary().contains(": 2"));
        const QMap<QString, QByteArray> after = contents(folder.path());
        QCOMPARE(after.value("Parco_Automezzi.pro"), backedUp.value("Parco_Automezzi.pro"));
        QVERIFY(!after.contains("2028.sca"));
        QVERIFY(!after.contains("Autoparco/Scheda_Veicolo_4.jpg"));
        QCOMPARE(after.value("Documenti_Allegati/nuovo.pdf"), QByteArray("new"));
        // The password store missing before the restore comes back from the zip.
        QCOMPARE(after.value("unins000.dll"), kPasswordStoreSample.toLatin1());
        // The undo backup lands in out, which is both the restored zip's folder and the remembered
        // backup folder.
        QVERIFY(restored.undoBackup.startsWith(out.path() + "/Tornevo_prima_del_ripristino_"));
        QVERIFY(restored.summary().endsWith(QStringLiteral("I dati presenti prima del ripristino sono stati salvati "
                                                           "nella copia di sicurezza \"%1\": ripristinarla per "
                                                           "annullare l'operazione.")
                                                .arg(restored.undoBackup)));

        // Restoring the undo backup must bring back the changed state. Registro_Viaggi.pro is
        // included to show that untouched files come back too.
        const Backup::Restored undone = Backup::restore(restored.undoBackup);
        QVERIFY2(undone.ok, qPrintable(undone.error));
        const QMap<QString, QByteArray> back = contents(folder.path());
        for (const char *name : { "Parco_Automezzi.pro", "2028.sca", "Autoparco/Scheda_Veicolo_4.jpg",
                 "Documenti_Allegati/nuovo.pdf", "Registro_Viaggi.pro" })
            QVERIFY2(back.value(name) == changed.value(name), qPrintable(name));
        // The undo backup had no password store: the restored one stays.
        QCOMPARE(back.value("unins000.dll"), kPasswordStoreSample.toLatin1());
    }

    // The settings keep this folder's record of its backups through a restore.
    void restoreKeepsTheBackupRecord()
    {
        TempProgramFolder folder;
        fillFolder(folder.path());
        QTemporaryDir out;
        // The backup is made in January and restored in March.
        Clock::setFixed(QDateTime(QDate(2026, 1, 5), QTime(8, 0)));
        QVERIFY(Backup::create(out.filePath("gennaio.zip")).ok);
        Clock::setFixed(QDateTime(QDate(2026, 3, 5), QTime(8, 0)));
        const Backup::Restored restored = Backup::restore(out.filePath("gennaio.zip"));
        QVERIFY2(restored.ok, qPrintable(restored.error));
        // The expected value is the restore's time, not the January time of the backup being
        // restored.
        QCOMPARE(Settings().value(Settings::kLastBackup), QStringLiteral("2026-03-05T08:00:00"));
        QCOMPARE(Settings().value(Settings::kBackupFolder), out.path());
        QCOMPARE(Settings().noticeDays(), 12);
    }

    // A damaged, foreign or hostile file is refused before anything changes:
    // no file of the folder is touched, no undo backup is made, nothing is left.
    void refusedZipChangesNothing_data()
    {
        // "how" picks the damage done to the built zip; an empty value keeps the zip as makeZip
        // wrote it.
        QTest::addColumn<QString>("how");
        QTest::addColumn<QList<ZipItem>>("items");
        // The repeated marker lets the "flip" row find the stored entry's bytes in the file.
        const ZipItem store { "unins000.dll", "[Accesso]\r\nValore=MARKER-MARKER-MARKER\r\n" };
        // Twenty deflated records make enough compressed data for an in-place flip to land inside
        // it.
        const ZipItem archive { "Conducenti.pro", recordBytes(20, 3206, ' '), S_IFREG | 0644, true };
        QTest::newRow("flipped byte, stored") << "flip" << QList<ZipItem> { store };
        QTest::newRow("flipped byte, deflated") << "flip-deflated" << QList<ZipItem> { archive, store };
        QTest::newRow("truncated") << "truncate" << QList<ZipItem> { archive, store };
        // No items are needed; the "text" path writes plain text instead of a zip.
        QTest::newRow("not a zip") << "text" << QList<ZipItem> {};
        QTest::newRow("empty zip") << "" << QList<ZipItem> {};
        // Rows from here on use valid zips that hold a wrong set of entries, an entry name that
        // leaves its folder or breaks a naming rule, or a non-regular file type.
        QTest::newRow("foreign zip") << "" << QList<ZipItem> { { "readme.txt", "hello" }, store };
        QTest::newRow("photos only") << "" << QList<ZipItem> { { "Autoparco/Scheda_Veicolo_1.jpg", "jpg" } };
        QTest::newRow("climbs out") << "" << QList<ZipItem> { store, { "../Conducenti.pro", "x" } };
        QTest::newRow("climbs out of a folder")
            << "" << QList<ZipItem> { store, { "Autoparco/../../unins000.dll", "x" } };
        QTest::newRow("absolute") << "" << QList<ZipItem> { store, { "/tmp/Conducenti.pro", "x" } };
        QTest::newRow("backslashes") << "" << QList<ZipItem> { store, { "Autoparco\\..\\..\\x.pro", "x" } };
        QTest::newRow("backslash in a folder") << "" << QList<ZipItem> { store, { "Autoparco/..\\x.jpg", "x" } };
        QTest::newRow("subfolder") << "" << QList<ZipItem> { store, { "Autoparco/altro/x.jpg", "x" } };
        QTest::newRow("dot dot file") << "" << QList<ZipItem> { store, { "Documenti_Allegati/..", "x" } };
        QTest::newRow("symbolic link")
            << "" << QList<ZipItem> { store, { "Autoparco/Scheda_Veicolo_1.jpg", "/etc/passwd", S_IFLNK | 0777 } };
        QTest::newRow("link as an archive")
            << "" << QList<ZipItem> { { "Conducenti.pro", "/etc/passwd", S_IFLNK | 0777 } };
        QTest::newRow("device") << "" << QList<ZipItem> { store, { "2026.sca", "", S_IFCHR | 0644 } };
        QTest::newRow("control character") << "" << QList<ZipItem> { store, { "Documenti_Allegati/a\nb", "x" } };
    }
    void refusedZipChangesNothing()
    {
        QFETCH(QString, how);
        QFETCH(QList<ZipItem>, items);
        TempProgramFolder folder;
        fillFolder(folder.path());
        const QMap<QString, QByteArray> before = contents(folder.path());
        QTemporaryDir out;
        const QString zipPath = out.filePath("ostile.zip");
        // The text includes a UTF-8 accented letter, so the file is not pure ASCII.
        if (how == "text") {
            writeFile(zipPath, "questo non \xc3\xa8 uno zip");
        } else {
            makeZip(zipPath, items);
            QByteArray bytes = readFileBytes(zipPath);
            if (how == "flip") {
                const qsizetype at = bytes.indexOf("MARKER-MARKER");
                // The local header always precedes the data, so the marker cannot start at offset
                // 0.
                QVERIFY(at > 0);
                // One bit changes inside stored data, so the entry's stored CRC no longer matches
                // its bytes.
                bytes[at + 3] = char(bytes.at(at + 3) ^ 0x01);
            } else if (how == "flip-deflated") {
                // Inside the first entry's compressed data, past its local header.
                bytes[60] = char(bytes.at(60) ^ 0x20);
            } else if (how == "truncate") {
                // Halving the file cuts off the central directory at its end.
                bytes.truncate(bytes.size() / 2);
            }
            writeFile(zipPath, bytes);
        }
        // Sets the remembered folder to out, so any undo backup would land where the zipsIn check
        // below sees it.
        Settings().setValue(Settings::kBackupFolder, out.path());
        // The snapshot is taken after setValue, which writes the settings into the folder; this is
        // why `before` is not used.
        const QMap<QString, QByteArray> settled = contents(folder.path());

        const Backup::Restored restored = Backup::restore(zipPath);
        QVERIFY(!restored.ok);
        QVERIFY(restored.refused);
        QCOMPARE(restored.error,
            QStringLiteral("Attenzione: il file \"%1\" non \u00e8 una copia di sicurezza di Tornevo oppure \u00e8 "
                           "danneggiato.\n\r\n\rNessun dato \u00e8 stato modificato.")
                .arg(zipPath));
        // No file in the folder changed, including settings and the password store.
        QCOMPARE(contents(folder.path()), settled);
        QCOMPARE(QDir(folder.path()).entryList({ ".Tornevo*" }, QDir::AllEntries | QDir::Hidden), QStringList());
        QCOMPARE(zipsIn(out.path()), QStringList { "ostile.zip" });
        // The escaping names wrote nothing outside the program folder.
        QVERIFY(!QFileInfo::exists("/tmp/Conducenti.pro"));
        QVERIFY(!QFileInfo::exists(QFileInfo(folder.path()).absolutePath() + "/Conducenti.pro"));
        Q_UNUSED(before);
    }

    // A backup never lands where it would replace the program's own files or
    // be taken into the next backup; nothing is written then.
    void refusedTargets_data()
    {
        // Targets are relative to the program folder; "reason" is a substring expected in the
        // refusal message.
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("reason");
        QTest::newRow("archive") << "Conducenti.pro" << "\u00e8 un archivio di Tornevo";
        QTest::newRow("year file") << "out/2026.sca" << "\u00e8 un archivio di Tornevo";
        // Upper case and a subfolder still match the password store name.
        QTest::newRow("password store") << "out/UNINS000.DLL" << "\u00e8 un archivio di Tornevo";
        QTest::newRow("photo folder") << "Autoparco/copia.zip" << "nella cartella Autoparco";
        QTest::newRow("attachments folder") << "Documenti_Allegati/copia.zip" << "nella cartella Documenti_Allegati";
        QTest::newRow("a folder") << "Autoparco" << "nella cartella Autoparco";
        QTest::newRow("existing folder") << "out" << "non \u00e8 un file ordinario";
    }
    void refusedTargets()
    {
        QFETCH(QString, target);
        QFETCH(QString, reason);
        TempProgramFolder folder;
        fillFolder(folder.path());
        QDir().mkpath(folder.file("out"));
        const QMap<QString, QByteArray> before = contents(folder.path());
        const QString path = folder.file(target);
        // The result is tested for presence and then dereferenced to read the message.
        const auto refusal = Backup::targetRefusal(path);
        QVERIFY(refusal);
        QVERIFY2(refusal->contains(reason), qPrintable(*refusal));
        const Backup::Outcome made = Backup::create(path);
        QVERIFY(!made.ok);
        // create returns the same refusal, prefixed with "Attenzione: ".
        QCOMPARE(made.error, QStringLiteral("Attenzione: ") + *refusal);
        QCOMPARE(contents(folder.path()), before);
        // A zip in the folder's root is accepted.
        QVERIFY(!Backup::targetRefusal(folder.file("copia.zip")));
    }

    // An archive that another copy of the program keeps locked for writing is
    // not copied half rewritten: the backup waits, then gives up with a message.
    void lockedArchiveFailsTheBackup()
    {
        TempProgramFolder folder;
        fillFolder(folder.path());
        // The lock is taken on a separate descriptor of this same process.
        const int fd = ::open(QFile::encodeName(folder.file("Registro_Viaggi.pro")).constData(), O_RDWR);
        QVERIFY(fd >= 0);
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        // An OFD lock conflicts with other descriptors even within the same process, which a
        // classic POSIX lock would not. The zeroed struct gives start 0 and length 0, so the lock
        // covers the whole file.
        QCOMPARE(::fcntl(fd, F_OFD_SETLK, &lock), 0);
        QTemporaryDir out;
        const Backup::Outcome made = Backup::create(out.filePath("copia.zip"));
        ::close(fd);
        QVERIFY(!made.ok);
        QVERIFY2(made.error.contains("\"Registro_Viaggi.pro\""), qPrintable(made.error));
        QCOMPARE(QDir(out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        // A failed backup records no time.
        QVERIFY(Settings().value(Settings::kLastBackup).isEmpty());
    }

    // Cancelled at any point, a backup leaves nothing and replaces nothing.
    void cancelledBackupLeavesNothing_data()
    {
        // The callback returns permille < stopAt, so 0 cancels at the first report and 300 and 900
        // at later reports.
        QTest::addColumn<int>("stopAt");
        QTest::newRow("copying the archives") << 0;
        QTest::newRow("writing") << 300;
        QTest::newRow("reading back") << 900;
    }
    void cancelledBackupLeavesNothing()
    {
        QFETCH(int, stopAt);
        TempProgramFolder folder;
        fillFolder(folder.path());
        QTemporaryDir out;
        // A prior file at the target must survive a cancelled backup untouched.
        writeFile(out.filePath("copia.zip"), "previous");
        const Backup::Outcome made = Backup::create(out.filePath("copia.zip"), [&](int permille) {
            return permille < stopAt;
        });
        QVERIFY(!made.ok);
        QVERIFY(made.cancelled);
        // A cancellation is not reported as an error.
        QVERIFY(made.error.isEmpty());
        QCOMPARE(QDir(out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList { "copia.zip" });
        QCOMPARE(readFileBytes(out.filePath("copia.zip")), QByteArray("previous"));
    }

    // The backup before removals: once a day, into the remembered folder or the
    // program's own, and a failure stops the removal.
    void beforeRemovalOncePerDay()
    {
        TempProgramFolder folder;
        fillFolder(folder.path());
        const QString automatic = folder.file("Copie_di_sicurezza");
        // Removed so that the automatic folder holds only the zips made here.
        QFile::remove(automatic + "/vecchia.zip");
        Clock::setFixed(QDateTime(QDate(2026, 12, 13), QTime(10, 15)));
        QString error;
        QVERIFY(Backup::beforeRemoval(&error));
        QCOMPARE(zipsIn(automatic), QStringList { "Tornevo_prima_delle_eliminazioni_2026-12-13_1015.zip" });
        Clock::setFixed(QDateTime(QDate(2026, 12, 13), QTime(17, 0)));
        // Same day, later time: no second zip is made.
        QVERIFY(Backup::beforeRemoval(&error));
        QCOMPARE(zipsIn(automatic).size(), 1);
        // The last backup time stays at the first call's 10:15.
        QCOMPARE(Backup::lastBackup(), QDateTime(QDate(2026, 12, 13), QTime(10, 15)));
        // The folder the user chose last is not changed by an automatic backup.
        QVERIFY(Settings().value(Settings::kBackupFolder).isEmpty());

        QTemporaryDir chosen;
        // Once a folder is remembered, the automatic backup goes there instead.
        Settings().setValue(Settings::kBackupFolder, chosen.path());
        Clock::setFixed(QDateTime(QDate(2026, 12, 14), QTime(8, 5)));
        QVERIFY(Backup::beforeRemoval(&error));
        QCOMPARE(zipsIn(chosen.path()), QStringList { "Tornevo_prima_delle_eliminazioni_2026-12-14_0805.zip" });
        QCOMPARE(zipsIn(automatic).size(), 1);
    }
    void beforeRemovalFailureStopsTheRemoval()
    {
        TempProgramFolder folder;
        fillFolder(folder.path());
        // A plain file where the automatic folder would go makes the folder impossible to create.
        QDir(folder.file("Copie_di_sicurezza")).removeRecursively();
        writeFile(folder.file("Copie_di_sicurezza"), "a file where the folder would go");
        Clock::setFixed(QDateTime(QDate(2026, 12, 13), QTime(10, 15)));
        QString error;
        QVERIFY(!Backup::beforeRemoval(&error));
        QVERIFY2(error.startsWith(QStringLiteral("Attenzione: non \u00e8 stato possibile eseguire la copia di "
                                                 "sicurezza che precede la prima eliminazione del giorno")),
            qPrintable(error));
        // The day is not marked as done after the failure.
        QVERIFY(Settings().value(Settings::kRemovalBackupDay).isEmpty());
    }

    void emptyFolderHasNothingToBackUp()
    {
        // A fresh TempProgramFolder with no files has no archives to back up.
        TempProgramFolder folder;
        QTemporaryDir out;
        const Backup::Outcome made = Backup::create(out.filePath("copia.zip"));
        QVERIFY(!made.ok);
        QVERIFY(made.error.contains(QStringLiteral("non ci sono archivi")));
        QCOMPARE(QDir(out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }

    void lastBackupTextAndSuggestion()
    {
        TempProgramFolder folder;
        const QDateTime now(QDate(2026, 12, 13), QTime(9, 0));
        // With no record, the message says none was made yet and a backup is suggested.
        QCOMPARE(Backup::lastBackupText(Backup::lastBackup()), QStringLiteral("Nessuna copia di sicurezza \u00e8 stata ancora eseguita"));
        QVERIFY(Backup::backupSuggested(Backup::lastBackup(), now));
        Settings().setValue(Settings::kLastBackup, "2026-12-07T09:30:00");
        QCOMPARE(Backup::lastBackupText(Backup::lastBackup()), QStringLiteral("Ultima copia di sicurezza: 07/12/2026 09:30"));
        // A backup 5 days 23 hours 30 minutes before `now` is not suggested.
        QVERIFY(!Backup::backupSuggested(Backup::lastBackup(), now));
        Settings().setValue(Settings::kLastBackup, "2026-12-06T08:59:00");
        // One 7 days and 1 minute old is, so the cutoff lies between those two ages.
        QVERIFY(Backup::backupSuggested(Backup::lastBackup(), now));
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestBackup)
#include "tst_backup.moc"
