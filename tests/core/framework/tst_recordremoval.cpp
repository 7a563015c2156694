#include "TestSupport.h"
#include "fleet/VehiclePhotos.h"
#include "framework/ProgramFolder.h"
#include "framework/RecordFile.h"
#include "framework/RecordRemoval.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <atomic>
#include <map>
#include <thread>

// Removing a record: the archive's bytes, the photos that follow their
// vehicles, and a removal stopped after each of its steps, by a failure or by
// a kill, which must leave the old or the new state and nothing in between.
class TestRecordRemoval : public QObject
{
    Q_OBJECT

public:
    // What a killed process leaves: no clean-up runs, only descriptors close.
    struct Killed { };

private:
    static constexpr int kSize = 16;
    using Photos = std::map<qint64, QByteArray>; // position -> bytes

    static QByteArray record(int n) { return QByteArray(kSize, char('A' + n)); }

    static QByteArray archiveOf(const QList<int> &records)
    {
        QByteArray bytes;
        for (const int n : records)
            bytes += record(n);
        return bytes;
    }

    static QString archivePath() { return ProgramFolder::file(QStringLiteral("Parco_Automezzi.pro")); }

    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(bytes), bytes.size());
    }

    // Records 0..count-1 and a photo "photo <n>" for each position listed.
    static void makeFleet(int count, const QList<qint64> &withPhoto)
    {
        QList<int> records;
        for (int i = 0; i < count; ++i)
            records.append(i);
        writeFile(archivePath(), archiveOf(records));
        QVERIFY(QDir().mkpath(VehiclePhotos::folder()));
        for (const qint64 position : withPhoto)
            writeFile(VehiclePhotos::path(QString::number(position)), "photo " + QByteArray::number(position));
    }

    static Photos photosOnDisk()
    {
        Photos photos;
        const QStringList names = QDir(VehiclePhotos::folder()).entryList(QDir::Files);
        for (const QString &name : names) {
            const QString digits = name.mid(15, name.size() - 19);
            if (name.startsWith(QStringLiteral("Scheda_Veicolo_")) && QString::number(digits.toLongLong()) == digits)
                photos[digits.toLongLong()] = readFileBytes(VehiclePhotos::folder() + u'/' + name);
        }
        return photos;
    }

    // The state after removing the record at `index` from `records` with `photos`.
    static QByteArray withoutRecord(QByteArray bytes, qint64 index) { return bytes.remove(index * kSize, kSize); }
    static Photos withoutPhoto(const Photos &photos, qint64 removed)
    {
        Photos after;
        for (const auto &[position, bytes] : photos) {
            if (position < removed)
                after[position] = bytes;
            else if (position > removed)
                after[position - 1] = bytes;
        }
        return after;
    }

    static void remove(qint64 index)
    {
        const RecordRemoval::PositionalFiles photos = VehiclePhotos::positionalFiles();
        RecordRemoval::remove(RecordFile(archivePath(), kSize), index, &photos);
    }

    static QStringList leftovers()
    {
        QStringList found;
        for (const QString &path : { RecordRemoval::journalPath(archivePath()), RecordRemoval::newArchivePath(archivePath()),
                 RecordRemoval::stagingFolder(VehiclePhotos::folder()) }) {
            if (QFileInfo::exists(path))
                found.append(QFileInfo(path).fileName());
        }
        return found;
    }

private slots:
    void cleanup() { RecordRemoval::setCheckpoint({}); }

    void removesWithPhotosFollowing_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<qint64>>("withPhoto");
        QTest::addColumn<qint64>("index");

        QTest::newRow("first") << 5 << QList<qint64> { 1, 2, 3, 4, 5 } << qint64(0);
        QTest::newRow("middle") << 5 << QList<qint64> { 1, 2, 3, 4, 5 } << qint64(2);
        QTest::newRow("last") << 5 << QList<qint64> { 1, 2, 3, 4, 5 } << qint64(4);
        QTest::newRow("gaps, removed one without photo") << 6 << QList<qint64> { 1, 3, 4, 6 } << qint64(1);
        QTest::newRow("gaps, next one without photo") << 6 << QList<qint64> { 1, 2, 4, 6 } << qint64(1);
        QTest::newRow("only record") << 1 << QList<qint64> { 1 } << qint64(0);
        QTest::newRow("no photos") << 3 << QList<qint64> {} << qint64(1);
    }

    void removesWithPhotosFollowing()
    {
        QFETCH(int, count);
        QFETCH(QList<qint64>, withPhoto);
        QFETCH(qint64, index);
        TempProgramFolder folder;
        makeFleet(count, withPhoto);
        // Files that are not a position's photo stay as they are.
        writeFile(VehiclePhotos::folder() + QStringLiteral("/Scheda_Veicolo_03.jpg"), "not a position");
        writeFile(VehiclePhotos::folder() + QStringLiteral("/altro.txt"), "other");
        const QByteArray before = readFileBytes(archivePath());
        const Photos photosBefore = photosOnDisk();

        remove(index);

        QCOMPARE(readFileBytes(archivePath()), withoutRecord(before, index));
        QCOMPARE(photosOnDisk(), withoutPhoto(photosBefore, index + 1));
        QCOMPARE(readFileBytes(VehiclePhotos::folder() + QStringLiteral("/Scheda_Veicolo_03.jpg")), QByteArray("not a position"));
        QCOMPARE(readFileBytes(VehiclePhotos::folder() + QStringLiteral("/altro.txt")), QByteArray("other"));
        QCOMPARE(leftovers(), QStringList());
        QCOMPARE(RecordFile(archivePath(), kSize).count(), count - 1);
    }

    // An incomplete tail stays after the last whole record; the folder of a
    // fleet without photos is not made.
    void keepsTailAndMakesNoPhotoFolder()
    {
        TempProgramFolder folder;
        writeFile(archivePath(), archiveOf({ 0, 1, 2 }) + "tail");
        RecordRemoval::remove(RecordFile(archivePath(), kSize), 1);
        QCOMPARE(readFileBytes(archivePath()), archiveOf({ 0, 2 }) + "tail");
        const RecordRemoval::PositionalFiles photos = VehiclePhotos::positionalFiles();
        RecordRemoval::remove(RecordFile(archivePath(), kSize), 0, &photos);
        QCOMPARE(readFileBytes(archivePath()), archiveOf({ 2 }) + "tail");
        QVERIFY(!QFileInfo::exists(VehiclePhotos::folder()));
    }

    void positionOutsideTheArchiveChangesNothing_data()
    {
        QTest::addColumn<qint64>("index");
        QTest::newRow("past the end") << qint64(3);
        QTest::newRow("negative") << qint64(-1);
    }

    void positionOutsideTheArchiveChangesNothing()
    {
        QFETCH(qint64, index);
        TempProgramFolder folder;
        makeFleet(3, { 1, 2, 3 });
        const QByteArray before = readFileBytes(archivePath());
        const Photos photosBefore = photosOnDisk();
        QVERIFY_THROWS_EXCEPTION(FileError, remove(index));
        QCOMPARE(readFileBytes(archivePath()), before);
        QCOMPARE(photosOnDisk(), photosBefore);
        QCOMPARE(leftovers(), QStringList());
    }

    void stopsAfterEachStep_data()
    {
        QTest::addColumn<RecordRemoval::Step>("step");
        QTest::addColumn<bool>("kill");
        QTest::addColumn<bool>("decided"); // the removal happens in the end

        const std::pair<RecordRemoval::Step, const char *> steps[] = {
            { RecordRemoval::Step::ArchiveWritten, "archive written" },
            { RecordRemoval::Step::FilesStaged, "photos staged" },
            { RecordRemoval::Step::JournalWritten, "journal written" },
            { RecordRemoval::Step::ArchiveReplaced, "archive replaced" },
            { RecordRemoval::Step::FirstFileMoved, "first photo moved" },
            { RecordRemoval::Step::FilesMoved, "photos moved" },
            { RecordRemoval::Step::FilesDeleted, "photos deleted" },
        };
        for (const auto &[step, name] : steps) {
            const bool decided = step >= RecordRemoval::Step::JournalWritten;
            QTest::addRow("failure after %s", name) << step << false << decided;
            QTest::addRow("kill after %s", name) << step << true << decided;
        }
    }

    void stopsAfterEachStep()
    {
        QFETCH(RecordRemoval::Step, step);
        QFETCH(bool, kill);
        QFETCH(bool, decided);
        TempProgramFolder folder;
        // Photos 2, 3 and 4 move, photo 5 goes with no successor: every step has work.
        makeFleet(5, { 1, 2, 3, 4, 5 });
        const QByteArray before = readFileBytes(archivePath());
        const Photos photosBefore = photosOnDisk();
        const qint64 index = 1;

        bool reached = false;
        RecordRemoval::setCheckpoint([&](RecordRemoval::Step at) {
            if (at != step)
                return;
            reached = true;
            if (kill)
                throw Killed {};
            throw FileError("injected");
        });
        bool failed = false;
        try {
            remove(index);
        } catch (const FileError &) {
            failed = true;
        } catch (const Killed &) {
            failed = true;
        }
        RecordRemoval::setCheckpoint({});
        QVERIFY(reached);
        QVERIFY(failed);
        // A failure before the removal was decided cleans up at once.
        if (!kill && !decided) {
            QCOMPARE(leftovers(), QStringList());
            QCOMPARE(readFileBytes(archivePath()), before);
            QCOMPARE(photosOnDisk(), photosBefore);
        }

        // The next use of the archive, here or in a copy started anew.
        QCOMPARE(RecordFile(archivePath(), kSize).count(), decided ? 4 : 5);
        const QByteArray expected = decided ? withoutRecord(before, index) : before;
        const Photos expectedPhotos = decided ? withoutPhoto(photosBefore, index + 1) : photosBefore;
        QCOMPARE(readFileBytes(archivePath()), expected);
        QCOMPARE(photosOnDisk(), expectedPhotos);
        QVERIFY(!RecordRemoval::pending(archivePath()));

        // What was left behind does not stand in the way of the next removal.
        remove(0);
        QCOMPARE(readFileBytes(archivePath()), withoutRecord(expected, 0));
        QCOMPARE(photosOnDisk(), withoutPhoto(expectedPhotos, 1));
        QCOMPARE(leftovers(), QStringList());
    }

    // A write after a removal was decided and cut short lands in the new
    // archive, not in the old one that the removal is about to replace.
    void writeFinishesAnInterruptedRemovalFirst()
    {
        TempProgramFolder folder;
        makeFleet(3, { 1, 2, 3 });
        RecordRemoval::setCheckpoint([](RecordRemoval::Step at) {
            if (at == RecordRemoval::Step::JournalWritten)
                throw Killed {};
        });
        QVERIFY_THROWS_EXCEPTION(Killed, remove(0));
        RecordRemoval::setCheckpoint({});
        QVERIFY(RecordRemoval::pending(archivePath()));
        const RecordFile file(archivePath(), kSize);
        QCOMPARE(file.append(record(9)), qint64(3));
        QCOMPARE(readFileBytes(archivePath()), archiveOf({ 1, 2, 9 }));
        QCOMPARE(photosOnDisk(), (Photos { { 1, "photo 2" }, { 2, "photo 3" } }));
        QCOMPARE(leftovers(), QStringList());
    }

    // An append that opened the archive while a removal held it waits, and then
    // writes into the archive that took the old one's name.
    void appendWaitingForARemovalLandsInTheNewArchive()
    {
        TempProgramFolder folder;
        makeFleet(3, {});
        std::atomic<bool> copied { false };
        RecordRemoval::setCheckpoint([&](RecordRemoval::Step at) {
            if (at != RecordRemoval::Step::ArchiveWritten)
                return;
            copied = true;
            QThread::msleep(300); // the append below opens the old file and waits
        });
        std::thread remover([] { RecordRemoval::remove(RecordFile(archivePath(), kSize), 0); });
        while (!copied)
            QThread::msleep(1);
        const qint64 position = RecordFile(archivePath(), kSize).append(record(9));
        remover.join();
        QCOMPARE(position, qint64(3));
        QCOMPARE(readFileBytes(archivePath()), archiveOf({ 1, 2, 9 }));
    }
};

Q_DECLARE_METATYPE(RecordRemoval::Step)

QTEST_GUILESS_MAIN(TestRecordRemoval)
#include "tst_recordremoval.moc"
