/*
 * Tests record removal in the four archive editors: vehicles, drivers, trips and appointments.
 * Each test writes records into a temporary program folder, opens the matching editor, moves to a
 * position and triggers Elimina with the button or with Ctrl+Delete. MessageRecorder captures the
 * confirmation question and answers it. The checks compare the archive's raw bytes before and
 * after, the sheet shown next, the photos renamed so they follow their vehicles, and the single
 * zip backup made per day. RecordRemoval::setCheckpoint injects a one-time failure at a chosen
 * step, to check either a full rollback or a completed removal. init fixes the clock and silences
 * sounds, and cleanup undoes this.
 */
#include "../trips/TripArchive.h"
#include "AppointmentArchive.h"
#include "DriverArchive.h"
#include "TestSupport.h"
#include "VehicleArchive.h"

#include "drivers/Anagrafica.h"
#include "fleet/Autoparco.h"
#include "framework/Clock.h"
#include "framework/FieldEdit.h"
#include "framework/ProgramFolder.h"
#include "framework/RecordEditor.h"
#include "framework/RecordRemoval.h"
#include "framework/Settings.h"
#include "framework/WindowRegistry.h"
#include "scheduler/AlertSound.h"
#include "scheduler/Scadenzario.h"
#include "trips/Servizi.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

namespace {

// Chooses which editor, archive file and test data open() and subjectOf() use.
enum class Archive { Vehicles, Drivers, Trips, Appointments };

// The expected question must match exactly: %1 is Subject::named filled in for the record, and %2
// is its position.
const QString kQuestion = QStringLiteral("Eliminare definitivamente dall'archivio %1 (scheda n. %2)?\n\r\n\r"
                                         "Le schede successive scaleranno di una posizione.");

// Installed through AlertSound::setFactory so that no real audio plays during tests; play reports
// success.
class SilentSound : public AlertSound {
public:
    bool play(const QUrl &) override { return true; }
    void stop() override { }
};

// What a test needs to know of one editor and its archive.
struct Subject {
    // The field name that fieldText reads back, to tell which record the sheet shows.
    std::string_view field; // the field that tells the records apart
    // %1 is the record number, so vehicle 2 has the plate "AA002AA".
    QString value; // its value in record n (%1)
    // For trips and appointments the day is written "0%1", which gives a valid date only for n
    // from 1 to 9; the tests use at most 3.
    QString named; // how the question names record n (%1)
};

Subject subjectOf(Archive archive)
{
    switch (archive) {
    case Archive::Vehicles:
        return { "Targa", QStringLiteral("AA00%1AA"), QStringLiteral("il veicolo targato AA00%1AA") };
    case Archive::Drivers:
        return { "Conducente", QStringLiteral("Rossi Mario %1"), QStringLiteral("il conduttore Rossi Mario %1") };
    case Archive::Trips:
        return { "Luogo", QStringLiteral("Milano %1"), QStringLiteral("il viaggio del 0%1/03/2026 a Milano %1") };
    case Archive::Appointments:
        return { "Data", QStringLiteral("0%1/03/2026"), QStringLiteral("l'appuntamento del 0%1/03/2026 alle 09:30") };
    }
    // Reached only for a value outside the four enumerators.
    return {};
}

// Gives a 64×48 picture in one colour, so a photo can be identified both by its bytes and by a
// pixel's colour.
QImage solid(QColor colour)
{
    QImage image(QSize(64, 48), QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

} // namespace

// Lets Archive and RecordRemoval::Step serve as QTest data columns.
Q_DECLARE_METATYPE(Archive)
Q_DECLARE_METATYPE(RecordRemoval::Step)

// "Elimina" in the four archive editors: the question, the record gone from
// the bytes on disk, what the sheet shows next, the photos that follow their
// vehicles, the day's backup and the failures that leave everything as it was.
class TestElimina : public QObject {
    Q_OBJECT

private:
    // Everything the tests write goes into this temporary folder: archives, photos and backups.
    std::unique_ptr<TempProgramFolder> m_folder;
    std::unique_ptr<MessageRecorder> m_messages;
    std::unique_ptr<RecordEditor> m_editor;
    // The path of the archive file whose bytes are compared before and after a removal.
    QString m_archive;

    // Writes `count` records and opens the editor over them.
    void open(Archive archive, int count)
    {
        // Vehicles, drivers and trips go through the add* helpers into their fixed archive paths.
        // Appointments live in a per-year file, so the scheduler must be shown first and then
        // opened by typing the year and clicking Apri, which is why that case returns early.
        const Subject subject = subjectOf(archive);
        switch (archive) {
        case Archive::Vehicles: {
            QList<VehicleFields> vehicles;
            for (int n = 1; n <= count; ++n)
                vehicles.append({ { QStringLiteral("Tipo"), QStringLiteral("Autovettura") },
                    { QStringLiteral("Targa"), subject.value.arg(n) } });
            addVehicles(vehicles);
            m_archive = vehicleArchive().path();
            m_editor = std::make_unique<TfrmAutoparco>();
            break;
        }
        case Archive::Drivers: {
            QList<DriverFields> drivers;
            for (int n = 1; n <= count; ++n)
                drivers.append({ { QStringLiteral("Conducente"), subject.value.arg(n) } });
            addDrivers(drivers);
            m_archive = driverArchive().path();
            m_editor = std::make_unique<TfrmAnagrafica>();
            break;
        }
        case Archive::Trips: {
            QList<TripFields> trips;
            for (int n = 1; n <= count; ++n)
                trips.append(
                    savedTrip(QStringLiteral("0%1/03/2026").arg(n), subject.value.arg(n), QStringLiteral("AB123CD")));
            addTrips(trips);
            m_archive = tripArchive().path();
            m_editor = std::make_unique<TfrmServizi>();
            break;
        }
        case Archive::Appointments: {
            QList<AppointmentFields> appointments;
            for (int n = 1; n <= count; ++n)
                appointments.append({ { QStringLiteral("Data"), subject.value.arg(n) },
                    { QStringLiteral("Ora"), QStringLiteral("09:30") } });
            m_archive = m_folder->file(QStringLiteral("2026.sca"));
            addAppointments(m_archive, appointments);
            auto scheduler = std::make_unique<TfrmScadenzario>();
            // A raw pointer is taken before ownership moves into m_editor, so the scheduler's own
            // txtAnno and btnApri stay reachable.
            TfrmScadenzario *window = scheduler.get();
            m_editor = std::move(scheduler);
            showEditor();
            window->txtAnno->setText(QStringLiteral("2026"));
            QTest::mouseClick(window->btnApri, Qt::LeftButton);
            return;
        }
        }
        showEditor();
    }

    void showEditor()
    {
        m_editor->show();
        // A failure here is recorded, but QVERIFY returns only from this helper, not from the test
        // that called it.
        QVERIFY(QTest::qWaitForWindowExposed(m_editor.get()));
        QApplication::setActiveWindow(m_editor.get());
    }

    void showPosition(int position)
    {
        // Goes to the first record, then presses Avanti position − 1 times; for example, position
        // 3 needs two presses. The label is then checked.
        m_editor->cmdPrimoClick();
        for (int n = 1; n < position; ++n)
            m_editor->cmdAvantiClick();
        QCOMPARE(m_editor->lblPosizione->text(), QString::number(position));
    }

    QStringList backups() const
    {
        // Backup names carry the date and time in a fixed format, so sorting by name also sorts
        // them by time.
        return QDir(m_folder->file(QStringLiteral("Copie_di_sicurezza")))
            .entryList({ QStringLiteral("*.zip") }, QDir::Files, QDir::Name);
    }

    QString photo(int n) const { return m_folder->file(QStringLiteral("Autoparco/Scheda_Veicolo_%1.jpg").arg(n)); }

private slots:
    void init()
    {
        m_folder = std::make_unique<TempProgramFolder>();
        m_messages = std::make_unique<MessageRecorder>();
        // This clock gives the backup name its suffix _2026-05-20_1000 and the saved backup day
        // 2026-05-20.
        Clock::setFixed(QDateTime(QDate(2026, 5, 20), QTime(10, 0)));
        AlertSound::setFactory([](QObject *) { return std::make_unique<SilentSound>(); });
    }

    void cleanup()
    {
        // The checkpoint is cleared first so that a failed test cannot leave its hook behind; the
        // folder is removed last, after everything that could still use it.
        RecordRemoval::setCheckpoint({});
        m_editor.reset();
        WindowRegistry::clear();
        AlertSound::setFactory({});
        Clock::setFixed({});
        m_messages.reset();
        m_folder.reset();
    }

    void removesAndShowsWhatTookItsPlace_data()
    {
        QTest::addColumn<Archive>("archive");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("byKeys"); // Ctrl+Delete instead of the button
        const std::pair<Archive, const char *> archives[] = { { Archive::Vehicles, "vehicles" },
            { Archive::Drivers, "drivers" }, { Archive::Trips, "trips" }, { Archive::Appointments, "appointments" } };
        for (const auto &[archive, name] : archives) {
            // Each archive is tried at the first, middle and last of three records and as its only
            // record; the button and Ctrl+Delete alternate between rows.
            QTest::addRow("%s: first", name) << archive << 3 << 1 << false;
            QTest::addRow("%s: middle", name) << archive << 3 << 2 << true;
            QTest::addRow("%s: last", name) << archive << 3 << 3 << false;
            QTest::addRow("%s: the only one", name) << archive << 1 << 1 << true;
        }
    }

    void removesAndShowsWhatTookItsPlace()
    {
        QFETCH(Archive, archive);
        QFETCH(int, count);
        QFETCH(int, position);
        QFETCH(bool, byKeys);
        open(archive, count);
        const Subject subject = subjectOf(archive);
        const QByteArray before = readFileBytes(m_archive);
        // Each record is taken to have the same size, so with 3 records position 2 covers bytes
        // from size up to 2·size − 1.
        const qsizetype size = before.size() / count;
        showPosition(position);

        QCOMPARE(m_editor->cmdElimina->isVisible(), true);
        if (byKeys)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : m_editor.get(), Qt::Key_Delete,
                Qt::ControlModifier);
        else
            QTest::mouseClick(m_editor->cmdElimina, Qt::LeftButton);

        // The question is the only message, and without answerNext(false) the removal goes ahead,
        // as the byte check then shows.
        QCOMPARE(m_messages->shown().size(), 1);
        QCOMPARE(m_messages->lastKind(), Messages::Kind::Question);
        QCOMPARE(m_messages->last(), kQuestion.arg(subject.named.arg(position)).arg(position));

        // Gone from the bytes, the others as they were, in their order.
        QCOMPARE(readFileBytes(m_archive), QByteArray(before).remove((position - 1) * size, size));
        if (count == 1) {
            QCOMPARE(m_editor->lblPosizione->text(), QString());
            QCOMPARE(m_editor->fieldText(subject.field), QString());
        } else {
            // The record that took its place, or the new last one.
            const int shown = std::min(position, count - 1);
            const int record = shown < position ? shown : shown + 1;
            QCOMPARE(m_editor->lblPosizione->text(), QString::number(shown));
            QCOMPARE(m_editor->fieldText(subject.field), subject.value.arg(record));
            // The sheet is freshly loaded from the archive, so it must carry no unsaved edits.
            QVERIFY(!m_editor->hasUnsavedChanges());
        }
        QCOMPARE(m_editor->panInfo->text(), RecordEditor::kRemovedHint);
        // The day's backup came first, and holds the record.
        QCOMPARE(backups(), QStringList { QStringLiteral("Tornevo_prima_delle_eliminazioni_2026-05-20_1000.zip") });
        QCOMPARE(Settings().value(QString::fromLatin1(Settings::kRemovalBackupDay)), QStringLiteral("2026-05-20"));
    }

    void nothingRemovedWithoutAStoredRecordOrAYes()
    {
        open(Archive::Drivers, 2);
        const QByteArray before = readFileBytes(m_archive);
        // Hovering over Elimina puts its hint, with the shortcut, in panInfo.
        pointerOver(m_editor->cmdElimina);
        QCOMPARE(m_editor->panInfo->text(), QStringLiteral("Elimina la scheda corrente dall'archivio (Ctrl+Canc)."));
        // A new sheet is not in the archive.
        QTest::mouseClick(m_editor->cmdElimina, Qt::LeftButton);
        QCOMPARE(m_messages->lastKind(), Messages::Kind::Warning);
        QCOMPARE(m_messages->last(), RecordEditor::kNothingToRemove);
        // A record the user decides to keep.
        showPosition(2);
        m_messages->clear();
        // A "no" still shows the question once but leaves the bytes, the position and the backup
        // folder untouched, so the backup is made only after a yes.
        m_messages->answerNext(false);
        QTest::mouseClick(m_editor->cmdElimina, Qt::LeftButton);
        QCOMPARE(m_messages->shown().size(), 1);
        QCOMPARE(m_messages->lastKind(), Messages::Kind::Question);
        QCOMPARE(readFileBytes(m_archive), before);
        QCOMPARE(m_editor->lblPosizione->text(), QStringLiteral("2"));
        QVERIFY(backups().isEmpty());
    }

    void photosFollowTheirVehiclesAndTheBackupIsDailyOnce()
    {
        open(Archive::Vehicles, 3);
        QDir().mkpath(m_folder->file(QStringLiteral("Autoparco")));
        QVERIFY(solid(Qt::red).save(photo(1)));
        QVERIFY(solid(Qt::blue).save(photo(3)));
        const QByteArray red = readFileBytes(photo(1));
        const QByteArray blue = readFileBytes(photo(3));

        // The second goes: the third becomes the second, with its photo.
        showPosition(2);
        // In the vehicle editor, Elimina is a QToolButton found by the object name cmdElimina.
        QVERIFY(m_editor->findChild<QToolButton *>(QStringLiteral("cmdElimina")));
        QTest::mouseClick(m_editor->cmdElimina, Qt::LeftButton);
        // Photo 1 is untouched; vehicle 3's photo becomes photo 2 and its old name disappears.
        // Vehicle 2 had no photo.
        QCOMPARE(readFileBytes(photo(1)), red);
        QCOMPARE(readFileBytes(photo(2)), blue);
        QVERIFY(!QFile::exists(photo(3)));
        auto *vehicles = static_cast<TfrmAutoparco *>(m_editor.get());
        QCOMPARE(vehicles->lblPosizione->text(), QStringLiteral("2"));
        QCOMPARE(vehicles->fieldText("Targa"), QStringLiteral("AA003AA"));
        QVERIFY(!vehicles->showsPlaceholder());
        // A blue channel above 200 shows that the blue picture, now the second vehicle's, is the
        // one displayed.
        QCOMPARE(vehicles->photo().pixelColor(10, 10).blue() > 200, true);

        // The last one goes too: the first stays with its photo, and the
        // backup of the day is not made again.
        QTest::keyClick(m_editor.get(), Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(vehicles->lblPosizione->text(), QStringLiteral("1"));
        QCOMPARE(vehicles->fieldText("Targa"), QStringLiteral("AA001AA"));
        QCOMPARE(readFileBytes(photo(1)), red);
        QVERIFY(!QFile::exists(photo(2)));
        // A second removal on the same day makes no new backup.
        QCOMPARE(backups().size(), 1);

        // The next day's first removal makes its own.
        Clock::setFixed(QDateTime(QDate(2026, 5, 21), QTime(8, 5)));
        QTest::mouseClick(m_editor->cmdElimina, Qt::LeftButton);
        // Removing the only vehicle left leaves no position, shows the placeholder picture,
        // deletes photo 1 and leaves an archive of zero bytes.
        QCOMPARE(vehicles->lblPosizione->text(), QString());
        QVERIFY(vehicles->showsPlaceholder());
        QVERIFY(!QFile::exists(photo(1)));
        QCOMPARE(QFileInfo(m_archive).size(), 0);
        QCOMPARE(backups(),
            QStringList({ QStringLiteral("Tornevo_prima_delle_eliminazioni_2026-05-20_1000.zip"),
                QStringLiteral("Tornevo_prima_delle_eliminazioni_2026-05-21_0805.zip") }));
        // No error was shown: the errors checked in this file begin with "Attenzione".
        QVERIFY(!m_messages->texts().join(QString()).contains(QStringLiteral("Attenzione")));
    }

    void failureLeavesEverythingAsItWas_data()
    {
        QTest::addColumn<RecordRemoval::Step>("step");
        QTest::addColumn<bool>("removed"); // the removal was decided before the failure
        // A failure before ArchiveReplaced must be rolled back; from ArchiveReplaced on, the
        // removal is finished instead.
        QTest::newRow("new archive written") << RecordRemoval::Step::ArchiveWritten << false;
        QTest::newRow("photos staged") << RecordRemoval::Step::FilesStaged << false;
        QTest::newRow("archive replaced") << RecordRemoval::Step::ArchiveReplaced << true;
        QTest::newRow("first photo moved") << RecordRemoval::Step::FirstFileMoved << true;
    }

    void failureLeavesEverythingAsItWas()
    {
        QFETCH(RecordRemoval::Step, step);
        QFETCH(bool, removed);
        open(Archive::Vehicles, 3);
        QDir().mkpath(m_folder->file(QStringLiteral("Autoparco")));
        QVERIFY(solid(Qt::red).save(photo(1)));
        QVERIFY(solid(Qt::blue).save(photo(3)));
        const QByteArray before = readFileBytes(m_archive);
        const QByteArray red = readFileBytes(photo(1));
        const QByteArray blue = readFileBytes(photo(3));
        // Fails once, as a disk that fills up and then has room again.
        auto failed = std::make_shared<bool>(false);
        RecordRemoval::setCheckpoint([step, failed](RecordRemoval::Step reached) {
            if (reached == step && !std::exchange(*failed, true))
                throw FileError("disk failure");
        });
        showPosition(1);
        QTest::mouseClick(m_editor->cmdElimina, Qt::LeftButton);
        // Cleared at once so that the checks below run without the hook.
        RecordRemoval::setCheckpoint({});
        auto *vehicles = static_cast<TfrmAutoparco *>(m_editor.get());
        if (removed) {
            // Decided: finished as the archive is read again, photos with it.
            QCOMPARE(m_messages->shown().size(), 1);
            // The first of three equal-sized records is gone: everything from one third of the
            // file onward is kept.
            QCOMPARE(readFileBytes(m_archive), before.mid(before.size() / 3));
            QVERIFY(!QFile::exists(photo(1)));
            QCOMPARE(readFileBytes(photo(2)), blue);
            QVERIFY(!QFile::exists(photo(3)));
            QCOMPARE(vehicles->fieldText("Targa"), QStringLiteral("AA002AA"));
        } else {
            // Two messages: the question, then the error.
            QCOMPARE(m_messages->shown().size(), 2);
            QCOMPARE(m_messages->lastKind(), Messages::Kind::Error);
            QVERIFY(m_messages->last().startsWith(
                QStringLiteral("Attenzione: non \u00e8 stato possibile eliminare la scheda dall'archivio.")));
            QCOMPARE(readFileBytes(m_archive), before);
            QCOMPARE(readFileBytes(photo(1)), red);
            // Photo 3 was not renamed, so no photo 2 exists.
            QVERIFY(!QFile::exists(photo(2)));
            QCOMPARE(readFileBytes(photo(3)), blue);
            QCOMPARE(vehicles->lblPosizione->text(), QStringLiteral("1"));
            QCOMPARE(vehicles->fieldText("Targa"), QStringLiteral("AA001AA"));
        }
        // No unfinished removal may remain recorded for this archive, in either case.
        QVERIFY(!RecordRemoval::pending(m_archive));
    }

    void noBackupNoRemoval()
    {
        open(Archive::Trips, 2);
        const QByteArray before = readFileBytes(m_archive);
        // Where the day's backup goes, a file stands in the way.
        QFile blocker(m_folder->file(QStringLiteral("Copie_di_sicurezza")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        showPosition(1);
        QTest::mouseClick(m_editor->cmdElimina, Qt::LeftButton);
        QCOMPARE(m_messages->lastKind(), Messages::Kind::Error);
        QVERIFY2(m_messages->last().startsWith(QStringLiteral("Attenzione: non \u00e8 stato possibile eseguire la "
                                                              "copia di sicurezza che precede la prima eliminazione")),
            qPrintable(m_messages->last()));
        QCOMPARE(readFileBytes(m_archive), before);
        QCOMPARE(m_editor->lblPosizione->text(), QStringLiteral("1"));
        // With the backup failed, no backup day is recorded.
        QCOMPARE(Settings().value(QString::fromLatin1(Settings::kRemovalBackupDay)), QString());
    }
};

QTEST_MAIN(TestElimina)
#include "tst_elimina.moc"
