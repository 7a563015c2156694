/*
 * Drives the launcher's backup and restore controls with the clock fixed at kNow, every file
 * dialog answered by m_choice and every message caught by a MessageRecorder. init builds and shows
 * a fresh ShellWindows for each test, and cleanup tears the chooser, recorder, shell and clock
 * down again. The helpers in the anonymous namespace write files, make small JPEG photos and
 * snapshot the folder's data files by relative path. Tests compare those snapshots before and
 * after a backup or a restore. An empty m_choice plays a cancelled dialog: the tab test expects no
 * message and no zip after it.
 */
#include "ShellFixture.h"
#include "TestSupport.h"
#include "VehicleArchive.h"

#include "fleet/Autoparco.h"
#include "framework/Clock.h"
#include "framework/FileDialogs.h"
#include "framework/ProgramFolder.h"
#include "framework/Settings.h"
#include "framework/SvgPicture.h"
#include "framework/WindowRegistry.h"
#include "shell/Avvio.h"
#include "framework/Backup.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Every expected moment derives from this instant: the proposed name ends in 2026-12-13_0930 and
// the label reads 13/12/2026 09:30. The advice rows lie six and eight days before it.
const QDateTime kNow(QDate(2026, 12, 13), QTime(9, 30));

void writeFile(const QString &path, const QByteArray &bytes)
{
    // Parent folders are made first, so paths such as Autoparco/... can be written into a fresh
    // program folder.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A short write fails the test; QVERIFY and QCOMPARE only return from this helper, so the
    // caller carries on after a failure.
    QCOMPARE(file.write(bytes), bytes.size());
}

// Every data file of the folder by its path under it, with its bytes; the
// backups' own folder and the settings (which keep the folder's record of its
// backups) left out.
QMap<QString, QByteArray> dataFiles(const QString &root)
{
    QMap<QString, QByteArray> files;
    // Hidden files count too, and the walk descends into Autoparco and Documenti_Allegati.
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Keys are relative paths such as Autoparco/Scheda_Veicolo_1.jpg, and QMap keeps them
        // sorted, so two snapshots compare key by key in the same order.
        const QString name = QDir(root).relativeFilePath(path);
        if (name.startsWith(QLatin1String("Copie_di_sicurezza/")) || name == QLatin1String(Settings::kFileName))
            continue;
        files.insert(name, readFileBytes(path));
    }
    return files;
}

QByteArray jpeg(QColor colour)
{
    // A 32×24 picture filled with one colour; red and blue give different bytes, so a replaced
    // photo is told apart from the original.
    QImage image(32, 24, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

QStringList zipsIn(const QString &folder)
{
    // Only the folder's own .zip files, not subfolders, sorted by name.
    return QDir(folder).entryList({ QStringLiteral("*.zip") }, QDir::Files, QDir::Name);
}

} // namespace

// The launcher's backup and restore, driven as a clerk drives them: the
// controls, the dialogs answered, the messages, the files on disk.
class TestLauncherBackup : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ShellWindows> m_shell;
    std::unique_ptr<MessageRecorder> m_messages;
    // Every dialog request in the order made; tests index it by position across several clicks in
    // one test.
    QList<FileDialogs::Request> m_requests;
    // Returned by each dialog unchanged until a test sets or clears it.
    QString m_choice;
    QTemporaryDir m_elsewhere; // where the clerk keeps the backups

    // Valid only between init and cleanup, while m_shell exists.
    TfrmAvvio &launcher() { return *m_shell->launcher; }
    QString root() const { return m_shell->folder.path(); }

    void fillFolder()
    {
        // The two vehicles are written through addVehicles; the other four files have fixed sizes,
        // so the kB figure in the backup message is predictable.
        addVehicles({ { { QStringLiteral("Targa"), QStringLiteral("AB123CD") } },
            { { QStringLiteral("Targa"), QStringLiteral("EF456GH") } } });
        writeFile(root() + QStringLiteral("/Registro_Viaggi.pro"), QByteArray(3378 * 2, 'v'));
        writeFile(root() + QStringLiteral("/2026.sca"), QByteArray(1328, 's'));
        writeFile(root() + QStringLiteral("/Autoparco/Scheda_Veicolo_1.jpg"), jpeg(Qt::red));
        writeFile(root() + QStringLiteral("/Documenti_Allegati/libretto.pdf"), QByteArray("%PDF-1.4 libretto"));
    }

private slots:
    void init()
    {
        // The clock is fixed before the shell is built, so the launcher sees kNow from its first
        // reading.
        Clock::setFixed(kNow);
        m_shell = std::make_unique<ShellWindows>();
        m_messages = std::make_unique<MessageRecorder>();
        m_requests.clear();
        m_choice.clear();
        // The chooser captures this, so cleanup must remove it before the fixture goes away.
        FileDialogs::setChooser([this](const FileDialogs::Request &request) {
            m_requests.append(request);
            return m_choice;
        });
        launcher().show();
        QVERIFY(QTest::qWaitForWindowExposed(&launcher()));
        // Made active so key clicks reach the focused widget.
        QApplication::setActiveWindow(&launcher());
    }

    void cleanup()
    {
        // Cleared first, since the lambda refers to members about to be destroyed.
        FileDialogs::setChooser({});
        m_messages.reset();
        m_shell.reset();
        Clock::setFixed({});
    }

    void lastBackupAndAdvice_data()
    {
        // The row names describe each recorded time relative to kNow; the advice boundary lies
        // between six and eight days.
        QTest::addColumn<QString>("last"); // the settings' record, empty for none
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("advised");
        QTest::newRow("never") << QString() << QStringLiteral("Nessuna copia di sicurezza \u00e8 stata ancora eseguita")
                               << true;
        QTest::newRow("six days ago") << QStringLiteral("2026-12-07T10:15:00")
                                      << QStringLiteral("Ultima copia di sicurezza: 07/12/2026 10:15") << false;
        QTest::newRow("eight days ago") << QStringLiteral("2026-12-05T08:00:00")
                                        << QStringLiteral("Ultima copia di sicurezza: 05/12/2026 08:00") << true;
    }

    void lastBackupAndAdvice()
    {
        QFETCH(QString, last);
        QFETCH(QString, text);
        QFETCH(bool, advised);
        // With no record written, the launcher falls back to its never-done text.
        if (!last.isEmpty())
            QVERIFY(Settings().setValue(QString::fromLatin1(Settings::kLastBackup), last));
        // Read again at each showing.
        launcher().hide();
        launcher().show();
        QCOMPARE(launcher().lblUltimaCopia->text(), text);
        QVERIFY(launcher().lblUltimaCopia->isVisible());
        QCOMPARE(launcher().lblCopiaConsigliata->isVisible(), advised);
        // The advice wording is checked only with a recorded backup, so the never row leaves it
        // unchecked.
        if (advised && !last.isEmpty())
            QCOMPARE(launcher().lblCopiaConsigliata->text(), TfrmAvvio::kBackupAdvice);
        // Every line shows whole, the advice under the text.
        for (QLabel *label : { launcher().lblUltimaCopia, launcher().lblCopiaConsigliata }) {
            if (label->isVisible())
                QVERIFY2(label->heightForWidth(label->width()) <= label->height(), qPrintable(label->objectName()));
        }
        if (advised)
            QVERIFY(launcher().lblCopiaConsigliata->y() > launcher().lblUltimaCopia->geometry().bottom());
    }

    void controlsLookLikeEachOtherAndTabReachesThem()
    {
        QCOMPARE(launcher().btnCopia->text(), QStringLiteral("Copia di sicurezza"));
        QCOMPARE(launcher().btnRipristina->text(), QStringLiteral("Ripristina copia"));
        QCOMPARE(launcher().btnCopia->size(), launcher().btnRipristina->size());
        QCOMPARE(launcher().btnCopia->styleSheet(), launcher().btnRipristina->styleSheet());
        // Inside the header band, clear of its pictures and of each other.
        QWidget *header = launcher().btnCopia->parentWidget();
        QCOMPARE(header->objectName(), QStringLiteral("shpIntestazione"));
        for (QWidget *control : { static_cast<QWidget *>(launcher().btnCopia),
                 static_cast<QWidget *>(launcher().btnRipristina), static_cast<QWidget *>(launcher().lblUltimaCopia),
                 static_cast<QWidget *>(launcher().lblCopiaConsigliata) }) {
            // Geometries are in the header's coordinates, so each control must lie wholly inside
            // its rect.
            QVERIFY2(header->rect().contains(control->geometry()), qPrintable(control->objectName()));
            for (QWidget *picture :
                { static_cast<QWidget *>(launcher().imgTitolo), static_cast<QWidget *>(launcher().imgScopo),
                    static_cast<QWidget *>(launcher().imgInfo), static_cast<QWidget *>(launcher().imgGuida) })
                QVERIFY2(!picture->geometry().intersects(control->geometry()), qPrintable(control->objectName()));
        }
        QVERIFY(!launcher().btnCopia->geometry().intersects(launcher().btnRipristina->geometry()));

        // From the last tile Tab goes on to the backup, then to the restore;
        // Enter presses the one that has the focus.
        launcher().findChild<QWidget *>(QStringLiteral("shpApp08"))->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), launcher().btnCopia);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), launcher().btnRipristina);
        // Return on the restore button opens an Open dialog; Space on the backup button then opens
        // a Save dialog. Both receive an empty m_choice.
        QTest::keyClick(launcher().btnRipristina, Qt::Key_Return);
        QCOMPARE(m_requests.size(), 1);
        QCOMPARE(m_requests.at(0).kind, FileDialogs::Request::Kind::Open);
        QTest::keyClick(launcher().btnCopia, Qt::Key_Space);
        QCOMPARE(m_requests.size(), 2);
        QCOMPARE(m_requests.at(1).kind, FileDialogs::Request::Kind::Save);
        // Both dialogs were cancelled: nothing was said, nothing written.
        QVERIFY(m_messages->shown().isEmpty());
        QVERIFY(zipsIn(root() + QStringLiteral("/Copie_di_sicurezza")).isEmpty());
    }

    void backupThenRestoreByteForByte()
    {
        fillFolder();
        const QMap<QString, QByteArray> before = dataFiles(root());
        QCOMPARE(before.size(), 6); // two archives, a year file, the store, a photo, a document

        // The first backup is proposed in the program's backup folder, under the
        // name of the moment.
        m_choice = m_elsewhere.filePath(QStringLiteral("mia_copia.zip"));
        QTest::mouseClick(launcher().btnCopia, Qt::LeftButton);
        QCOMPARE(m_requests.size(), 1);
        QCOMPARE(m_requests.at(0).kind, FileDialogs::Request::Kind::Save);
        QCOMPARE(m_requests.at(0).title, QStringLiteral("Copia di sicurezza"));
        QCOMPARE(m_requests.at(0).proposedName,
            root() + QStringLiteral("/Copie_di_sicurezza/Tornevo_copia_2026-12-13_0930.zip"));
        QCOMPARE(m_messages->shown().size(), 1);
        QCOMPARE(m_messages->lastKind(), Messages::Kind::Information);
        qint64 bytes = 0;
        // Summing the snapshot gives the data total the message reports.
        for (const QByteArray &file : before)
            bytes += file.size();
        QCOMPARE(m_messages->last(),
            QStringLiteral("La copia di sicurezza \u00e8 stata salvata nel file \"%1\".\n\r\n\rDati salvati: %2 kB.")
                .arg(m_choice)
                .arg((bytes + 1023) / 1024));
        QVERIFY(QFileInfo(m_choice).isFile());
        // The label updates straight after the backup, without the launcher being shown again.
        QCOMPARE(launcher().lblUltimaCopia->text(), QStringLiteral("Ultima copia di sicurezza: 13/12/2026 09:30"));
        QVERIFY(!launcher().lblCopiaConsigliata->isVisible());

        // The next one is proposed where the last one went.
        m_choice.clear();
        QTest::mouseClick(launcher().btnCopia, Qt::LeftButton);
        QCOMPARE(m_requests.at(1).proposedName,
            QDir(m_elsewhere.path()).filePath(QStringLiteral("Tornevo_copia_2026-12-13_0930.zip")));

        // The data change: a record rewritten, a photo added, a document gone.
        writeFile(root() + QStringLiteral("/Registro_Viaggi.pro"), QByteArray(3378 * 3, 'w'));
        writeFile(root() + QStringLiteral("/Autoparco/Scheda_Veicolo_2.jpg"), jpeg(Qt::blue));
        QVERIFY(QFile::remove(root() + QStringLiteral("/Documenti_Allegati/libretto.pdf")));
        const QMap<QString, QByteArray> changed = dataFiles(root());

        // An editor showing a record starts again from the restored files.
        TfrmAutoparco editor;
        // Registered under frmAutoparco so the restore can reach the open editor; cmdUltimoClick
        // moves it to the second and last vehicle.
        WindowRegistry::add(QStringLiteral("frmAutoparco"), &editor);
        editor.cmdUltimoClick();
        QCOMPARE(editor.lblPosizione->text(), QStringLiteral("2"));

        // Cleared so shown() starts with the restore's question.
        m_messages->clear();
        m_choice = m_elsewhere.filePath(QStringLiteral("mia_copia.zip"));
        QTest::mouseClick(launcher().btnRipristina, Qt::LeftButton);
        QCOMPARE(m_requests.at(2).kind, FileDialogs::Request::Kind::Open);
        QCOMPARE(m_requests.at(2).title, QStringLiteral("Ripristina copia di sicurezza"));
        // Exactly two messages: the confirmation question, answered yes by default, and the
        // result.
        QCOMPARE(m_messages->shown().size(), 2);
        QCOMPARE(m_messages->shown().at(0).first, Messages::Kind::Question);
        QVERIFY(m_messages->shown().at(0).second.startsWith(
            QStringLiteral("Ripristinare la copia di sicurezza \"%1\"?").arg(m_choice)));
        QVERIFY(m_messages->shown().at(0).second.contains(QStringLiteral("saranno sostituiti")));
        QCOMPARE(m_messages->lastKind(), Messages::Kind::Information);
        QVERIFY2(m_messages->last().startsWith(QStringLiteral("La copia di sicurezza \u00e8 stata ripristinata.")),
            qPrintable(m_messages->last()));
        QVERIFY(m_messages->last().contains(QStringLiteral("Archivi: 3\r\nFotografie dei veicoli: 1\r\n"
                                                           "Documenti allegati: 1")));

        // Every file is back, byte for byte; the photo the backup did not hold
        // is gone; what was there before is in a backup of its own.
        const QMap<QString, QByteArray> after = dataFiles(root());
        // Equal keys mean the added Scheda_Veicolo_2.jpg was removed and libretto.pdf came back.
        QCOMPARE(after.keys(), before.keys());
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            QVERIFY2(after.value(it.key()) == it.value(), qPrintable(it.key()));
        // (beside the backups the clerk makes)
        QStringList undo = zipsIn(m_elsewhere.path());
        undo.removeOne(QStringLiteral("mia_copia.zip"));
        QCOMPARE(undo.size(), 1);
        QVERIFY(undo.at(0).startsWith(QStringLiteral("Tornevo_prima_del_ripristino_")));
        QVERIFY(m_messages->last().contains(undo.at(0)));
        // The editor was reset by the restore and shows no position.
        QCOMPARE(editor.lblPosizione->text(), QString());

        // Restoring that one brings the changed data back; a document it did not
        // hold stays, since nothing finds a document by its position.
        m_messages->clear();
        m_choice = QDir(m_elsewhere.path()).filePath(undo.at(0));
        QTest::mouseClick(launcher().btnRipristina, Qt::LeftButton);
        QCOMPARE(m_messages->lastKind(), Messages::Kind::Information);
        // The expected state is the changed data plus the PDF, which the first restore put back
        // and this one leaves in place.
        QMap<QString, QByteArray> expected = changed;
        expected.insert(QStringLiteral("Documenti_Allegati/libretto.pdf"),
            before.value(QStringLiteral("Documenti_Allegati/libretto.pdf")));
        QCOMPARE(dataFiles(root()), expected);
        // Cleared before the local editor is destroyed at the end of the test.
        WindowRegistry::clear();
    }

    void refusedRestoreChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("zip");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QString>("message"); // empty: only the question was shown
        const QString refused = QStringLiteral("Attenzione: il file \"%1\" non \u00e8 una copia di sicurezza di "
                                               "Tornevo oppure \u00e8 danneggiato.\n\r\n\rNessun dato \u00e8 stato "
                                               "modificato.");
        // The first row starts with the ZIP local-header signature and then carries junk; the
        // second is an empty file. Both are confirmed, so the refusal comes from reading the file.
        QTest::newRow("damaged") << QByteArray("PK\x03\x04 not really a zip at all") << true << refused;
        QTest::newRow("empty") << QByteArray() << true << refused;
        // The third row answers no to the question, so the restore stops before the file is read.
        QTest::newRow("not confirmed") << QByteArray("PK\x03\x04 not really a zip at all") << false << QString();
    }

    void refusedRestoreChangesNothing()
    {
        QFETCH(QByteArray, zip);
        QFETCH(bool, confirm);
        QFETCH(QString, message);
        fillFolder();
        const QMap<QString, QByteArray> before = dataFiles(root());
        m_choice = m_elsewhere.filePath(QStringLiteral("rotta.zip"));
        writeFile(m_choice, zip);
        // Sets the answer to the next question only.
        m_messages->answerNext(confirm);
        QTest::mouseClick(launcher().btnRipristina, Qt::LeftButton);
        // The question always comes first, so even a broken file is checked only after
        // confirmation.
        QCOMPARE(m_messages->shown().at(0).first, Messages::Kind::Question);
        if (message.isEmpty()) {
            QCOMPARE(m_messages->shown().size(), 1);
        } else {
            QCOMPARE(m_messages->shown().size(), 2);
            QCOMPARE(m_messages->lastKind(), Messages::Kind::Error);
            // The %1 placeholder becomes the chosen path.
            QCOMPARE(m_messages->last(), message.arg(m_choice));
        }
        QCOMPARE(dataFiles(root()), before);
        // A refused restore leaves no pre-restore zip in the program's own backup folder.
        QVERIFY(zipsIn(root() + QStringLiteral("/Copie_di_sicurezza")).isEmpty());
    }

    void refusedBackupTargetIsSaid()
    {
        fillFolder();
        // A backup never replaces an archive.
        m_choice = root() + QStringLiteral("/Registro_Viaggi.pro");
        const QByteArray trips = readFileBytes(m_choice);
        QTest::mouseClick(launcher().btnCopia, Qt::LeftButton);
        QCOMPARE(m_messages->lastKind(), Messages::Kind::Warning);
        QCOMPARE(m_messages->last(),
            QStringLiteral("Attenzione: il file \"%1\" \u00e8 un archivio di Tornevo e la copia di sicurezza non lo "
                           "sostituisce: indicare un altro file.")
                .arg(m_choice));
        QCOMPARE(readFileBytes(m_choice), trips);
        // No backup date was recorded, so the refused attempt counts as no backup at all.
        QVERIFY(!Backup::lastBackup().isValid());
    }
};

QTEST_MAIN(TestLauncherBackup)
#include "tst_launcherbackup.moc"
