/*
 * Qt Test suite that drives the fuel cost summary menu (TfrmMenuRiepCosti) and the summary window
 * it opens (TfrmRiepCosti) through their widgets, keys and mouse. Each test makes a
 * TempProgramFolder, seeds trips or vehicles into it, picks a year and period, then presses
 * "Visualizza riepilogo". showSummary arms a whenModalShown callback before that click, copies the
 * summary's texts into a Shown and closes the window. The clock is fixed for the whole suite, so
 * the default year and the print stamp are known. MessageRecorder captures every message and
 * scripts yes/no answers, and a ReportOutput dialog hook sends printing to a PDF that is read back
 * with pdfPages and pdfLines.
 */
#include "CostTrips.h"
#include "PdfTools.h"
#include "TestSupport.h"
#include "VehicleArchive.h"

#include "costs/MenuRiepCosti.h"
#include "costs/RiepCosti.h"
#include "fleet/TrovaAutomezzi.h"
#include "framework/Clock.h"
#include "framework/FieldEdit.h"
#include "framework/LineList.h"
#include "framework/ListPanel.h"
#include "framework/ReportOutput.h"
#include "framework/SvgPicture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QtTest>

namespace {

// Chooses a value from the drop-down list, as a click in the list would.
void choose(QComboBox *combo, const QString &text) { combo->setCurrentIndex(combo->findText(text)); }

// The selection of a period in 2026 over the whole fleet, ready for "Visualizza riepilogo".
void choosePeriod(TfrmMenuRiepCosti &menu, const QString &fromDay, const QString &fromMonth, const QString &toDay,
    const QString &toMonth)
{
    // inputChecks passes an empty text here to leave one of the four day or month fields without a
    // choice.
    choose(menu.txtGiornoInizio, fromDay);
    choose(menu.txtMeseInizio, fromMonth);
    choose(menu.txtGiornoFine, toDay);
    choose(menu.txtMeseFine, toMonth);
}

// Snapshot of the summary window taken while it is still open, since showSummary closes it before
// returning. header comes from titTipologia ("- - -" with no plate). filters comes from lblConta,
// which in the test data reads "0" with no filter and "1" with a plate or a destination.
struct Shown {
    QStringList lines;
    QString litres, kilometres, cost, interval, header, filters;
};

// Presses "Visualizza riepilogo" and reads the summary window it opens, then closes it.
Shown showSummary(TfrmMenuRiepCosti &menu, std::function<void(TfrmRiepCosti &)> also = {})
{
    Shown shown;
    // The callback is armed before the click at 58 so it runs while the modal summary is up, and
    // everything needed later is copied out inside it.
    whenModalShown([&](QWidget *modal) {
        auto *summary = qobject_cast<TfrmRiepCosti *>(modal);
        // A failing QVERIFY returns only from this callback, so shown stays default-built and the
        // caller's comparisons fail as well.
        QVERIFY(summary);
        shown = { summary->lstRecords->lines(), summary->lblLitriTot->text(), summary->lblKmPercorsi->text(),
            summary->lblTotCosti->text(), summary->lblIntervallo->text(), summary->titTipologia->text(),
            summary->lblConta->text() };
        // Extra actions such as Print or Find run after the snapshot, so they cannot change the
        // recorded values, and before Esci, so the window is still open for them.
        if (also)
            also(*summary);
        summary->btnEsci->click();
    });
    QTest::mouseClick(menu.btnVisualizza, Qt::LeftButton);
    return shown;
}

// Reads the plate column at a fixed character position (offset 94, width 10) of each fixed-width
// list line. For the unreadable-trips test it yields AB1, AB3 and AB5.
QStringList platesOf(const QStringList &lines)
{
    QStringList plates;
    for (const QString &line : lines)
        plates.append(line.mid(94, 10).trimmed());
    return plates;
}

} // namespace

// Qt Test runs the private slots in declaration order, with initTestCase first, cleanupTestCase
// last and cleanup after each test function.
class TestRiepCosti : public QObject {
    Q_OBJECT

private slots:
    // With the clock fixed at 20/05/2026 09:30:00, the menu defaults the year to 2026 and the
    // print stamp reads "20/05/2026 alle ore 09:30:00".
    void initTestCase() { Clock::setFixed(QDateTime(QDate(2026, 5, 20), QTime(9, 30, 0))); }
    void cleanupTestCase() { Clock::setFixed({}); }
    // Clearing the hook after each test stops a PDF redirect set by one test from catching
    // printing in later ones.
    void cleanup() { ReportOutput::setDialogHook({}); }

    void showingResetsTheInputs()
    {
        TempProgramFolder folder;
        TfrmMenuRiepCosti menu;
        menu.show();
        QVERIFY(QTest::qWaitForWindowActive(&menu));
        QCOMPARE(menu.windowTitle(), QStringLiteral(" Tornevo - Riepilogo consumi carburante e chilometri percorsi"));
        QCOMPARE(menu.txtAnno->text(), QStringLiteral("2026"));
        QCOMPARE(menu.lblAnnoInizio->text(), QStringLiteral("2026"));
        QCOMPARE(menu.lblAnnoFine->text(), QStringLiteral("2026"));
        QCOMPARE(menu.txtGiornoInizio->currentText(), QString());
        QVERIFY(menu.lblAttendere->isHidden());
        QCOMPARE(QApplication::focusWidget(), menu.txtCliente);

        menu.txtCliente->setText("AB");
        menu.txtTarga->setText("Roma");
        choosePeriod(menu, "01", "Marzo", "31", "Marzo");
        // Hiding and showing again is what triggers the reset, so plate, destination and period
        // set just above must all come back empty.
        menu.hide();
        menu.show();
        QVERIFY(QTest::qWaitForWindowActive(&menu));
        QCOMPARE(menu.txtCliente->text(), QString());
        QCOMPARE(menu.txtTarga->text(), QString());
        QCOMPARE(menu.txtMeseInizio->currentText(), QString());
        QCOMPARE(menu.txtGiornoFine->currentIndex(), -1);
    }

    void keys()
    {
        TempProgramFolder folder;
        TfrmMenuRiepCosti menu;
        menu.show();
        QVERIFY(QTest::qWaitForWindowActive(&menu));
        // The year takes digits only, and both groups show it as typed.
        menu.txtAnno->setFocus();
        menu.txtAnno->selectAll();
        // selectAll makes the typing replace the default 2026. Of "2a0-2 5" only the digits 2, 0,
        // 2 and 5 are kept, giving "2025".
        QTest::keyClicks(menu.txtAnno, "2a0-2 5");
        QCOMPARE(menu.txtAnno->text(), QStringLiteral("2025"));
        QCOMPARE(menu.lblAnnoInizio->text(), QStringLiteral("2025"));
        QCOMPARE(menu.lblAnnoFine->text(), QStringLiteral("2025"));
        // Return moves focus along a fixed chain: year, txtCliente, txtTarga, start day, start
        // month, end day, end month, then the button.
        QTest::keyClick(menu.txtAnno, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), menu.txtCliente);
        // The plate turns to capitals as it is typed.
        QTest::keyClicks(menu.txtCliente, "ab12c");
        QCOMPARE(menu.txtCliente->text(), QStringLiteral("AB12C"));
        QTest::keyClick(menu.txtCliente, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), menu.txtTarga);
        QTest::keyClick(menu.txtTarga, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), menu.txtGiornoInizio);
        // Days and months only come from the list; Backspace empties them.
        QTest::keyClicks(menu.txtGiornoInizio, "1a");
        // Typed characters select nothing, because the box takes only items from its list.
        QCOMPARE(menu.txtGiornoInizio->currentText(), QString());
        choose(menu.txtGiornoInizio, "07");
        QTest::keyClick(menu.txtGiornoInizio, Qt::Key_Down);
        // Down arrow leaves the chosen "07" in place rather than stepping to the next day.
        QCOMPARE(menu.txtGiornoInizio->currentText(), QStringLiteral("07"));
        QTest::keyClick(menu.txtGiornoInizio, Qt::Key_Backspace);
        QCOMPARE(menu.txtGiornoInizio->currentText(), QString());
        // Walks the rest of the Return chain, one widget per key press.
        for (QWidget *next : { static_cast<QWidget *>(menu.txtMeseInizio), static_cast<QWidget *>(menu.txtGiornoFine),
                 static_cast<QWidget *>(menu.txtMeseFine), static_cast<QWidget *>(menu.btnVisualizza) }) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), next);
        }
    }

    void inputChecks_data()
    {
        QTest::addColumn<QString>("year");
        QTest::addColumn<QStringList>("period"); // start day, month, end day, month
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // Kinds are stored as int, so the Messages::Kind enum needs no meta-type registration to
        // be used as a test column.
        const int warning = int(Messages::Kind::Warning);
        const int plain = int(Messages::Kind::Plain);
        // focus holds the objectName expected to have focus after the message, and an empty value
        // skips that check. A missing field gives a Warning, while a date that does not exist or
        // an end before the start gives a Plain message with "\n\r\n\r" paragraph breaks.
        QTest::newRow("year of three digits")
            << "202" << QStringList { "01", "Gennaio", "31", "Gennaio" } << warning
            << "Attenzione: indicare l'anno solare utilizzando quattro cifre." << "txtAnno";
        QTest::newRow("no start day")
            << "2026" << QStringList { "", "Gennaio", "31", "Gennaio" } << warning
            << "Attenzione: indicare il giorno di inizio intervallo selezionandolo dall'elenco a cascata."
            << "txtGiornoInizio";
        QTest::newRow("no start month")
            << "2026" << QStringList { "01", "", "31", "Gennaio" } << warning
            << "Attenzione: indicare il mese di inizio intervallo selezionandolo dall'elenco a cascata."
            << "txtMeseInizio";
        QTest::newRow("no end day") << "2026" << QStringList { "01", "Gennaio", "", "Gennaio" } << warning
                                    << "Attenzione: indicare il giorno di fine intervallo selezionandolo dall'elenco "
                                       "a cascata."
                                    << "txtGiornoFine";
        QTest::newRow("no end month") << "2026" << QStringList { "01", "Gennaio", "31", "" } << warning
                                      << "Attenzione: indicare il mese di fine intervallo selezionandolo dall'elenco a "
                                         "cascata."
                                      << "txtMeseFine";
        QTest::newRow("31 April") << "2026" << QStringList { "31", "Aprile", "30", "Maggio" } << plain
                                  << "Attenzione: la data 31/04/2026 di inizio intervallo non esiste.\n\r\n\rPer poter "
                                     "visualizzare il riepilogo è necessario indicare una data valida."
                                  << "txtGiornoInizio";
        // 2027 is not a leap year, so 29/02/2027 is rejected, whereas
        // leapDayAndOneDayPeriodOpenTheSummary accepts 29/02/2028.
        QTest::newRow("29 February of a common year")
            << "2027" << QStringList { "29", "Febbraio", "30", "Maggio" } << plain
            << "Attenzione: la data 29/02/2027 di inizio intervallo non esiste.\n\r\n\rPer poter visualizzare il "
               "riepilogo è necessario indicare una data valida."
            << "txtGiornoInizio";
        // June has 30 days, so the end date 31/06 fails and focus goes back to the end day.
        QTest::newRow("end date that does not exist")
            << "2026" << QStringList { "01", "Giugno", "31", "Giugno" } << plain
            << "Attenzione: la data 31/06/2026 di fine intervallo non esiste.\n\r\n\rPer poter visualizzare il "
               "riepilogo è necessario indicare una data valida."
            << "txtGiornoFine";
        QTest::newRow("end before start")
            << "2026" << QStringList { "15", "Marzo", "10", "Marzo" } << plain
            << "Attenzione: la data di fine intervallo (10/03/2026) non può essere anteriore a quella di inizio "
               "intervallo (15/03/2026).\n\r\n\rPer poter visualizzare il riepilogo è necessario indicare un "
               "intervallo di tempo valido."
            << "";
    }

    void inputChecks()
    {
        QFETCH(QString, year);
        QFETCH(QStringList, period);
        QFETCH(int, kind);
        QFETCH(QString, focus);
        TempProgramFolder folder;
        MessageRecorder messages;
        TfrmMenuRiepCosti menu;
        menu.show();
        QVERIFY(QTest::qWaitForWindowActive(&menu));
        menu.txtAnno->setFocus();
        menu.txtAnno->selectAll();
        QTest::keyClicks(menu.txtAnno, year);
        // Focus is moved off the year first, so for the three-digit row a focus on txtAnno
        // afterwards has to come from the check itself.
        menu.txtCliente->setFocus();
        choosePeriod(menu, period.at(0), period.at(1), period.at(2), period.at(3));
        QTest::mouseClick(menu.btnVisualizza, Qt::LeftButton);
        // Each row has exactly one fault, and exactly one message must appear for it.
        QCOMPARE(messages.shown().size(), 1);
        QCOMPARE(int(messages.lastKind()), kind);
        QTEST(messages.last(), "message");
        QVERIFY(menu.lblAttendere->isHidden());
        if (!focus.isEmpty())
            QTRY_COMPARE(QApplication::focusWidget()->objectName(), focus);
    }

    void leapDayAndOneDayPeriodOpenTheSummary()
    {
        TempProgramFolder folder;
        addTrips({ trip("29/02/2028", "AB123CD", "Milano", "40", "120", "60,50"),
            trip("01/03/2028", "AB123CD", "Milano", "35", "80", "52,25") });
        MessageRecorder messages;
        TfrmMenuRiepCosti menu;
        menu.show();
        QVERIFY(QTest::qWaitForWindowActive(&menu));
        menu.txtAnno->setFocus();
        menu.txtAnno->selectAll();
        QTest::keyClicks(menu.txtAnno, "2028");
        // A one-day period on the leap day: the trip of 01/03/2028 falls outside it, so exactly
        // one line is listed.
        choosePeriod(menu, "29", "Febbraio", "29", "Febbraio");
        const Shown shown = showSummary(menu);
        QVERIFY(messages.shown().isEmpty());
        QCOMPARE(shown.lines.size(), 1);
        QCOMPARE(shown.interval, QStringLiteral("Dal   29/02/2028   al   29/02/2028"));
        QCOMPARE(menu.lblDataInizio->text(), QStringLiteral("29/02/2028"));
        QVERIFY(menu.lblAttendere->isHidden());
    }

    void summaryForFleetPlateAndDestination_data()
    {
        QTest::addColumn<QString>("plate");
        QTest::addColumn<QString>("destination");
        QTest::addColumn<QStringList>("plates");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("filters");
        QTest::addColumn<QStringList>("totals");
        // Totals for the whole fleet in March: litres 40+35+10=85, km 120+80+60=260, cost
        // 60,50+52,25+12=124,75. The 01/04 trip is outside the period. Litres and km show as whole
        // numbers and cost with two decimals and a comma.
        QTest::newRow("whole fleet") << "" << "" << QStringList { "AB123CD", "XY999ZZ", "AB123CD" } << "- - -" << "0"
                                     << QStringList { "85", "260", "124,75" };
        QTest::newRow("one plate") << "AB123CD" << "" << QStringList { "AB123CD", "AB123CD" } << "AB123CD" << "1"
                                   << QStringList { "50", "180", "72,50" };
        // The lowercase "roma" matches the "Roma centro" trip, so destination matching is
        // case-insensitive and not limited to exact equality.
        QTest::newRow("one destination") << "" << "roma" << QStringList { "XY999ZZ" } << "- - -" << "1"
                                         << QStringList { "35", "80", "52,25" };
        // A destination made only of blanks filters nothing and does not raise the filter count
        // above 1.
        QTest::newRow("one plate, destination of blanks") << "AB123CD" << " " << QStringList { "AB123CD", "AB123CD" }
                                                          << "AB123CD" << "1" << QStringList { "50", "180", "72,50" };
        // No trip matches, so totals read 0, 0 and 0,00, and no message is shown.
        QTest::newRow("nothing in the period") << "QQ" << "" << QStringList {} << "QQ" << "1"
                                               << QStringList { "0", "0", "0,00" };
    }

    void summaryForFleetPlateAndDestination()
    {
        QFETCH(QString, plate);
        QFETCH(QString, destination);
        QFETCH(QStringList, totals);
        TempProgramFolder folder;
        addTrips({
            trip("01/03/2026", "AB123CD", "Milano", "40", "120", "60,50"),
            trip("15/03/2026", "XY999ZZ", "Roma centro", "35", "80", "52,25"),
            trip("31/03/2026", "AB123CD", "Torino", "10", "60", "12"),
            trip("01/04/2026", "AB123CD", "Milano", "99", "99", "99,00"),
        });
        MessageRecorder messages;
        TfrmMenuRiepCosti menu;
        menu.show();
        QVERIFY(QTest::qWaitForWindowActive(&menu));
        menu.txtCliente->setText(plate);
        menu.txtTarga->setText(destination);
        choosePeriod(menu, "01", "Marzo", "31", "Marzo");
        const Shown shown = showSummary(menu);
        QVERIFY(messages.shown().isEmpty());
        // The listed order matches the order of the seeded trips, which here is also their date
        // order.
        QTEST(platesOf(shown.lines), "plates");
        QTEST(shown.header, "header");
        QTEST(shown.filters, "filters");
        QCOMPARE(QStringList({ shown.litres, shown.kilometres, shown.cost }), totals);
        QCOMPARE(shown.interval, QStringLiteral("Dal   01/03/2026   al   31/03/2026"));
    }

    // Trips that cannot be read are left out and named once; every other trip
    // is listed and totalled.
    void unreadableTripsAreNamedOnce()
    {
        TempProgramFolder folder;
        addTrips({
            trip("01/03/2026", "AB1", "Milano", "40", "120", "60,50"),
            trip("3/3/2026", "AB2", "Milano", "1", "1", "1,00"),
            trip("05/03/2026", "AB3", "Milano", "35", "80", "52,25"),
            trip("06/03/2026", "AB4", "Milano", "1", "1", "uno"),
            trip("07/03/2026", "AB5", "Milano", "5", "10", "7,25"),
        });
        MessageRecorder messages;
        TfrmMenuRiepCosti menu;
        menu.show();
        QVERIFY(QTest::qWaitForWindowActive(&menu));
        choosePeriod(menu, "01", "Marzo", "31", "Marzo");
        const Shown shown = showSummary(menu);
        QCOMPARE(platesOf(shown.lines), (QStringList { "AB1", "AB3", "AB5" }));
        // Only readable trips count: litres 40+35+5=80, km 120+80+10=210, cost
        // 60,50+52,25+7,25=120,00.
        QCOMPARE(QStringList({ shown.litres, shown.kilometres, shown.cost }), (QStringList { "80", "210", "120,00" }));
        QCOMPARE(messages.texts(),
            QStringList { "Attenzione: 2 schede dell'archivio non sono state lette perché danneggiate (schede n. 2, "
                          "4) e sono state saltate.\n\r\n\rTutte le altre schede sono state lette regolarmente." });
        QCOMPARE(messages.lastKind(), Messages::Kind::Warning);
    }

    // A trip saved under way (no return reading yet) or with a negative
    // distance is listed, but its kilometres never lower the total: the window
    // and the print say which trips were left out of it.
    void kilometresOfTripsUnderWayAreLeftOut()
    {
        TempProgramFolder folder;
        // Marked InCorso and given -128400 km, this trip is listed and its litres and cost are
        // counted, but its km are not.
        TripFields underWay = trip("05/03/2026", "AB123CD", "Roma", "20", "-128400", "30,00");
        underWay.insert("InCorso", "Sì");
        addTrips({ trip("01/03/2026", "AB123CD", "Milano", "40", "120", "60,50"), underWay,
            trip("20/03/2026", "AB123CD", "Torino", "10", "-150", "12,00") });
        QTemporaryDir output;
        const QString pdf = output.filePath("riepilogo.pdf");
        // The hook stands in for the print dialog: it turns the printer to PDF output into the
        // temporary folder and accepts.
        ReportOutput::setDialogHook([&](ReportOutput::Dialog, QPrinter &printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return true;
        });
        MessageRecorder messages;
        TfrmMenuRiepCosti menu;
        menu.show();
        QVERIFY(QTest::qWaitForWindowActive(&menu));
        choosePeriod(menu, "01", "Marzo", "31", "Marzo");
        const QString note = QStringLiteral(
            "Il totale dei km percorsi esclude 1 viaggio in corso (km al rientro non ancora noti) e 1 viaggio con km "
            "percorsi negativi (km al rientro inferiori a quelli alla partenza).");
        QString shownNote;
        bool noteVisible = false;
        const Shown shown = showSummary(menu, [&](TfrmRiepCosti &summary) {
            shownNote = summary.lblKmEsclusi->text();
            noteVisible = summary.lblKmEsclusi->isVisible();
            // No answer is scripted before this click, yet a PDF is produced and read back at 350,
            // so the recorder's unscripted reply to the print question lets printing go ahead.
            summary.btnStampa->click();
        });
        QCOMPARE(shown.lines.size(), 3);
        QCOMPARE(QStringList({ shown.litres, shown.kilometres, shown.cost }), (QStringList { "70", "120", "102,50" }));
        QCOMPARE(shownNote, note);
        QVERIFY(noteVisible);
        QCOMPARE(messages.texts(), QStringList { "Si vuole stampare il presente riepilogo?" });
        const QStringList lines = pdfLines(pdfPages(pdf).join(u'\n'));
        QVERIFY(lines.contains("KM PERCORSI: 120"));
        // The note may wrap over several PDF lines, so the lines are joined before searching.
        QVERIFY(lines.join(u' ').contains(QStringLiteral("esclude 1 viaggio in corso")));

        // With every trip counted there is nothing to say.
        choosePeriod(menu, "01", "Marzo", "04", "Marzo");
        showSummary(menu, [&](TfrmRiepCosti &summary) {
            shownNote = summary.lblKmEsclusi->text();
            noteVisible = summary.lblKmEsclusi->isVisible();
        });
        QCOMPARE(shownNote, QString());
        QVERIFY(!noteVisible);
    }

    void findRemembersItsTextAcrossSummaries()
    {
        TempProgramFolder folder;
        addTrips({ trip("01/03/2026", "AB1", "Milano", "1", "1", "1,00"), trip("02/03/2026", "AB2", "Roma", "1", "1", "1,00"),
            trip("03/03/2026", "AB3", "Milano", "1", "1", "1,00") });
        MessageRecorder messages;
        TfrmMenuRiepCosti menu;
        menu.show();
        QVERIFY(QTest::qWaitForWindowActive(&menu));
        choosePeriod(menu, "01", "Marzo", "31", "Marzo");
        QList<int> rows;
        auto find = [&rows](TfrmRiepCosti &summary) {
            // The summary opens with focus on the find field. Return only moves focus to the find
            // button, so the rows come from the clicks alone.
            QCOMPARE(summary.focusWidget(), summary.txtTrova);
            QTest::keyClicks(summary.txtTrova, "MILANO");
            QTest::keyClick(summary.txtTrova, Qt::Key_Return);
            QCOMPARE(summary.focusWidget(), summary.btnTrova);
            summary.btnTrova->click();
            rows << summary.lstRecords->currentRow();
            summary.btnTrova->click();
            rows << summary.lstRecords->currentRow();
        };
        showSummary(menu, find);
        // A new summary, same text: it goes on after the selected line (none: the first).
        showSummary(menu, find);
        // In the first summary the two clicks find rows 0 and 2, the Milano trips. In the second
        // they find row 2, then wrap to row 0.
        QCOMPARE(rows, (QList<int> { 0, 2, 2, 0 }));
        QVERIFY(messages.shown().isEmpty());

        // With an empty list the find says so.
        choosePeriod(menu, "01", "Aprile", "30", "Aprile");
        // An empty April list makes the find show a Plain message instead of searching.
        showSummary(menu, [](TfrmRiepCosti &summary) { summary.btnTrova->click(); });
        QCOMPARE(messages.texts(), QStringList { "Ricerca non applicabile: la lista non contiene nessuna voce." });
        QCOMPARE(messages.lastKind(), Messages::Kind::Plain);
    }

    void printing()
    {
        TempProgramFolder folder;
        addTrips({ trip("01/03/2026", "AB123CD", "Milano", "40", "120", "60,50"),
            trip("15/03/2026", "AB123CD", "Roma", "35", "80", "52,25"),
            trip("20/03/2026", "AB123CD", "Torino", "1", "2", "3") });
        QTemporaryDir output;
        const QString pdf = output.filePath("riepilogo.pdf");
        int printed = 0;
        ReportOutput::setDialogHook([&](ReportOutput::Dialog, QPrinter &printer) {
            ++printed;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return true;
        });
        MessageRecorder messages;
        TfrmMenuRiepCosti menu;
        menu.show();
        QVERIFY(QTest::qWaitForWindowActive(&menu));
        menu.txtCliente->setText("AB123CD");
        choosePeriod(menu, "01", "Marzo", "31", "Marzo");
        // Answers are used in order: No for the first Stampa click, Yes for the second, so the
        // hook runs once.
        messages.answerNext(false);
        messages.answerNext(true);
        showSummary(menu, [](TfrmRiepCosti &summary) {
            summary.btnStampa->click(); // No
            summary.btnStampa->click(); // Yes
        });
        QCOMPARE(messages.texts(),
            (QStringList { "Si vuole stampare il presente riepilogo?", "Si vuole stampare il presente riepilogo?" }));
        QCOMPARE(printed, 1);
        const QStringList pages = pdfPages(pdf);
        QCOMPARE(pages.size(), 1);
        const QStringList lines = pdfLines(pages.first());
        QVERIFY(lines.contains("Riepilogo consumi carburante e km percorsi - Targa veicolo: AB123CD"));
        QVERIFY(lines.contains("INTERVALLO SELEZIONATO: Dal 01/03/2026 al 31/03/2026"));
        // Totals for AB123CD in March: litres 40+35+1=76, km 120+80+2=202, cost
        // 60,50+52,25+3=115,75.
        QVERIFY(lines.contains("TOTALE LITRI CARBURANTE: 76"));
        QVERIFY(lines.contains("KM PERCORSI: 202"));
        QVERIFY(lines.contains("TOTALE COSTI CARBURANTE: \u20AC 115,75"));
        QVERIFY(lines.contains("Stampa eseguita in data 20/05/2026 alle ore 09:30:00"));
        // Each listed trip prints one line starting with "Dal: ", so three trips give three such
        // lines.
        int listed = 0;
        for (const QString &line : lines)
            listed += line.startsWith("Dal: ");
        QCOMPARE(listed, 3);

        // An empty summary is not printed.
        messages.clear();
        choosePeriod(menu, "01", "Aprile", "30", "Aprile");
        showSummary(menu, [](TfrmRiepCosti &summary) { summary.btnStampa->click(); });
        QCOMPARE(messages.texts(),
            QStringList { "Operazione di stampa non applicabile: il riepilogo non contiene nessuna voce." });
        QCOMPARE(messages.lastKind(), Messages::Kind::Warning);
        // The count stays at 1 because an empty summary is refused before the dialog hook is
        // reached.
        QCOMPARE(printed, 1);
    }

    void vehiclePickFillsThePlate()
    {
        TempProgramFolder folder;
        addVehicles({ { { "Tipo", "Furgone" }, { "Marca", "Iveco" }, { "Targa", "CD456EF" } } });
        TfrmMenuRiepCosti menu;
        menu.show();
        QVERIFY(QTest::qWaitForWindowActive(&menu));
        // The vehicle search opens as a modal window. lblMemory reads "riepcosti" when it is
        // opened from this menu. Searching, selecting row 0 and activating the line picks CD456EF.
        whenModalShown([](QWidget *modal) {
            auto *search = qobject_cast<TfrmTrovaAutomezzi *>(modal);
            QVERIFY(search);
            QCOMPARE(search->lblMemory->text(), QStringLiteral("riepcosti"));
            search->btnCerca->click();
            search->lstRecords->setCurrentRow(0);
            emit search->panContainer->lineActivated();
        });
        // Emitting the signal stands in for a click on the picker next to the plate field. Only
        // txtCliente is filled, and txtTarga stays empty.
        emit menu.impCliente->clicked();
        QCOMPARE(menu.txtCliente->text(), QStringLiteral("CD456EF"));
        QCOMPARE(menu.txtTarga->text(), QString());
    }

    void help()
    {
        TempProgramFolder folder;
        TfrmRiepCosti summary;
        // The summary window is built without being shown. helpShownBy opens its help from
        // imgGuida and reports its title and text.
        const ShownHelp help = helpShownBy(summary.imgGuida);
        QVERIFY(help.shown);
        QCOMPARE(help.title, QStringLiteral("App Riepilogo consumi carburante e chilometri percorsi"));
        QVERIFY(help.text.startsWith("L'app Riepilogo consumi carburante e chilometri percorsi consente di ottenere"));
        // Seven paragraphs, the last about the print.
        QCOMPARE(help.text.split(QRegularExpression("\\n\\s*\\n")).size(), 7);
        QVERIFY(help.text.contains("Il pulsante Stampa riepilogo"));
    }
};

// QTEST_MAIN supplies main() with the application object the widgets need. The .moc include
// provides the meta-object code for this Q_OBJECT class declared in a .cpp file.
QTEST_MAIN(TestRiepCosti)
#include "tst_riepcosti.moc"
