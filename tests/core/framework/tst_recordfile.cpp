#include "TestSupport.h"
#include "fleet/SchedaVeicolo.h"
#include "framework/ProgramFolder.h"
#include "framework/RecordFile.h"

#include <QProcess>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <thread>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

// Record files on disk: layout of the bytes, counting, rewriting and appending,
// failures, and two processes appending at once.
class TestRecordFile : public QObject
{
    Q_OBJECT

private:
    static QByteArray record(int size, char fill) { return QByteArray(size, fill); }

private slots:
    void cleanup()
    {
        RecordFile::setFaults({});
        RecordFile::setReadsCreateMissing(true);
    }

    void shortStringBytes()
    {
        auto vehicle = SchedaVeicolo::make();
        vehicle.put("Tipo", QStringLiteral("  Autovettura \t"));
        vehicle.put("Targa", QStringLiteral("AB123CDXYZ12TOOLONG"));
        vehicle.put("Note", QStringLiteral("Città Ж"));
        const QByteArray &b = vehicle.bytes();
        QCOMPARE(b.size(), 3410);
        QCOMPARE(b.mid(0, 12), QByteArray("\x0b" "Autovettura"));
        QCOMPARE(b.mid(204, 13), QByteArray("\x0c" "AB123CDXYZ12"));
        QCOMPARE(int(b.at(217)), 0);
        QCOMPARE(b.mid(1653, 8), QByteArray("\x07" "Citt\xE0 ?"));
        QCOMPARE(vehicle.get("Note"), QStringLiteral("Città ?"));
    }

    void oversizeLengthByteReadsAsWidth()
    {
        QByteArray bytes(3410, 'X');
        bytes[204] = char(200);  // plate is 12 wide
        const auto vehicle = SchedaVeicolo::fromBytes(bytes);
        QCOMPARE(vehicle.get("Targa"), QStringLiteral("XXXXXXXXXXXX"));
    }

    void missingFileIsCreatedEmpty()
    {
        TempProgramFolder folder;
        RecordFile file(folder.file(QStringLiteral("A.pro")), 10);
        QCOMPARE(file.count(), 0);
        QVERIFY(QFile::exists(folder.file(QStringLiteral("A.pro"))));
        QCOMPARE(QFileInfo(folder.file(QStringLiteral("A.pro"))).size(), 0);
    }

    // A process that only reads finds a missing archive empty and leaves the
    // folder as it was; its writes still create the file.
    void readsCanLeaveAMissingFileMissing()
    {
        TempProgramFolder folder;
        RecordFile::setReadsCreateMissing(false);
        const QString path = folder.file(QStringLiteral("A.pro"));
        RecordFile file(path, 10);
        QCOMPARE(file.count(), 0);
        int visited = 0;
        QVERIFY(file.scan([&visited](qint64, const QByteArray &) {
                        ++visited;
                        return RecordFile::Step::Next;
                    })
                    .clean());
        const RecordFile::PartsScan parts = file.scanParts(2, [&visited](int, qint64, const char *) {
            ++visited;
            return RecordFile::Step::Next;
        });
        QVERIFY(parts.tally.clean());
        QVERIFY(parts.parts >= 1);
        QVERIFY_THROWS_EXCEPTION(FileError, file.read(0));
        file.touch();
        QCOMPARE(visited, 0);
        QVERIFY(!QFileInfo::exists(path));

        QCOMPARE(file.append(record(10, 'a')), 1);
        QCOMPARE(file.count(), 1);
        QCOMPARE(file.read(0), record(10, 'a'));
    }

    // With a lock held elsewhere for good, a scan of many blocks waits the few
    // seconds once in all, then reads every block without the lock.
    void scanWaitsForLocksOnceInAll()
    {
        TempProgramFolder folder;
        constexpr int kSize = 1024 * 1024; // one record a block
        constexpr int kRecords = 6;
        const RecordFile file(folder.file(QStringLiteral("A.pro")), kSize);
        for (int i = 0; i < kRecords; ++i)
            file.append(record(kSize, char('a' + i)));
        RecordFile::setFaults({ {}, [] { return EAGAIN; }, {} });

        QElapsedTimer clock;
        clock.start();
        QString seen;
        QVERIFY(file.scan([&seen](qint64, const QByteArray &data) {
                        seen += QChar(data.at(0));
                        return RecordFile::Step::Next;
                    })
                    .clean());
        QCOMPARE(seen, QStringLiteral("abcdef"));
        QVERIFY2(clock.elapsed() < 2 * RecordFile::kLockWaitMs, qPrintable(QString::number(clock.elapsed())));

        clock.restart();
        std::atomic<int> visited { 0 };
        const RecordFile::PartsScan parts = file.scanParts(2, [&visited](int, qint64, const char *) {
            ++visited;
            return RecordFile::Step::Next;
        });
        QCOMPARE(parts.parts, 2);
        QCOMPARE(visited.load(), kRecords);
        QVERIFY2(clock.elapsed() < 2 * RecordFile::kLockWaitMs, qPrintable(QString::number(clock.elapsed())));
    }

    // A reader that only looks finds a missing file empty and leaves none
    // behind; the first write still creates it.
    void lookingLeavesNoFile()
    {
        TempProgramFolder folder;
        const QString path = folder.file(QStringLiteral("A.pro"));
        const RecordFile file(path, 10, RecordFile::Missing::LooksEmpty);
        QCOMPARE(file.count(), 0);
        int visited = 0;
        QVERIFY(file.scan([&](qint64, const QByteArray &) {
                        ++visited;
                        return RecordFile::Step::Next;
                    }).clean());
        QCOMPARE(file.scanParts(2, [&](int, qint64, const char *) {
                         ++visited;
                         return RecordFile::Step::Next;
                     }).tally.unreadable(),
            0);
        QVERIFY_THROWS_EXCEPTION(FileError, file.read(0));
        QCOMPARE(visited, 0);
        QVERIFY(!QFile::exists(path));
        QCOMPARE(file.append(QByteArray(10, 'x')), 1);
        QCOMPARE(file.count(), 1);
        QCOMPARE(file.read(0), QByteArray(10, 'x'));
    }

    void shortTailIsIgnored()
    {
        TempProgramFolder folder;
        const QString path = folder.file(QStringLiteral("A.pro"));
        QFile raw(path);
        QVERIFY(raw.open(QIODevice::WriteOnly));
        raw.write(QByteArray(25, 'a'));
        raw.close();
        RecordFile file(path, 10);
        QCOMPARE(file.count(), 2);
        // An append lands right after the last whole record.
        QCOMPARE(file.append(record(10, 'b')), 3);
        QCOMPARE(readFileBytes(path), QByteArray(20, 'a') + QByteArray(10, 'b'));
    }

    void rewriteLeavesOthersUntouched()
    {
        TempProgramFolder folder;
        const QString path = folder.file(QStringLiteral("A.pro"));
        RecordFile file(path, 4);
        for (char c : {'1', '2', '3', '4', '5'})
            file.append(record(4, c));
        file.write(2, record(4, 'x'));
        QCOMPARE(readFileBytes(path), QByteArray("11112222xxxx44445555"));
        QCOMPARE(file.append(record(4, '6')), 6);
        QCOMPARE(file.read(5), record(4, '6'));
        QVERIFY_THROWS_EXCEPTION(FileError, file.read(6));
        QVERIFY_THROWS_EXCEPTION(FileError, file.write(8, record(4, 'z')));
        QVERIFY_THROWS_EXCEPTION(FileError, file.write(0, record(3, 'z')));
    }

    void scanVisitsInOrderAndStops()
    {
        TempProgramFolder folder;
        RecordFile file(folder.file(QStringLiteral("A.pro")), 3);
        for (int i = 0; i < 150; ++i)
            file.append(QByteArray::number(i).rightJustified(3, '0'));
        QList<QByteArray> seen;
        const ScanTally tally = file.scan([&](qint64 index, const QByteArray &r) {
            if (r != QByteArray::number(index).rightJustified(3, '0'))
                return RecordFile::Step::Stop;
            seen.append(QByteArray(r.constData(), r.size()));
            return index < 99 ? RecordFile::Step::Next : RecordFile::Step::Stop;
        });
        QCOMPARE(seen.size(), 100);
        QVERIFY(tally.clean());
        QVERIFY(tally.message().isEmpty());
    }

    // Records the visitor cannot read are skipped and counted, and the scan
    // goes on to the end, over block boundaries.
    void scanSkipsUnreadableAndCounts_data()
    {
        QTest::addColumn<QList<int>>("bad");
        QTest::addColumn<QString>("message");
        QTest::newRow("one") << QList<int> { 700 }
                             << QStringLiteral("Attenzione: una scheda dell'archivio non è stata letta perché "
                                               "danneggiata (scheda n. 701) ed è stata saltata.\n\r\n\r"
                                               "Tutte le altre schede sono state lette regolarmente.");
        QTest::newRow("three") << QList<int> { 0, 350, 1199 }
                               << QStringLiteral("Attenzione: 3 schede dell'archivio non sono state lette perché "
                                                 "danneggiate (schede n. 1, 351, 1200) e sono state saltate.\n\r\n\r"
                                                 "Tutte le altre schede sono state lette regolarmente.");
        QTest::newRow("many") << QList<int> { 1, 2, 3, 4, 5, 6, 7 }
                              << QStringLiteral("Attenzione: 7 schede dell'archivio non sono state lette perché "
                                                "danneggiate (schede n. 2, 3, 4, 5, 6 e altre) e sono state "
                                                "saltate.\n\r\n\rTutte le altre schede sono state lette regolarmente.");
    }
    void scanSkipsUnreadableAndCounts()
    {
        QFETCH(QList<int>, bad);
        QFETCH(QString, message);
        TempProgramFolder folder;
        // 1200 records of 3000 bytes: several read blocks.
        QFile raw(folder.file(QStringLiteral("A.pro")));
        QVERIFY(raw.open(QIODevice::WriteOnly));
        for (int i = 0; i < 1200; ++i)
            raw.write(QByteArray(3000, bad.contains(i) ? 'x' : 'o'));
        raw.close();
        RecordFile file(raw.fileName(), 3000);
        int good = 0;
        const ScanTally tally = file.scan([&](qint64, const QByteArray &r) {
            if (r.front() == 'x')
                return RecordFile::Step::Unreadable;
            ++good;
            return RecordFile::Step::Next;
        });
        QCOMPARE(good, 1200 - int(bad.size()));
        QCOMPARE(tally.unreadable(), bad.size());
        QCOMPARE(tally.message(), message);
    }

    // Root ignores permission bits, so an unusable folder is one that does not
    // exist, or an archive name taken by a folder.
    void unusableFolderFails()
    {
        TempProgramFolder folder;
        RecordFile missingFolder(folder.file(QStringLiteral("nope/A.pro")), 4);
        QVERIFY_THROWS_EXCEPTION(FileError, missingFolder.count());
        QVERIFY_THROWS_EXCEPTION(FileError, missingFolder.append(record(4, 'a')));
        QDir(folder.path()).mkdir(QStringLiteral("B.pro"));
        RecordFile directory(folder.file(QStringLiteral("B.pro")), 4);
        QVERIFY_THROWS_EXCEPTION(FileError, directory.scan([](qint64, const QByteArray &) { return RecordFile::Step::Next; }));
    }

    // A file the system opens for reading only is read, and a write fails
    // without emptying it. Root may open any file for writing, so the refusal
    // is also forced through the opener.
    void readOnlyArchiveIsReadNotEmptied()
    {
        TempProgramFolder folder;
        const QString path = folder.file(QStringLiteral("A.pro"));
        RecordFile file(path, 4);
        file.append(record(4, 'a'));
        QFile::setPermissions(path, QFileDevice::ReadOwner);
        QList<int> modes;
        RecordFile::setFaults({[&modes](int flags) {
                                   modes.append(flags & O_ACCMODE);
                                   return (flags & O_ACCMODE) == O_RDONLY ? 0 : EACCES;
                               },
                               {}, {}});
        QCOMPARE(file.count(), 1);
        QCOMPARE(file.read(0), record(4, 'a'));
        QVERIFY_THROWS_EXCEPTION(FileError, file.append(record(4, 'b')));
        QVERIFY_THROWS_EXCEPTION(FileError, file.write(0, record(4, 'b')));
        QCOMPARE(readFileBytes(path), record(4, 'a'));
        QVERIFY(modes.contains(O_RDONLY));
    }

    // A read error inside a block loses only the records it really hits: the
    // scan reads the block again record by record and counts what it cannot get.
    void readErrorsKeepTheOtherRecords()
    {
        TempProgramFolder folder;
        constexpr int kSize = 3000;
        QFile raw(folder.file(QStringLiteral("A.pro")));
        QVERIFY(raw.open(QIODevice::WriteOnly));
        for (int i = 0; i < 1200; ++i)
            raw.write(QByteArray::number(i).leftJustified(kSize, '.'));
        raw.close();
        const QList<qint64> bad = {2, 400, 1199};
        RecordFile::setFaults({{}, {}, [&bad](qint64 offset, qint64 size) {
                                   for (qint64 index : bad) {
                                       if (offset < (index + 1) * kSize && index * kSize < offset + size)
                                           return EIO;
                                   }
                                   return 0;
                               }});
        RecordFile file(raw.fileName(), kSize);
        QList<qint64> seen;
        const ScanTally tally = file.scan([&](qint64 index, const QByteArray &r) {
            if (r != QByteArray::number(index).leftJustified(kSize, '.'))
                return RecordFile::Step::Stop;
            seen.append(index);
            return RecordFile::Step::Next;
        });
        QCOMPARE(seen.size(), 1197);
        QCOMPARE(seen.first(), 0);
        QCOMPARE(seen.last(), 1198);
        for (qint64 index : bad)
            QVERIFY(!seen.contains(index));
        QCOMPARE(tally.unreadable(), 3);
        QCOMPARE(tally.firstPositions(), (QList<qint64>{3, 401, 1200}));
        QVERIFY_THROWS_EXCEPTION(FileError, file.read(400));
        QCOMPARE(file.read(401), QByteArray("401").leftJustified(kSize, '.'));
    }

    // Only a regular file is an archive: a link to a device would swallow every
    // record and report success, and a pipe would block the window for ever.
    void onlyRegularFilesAreArchives_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("refuseWriteOpen");
        QTest::newRow("link to a device") << "device" << false;
        QTest::newRow("pipe") << "pipe" << false;
        QTest::newRow("pipe opened for reading only") << "pipe" << true;
    }
    void onlyRegularFilesAreArchives()
    {
        QFETCH(QString, kind);
        QFETCH(bool, refuseWriteOpen);
        TempProgramFolder folder;
        const QString path = folder.file(QStringLiteral("Parco_Automezzi.pro"));
        const QByteArray name = QFile::encodeName(path);
        if (kind == QLatin1String("device"))
            QVERIFY(QFile::link(QStringLiteral("/dev/null"), path));
        else
            QCOMPARE(::mkfifo(name.constData(), 0644), 0);
        if (refuseWriteOpen)
            RecordFile::setFaults({[](int flags) { return (flags & O_ACCMODE) == O_RDONLY ? 0 : EACCES; }, {}, {}});

        // Should an open block on the pipe, a writer coming after a few seconds
        // lets it go on, and the test fails instead of hanging.
        std::promise<void> done;
        auto unblocked = std::async(std::launch::async, [&name, finished = done.get_future()]() {
            if (finished.wait_for(std::chrono::seconds(5)) == std::future_status::ready)
                return false;
            const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
            return true;
        });
        RecordFile file(path, 4);
        QVERIFY_THROWS_EXCEPTION(FileError, file.count());
        QVERIFY_THROWS_EXCEPTION(FileError, file.append(record(4, 'a')));
        QVERIFY_THROWS_EXCEPTION(FileError, file.write(0, record(4, 'a')));
        QVERIFY_THROWS_EXCEPTION(FileError, file.scan([](qint64, const QByteArray &) { return RecordFile::Step::Next; }));
        done.set_value();
        QVERIFY(!unblocked.get());
        QCOMPARE(QFileInfo(path).isSymLink(), kind == QLatin1String("device"));
    }

    // Another copy of the program holding the lock: the write gives up after a
    // bounded wait and changes nothing; readers go on meanwhile.
    void lockHeldElsewhereFailsTheWrite()
    {
        TempProgramFolder folder;
        const QString path = folder.file(QStringLiteral("A.pro"));
        RecordFile file(path, 4);
        file.append(record(4, 'a'));
        QProcess holder;
        holder.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--hold-lock"), path});
        QVERIFY(holder.waitForReadyRead(20000));
        QCOMPARE(holder.readLine().trimmed(), QByteArray("locked"));

        QVERIFY_THROWS_EXCEPTION(FileError, file.append(record(4, 'b')));
        QVERIFY_THROWS_EXCEPTION(FileError, file.write(0, record(4, 'b')));
        QCOMPARE(file.count(), 1);
        QCOMPARE(file.read(0), record(4, 'a'));
        QCOMPARE(readFileBytes(path), record(4, 'a'));

        holder.kill();
        QVERIFY(holder.waitForFinished(20000));
        QCOMPARE(file.append(record(4, 'b')), 2);
    }

    // A share that keeps no locks is written without one rather than refused.
    void fileSystemWithoutLocksIsWritten()
    {
        TempProgramFolder folder;
        const QString path = folder.file(QStringLiteral("A.pro"));
        RecordFile file(path, 4);
        int attempts = 0;
        RecordFile::setFaults({{}, [&attempts]() {
                                   ++attempts;
                                   return ENOLCK;
                               },
                               {}});
        QCOMPARE(file.append(record(4, 'a')), 1);
        QCOMPARE(file.append(record(4, 'b')), 2);
        file.write(0, record(4, 'c'));
        QCOMPARE(readFileBytes(path), record(4, 'c') + record(4, 'b'));
        QCOMPARE(attempts, 3);
    }

    // A record rewritten while it is read is seen whole, old or new, never a
    // mix: by read(), by a scan and by the scan's parallel runs.
    void readsNeverSeeHalfARewrite()
    {
        TempProgramFolder folder;
        const QString path = folder.file(QStringLiteral("Torn.pro"));
        // Records of many pages each, so that without the lock a read that
        // meets a rewrite is likely to take some pages of each.
        constexpr int kSize = 256 * 1024;
        constexpr int kRecords = 4;
        const RecordFile file(path, kSize);
        for (int i = 0; i < kRecords; ++i)
            file.append(QByteArray(kSize, 'a'));
        std::atomic<bool> done { false };
        std::thread writer([&] {
            for (int n = 0; !done.load(); ++n)
                file.write(n % kRecords, QByteArray(kSize, "ab"[(n / kRecords) % 2]));
        });
        auto whole = [](const char *r) { return std::all_of(r, r + kSize, [r](char c) { return c == r[0]; }); };
        int torn = 0;
        for (int round = 0; round < 100; ++round) {
            torn += !whole(file.read(round % kRecords).constData());
            file.scan([&](qint64, const QByteArray &r) {
                torn += !whole(r.constData());
                return RecordFile::Step::Next;
            });
            std::atomic<int> tornInParts { 0 };
            file.scanParts(2, [&](int, qint64, const char *r) {
                tornInParts += !whole(r);
                return RecordFile::Step::Next;
            });
            torn += tornInParts;
        }
        done = true;
        writer.join();
        QCOMPARE(torn, 0);
    }

    void concurrentAppendsAreAllKept()
    {
        TempProgramFolder folder;
        const QString path = folder.file(QStringLiteral("Shared.pro"));
        constexpr int kPerProcess = 3000;
        QList<QProcess *> workers;
        for (char tag : {'A', 'B'}) {
            auto *p = new QProcess(this);
            p->start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--append-worker"), path, QString(QLatin1Char(tag)), QString::number(kPerProcess)});
            workers.append(p);
        }
        for (QProcess *p : workers) {
            QVERIFY(p->waitForFinished(120000));
            QCOMPARE(p->exitCode(), 0);
        }
        RecordFile file(path, 64);
        QCOMPARE(file.count(), 2 * kPerProcess);
        QSet<QByteArray> seen;
        file.scan([&](qint64, const QByteArray &r) {
            // Every record whole: one tag repeated, then its sequence number.
            const QByteArray tag = r.left(1);
            if (r.left(48) != tag.repeated(48))
                return RecordFile::Step::Stop;
            seen.insert(QByteArray(r.constData(), r.size()));
            return RecordFile::Step::Next;
        });
        QCOMPARE(seen.size(), 2 * kPerProcess);
    }
};

static int appendWorker(const QString &path, char tag, int count)
{
    RecordFile file(path, 64);
    for (int i = 0; i < count; ++i) {
        QByteArray r = QByteArray(48, tag) + QByteArray::number(i).rightJustified(16, '0');
        file.append(r);
    }
    return 0;
}

// Holds the write lock of `path` until killed, as a copy of the program stuck
// on a shared folder would.
static int holdLock(const char *path)
{
    const int fd = ::open(path, O_RDWR);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (fd < 0 || ::fcntl(fd, F_SETLKW, &lock) != 0)
        return 1;
    std::fputs("locked\n", stdout);
    std::fflush(stdout);
    for (;;)
        ::pause();
}

int main(int argc, char *argv[])
{
    if (argc == 3 && qstrcmp(argv[1], "--hold-lock") == 0)
        return holdLock(argv[2]);
    if (argc == 5 && qstrcmp(argv[1], "--append-worker") == 0)
        return appendWorker(QString::fromLocal8Bit(argv[2]), argv[3][0], atoi(argv[4]));
    QCoreApplication app(argc, argv);
    TestRecordFile test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_recordfile.moc"
