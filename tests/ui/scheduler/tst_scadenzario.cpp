/*
 * Drives the scheduler window through its fixture as a user would: the start panel scans the open
 * year's file for imminent appointments and plays an alert, then the editor opens a year and
 * saves, duplicates and pages through sheets. The tests read the stored bytes back through
 * SchedaScadenza and compare them to the fields. The fixture is rebuilt for each test function, so
 * each one starts with an empty program folder and the clock fixed at 20/05/2026 10:00.
 * Appointments are written straight into the year file with addAppointments, sometimes while the
 * window is already open.
 */
#include "SchedulerFixture.h"

#include "framework/RecordFile.h"
#include "framework/Text.h"
#include "framework/SvgPicture.h"

#include <QCheckBox>
#include <QFile>
#include <QLibrary>
#include <QPushButton>
#include <QToolButton>

namespace {

// The exact texts the window shows after a first save, after an existing sheet is saved again, and
// when paging finds no sheets.
const QString kSaved = QStringLiteral("La scheda corrente è stata salvata in archivio.");
const QString kUpdated = QStringLiteral("Le modifiche apportate alla scheda corrente sono state salvate in archivio.");
const QString kEmpty = QStringLiteral("L'archivio non contiene nessuna scheda.");
// The built-in alert sound, played only when the program folder has no Avviso.mp3 of its own.
const QString kChime = QStringLiteral("qrc:/scheduler/avviso.wav");

// Builds the missing-field warning; for example must("il mese della scadenza") gives "Attenzione:
// per salvare la scheda è necessario indicare il mese della scadenza."
QString must(const QString &what)
{
    return QStringLiteral("Attenzione: per salvare la scheda è necessario indicare ") + what + u'.';
}

} // namespace

// The scheduler window driven as a user drives it: the start panel with the
// imminent alert, the year, the save checks in their order, the bytes on disk,
// duplicate, paging, the cost and the input rules of the fields.
class TestScadenzario : public QObject {
    Q_OBJECT

private:
    // Rebuilt in init and destroyed in cleanup, so no folder, clock or sound setting carries over
    // from one test to the next.
    std::unique_ptr<SchedulerFixture> f;

    void click(QWidget *widget) { QTest::mouseClick(widget, Qt::LeftButton); }
    // n counts from 1, as lblPosizione shows it, while read takes a zero-based index.
    QByteArray record(const QString &year, int n) const
    {
        return SchedaScadenza::fileAt(f->yearFile(year)).read(n - 1);
    }

private slots:
    void init() { f = std::make_unique<SchedulerFixture>(); }
    void cleanup() { f.reset(); }

    void startPanelWithoutAppointments()
    {
        f->show();
        TfrmScadenzario *w = f->window.get();
        // The leading space in the title is part of the expected text.
        QCOMPARE(w->windowTitle(), QStringLiteral(" Tornevo - Scadenzario Manutenzioni"));
        QVERIFY(w->panAvvio->isVisible());
        QVERIFY(!w->panContainer->isVisible());
        QCOMPARE(w->txtAnno->text(), QStringLiteral("2026"));
        QVERIFY(w->txtAnno->hasFocus());
        QCOMPARE(w->calAppuntamenti->selectedDate(), QDate(2026, 5, 20));
        // Looking for imminent appointments leaves no file behind.
        QVERIFY(!QFile::exists(f->yearFile(QStringLiteral("2026"))));
        QVERIFY(w->imgAssenti->isVisible());
        QVERIFY(!w->imgPresenti->isVisible());
        QVERIFY(!w->btnOK->isEnabled());
        QVERIFY(f->played.isEmpty());
        QVERIFY(f->messages.shown().isEmpty());
    }

    // With the clock at 20/05/2026: due 27/05 with 7 days of notice starts warning on 20/05, so it
    // counts; due 28/05 with 7 starts on 21/05, so it does not yet. 19/05 has already passed,
    // however long the notice. A 2026 date in the 2027 file is not found, because the start panel
    // scans the year it shows, 2026. Every row is marked as done, and "done and due" shows that
    // this does not silence the alert.
    void imminentAlert_data()
    {
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("due");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<bool>("imminent");
        QTest::newRow("within notice") << "2026" << "27/05/2026" << "7" << true;
        QTest::newRow("due today, notice 0") << "2026" << "20/05/2026" << "0" << true;
        QTest::newRow("done and due") << "2026" << "21/05/2026" << "1" << true;
        QTest::newRow("before notice") << "2026" << "28/05/2026" << "7" << false;
        QTest::newRow("passed") << "2026" << "19/05/2026" << "999" << false;
        QTest::newRow("other year's file") << "2027" << "21/05/2026" << "7" << false;
    }

    void imminentAlert()
    {
        QFETCH(QString, year);
        QFETCH(QString, due);
        QFETCH(QString, notice);
        QFETCH(bool, imminent);
        addAppointments(f->yearFile(year),
            { { { "Data", due }, { "Avviso", notice }, { "Effettuata", Text::kYes } } });
        f->show();
        QCOMPARE(f->window->imgPresenti->isVisible(), imminent);
        QCOMPARE(f->window->imgAssenti->isVisible(), !imminent);
        QCOMPARE(f->window->btnOK->isEnabled(), imminent);
        // An imminent appointment plays the chime exactly once; otherwise nothing is played.
        QCOMPARE(f->played, imminent ? QList<QUrl>({ QUrl(kChime) }) : QList<QUrl>());
        // Closing stops the sound and goes back to the launcher.
        f->window->close();
        // One stop per close, whether or not anything was playing.
        QCOMPARE(f->stops, 1);
    }

    // An empty Avviso.mp3 is enough, because the recording sound never reads the file; its
    // presence alone makes the window play it, as a local file URL, instead of the chime.
    void ownAlertSoundFirst()
    {
        QFile sound(f->folder.file(QStringLiteral("Avviso.mp3")));
        QVERIFY(sound.open(QIODevice::WriteOnly));
        sound.close();
        addAppointments(f->yearFile(QStringLiteral("2026")), { { { "Data", "20/05/2026" } } });
        f->show();
        QCOMPARE(f->played, QList<QUrl>({ QUrl::fromLocalFile(f->folder.file(QStringLiteral("Avviso.mp3"))) }));
    }

    // The module the alert comes from loads with every symbol it needs and
    // makes a sound; nothing is played, so no audio system is started.
    void soundModuleLoads()
    {
        // With ResolveAllSymbolsHint the load fails when any symbol the module needs is missing,
        // and errorString then names the failure.
        QLibrary module(QStringLiteral(TORNEVO_SOUND_MODULE));
        module.setLoadHints(QLibrary::ResolveAllSymbolsHint);
        QVERIFY2(module.load(), qPrintable(module.errorString()));
        using Create = AlertSound *(*)(QObject *);
        // The module is reached only through its entry point, looked up by name and cast to the
        // factory signature the window uses: it takes an owner and returns a new sound.
        const auto create = reinterpret_cast<Create>(module.resolve(AlertSound::kModuleEntry));
        QVERIFY(create);
        QObject owner;
        std::unique_ptr<AlertSound> sound(create(&owner));
        QVERIFY(sound);
        sound->stop();
    }

    // A damaged record no longer ends the scan: the imminent one behind it still
    // turns the banner, and the window says once what it skipped.
    void unreadableRecordIsSkipped()
    {
        // 30/02/2026 is no real date, so record 1 cannot be read; record 2, two days ahead of the
        // fixed clock, must still be found behind it.
        addAppointments(f->yearFile(QStringLiteral("2026")),
            { { { "Data", "30/02/2026" } }, { { "Data", "22/05/2026" } } });
        f->show();
        QVERIFY(f->window->imgPresenti->isVisible());
        QVERIFY(f->window->btnOK->isEnabled());
        // The message names the skipped record by its 1-based number; "\n\r\n\r" separates the
        // paragraphs of every multi-part message in this window.
        QCOMPARE(f->messages.texts(),
            QStringList({ QStringLiteral("Attenzione: una scheda dell'archivio non è stata letta perché danneggiata "
                                         "(scheda n. 1) ed è stata saltata.\n\r\n\r"
                                         "Tutte le altre schede sono state lette regolarmente.") }));
    }

    void openYear()
    {
        f->show();
        TfrmScadenzario *w = f->window.get();
        w->txtAnno->clear();
        // Letters are refused as they are typed, so "2o31x" leaves only the digits "231".
        QTest::keyClicks(w->txtAnno, QStringLiteral("2o31x"));
        QCOMPARE(w->txtAnno->text(), QStringLiteral("231"));
        click(w->btnApri);
        QCOMPARE(f->messages.texts(),
            QStringList({ QStringLiteral("Attenzione: indicare l'anno solare utilizzando quattro cifre.") }));
        QVERIFY(w->panAvvio->isVisible());
        QVERIFY(w->txtAnno->hasFocus());

        w->txtAnno->clear();
        QTest::keyClicks(w->txtAnno, QStringLiteral("2031"));
        // Return on the year moves focus to Apri rather than opening the year straight away.
        QTest::keyClick(w->txtAnno, Qt::Key_Return);
        QVERIFY(w->btnApri->hasFocus());
        click(w->btnApri);
        QVERIFY(!w->panAvvio->isVisible());
        QVERIFY(w->panContainer->isVisible());
        QCOMPARE(w->windowTitle(), QStringLiteral(" Tornevo - Scadenzario Manutenzioni anno 2031"));
        QCOMPARE(w->lblFile->text(), f->yearFile(QStringLiteral("2031")));
        QCOMPARE(w->lblAnno->text(), QStringLiteral("2031"));
        QVERIFY(w->lblAnno->isVisible());
        QCOMPARE(w->panInfo->text(), QStringLiteral("Pronto per archiviare una nuova scheda..."));
        QVERIFY(w->txtGiorno->hasFocus());
        QCOMPARE(w->txtOreApp->currentText(), QStringLiteral("00"));
        QCOMPARE(w->txtMinutiApp->currentText(), QStringLiteral("00"));
        QCOMPARE(f->edit("Costo")->text(), QStringLiteral("0,00"));
        // The file is made by the first action that needs it.
        QVERIFY(!QFile::exists(f->yearFile(QStringLiteral("2031"))));
        // Paging on a year with no file creates it empty and reports the empty archive.
        click(w->cmdPrimo);
        QCOMPARE(f->messages.last(), kEmpty);
        QCOMPARE(QFileInfo(f->yearFile(QStringLiteral("2031"))).size(), 0);
    }

    // Every check of Salva in its order, each with its message and its field.
    void saveChecksInOrder()
    {
        // Emptying the cost and the two time boxes puts every field the save checks into a failing
        // state at the start.
        f->open();
        TfrmScadenzario *w = f->window.get();
        f->edit("Costo")->clear();
        QTest::keyClick(w->txtOreApp, Qt::Key_Backspace);
        QTest::keyClick(w->txtMinutiApp, Qt::Key_Delete);
        QCOMPARE(w->txtOreApp->currentText(), QString());

        // A short value as a damaged record brings it: put in while the focus is
        // elsewhere, so leaving the box does not clear it.
        auto loaded = [this](ChoiceBox *box, const char *text) {
            f->edit("Note")->setFocus();
            box->setText(QString::fromLatin1(text));
        };
        // Each step is one click on Salva: the message it must show, the field that must get
        // focus, and a mend that fixes only that failure, so the next click reaches the next
        // check.
        struct Step {
            QString message;
            QWidget *field;
            std::function<void()> mend;
        };
        // The order shows that the hour and minutes are checked for being present before either is
        // checked for two digits: "9" passes the hour check and then fails on missing minutes. The
        // month is checked against its items only after every field is present, which is why
        // "Marzolino" is put in during the last presence step.
        const QList<Step> steps {
            { must(QStringLiteral("il giorno della scadenza")), w->txtGiorno, [&] { loaded(w->txtGiorno, "5"); } },
            { must(QStringLiteral("il giorno della scadenza usando due cifre")), w->txtGiorno,
                [w] { w->txtGiorno->setText(QStringLiteral("05")); } },
            { must(QStringLiteral("il mese della scadenza")), w->txtMese, [w] { w->txtMese->setText(QStringLiteral("Marzo")); } },
            { must(QStringLiteral("l'ora dell'appuntamento")), w->txtOreApp, [&] { loaded(w->txtOreApp, "9"); } },
            { must(QStringLiteral("i minuti dell'ora dell'appuntamento")), w->txtMinutiApp,
                [&] { loaded(w->txtMinutiApp, "3"); } },
            { must(QStringLiteral("l'ora dell'appuntamento usando due cifre")), w->txtOreApp,
                [w] { w->txtOreApp->setText(QStringLiteral("09")); } },
            { must(QStringLiteral("i minuti dell'ora dell'appuntamento usando due cifre")), w->txtMinutiApp,
                [w] { w->txtMinutiApp->setText(QStringLiteral("30")); } },
            { must(QStringLiteral("i giorni di preavviso")), f->edit("Avviso"),
                [this] { QTest::keyClicks(f->edit("Avviso"), QStringLiteral("1x5")); } },
            { must(QStringLiteral("il tipo di veicolo")), f->edit("Veicolo"),
                [this] { QTest::keyClicks(f->edit("Veicolo"), QStringLiteral("Autovettura")); } },
            { must(QStringLiteral("la marca del veicolo")), f->edit("Marca"),
                [this] { QTest::keyClicks(f->edit("Marca"), QStringLiteral("Fiat")); } },
            { must(QStringLiteral("il modello del veicolo")), f->edit("Modello"),
                [this] { QTest::keyClicks(f->edit("Modello"), QStringLiteral("Panda")); } },
            { must(QStringLiteral("il numero di targa del veicolo")), f->edit("Targa"),
                [this] { QTest::keyClicks(f->edit("Targa"), QStringLiteral("ab 123cd ")); } },
            { must(QStringLiteral("il tipo di manutenzione da effettuare")), f->edit("Manutenzione"),
                [this, w] {
                    QTest::keyClicks(f->edit("Manutenzione"), QStringLiteral("Tagliando"));
                    // A month that is no item, as a damaged record would bring it.
                    w->txtMese->setText(QStringLiteral("Marzolino"));
                } },
            { QStringLiteral("Attenzione: selezionare il mese dal menu a cascata.\n\r\n\r"
                             "Per poter salvare la scheda è necessario indicare una data valida."),
                w->txtMese, [w] { w->txtMese->setText(QStringLiteral("Febbraio")); } },
        };
        // Each failed save leaves the cost as "0,00", so Salva normalises the cost even when it
        // goes no further.
        for (const Step &step : steps) {
            f->messages.clear();
            click(w->cmdSalva);
            QCOMPARE(f->messages.texts(), QStringList({ step.message }));
            QCOMPARE(f->messages.lastKind(), Messages::Kind::Warning);
            QVERIFY2(step.field->hasFocus(), qPrintable(step.message));
            QCOMPARE(f->edit("Costo")->text(), QStringLiteral("0,00"));
            step.mend();
        }
        // 05 Febbraio is fine; 30 Febbraio does not exist: a plain box, the day
        // field, nothing written.
        w->txtGiorno->setText(QStringLiteral("30"));
        f->messages.clear();
        click(w->cmdSalva);
        QCOMPARE(f->messages.texts(),
            QStringList({ QStringLiteral("Attenzione: la data 30/02/2026 non esiste.\n\r\n\r"
                                         "Per poter salvare la scheda è necessario indicare una data valida.") }));
        QCOMPARE(f->messages.lastKind(), Messages::Kind::Plain);
        QVERIFY(w->txtGiorno->hasFocus());
        // The year file has no bytes yet, so the refused save wrote nothing.
        QCOMPARE(QFileInfo(f->yearFile(QStringLiteral("2026"))).size(), 0);

        w->txtGiorno->setText(QStringLiteral("28"));
        f->messages.clear();
        click(w->cmdSalva);
        QCOMPARE(f->messages.texts(), QStringList({ kSaved }));
        QCOMPARE(w->lblPosizione->text(), QStringLiteral("1"));
        // Typed values reach the record normalised: "1x5" was stored as 15 and "ab 123cd " as
        // AB123CD.
        const auto saved = SchedaScadenza::fromBytes(record(QStringLiteral("2026"), 1));
        QCOMPARE(saved.get("Data"), QStringLiteral("28/02/2026"));
        QCOMPARE(saved.get("Ora"), QStringLiteral("09:30"));
        QCOMPARE(saved.get("Avviso"), QStringLiteral("15"));
        QCOMPARE(saved.get("Targa"), QStringLiteral("AB123CD"));
    }

    // The year comes from the opened file: 29/02 is refused in 2027 and accepted in 2028.
    void leapDayOnlyInLeapYears()
    {
        f->open(QStringLiteral("2027"));
        f->fillValid();
        f->window->txtGiorno->setText(QStringLiteral("29"));
        f->window->txtMese->setText(QStringLiteral("Febbraio"));
        click(f->window->cmdSalva);
        QCOMPARE(f->messages.texts(),
            QStringList({ QStringLiteral("Attenzione: la data 29/02/2027 non esiste.\n\r\n\r"
                                         "Per poter salvare la scheda è necessario indicare una data valida.") }));
        // Closing returns to the start panel, so the second year is opened again through Apri.
        f->window->close();
        f->messages.clear();
        f->open(QStringLiteral("2028"));
        f->fillValid();
        f->window->txtGiorno->setText(QStringLiteral("29"));
        f->window->txtMese->setText(QStringLiteral("Febbraio"));
        click(f->window->cmdSalva);
        QCOMPARE(f->messages.texts(), QStringList({ kSaved }));
    }

    void bytesOnDiskAndUpdate()
    {
        f->open();
        TfrmScadenzario *w = f->window.get();
        // Record 1 is added behind the open window, so the new sheet is saved as record 2.
        addAppointments(f->yearFile(QStringLiteral("2026")), { { { "Data", "01/01/2026" } } });
        f->fillValid();
        f->edit("Conducente")->setText(QStringLiteral("Rossi Mario"));
        f->edit("Costo")->setText(QStringLiteral("12,5"));
        w->chkDaConfermare->setChecked(true);
        click(w->cmdSalva);
        QCOMPARE(f->messages.texts(), QStringList({ kSaved }));
        QCOMPARE(w->lblPosizione->text(), QStringLiteral("2"));
        const QByteArray bytes = record(QStringLiteral("2026"), 2);
        // Each record is a fixed 1328 bytes, and each field sits at a fixed offset as a length
        // byte followed by its text. Day takes bytes 0 to 2, month 3 to 13, year 14 to 18, date 19
        // to 29, hour 30 to 32, minutes 33 to 35, time 36 to 41, and notice 42 to 45 (room for
        // three digits). The driver starts at 46.
        QCOMPARE(bytes.size(), 1328);
        QCOMPARE(bytes.mid(0, 3), QByteArray("\x02" "05"));
        QCOMPARE(bytes.mid(3, 6), QByteArray("\x05Marzo"));
        QCOMPARE(bytes.mid(14, 5), QByteArray("\x04" "2026"));
        QCOMPARE(bytes.mid(19, 11), QByteArray("\x0a" "05/03/2026"));
        QCOMPARE(bytes.mid(30, 3), QByteArray("\x02" "09"));
        QCOMPARE(bytes.mid(33, 3), QByteArray("\x02" "30"));
        QCOMPARE(bytes.mid(36, 6), QByteArray("\x05" "09:30"));
        QCOMPARE(bytes.mid(42, 2), QByteArray("\x01" "7"));
        QCOMPARE(bytes.mid(46, 12), QByteArray("\x0bRossi Mario"));
        // The cost slot, at 1004, is a length byte plus 15 characters; the typed "12,5" is stored
        // as "12,50".
        QCOMPARE(bytes.mid(1004, 6), QByteArray("\x05" "12,50"));
        // The two flags are the last six bytes: the checked DaConfermare flag at 1322, and
        // Effettuata, still "No", at 1325.
        QCOMPARE(bytes.mid(1322, 3), QByteArray("\x02S\xec"));
        QCOMPARE(bytes.mid(1325, 3), QByteArray("\x02No"));

        // Saved again: rewritten in place, same number, the file keeps two records.
        f->edit("Note")->setText(QStringLiteral("Portare il libretto"));
        w->chkEffettuata->setChecked(true);
        f->messages.clear();
        click(w->cmdSalva);
        QCOMPARE(f->messages.texts(), QStringList({ kUpdated }));
        QCOMPARE(w->lblPosizione->text(), QStringLiteral("2"));
        // Two records' worth of bytes shows that the update overwrote record 2 instead of
        // appending.
        QCOMPARE(QFileInfo(f->yearFile(QStringLiteral("2026"))).size(), 2 * 1328);
        QCOMPARE(record(QStringLiteral("2026"), 2).mid(1325, 3), QByteArray("\x02S\xec"));
    }

    void duplicate()
    {
        f->open();
        TfrmScadenzario *w = f->window.get();
        // Duplica on a sheet not yet in the archive is refused with a message.
        click(w->cmdDuplica);
        QCOMPARE(f->messages.texts(),
            QStringList({ QStringLiteral("Attenzione: la duplicazione di una scheda può avvenire soltanto dopo che "
                                         "questa è stata inserita in archivio.") }));
        f->fillValid();
        f->edit("Costo")->setText(QStringLiteral("40,00"));
        w->chkEffettuata->setChecked(true);
        click(w->cmdSalva);
        f->messages.clear();
        click(w->cmdDuplica);
        QCOMPARE(f->messages.texts(),
            QStringList({ QStringLiteral("E' ora possibile apportare le proprie modifiche alla scheda corrente.\n\r\n\r"
                                         "Al termine premere Salva per inserire la scheda in archivio.") }));
        // The copy has no position, day, month or hour yet, so the user must give a new date;
        // vehicle, cost, flags and year are kept.
        QCOMPARE(w->lblPosizione->text(), QString());
        QCOMPARE(w->txtGiorno->currentText(), QString());
        QCOMPARE(w->txtMese->currentText(), QString());
        QCOMPARE(w->txtOreApp->currentText(), QStringLiteral("00"));
        QCOMPARE(w->lblAnno->text(), QStringLiteral("2026"));
        QCOMPARE(f->edit("Marca")->text(), QStringLiteral("Fiat"));
        QCOMPARE(f->edit("Costo")->text(), QStringLiteral("40,00"));
        QVERIFY(w->chkEffettuata->isChecked());
        QVERIFY(w->txtGiorno->hasFocus());
        w->txtGiorno->setText(QStringLiteral("09"));
        w->txtMese->setText(QStringLiteral("Aprile"));
        click(w->cmdSalva);
        // The copy is appended as a new record, number 2; the original stays unchanged as record
        // 1.
        QCOMPARE(w->lblPosizione->text(), QStringLiteral("2"));
        const auto first = SchedaScadenza::fromBytes(record(QStringLiteral("2026"), 1));
        const auto second = SchedaScadenza::fromBytes(record(QStringLiteral("2026"), 2));
        QCOMPARE(first.get("Data"), QStringLiteral("05/03/2026"));
        QCOMPARE(second.get("Data"), QStringLiteral("09/04/2026"));
        QCOMPARE(second.get("Ora"), QStringLiteral("00:00"));
        for (const char *field : { "Marca", "Targa", "Avviso", "Costo", "Effettuata", "Manutenzione" })
            QCOMPARE(second.get(field), first.get(field));
    }

    void paging()
    {
        f->open();
        TfrmScadenzario *w = f->window.get();
        // With the file still empty, each of the four paging buttons reports the empty archive.
        for (QToolButton *button : { w->cmdPrimo, w->cmdIndietro, w->cmdAvanti, w->cmdUltimo }) {
            f->messages.clear();
            click(button);
            QCOMPARE(f->messages.texts(), QStringList({ kEmpty }));
        }
        addAppointments(f->yearFile(QStringLiteral("2026")),
            { { { "Data", "01/02/2026" }, { "Marca", "Fiat" }, { "DaConfermare", Text::kYes } },
                { { "Data", "03/04/2026" }, { "Ora", "17:45" }, { "Marca", "Iveco" } } });
        f->messages.clear();
        // From a new sheet, Avanti goes to record 1.
        click(w->cmdAvanti);
        QCOMPARE(w->lblPosizione->text(), QStringLiteral("1"));
        QCOMPARE(w->txtMese->currentText(), QStringLiteral("Febbraio"));
        QVERIFY(w->chkDaConfermare->isChecked());
        click(w->cmdAvanti);
        QCOMPARE(w->lblPosizione->text(), QStringLiteral("2"));
        QCOMPARE(w->txtGiorno->currentText(), QStringLiteral("03"));
        QCOMPARE(w->txtOreApp->currentText(), QStringLiteral("17"));
        QCOMPARE(w->lblData->text(), QStringLiteral("03/04/2026"));
        QCOMPARE(w->lblOra->text(), QStringLiteral("17:45"));
        QVERIFY(!w->chkDaConfermare->isChecked());
        // Avanti on the last record stays at 2, and Indietro on the first stays at 1; neither
        // limit shows any message.
        click(w->cmdAvanti);
        QCOMPARE(w->lblPosizione->text(), QStringLiteral("2"));
        click(w->cmdPrimo);
        click(w->cmdIndietro);
        QCOMPARE(w->lblPosizione->text(), QStringLiteral("1"));
        QVERIFY(f->messages.shown().isEmpty());
    }

    // A new sheet is neither done nor waiting for confirmation, whatever the
    // sheet showed before: after Nuovo, and after the window is shown again and
    // a year opened. Its save writes "No" twice.
    void newSheetClearsTheFlags_data()
    {
        QTest::addColumn<bool>("reopen");
        QTest::newRow("nuovo") << false;
        QTest::newRow("shown again, apri") << true;
    }

    void newSheetClearsTheFlags()
    {
        QFETCH(bool, reopen);
        f->open();
        TfrmScadenzario *w = f->window.get();
        // A record with both flags set is loaded first, so the check boxes are ticked before the
        // new sheet is made.
        addAppointments(f->yearFile(QStringLiteral("2026")),
            { { { "Data", "01/02/2026" }, { "DaConfermare", Text::kYes }, { "Effettuata", Text::kYes } } });
        click(w->cmdAvanti);
        QVERIFY(w->chkDaConfermare->isChecked() && w->chkEffettuata->isChecked());
        // Either way the window must come back with both boxes cleared and without asking about
        // unsaved changes.
        if (reopen) {
            w->close();
            f->open();
        } else {
            click(w->cmdNuovo);
        }
        QVERIFY(f->messages.shown().isEmpty());
        QVERIFY(!w->chkDaConfermare->isChecked());
        QVERIFY(!w->chkEffettuata->isChecked());
        f->fillValid();
        click(w->cmdSalva);
        QCOMPARE(f->messages.texts(), QStringList({ kSaved }));
        const QByteArray bytes = record(QStringLiteral("2026"), 2);
        // Both flag slots, the last six bytes, hold "No".
        QCOMPARE(bytes.mid(1322, 6), QByteArray("\x02No\x02No"));
    }

    // Only the rectangle behind a field marks the focus: edits and drop-downs
    // keep their resting colours.
    void focusKeepsTheFieldsLook()
    {
        f->open();
        TfrmScadenzario *w = f->window.get();
        // Hidden fields have no control and flags are check boxes, so both are skipped; every
        // other field must show its frame named "eff" plus the field name when it has focus.
        for (const FieldDef &field : SchedaScadenza::kFields) {
            if (field.kind == FieldKind::Hidden || field.kind == FieldKind::Flag)
                continue;
            const QString name = QString::fromLatin1(field.name.data(), qsizetype(field.name.size()));
            QWidget *control = w->fieldControl(field.name);
            control->setFocus();
            QVERIFY2(control->hasFocus(), qPrintable(name));
            QVERIFY2(w->findChild<QFrame *>(QStringLiteral("eff") + name)->isVisible(), qPrintable(name));
            // FieldEdits keep their resting background; any other control must not have the focus
            // colour in its style sheet.
            if (auto *edit = qobject_cast<FieldEdit *>(control))
                QCOMPARE(edit->background(), FieldEdit::kBackground);
            else
                QVERIFY2(!control->styleSheet().contains(FieldEdit::kFocusBackground.name()), qPrintable(name));
        }
    }

    // The unsaved-changes question of every editor: a record loaded is no change,
    // a typed note is; Annulla on closing keeps the sheet open where it was.
    void unsavedChanges()
    {
        f->open();
        TfrmScadenzario *w = f->window.get();
        // Both records hold every field a save needs, so answering Yes later actually saves
        // instead of failing a check.
        const AppointmentFields complete { { "Veicolo", "Autovettura" }, { "Marca", "Fiat" }, { "Modello", "Panda" },
            { "Targa", "AB123CD" }, { "Manutenzione", "Tagliando" } };
        AppointmentFields first = complete;
        first.insert({ { "Data", "01/02/2026" }, { "Costo", "12,50" }, { "Effettuata", Text::kYes } });
        AppointmentFields second = complete;
        second.insert({ { "Data", "03/04/2026" }, { "Ora", "17:45" } });
        addAppointments(f->yearFile(QStringLiteral("2026")), { first, second });
        // Paging forward, back to the first record and to a new sheet changes nothing, so no
        // question is asked.
        click(w->cmdAvanti);
        click(w->cmdAvanti);
        click(w->cmdPrimo);
        click(w->cmdNuovo);
        QVERIFY(f->messages.shown().isEmpty());
        click(w->cmdPrimo);
        QTest::keyClicks(f->edit("Note"), QStringLiteral("Portare il libretto"));
        f->messages.answerNext(Messages::Cancel);
        // The count is taken before closing, to show that a cancelled close does not stop the
        // sound.
        const int stops = f->stops;
        w->close();
        QCOMPARE(f->messages.texts(), QStringList({ QStringLiteral("Salvare le modifiche alla scheda corrente?") }));
        QVERIFY(w->isVisible());
        QVERIFY(w->panContainer->isVisible());
        QCOMPARE(f->edit("Note")->text(), QStringLiteral("Portare il libretto"));
        QCOMPARE(f->stops, stops);
        f->messages.clear();
        // Yes saves record 1 with the note, showing the update message, and only then moves on to
        // record 2.
        f->messages.answerNext(Messages::Yes);
        click(w->cmdAvanti);
        QCOMPARE(f->messages.texts(),
            QStringList({ QStringLiteral("Salvare le modifiche alla scheda corrente?"), kUpdated }));
        QCOMPARE(w->lblPosizione->text(), QStringLiteral("2"));
        QCOMPARE(SchedaScadenza::fromBytes(record(QStringLiteral("2026"), 1)).get("Note"),
            QStringLiteral("Portare il libretto"));
    }

    // Tab goes through the sheet as it is read, top to bottom and left to
    // right, and reaches every field and both check boxes.
    void tabFollowsReadingOrder()
    {
        f->open();
        TfrmScadenzario *w = f->window.get();
        // The walk starts at the day and follows Tab within panRecord; readingOrderBreak and
        // notVisited each return an empty string when there is nothing to report.
        const QList<QWidget *> walk = tabWalk(w->txtGiorno, w->findChild<QWidget *>(QStringLiteral("panRecord")));
        QCOMPARE(readingOrderBreak(walk), QString());
        QList<QWidget *> controls;
        // The controls include the two check boxes, because only hidden fields are left out.
        for (const FieldDef &field : SchedaScadenza::kFields)
            if (field.kind != FieldKind::Hidden)
                controls << w->fieldControl(field.name);
        QCOMPARE(notVisited(walk, controls), QString());
    }

    void costNormalised_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // Normalising always uses a comma and at least two decimals. Three decimals are kept as
        // typed, and more are rounded to four ("3,14159" becomes "3,1416"). An empty entry, a lone
        // comma or two commas become "0,00", and letters never get into the field.
        QTest::newRow("whole") << "12" << "12,00";
        QTest::newRow("one decimal") << "12,5" << "12,50";
        QTest::newRow("three decimals") << "12,345" << "12,345";
        QTest::newRow("rounded") << "3,14159" << "3,1416";
        QTest::newRow("leading zeros") << "007" << "7,00";
        QTest::newRow("lone comma") << "," << "0,00";
        QTest::newRow("leading comma") << ",5" << "0,50";
        QTest::newRow("trailing comma") << "5," << "5,00";
        QTest::newRow("two commas") << "1,2,3" << "0,00";
        QTest::newRow("letters refused") << "1a2" << "12,00";
        QTest::newRow("empty") << "" << "0,00";
    }

    void costNormalised()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        f->open();
        FieldEdit *cost = f->edit("Costo");
        cost->setFocus();
        cost->clear();
        QTest::keyClicks(cost, typed);
        // The cost is normalised when focus leaves it, so moving focus to Contatto triggers the
        // change.
        f->edit("Contatto")->setFocus();
        QCOMPARE(cost->text(), shown);
    }

    void costLongerThanItsFieldIsRefused()
    {
        // Thirteen digits become sixteen characters with the decimals: the field
        // holds fifteen, so the stored cost would read back as another number.
        f->open();
        TfrmScadenzario *w = f->window.get();
        f->fillValid();
        FieldEdit *cost = f->edit("Costo");
        cost->setText(QStringLiteral("1234567890123"));
        click(w->cmdSalva);
        QCOMPARE(f->messages.texts(),
            QStringList({ QStringLiteral("Attenzione: il valore 1234567890123,00 del campo \"Costo intervento\" supera i "
                                         "15 caratteri che il campo può contenere e la scheda non può essere salvata."
                                         "\n\r\n\rVerificare il costo dell'intervento.") }));
        // The oversized cost is refused before anything is written, and focus returns to the cost.
        QCOMPARE(f->messages.lastKind(), Messages::Kind::Warning);
        QVERIFY(cost->hasFocus());
        QCOMPARE(QFileInfo(f->yearFile(QStringLiteral("2026"))).size(), 0);

        // Twelve digits give "123456789012,00", exactly fifteen characters, so the cost is saved
        // and reads back unchanged.
        cost->setText(QStringLiteral("123456789012"));
        f->messages.clear();
        click(w->cmdSalva);
        QCOMPARE(f->messages.texts(), QStringList({ kSaved }));
        QCOMPARE(SchedaScadenza::fromBytes(record(QStringLiteral("2026"), 1)).get("Costo"),
            QStringLiteral("123456789012,00"));
    }

    void fieldInputRules()
    {
        f->open();
        TfrmScadenzario *w = f->window.get();
        // Drop-down boxes take no typing; Backspace empties them; Enter moves on.
        w->txtMese->setFocus();
        // Typed letters leave the month box empty, and the arrow keys do not change the chosen
        // item.
        QTest::keyClicks(w->txtMese, QStringLiteral("Marzo"));
        QCOMPARE(w->txtMese->currentText(), QString());
        w->txtMese->setText(QStringLiteral("Maggio"));
        QTest::keyClick(w->txtMese, Qt::Key_Left);
        QTest::keyClick(w->txtMese, Qt::Key_Down);
        QCOMPARE(w->txtMese->currentText(), QStringLiteral("Maggio"));
        QVERIFY(w->findChild<QFrame *>(QStringLiteral("effMese"))->isVisible());
        // Enter moves to the next box, and the focus frame moves with it.
        QTest::keyClick(w->txtMese, Qt::Key_Return);
        QVERIFY(w->txtOreApp->hasFocus());
        QVERIFY(!w->findChild<QFrame *>(QStringLiteral("effMese"))->isVisible());
        QVERIFY(w->findChild<QFrame *>(QStringLiteral("effOreApp"))->isVisible());
        // A text that is no item (from a damaged record) is cleared on leaving.
        w->txtGiorno->setText(QStringLiteral("5"));
        w->txtGiorno->setFocus();
        f->edit("Avviso")->setFocus();
        QCOMPARE(w->txtGiorno->currentText(), QString());

        // The letter is refused, and the notice stops at three digits, the room its slot in the
        // record has.
        QTest::keyClicks(f->edit("Avviso"), QStringLiteral("12a34"));
        QCOMPARE(f->edit("Avviso")->text(), QStringLiteral("123"));
        FieldEdit *plate = f->edit("Targa");
        plate->setFocus();
        // Plate and tax code are stored in capitals, and spaces are dropped as they are typed.
        QTest::keyClicks(plate, QStringLiteral("ab 12"));
        QCOMPARE(plate->text(), QStringLiteral("AB12"));
        FieldEdit *code = f->edit("CodFisc");
        QTest::keyClicks(code, QStringLiteral("rssmra "));
        QCOMPARE(code->text(), QStringLiteral("RSSMRA"));
        QCOMPARE(code->maxLength(), 16);
        QCOMPARE(f->edit("Dettagli")->maxLength(), 250);

        // The Enter ring, from the notes back to the day.
        f->edit("Note")->setFocus();
        QTest::keyClick(f->edit("Note"), Qt::Key_Return);
        QVERIFY(w->txtGiorno->hasFocus());
        f->edit("Alimentazione")->setFocus();
        QTest::keyClick(f->edit("Alimentazione"), Qt::Key_Return);
        QVERIFY(plate->hasFocus());
    }

    void hints_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("hint");
        QTest::newRow("nuovo") << "cmdNuovo" << "Prepara la schermata per la registrazione di una nuova scheda.";
        QTest::newRow("salva") << "cmdSalva" << "Salva la scheda corrente in archivio.";
        QTest::newRow("stampa") << "cmdStampa" << "Stampa la scheda corrente.";
        QTest::newRow("esporta") << "cmdEsporta" << "Esporta le schede in archivio in un file di Microsoft Excel.";
        QTest::newRow("importa") << "cmdImporta" << "Importa i dati dal parco automezzi.";
        QTest::newRow("conduttore") << "impConduttore" << "Importa i dati dall'archivio dei conduttori.";
        QTest::newRow("codfisc") << "btnCodFisc" << "Controlla il codice fiscale.";
        QTest::newRow("da effettuare") << "cmdDaEffettuare"
                                       << "Visualizza il riepilogo delle manutenzioni da effettuare, sia scadute che non.";
        QTest::newRow("effettuate") << "cmdEffettuate" << "Visualizza il riepilogo storico delle manutenzioni effettuate.";
        QTest::newRow("da confermare") << "cmdDaConfermare"
                                       << "Visualizza l'elenco degli appuntamenti in attesa di conferma.";
        QTest::newRow("esci") << "cmdEsci" << "Esci da questa schermata di lavoro.";
        QTest::newRow("check") << "chkEffettuata"
                               << "Spunta questa casella per annotare che la manutenzione è stata effettuata.";
    }

    // The hint appears in panInfo while the pointer is over the control, so the control must be
    // visible for this to work.
    void hints()
    {
        QFETCH(QString, control);
        QFETCH(QString, hint);
        f->open();
        QWidget *widget = f->window->findChild<QWidget *>(control);
        QVERIFY(widget && widget->isVisible());
        pointerOver(widget);
        QCOMPARE(f->window->panInfo->text(), hint);
    }

    void help()
    {
        f->show();
        // helpShownBy reports whether help appeared from imgGuida, with its title and text.
        const ShownHelp shown = helpShownBy(f->window->imgGuida);
        QVERIFY(shown.shown);
        QCOMPARE(shown.title, QStringLiteral("App Scadenzario Manutenzioni"));
        QVERIFY(shown.text.startsWith(QStringLiteral("L'app Scadenzario Manutenzioni consente di tenere sotto "
                                                     "controllo scadenze e appuntamenti giornalieri")));
    }

    // Closing the editor and showing the window again brings back the start panel, not the year
    // that was open.
    void closingReturnsToStart()
    {
        f->open();
        f->window->close();
        QVERIFY(!f->window->isVisible());
        f->show();
        QVERIFY(f->window->panAvvio->isVisible());
        QVERIFY(!f->window->panContainer->isVisible());
    }
};

QTEST_MAIN(TestScadenzario)
#include "tst_scadenzario.moc"
