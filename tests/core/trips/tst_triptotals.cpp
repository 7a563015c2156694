/*
 * Tests the refuel totals, the trip distance and the checks run before a trip sheet is archived,
 * all on numbers held as text with a comma for decimals. computeRefuels sums the refuel lines, and
 * computeDistance derives the distance from the two odometer readings. negativeDistanceQuestion
 * and storable decide whether saving needs a question or must be refused, and wholeLitresOnLeave
 * rounds typed litres. The last slots check the one-line summary of a stored trip and the text of
 * a refuel line on the sheet.
 */
#include "trips/SchedaViaggio.h"
#include "trips/TripLists.h"
#include "trips/TripSheet.h"
#include "trips/TripTotals.h"

#include <QtTest>

using TripTotals::Refuels;

namespace {

// Fills all kLines lines and writes zero into those not given. The totals start at zero too, so
// computeRefuels must write them.
Refuels refuels(const QStringList &litres, const QStringList &amounts)
{
    Refuels r;
    for (int i = 0; i < TripTotals::kLines; ++i) {
        r.litres[i] = litres.value(i, QStringLiteral("0"));
        r.amounts[i] = amounts.value(i, QStringLiteral("0,00"));
    }
    r.litresTotal = QStringLiteral("0");
    r.amountTotal = QStringLiteral("0,00");
    return r;
}

// Turns an array of lines into a QStringList, so QCOMPARE can print both sides.
QStringList list(const std::array<QString, TripTotals::kLines> &texts) { return { texts.begin(), texts.end() }; }

} // namespace

// The refuel totals, the distance and the rule that keeps unreadable or cut
// numbers out of the trip archive.
class TestTripTotals : public QObject {
    Q_OBJECT

private slots:
    void refuelTotals_data()
    {
        QTest::addColumn<QStringList>("litres");
        QTest::addColumn<QStringList>("amounts");
        QTest::addColumn<QString>("litresTotal");
        QTest::addColumn<QString>("amountTotal");
        // Litres are whole and summed as such, 40 + 25 = 65. Amounts get two decimals, 60,5 + 35 =
        // 95,50.
        QTest::newRow("two lines") << QStringList { "40", "25" } << QStringList { "60,5", "35" } << "65"
                                   << "95,50";
        // 0,1 + 0,2 gives exactly 0,30, with no long binary fraction.
        QTest::newRow("no long fraction") << QStringList {} << QStringList { "0,1", "0,2" } << "0"
                                          << "0,30";
        // Up to four decimals are kept. Beyond that the sum is rounded half up, so 0,00005 gives
        // 0,0001.
        QTest::newRow("four decimals kept") << QStringList {} << QStringList { "10,1235", "0" } << "0"
                                            << "10,1235";
        QTest::newRow("rounded half up to four") << QStringList {} << QStringList { "0,00005", "0" } << "0"
                                                 << "0,0001";
        QTest::newRow("all five lines") << QStringList { "1", "2", "3", "4", "5" }
                                        << QStringList { "1", "2,25", "3,5", "4", "5,125" } << "15"
                                        << "15,875";
        // Blanks around numbers are trimmed, and an empty amount counts as zero.
        QTest::newRow("blanks around numbers") << QStringList { " 12 ", "8" } << QStringList { " 7,5 ", "" } << "20"
                                               << "7,50";
        // 5 × 99999 = 499995 litres. 999999999999 + 1 gives 1000000000000,00, which storable later
        // finds too long.
        QTest::newRow("big values") << QStringList { "99999", "99999", "99999", "99999", "99999" }
                                    << QStringList { "999999999999", "1" } << "499995"
                                    << "1000000000000,00";
        // From 1E+15 up, the sum comes out in exponent form, which storable refuses as no number.
        QTest::newRow("sum from 1e15 in exponent form")
            << QStringList {} << QStringList { "999999999999999", "1" } << "0"
            << "1E+15,00";
    }
    void refuelTotals()
    {
        QFETCH(QStringList, litres);
        QFETCH(QStringList, amounts);
        const Refuels in = refuels(litres, amounts);
        const Refuels out = TripTotals::computeRefuels(in);
        QTEST(out.litresTotal, "litresTotal");
        QTEST(out.amountTotal, "amountTotal");
        // The lines themselves are kept as typed (empty ones aside).
        QCOMPARE(list(out.litres), list(in.litres));
    }

    // Blank litre lines and empty amount lines become 0 and 0,00, all five of them, and both
    // totals are zero.
    void emptyLinesBecomeZero()
    {
        Refuels in;
        in.litres.fill(QStringLiteral("  "));
        in.amounts.fill(QString());
        const Refuels out = TripTotals::computeRefuels(in);
        QCOMPARE(list(out.litres), QStringList(5, QStringLiteral("0")));
        QCOMPARE(list(out.amounts), QStringList(5, QStringLiteral("0,00")));
        QCOMPARE(out.litresTotal, QStringLiteral("0"));
        QCOMPARE(out.amountTotal, QStringLiteral("0,00"));
    }

    // One text that is not a number, in any line, zeroes every line and both totals, not just its
    // own line. A full stop is not taken as the decimal separator.
    void aTextThatIsNoNumberZeroesEverything_data()
    {
        QTest::addColumn<QStringList>("litres");
        QTest::addColumn<QStringList>("amounts");
        QTest::newRow("amount with two commas") << QStringList { "40" } << QStringList { "1,2,3" };
        QTest::newRow("lone comma") << QStringList { "40" } << QStringList { "12", "," };
        QTest::newRow("letters in litres") << QStringList { "4O" } << QStringList { "12,50" };
        QTest::newRow("full stop as separator") << QStringList { "40" } << QStringList { "60.5" };
    }
    void aTextThatIsNoNumberZeroesEverything()
    {
        QFETCH(QStringList, litres);
        QFETCH(QStringList, amounts);
        const Refuels out = TripTotals::computeRefuels(refuels(litres, amounts));
        QCOMPARE(list(out.litres), QStringList(5, QStringLiteral("0")));
        QCOMPARE(list(out.amounts), QStringList(5, QStringLiteral("0,00")));
        QCOMPARE(out.litresTotal, QStringLiteral("0"));
        QCOMPARE(out.amountTotal, QStringLiteral("0,00"));
    }

    void distance_data()
    {
        QTest::addColumn<QString>("departure");
        QTest::addColumn<QString>("arrival");
        QTest::addColumn<QStringList>("expected"); // departure, arrival, distance
        // A return reading below departure gives a negative distance: 12350 − 12500 = −150.
        QTest::newRow("forward") << "12350"
                                 << "12500" << QStringList { "12350", "12500", "150" };
        QTest::newRow("return reading lower") << "12500"
                                              << "12350" << QStringList { "12500", "12350", "-150" };
        // Blank readings become 0, and so does the distance.
        QTest::newRow("empty readings") << ""
                                        << " " << QStringList { "0", "0", "0" };
        // No return reading yet: no distance, never a negative one.
        QTest::newRow("only departure") << "100"
                                        << "" << QStringList { "100", "0", "0" };
        // A zero return reading, even written as 000, means there is none yet. The distance is 0,
        // and the reading is kept as typed.
        QTest::newRow("return reading 0 on a trip under way") << "128400"
                                                               << "0" << QStringList { "128400", "0", "0" };
        QTest::newRow("return reading of zeros") << "128400"
                                                 << "000" << QStringList { "128400", "000", "0" };
        // One reading that is not a number zeroes both readings and the distance.
        QTest::newRow("no number") << "12a"
                                   << "200" << QStringList { "0", "0", "0" };
        // Fifteen digits are subtracted exactly.
        QTest::newRow("fifteen digits") << "0"
                                        << "999999999999999"
                                        << QStringList { "0", "999999999999999", "999999999999999" };
    }
    void distance()
    {
        QFETCH(QString, departure);
        QFETCH(QString, arrival);
        QFETCH(QStringList, expected);
        // The third field, 7, is the distance passed in. It is replaced in every row, so only the
        // readings count.
        const auto out = TripTotals::computeDistance({ departure, arrival, QStringLiteral("7") });
        QCOMPARE((QStringList { out.departure, out.arrival, out.distance }), expected);
    }

    void litresRoundedToWholeOnLeaving_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        // Typed litres are rounded half up to a whole number: 28,5 gives 29 and 28,49 gives 28.
        // Text that is not a number gives 0.
        QTest::newRow("half goes up") << "28,5" << "29";
        QTest::newRow("below half goes down") << "28,49" << "28";
        QTest::newRow("half a litre") << "0,5" << "1";
        QTest::newRow("trailing comma") << "28," << "28";
        QTest::newRow("whole litres as typed") << "40" << "40";
        QTest::newRow("empty") << " " << "0";
        QTest::newRow("two commas") << "1,2,3" << "0";
        QTest::newRow("lone comma") << "," << "0";
    }
    void litresRoundedToWholeOnLeaving()
    {
        QFETCH(QString, typed);
        QTEST(TripTotals::wholeLitresOnLeave(typed), "kept");
    }

    void negativeDistanceIsAskedAbout_data()
    {
        QTest::addColumn<QStringList>("odometer"); // departure, arrival, distance
        QTest::addColumn<bool>("inProgress");
        QTest::addColumn<QString>("question");
        // Only a completed trip with a negative distance gets a question, which quotes both
        // readings and the distance. Under way, forward or with no return reading, the result is
        // empty.
        QTest::newRow("completed, return below departure")
            << QStringList { "12500", "12350", "-150" } << false
            << "Attenzione: i km al rientro (12350) sono inferiori ai km alla partenza (12500) e i km percorsi "
               "risultano negativi (-150).\n\r\n\rSi vuole salvare comunque la scheda?";
        QTest::newRow("under way") << QStringList { "12500", "12350", "-150" } << true << "";
        QTest::newRow("forward") << QStringList { "12350", "12500", "150" } << false << "";
        QTest::newRow("no return reading") << QStringList { "12500", "0", "0" } << false << "";
    }
    void negativeDistanceIsAskedAbout()
    {
        QFETCH(QStringList, odometer);
        QFETCH(bool, inProgress);
        QFETCH(QString, question);
        const auto asked
            = TripTotals::negativeDistanceQuestion({ odometer.at(0), odometer.at(1), odometer.at(2) }, inProgress);
        QCOMPARE(asked.value_or(QString()), question);
    }

    void storable_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("litres");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("km");
        QTest::addColumn<QString>("field"); // empty: the trip can be written
        QTest::addColumn<QString>("message");
        // storable returns nothing when the trip can be written. Otherwise it returns the field
        // name and the message to show.
        QTest::newRow("ordinary") << "20/05/2026"
                                  << "65"
                                  << "95,50"
                                  << "-150"
                                  << ""
                                  << "";
        // Each value fills its field to the last character: litres take 5, amount and distance
        // take 15, counting the comma and the minus sign.
        QTest::newRow("fields filled to the last character") << "20/05/2026"
                                                             << "99999"
                                                             << "999999999999,99"
                                                             << "-99999999999999"
                                                             << ""
                                                             << "";
        // 100000 has six characters, one more than the litres field holds.
        QTest::newRow("litres total of six digits")
            << "20/05/2026"
            << "100000"
            << "0,00"
            << "0"
            << "LitriTot"
            << "Attenzione: il valore 100000 del campo \"Tot. litri\" supera i 5 caratteri che il campo può contenere "
               "e la scheda non può essere salvata.\n\r\n\rVerificare i litri indicati nei rifornimenti.";
        // 1000000000000,00 has 16 characters, one over the limit. The negative distance in the
        // next row has 16 as well, counting its minus sign.
        QTest::newRow("amount total too long")
            << "20/05/2026"
            << "0"
            << "1000000000000,00"
            << "0"
            << "ImportoTot"
            << "Attenzione: il valore 1000000000000,00 del campo \"Importo totale\" supera i 15 caratteri che il "
               "campo può contenere e la scheda non può essere salvata.\n\r\n\rVerificare gli importi indicati nei "
               "rifornimenti.";
        QTest::newRow("negative distance of fifteen digits")
            << "20/05/2026"
            << "0"
            << "0,00"
            << "-999999999999999"
            << "KmPercorsi"
            << "Attenzione: il valore -999999999999999 del campo \"Km percorsi\" supera i 15 caratteri che il campo "
               "può contenere e la scheda non può essere salvata.\n\r\n\rVerificare i chilometri alla partenza e al "
               "rientro.";
        // The exponent form from refuelTotals is refused as no number, before its length matters.
        QTest::newRow("amount total in exponent form")
            << "20/05/2026"
            << "0"
            << "1E+15,00"
            << "0"
            << "ImportoTot"
            << "Attenzione: il valore 1E+15,00 del campo \"Importo totale\" non è un numero valido e la scheda non "
               "può essere salvata.\n\r\n\rVerificare gli importi indicati nei rifornimenti.";
        // A day number the month does not have makes the departure date invalid.
        QTest::newRow("departure date that is no date")
            << "31/02/2026"
            << "0"
            << "0,00"
            << "0"
            << "DataPartenza"
            << "Attenzione: la data di partenza \"31/02/2026\" non è una data valida e la scheda non può essere "
               "salvata.\n\r\n\rScegliere la data di partenza dal calendario.";
    }
    void storable()
    {
        QFETCH(QString, date);
        QFETCH(QString, litres);
        QFETCH(QString, amount);
        QFETCH(QString, km);
        QFETCH(QString, field);
        QFETCH(QString, message);
        const auto problem = TripTotals::storable(date, litres, amount, km);
        QCOMPARE(problem.has_value(), !field.isEmpty());
        if (problem) {
            // The field name comes as characters with a size, so it is built from its data and
            // size rather than read up to a terminator.
            QCOMPARE(QString::fromLatin1(problem->field.data(), problem->field.size()), field);
            QCOMPARE(problem->message, message);
        }
    }

    void tripLine()
    {
        auto trip = SchedaViaggio::make();
        trip.put("DataPartenza", QStringLiteral("02/03/2026"));
        trip.put("Luogo", QStringLiteral("Reggio nell'Emilia, sede centrale del gruppo"));
        trip.put("Veicolo", QStringLiteral("Fiat Ducato"));
        trip.put("Targa", QStringLiteral("AB123CD"));
        trip.put("LitriTot", QStringLiteral("65"));
        trip.put("ImportoTot", QStringLiteral("95,50"));
        trip.put("KmPercorsi", QStringLiteral("-150"));
        // In the summary, the empty arrival date takes 10 blanks. The place is cut to 25
        // characters and the vehicle padded to 25, 11 letters plus 14 blanks. The plate is padded
        // to 10 and the litres to 5, and the distance, which comes last, is not padded.
        QCOMPARE(TripSearch::line().build(trip.bytes()),
            QStringLiteral("Dal: 02/03/2026  Al: ") + QString(10, u' ') + QStringLiteral("  Reggio nell'Emilia, sede ")
                + QStringLiteral("  Fiat Ducato") + QString(14, u' ') + QStringLiteral("  Targa: AB123CD   ")
                + QStringLiteral("  Litri: 65   ") + QStringLiteral("  Costo: € 95,50       ")
                + QStringLiteral("  Km: -150"));
    }

    void refuelSheetText()
    {
        // The memo name carries the line number in two digits, so 3 gives txtRifornimento03.
        QCOMPARE(TripSheet::refuelMemo(3), QStringLiteral("txtRifornimento03"));
        // Empty fields leave their labels, with the blanks around them.
        QCOMPARE(TripSheet::refuelText(QString(), QString(), QString(), QStringLiteral("0"), QStringLiteral("0,00")),
            QStringLiteral("Data:    Ora:    Stazione:    Litri: 0   Importo: € 0,00"));
        // Time and station are trimmed before they are placed, so their leading and trailing
        // blanks disappear.
        QCOMPARE(TripSheet::refuelText(QStringLiteral("20/05/2026"), QStringLiteral(" 10:15"),
                     QStringLiteral("Q8 Modena "), QStringLiteral("40"), QStringLiteral("60,50")),
            QStringLiteral("Data: 20/05/2026   Ora: 10:15   Stazione: Q8 Modena   Litri: 40   Importo: € 60,50"));
    }
};

QTEST_GUILESS_MAIN(TestTripTotals)
#include "tst_triptotals.moc"
