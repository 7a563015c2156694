/*
 * Tests the scheduler's status lists, search and import windows, grid exports and printed sheet
 * against a 2026 year file filled from sampleYear. Each test gets a fresh SchedulerFixture in
 * init, and the file opener is redirected to recordOpen so every target the code opens is
 * collected in g_opened instead of being launched. Modal windows are driven from whenModalShown
 * callbacks that copy what they see into locals, act on the window and close it. The checks run
 * only after the triggering click returns. Exported files are compared byte for byte with golden
 * copies in the test data export folder.
 */
#include "PdfTools.h"
#include "SchedulerFixture.h"
#include "DriverArchive.h"
#include "VehicleArchive.h"
#include "drivers/TrovaAnagrafica.h"

#include "fleet/TrovaAutomezzi.h"
#include "framework/LineList.h"
#include "framework/ListPanel.h"
#include "framework/OpenURL.h"
#include "framework/ReportOutput.h"
#include "framework/Text.h"
#include "scheduler/ExpScadenze.h"
#include "scheduler/StatusList.h"
#include "scheduler/TrovaScadenzario.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

// Every target handed to the opener during the current test, in call order; init clears it so each
// test starts from an empty list.
QStringList g_opened;
// Installed with TMisc::setOpener in init; it only records, so no file, mail or page is really
// opened.
void recordOpen(const QString &target) { g_opened.append(target); }

// A year of appointments entered out of order: three in March, one in May
// imminent on 20/05/2026, one done and awaiting confirmation.
QList<AppointmentFields> sampleYear()
{
    // Records land in the file in this order, numbered 1 to 5: 12/03 first, then the 09:00 and
    // 08:30 entries of 05/03, then 25/05 and 22/05. Tests rely on that numbering: lblPosizione
    // values, read(5) and the grids' first column. Record 1 alone carries a fiscal code and a
    // cost, which search checks, and its text has '&', '<', '>' and an accented letter, which the
    // golden exports then cover.
    return {
        { { "Data", "12/03/2026" }, { "Ora", "10:00" }, { "Conducente", "Rossi Mario" }, { "CodFisc", "RSSMRA80A01H501U" },
            { "Recapito", "333 1234567" }, { "Veicolo", "Autovettura" }, { "Marca", "Fiat" }, { "Modello", "Panda" },
            { "Colore", "Bianco" }, { "Alimentazione", "Benzina" }, { "Targa", "AB123CD" },
            { "Manutenzione", "Tagliando" }, { "Dettagli", "Olio & filtri <motore>" }, { "Officina", "Filtro olio" },
            { "Costo", "120,50" }, { "Contatto", "Officina Verdi" }, { "Note", "Città: Torino" } },
        { { "Data", "05/03/2026" }, { "Ora", "09:00" }, { "Conducente", "Bianchi Luca" }, { "Veicolo", "Furgone" },
            { "Marca", "Iveco" },
            { "Modello", "Daily" }, { "Targa", "XY987ZW" }, { "Manutenzione", "Revisione" } },
        { { "Data", "05/03/2026" }, { "Ora", "08:30" }, { "Marca", "Iveco" }, { "Modello", "Daily" },
            { "Targa", "XY987ZW" }, { "Manutenzione", "Gomme" } },
        { { "Data", "25/05/2026" }, { "Ora", "14:15" }, { "Avviso", "10" }, { "Conducente", "Rossi Anna" },
            { "Marca", "Fiat" }, { "Modello", "Ducato" }, { "Targa", "CD456EF" }, { "Manutenzione", "Freni" } },
        { { "Data", "22/05/2026" }, { "Ora", "11:00" }, { "Avviso", "2" }, { "Marca", "Fiat" }, { "Modello", "Ducato" },
            { "Targa", "CD456EF" }, { "Manutenzione", "Carrozzeria" }, { "Effettuata", Text::kYes },
            { "DaConfermare", Text::kYes } },
    };
}

// Golden file names are appended directly, so the prefix keeps its trailing slash.
const QString kGolden = QStringLiteral(TORNEVO_TEST_DATA "/export/");

// The file written compared with its golden copy; a differing file is left in
// the temporary folder's parent for a look.
void compareWithGolden(const QString &written, const QString &golden)
{
    // Both files are read whole, so any difference counts, even in line endings or encoding.
    const QByteArray actual = readFileBytes(written);
    const QByteArray expected = readFileBytes(kGolden + golden);
    if (actual != expected) {
        // The copy is named after the golden file, so the empty-day case leaves
        // actual_Scadenze_vuoto.xls.
        QFile out(QDir::tempPath() + QStringLiteral("/actual_") + golden);
        if (out.open(QIODevice::WriteOnly))
            out.write(actual);
    }
    // The check comes after the dump so the differing file is kept even when the test fails; the
    // message names the golden file.
    QVERIFY2(actual == expected, qPrintable(golden));
}

void doubleClickLine(LineList *list, int row)
{
    // The centre of the row's cell in column 0; item views take mouse events on their viewport,
    // not on the view itself.
    const QRect rect = list->visualRect(list->model()->index(row, 0));
    // A single click first makes the row current, as a user's would, before the double click acts
    // on it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

} // namespace

// The scheduler's lists and searches over a year file, their call-back into the
// editor, the exports against golden files and the printed sheet.
class TestScadenzarioLists : public QObject {
    Q_OBJECT

private:
    // Rebuilt in init and reset in cleanup, so each test works on a new folder with no year files
    // left by the last.
    std::unique_ptr<SchedulerFixture> f;

    void click(QWidget *widget) { QTest::mouseClick(widget, Qt::LeftButton); }
    // Asks the fixture each time, so it always points into the current test's folder.
    QString file2026() const { return f->yearFile(QStringLiteral("2026")); }

private slots:
    // The fixture is built before the opener is hooked, and g_opened is emptied so counts stay per
    // test.
    void init()
    {
        f = std::make_unique<SchedulerFixture>();
        g_opened.clear();
        TMisc::setOpener(&recordOpen);
    }
    // Both hooks are removed before the fixture goes, so no later test inherits printSheet's
    // dialog hook or this test's opener.
    void cleanup()
    {
        TMisc::setOpener(nullptr);
        ReportOutput::setDialogHook({});
        f.reset();
    }

    // Plates are expected in display order. With record 5 marked done, records 1 to 4 remain to
    // do: makes and models sorted as text, then the two XY987ZW entries of 05/03. Done and
    // to-confirm both hold only record 5.
    void statusLists_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("plates");
        QTest::newRow("to do") << int(SchedulerLists::Status::ToDo) << "frmConfermati"
                               << " Riepilogo manutenzioni da effettuare"
                               << QStringList({ "CD456EF", "AB123CD", "XY987ZW", "XY987ZW" });
        QTest::newRow("done") << int(SchedulerLists::Status::Done) << "frmNonConfermati"
                              << " Riepilogo manutenzioni effettuate" << QStringList({ "CD456EF" });
        QTest::newRow("to confirm") << int(SchedulerLists::Status::ToConfirm) << "frmDaConfermare"
                                    << " Riepilogo appuntamenti da confermare" << QStringList({ "CD456EF" });
    }

    // Each row builds a fresh year file and opens the list on its own, with no editor window.
    void statusLists()
    {
        QFETCH(int, status);
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QStringList, plates);
        addAppointments(file2026(), sampleYear());
        TfrmStatusList window(SchedulerLists::Status(status), file2026(), nullptr);
        window.show();
        QCOMPARE(window.objectName(), name);
        QCOMPARE(window.windowTitle(), caption);
        QStringList shown;
        // The plate is taken as 12 characters from position 37 of each fixed-width line and
        // trimmed.
        for (const QString &line : window.lstRecords->lines())
            shown << line.mid(37, 12).trimmed();
        QCOMPARE(shown, plates);
        // A clean file must produce no warning at all.
        QVERIFY(f->messages.shown().isEmpty());
    }

    // A double click calls the appointment back into the editor, the later of
    // two with the same line; the editor can then save it in place.
    void statusListCallsBack()
    {
        QList<AppointmentFields> year = sampleYear();
        // The copy keeps every field of record 2, so the to-do list gets two identical lines.
        year.append(year.at(1)); // record 6 gives the same line as record 2
        addAppointments(file2026(), year);
        f->open();
        TfrmScadenzario *w = f->window.get();
        QString title;
        int lines = 0;
        // Any other modal is closed unseen, so an unexpected dialog cannot block the test.
        whenModalShown([&](QWidget *modal) {
            auto *list = qobject_cast<TfrmConfermati *>(modal);
            if (!list) {
                modal->close();
                return;
            }
            title = list->windowTitle();
            // Five lines: the four to-do records of sampleYear plus record 6.
            lines = list->lstRecords->count();
            // Fiat lines first, then Iveco by the date and time as text: Bianchi's
            // 09:00 revision is the fourth line, and record 6 repeats it.
            doubleClickLine(list->lstRecords, 3);
            if (modal->isVisible())
                modal->close(); // the check below fails instead of the test hanging
        });
        // The list is modal, so this click returns only after the callback has closed it.
        click(w->cmdDaEffettuare);
        QCOMPARE(title, QStringLiteral(" Riepilogo manutenzioni da effettuare"));
        QCOMPARE(lines, 5);
        // Position 6, not 2: of two identical lines, the later record is called back.
        QCOMPARE(w->lblPosizione->text(), QStringLiteral("6"));
        QCOMPARE(f->edit("Conducente")->text(), QStringLiteral("Bianchi Luca"));
        // The month box and date label follow the recalled record, not the calendar.
        QCOMPARE(w->txtMese->currentText(), QStringLiteral("Marzo"));
        QCOMPARE(w->lblData->text(), QStringLiteral("05/03/2026"));
        // Earlier messages are dropped so only the save confirmation is compared.
        f->messages.clear();
        w->chkEffettuata->setChecked(true);
        click(w->cmdSalva);
        QCOMPARE(f->messages.texts(),
            QStringList({ QStringLiteral("Le modifiche apportate alla scheda corrente sono state salvate in archivio.") }));
        // read takes a zero-based index: record 6, shown as position 6, sits at index 5. Reading
        // it back proves the save went into the record the editor held.
        QCOMPARE(SchedaScadenza::fromBytes(SchedaScadenza::fileAt(file2026()).read(5)).get("Effettuata"), Text::kYes);
    }

    // Record 6 has a date that cannot be read; record 7 has only a date, 21/05/2026.
    void unreadableRecordsAreCounted()
    {
        addAppointments(file2026(), sampleYear());
        addAppointments(file2026(), { { { "Data", "3 maggio" }, { "Mese", "Maggio" }, { "Anno", "2026" } } });
        addAppointments(file2026(), { { { "Data", "21/05/2026" } } });
        TfrmExpImminenti imminent(QDate(2026, 5, 20), nullptr);
        imminent.show();
        // From 20/05/2026, the two May records of sampleYear count, as in gridExports, and record
        // 7 makes the third. Record 6 is skipped and reported by its number in one message.
        QCOMPARE(imminent.rowCount(), 3);
        QCOMPARE(f->messages.texts(),
            QStringList({ QStringLiteral("Attenzione: una scheda dell'archivio non è stata letta perché danneggiata "
                                         "(scheda n. 6) ed è stata saltata.\n\r\n\r"
                                         "Tutte le altre schede sono state lette regolarmente.") }));
    }

    void search()
    {
        addAppointments(file2026(), sampleYear());
        // A 2027 year file with a March record lies beside 2026; the 03/2026 criterion must not
        // match it.
        addAppointments(f->yearFile(QStringLiteral("2027")), { { { "Data", "01/03/2027" } } });
        f->open();
        TfrmScadenzario *w = f->window.get();
        QStringList found;
        QString count, title, tag;
        whenModalShown([&](QWidget *modal) {
            auto *search = qobject_cast<TfrmTrovaScadenzario *>(modal);
            if (!search) {
                modal->close();
                return;
            }
            title = search->windowTitle();
            tag = search->lblMemory->text();
            // A month and year criterion plus a surname typed in capitals: only record 1 matches,
            // so the name match ignores case and the other driver with that surname, in May, is
            // excluded by the date.
            QTest::keyClicks(search->criterion(QStringLiteral("txtData")), QStringLiteral("03/2026"));
            QTest::keyClicks(search->criterion(QStringLiteral("txtConducente")), QStringLiteral("ROSSI"));
            QTest::mouseClick(search->btnCerca, Qt::LeftButton);
            found = search->lstRecords->lines();
            count = search->lblTrovate->text();
            // Double-clicking the single hit loads record 1 into the editor, which the position,
            // fiscal code and cost checks below confirm.
            doubleClickLine(search->lstRecords, 0);
            if (modal->isVisible())
                modal->close();
        });
        click(w->cmdTrova);
        QCOMPARE(title, QStringLiteral(" Trova scadenze manutenzioni in archivio"));
        // The tag text is compared exactly, capital letter included; the import windows below show
        // it in lower case.
        QCOMPARE(tag, QStringLiteral("Scadenzario"));
        QCOMPARE(found.size(), 1);
        QVERIFY(found.first().startsWith(QStringLiteral("Fiat Panda                    Targa: AB123CD")));
        QCOMPARE(count, QStringLiteral("Il presente elenco contiene 1 schede"));
        QCOMPARE(w->lblPosizione->text(), QStringLiteral("1"));
        QCOMPARE(f->edit("CodFisc")->text(), QStringLiteral("RSSMRA80A01H501U"));
        QCOMPARE(f->edit("Costo")->text(), QStringLiteral("120,50"));
    }

    void vehicleImport()
    {
        // The archive's Tipo field maps to the editor's Veicolo field; its Autista is not carried
        // over.
        addVehicles({ { { "Tipo", "Furgone" }, { "Marca", "Iveco" }, { "Modello", "Daily" }, { "Targa", "XY987ZW" },
            { "Colore", "Rosso" }, { "Alimentazione", "Gasolio" }, { "Autista", "Neri Ugo" } } });
        f->open();
        TfrmScadenzario *w = f->window.get();
        // A note typed before the import must survive it.
        f->edit("Note")->setText(QStringLiteral("resta"));
        QString tag;
        whenModalShown([&](QWidget *modal) {
            auto *search = qobject_cast<TfrmTrovaAutomezzi *>(modal);
            if (!search) {
                modal->close();
                return;
            }
            tag = search->lblMemory->text();
            QTest::mouseClick(search->btnCerca, Qt::LeftButton);
            doubleClickLine(search->lstRecords, 0);
            if (modal->isVisible())
                modal->close();
        });
        // The checks after the click prove that only vehicle fields are filled.
        click(w->cmdImporta);
        QCOMPARE(tag, QStringLiteral("scadenzario"));
        QCOMPARE(f->edit("Veicolo")->text(), QStringLiteral("Furgone"));
        QCOMPARE(f->edit("Marca")->text(), QStringLiteral("Iveco"));
        QCOMPARE(f->edit("Modello")->text(), QStringLiteral("Daily"));
        QCOMPARE(f->edit("Colore")->text(), QStringLiteral("Rosso"));
        QCOMPARE(f->edit("Alimentazione")->text(), QStringLiteral("Gasolio"));
        QCOMPARE(f->edit("Targa")->text(), QStringLiteral("XY987ZW"));
        // The driver stays empty although the vehicle record names one.
        QCOMPARE(f->edit("Conducente")->text(), QString());
        QCOMPARE(f->edit("Note")->text(), QStringLiteral("resta"));
        // The position stays empty: the editor is not showing a stored record.
        QCOMPARE(w->lblPosizione->text(), QString());
    }

    // The driver button opens the driver search with the scheduler's tag; the
    // pick fills the driver, fiscal code and contact, and nothing else.
    void driverImport()
    {
        // The driver record has a plate that the pick must not copy.
        addDrivers({ { { "Conducente", "Bianchi Luca" }, { "CodFisc", "BNCLCU80A01H501X" },
            { "Recapito", "333 1234567" }, { "Targa", "ZZ000ZZ" } } });
        f->open();
        TfrmScadenzario *w = f->window.get();
        f->edit("Note")->setText(QStringLiteral("resta"));
        QString tag;
        whenModalShown([&](QWidget *modal) {
            auto *search = qobject_cast<TfrmTrovaAnagrafica *>(modal);
            if (!search) {
                modal->close();
                return;
            }
            tag = search->lblMemory->text();
            QTest::mouseClick(search->btnCerca, Qt::LeftButton);
            doubleClickLine(search->lstRecords, 0);
            if (modal->isVisible())
                modal->close();
        });
        click(w->impConduttore);
        QCOMPARE(tag, QStringLiteral("scadenzario"));
        QCOMPARE(f->edit("Conducente")->text(), QStringLiteral("Bianchi Luca"));
        QCOMPARE(f->edit("CodFisc")->text(), QStringLiteral("BNCLCU80A01H501X"));
        QCOMPARE(f->edit("Recapito")->text(), QStringLiteral("333 1234567"));
        QCOMPARE(f->edit("Targa")->text(), QString());
        QCOMPARE(f->edit("Note")->text(), QStringLiteral("resta"));
    }

    // Day 05/03/2026 holds records 2 and 3, March holds 1 to 3, and the imminent window, built for
    // 20/05/2026, holds 4 and 5. The first column counts down in those three grids and up in the
    // year grid.
    void gridExports_data()
    {
        QTest::addColumn<int>("grid");
        QTest::addColumn<QDate>("selected");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("firstColumn");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("imminent") << int(SchedulerLists::Grid::Imminent) << QDate() << " Scadenze imminenti"
                                  << QStringList({ "2", "1" }) << "Scadenze_Imminenti.xls";
        QTest::newRow("day") << int(SchedulerLists::Grid::Day) << QDate(2026, 3, 5) << " Scadenze del giorno"
                             << QStringList({ "2", "1" }) << "Scadenze_Giornaliere.xls";
        QTest::newRow("month") << int(SchedulerLists::Grid::Month) << QDate(2026, 3, 31) << " Scadenze del mese"
                               << QStringList({ "3", "2", "1" }) << "Scadenze_Mensili.xls";
        QTest::newRow("year") << int(SchedulerLists::Grid::Year) << QDate()
                              << " Esporta scadenzario manutenzioni in Excel" << QStringList({ "1", "2", "3", "4", "5" })
                              << "Scadenzario_Manutenzioni.xls";
    }

    // Each row fills the same year file and then builds only its own window type.
    void gridExports()
    {
        QFETCH(int, grid);
        QFETCH(QDate, selected);
        QFETCH(QString, caption);
        QFETCH(QStringList, firstColumn);
        QFETCH(QString, fileName);
        addAppointments(file2026(), sampleYear());
        std::unique_ptr<TfrmExpScadenze> window;
        switch (SchedulerLists::Grid(grid)) {
        case SchedulerLists::Grid::Imminent:
            // The imminent window always gets 20/05/2026; the selected column is empty for it.
            window = std::make_unique<TfrmExpImminenti>(QDate(2026, 5, 20), nullptr);
            break;
        case SchedulerLists::Grid::Day:
            window = std::make_unique<TfrmExpGiornaliere>(selected, nullptr);
            break;
        case SchedulerLists::Grid::Month:
            window = std::make_unique<TfrmExpMensili>(selected, nullptr);
            break;
        case SchedulerLists::Grid::Year:
            // The year grid is the only one given the file path; the others are given only a date.
            window = std::make_unique<TfrmExpScadenzario>(file2026(), nullptr);
            break;
        }
        window->show();
        QCOMPARE(window->windowTitle(), caption);
        QAbstractItemModel *model = window->grdRecords->model();
        // The year grid has 20 columns and every other grid has 21.
        QCOMPARE(model->columnCount(), SchedulerLists::Grid(grid) == SchedulerLists::Grid::Year ? 20 : 21);
        QStringList numbers;
        for (int r = 0; r < window->rowCount(); ++r)
            numbers << window->cell(r, 0);
        QCOMPARE(numbers, firstColumn);
        click(window->cmdEsporta);
        // Export shows two messages. With no answers queued here, the written file is then opened,
        // as the last check confirms.
        QCOMPARE(f->messages.shown().size(), 2);
        // The export is written into the fixture's folder under the golden file's own name.
        compareWithGolden(f->folder.file(fileName), fileName);
        QCOMPARE(g_opened, QStringList({ f->folder.file(fileName) }));
    }

    void emptyAndUnmatchedGrids()
    {
        // A year without a file: ten empty rows, exported as such, and looking
        // leaves no file behind.
        TfrmExpGiornaliere empty(QDate(2031, 1, 2), nullptr);
        empty.show();
        QVERIFY(!QFile::exists(f->yearFile(QStringLiteral("2031"))));
        QCOMPARE(empty.rowCount(), 10);
        // One answer for each of the two export messages: yes to the first and no to the second,
        // so the file is written but never opened.
        f->messages.answerNext(true);
        f->messages.answerNext(false);
        click(empty.cmdEsporta);
        // The file keeps the daily name while its content is compared with the empty golden copy.
        compareWithGolden(f->folder.file(QStringLiteral("Scadenze_Giornaliere.xls")), QStringLiteral("Scadenze_vuoto.xls"));
        QVERIFY(g_opened.isEmpty());
        // Records, none of that day: no row at all.
        addAppointments(file2026(), sampleYear());
        TfrmExpGiornaliere none(QDate(2026, 3, 6), nullptr);
        none.show();
        // With a year file present but nothing on that day, the grid has no rows at all, unlike
        // the ten blank rows shown when there is no file.
        QCOMPARE(none.rowCount(), 0);
        QCOMPARE(none.grdRecords->model()->rowCount(), 0);
    }

    // Looking at a day, a month or a status of a year that has no file lists
    // nothing and creates no file.
    void lookingCreatesNoYearFile_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("day") << "day";
        QTest::newRow("month") << "month";
        QTest::newRow("imminent") << "imminent";
        QTest::newRow("whole year") << "year";
        QTest::newRow("status") << "status";
    }

    // Year 3102 is chosen so no year file can already exist for it.
    void lookingCreatesNoYearFile()
    {
        QFETCH(QString, window);
        const QDate day(3102, 6, 15);
        const QString path = f->yearFile(QStringLiteral("3102"));
        // Every window built here is a QDialog, so one owner covers all five kinds.
        std::unique_ptr<QDialog> shown;
        if (window == QLatin1String("day"))
            shown = std::make_unique<TfrmExpGiornaliere>(day, nullptr);
        else if (window == QLatin1String("month"))
            shown = std::make_unique<TfrmExpMensili>(day, nullptr);
        else if (window == QLatin1String("imminent"))
            shown = std::make_unique<TfrmExpImminenti>(day, nullptr);
        else if (window == QLatin1String("year"))
            shown = std::make_unique<TfrmExpScadenzario>(path, nullptr);
        else
            shown = std::make_unique<TfrmStatusList>(SchedulerLists::Status::ToDo, path, nullptr);
        shown->show();
        // Lets anything queued by show run before the file checks.
        QCoreApplication::processEvents();
        // Only the grid windows pad to ten rows; the status list is not a TfrmExpScadenze and
        // skips this check.
        if (auto *grid = qobject_cast<TfrmExpScadenze *>(shown.get()))
            QCOMPARE(grid->rowCount(), 10);
        QVERIFY(f->messages.shown().isEmpty());
        QVERIFY(!QFile::exists(path));
        // No .sca file of any name is allowed, not only the 3102 path.
        QCOMPARE(QDir(f->folder.path()).entryList(QStringList { QStringLiteral("*.sca") }, QDir::Files), QStringList());
    }

    void startPanelOpensLists()
    {
        addAppointments(file2026(), sampleYear());
        f->show();
        TfrmScadenzario *w = f->window.get();
        QStringList opened;
        // Records each grid window as its object name and row count, then closes every modal, grid
        // or not.
        auto record = [&](QWidget *modal) {
            if (auto *grid = qobject_cast<TfrmExpScadenze *>(modal))
                opened << grid->objectName() + u' ' + QString::number(grid->rowCount());
            modal->close();
        };
        // A callback is set before each click, one for each window opened.
        whenModalShown(record);
        // OK opens the imminent grid with 2 rows, the same two May records counted from 20/05/2026
        // in gridExports.
        click(w->btnOK);
        // The calendar date picks the day and month for the next two buttons: 2 records on 05/03
        // and 3 in March.
        w->calAppuntamenti->setSelectedDate(QDate(2026, 3, 5));
        whenModalShown(record);
        click(w->btnGiorno);
        whenModalShown(record);
        click(w->btnMese);
        QCOMPARE(opened, QStringList({ "frmExpImminenti 2", "frmExpGiornaliere 2", "frmExpMensili 3" }));
    }

    void printSheet()
    {
        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("scheda.pdf"));
        // The hook declines every dialog except Print and turns printing into a PDF file in the
        // temporary folder, so nothing reaches a real printer.
        ReportOutput::setDialogHook([&](ReportOutput::Dialog dialog, QPrinter &printer) {
            if (dialog != ReportOutput::Dialog::Print)
                return false;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return true;
        });
        f->open();
        // The fill supplies the date 05/03/2026 and 09:30 that appear on the sheet.
        f->fillValid();
        f->edit("Conducente")->setText(QStringLiteral("Rossi Mario"));
        f->window->chkEffettuata->setChecked(true);
        click(f->window->cmdStampa);
        QVERIFY(f->messages.shown().isEmpty());
        const QStringList pages = pdfPages(pdf);
        // The sheet must fit on exactly one page.
        QCOMPARE(pages.size(), 1);
        const QString text = pdfLines(pages.first()).join(u'\n');
        // The date is printed with the month as a word, and the print stamp carries 20/05/2026
        // 10:00:00.
        for (const QString &expected : { QStringLiteral("SCHEDA SCADENZA MANUTENZIONE"), QStringLiteral("05 Marzo 2026"),
                 QStringLiteral("09:30"), QStringLiteral("Rossi Mario"), QStringLiteral("Manutenzione effettuata:"),
                 QStringLiteral("Stampa eseguita in data 20/05/2026 alle ore 10:00:00") })
            QVERIFY2(text.contains(expected), qPrintable(expected + u'\n' + text));
    }
};

// QTEST_MAIN builds the application and runs each private slot, with init before and cleanup after
// every test.
QTEST_MAIN(TestScadenzarioLists)
#include "tst_scadenzariolists.moc"
