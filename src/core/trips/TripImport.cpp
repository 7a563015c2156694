/*
 * Tells the spreadsheet import how to read trips: which file and fields they fill, the header each
 * column may carry, which fields are required, and the rule run on each row. caption supplies the
 * headers typed after the editor's screen. The row rule puts the plate in capitals and checks the
 * numbers. It then rebuilds the refuel and odometer totals through TripTotals, reports a given
 * total that differs, adds a note for a backward distance, and last runs the checks Save makes.
 * spec() gathers all of this into one static Spec.
 */
#include "TripImport.h"

#include "framework/Text.h"
#include "trips/SchedaViaggio.h"
#include "trips/TripLists.h"
#include "trips/TripTotals.h"

#include <QRegularExpression>

#include <cmath>

namespace TripImport {

namespace {

// The editor's captions, for the files typed by hand after its screen.
QString caption(std::string_view field)
{
    // Fields neither listed here nor shaped like a refuel field, such as File01, LitriTot or
    // ImportoTot, end with an empty caption.
    static const QHash<QString, QString> captions {
        { QStringLiteral("DataPartenza"), QStringLiteral("Data partenza:") },
        { QStringLiteral("OraPartenza"), QStringLiteral("Ora partenza:") },
        { QStringLiteral("DataRientro"), QStringLiteral("Data rientro:") },
        { QStringLiteral("OraRientro"), QStringLiteral("Ora rientro:") },
        { QStringLiteral("Luogo"), QStringLiteral("Luogo destinazione:") },
        { QStringLiteral("Itinerario"), QStringLiteral("Itinerario:") },
        { QStringLiteral("Scopo"), QStringLiteral("Scopo del viaggio:") },
        { QStringLiteral("Veicolo"), QStringLiteral("Marca e modello veicolo:") },
        { QStringLiteral("Targa"), QStringLiteral("Targa:") },
        { QStringLiteral("Conduttore"), QStringLiteral("Conduttore:") },
        { QStringLiteral("Supplementare"), QStringLiteral("Conduttore supplementare:") },
        { QStringLiteral("Persone"), QStringLiteral("Altre persone a bordo:") },
        { QStringLiteral("TotViaggiatori"), QStringLiteral("Tot. viaggiatori:") },
        { QStringLiteral("Merce"), QStringLiteral("Merce trasportata:") },
        { QStringLiteral("KmPartenza"), QStringLiteral("Km alla partenza") },
        { QStringLiteral("KmRientro"), QStringLiteral("Km al rientro") },
        { QStringLiteral("KmPercorsi"), QStringLiteral("Km percorsi") },
        { QStringLiteral("InCorso"), QStringLiteral("Viaggio in corso") },
    };
    // Every field name in kFields is plain ASCII, so Latin-1 converts it exactly.
    const QString name = QString::fromLatin1(field.data(), qsizetype(field.size()));
    if (const auto found = captions.constFind(name); found != captions.cend())
        return found.value();
    // A refuel line: "Litri 1", "Importo 1", "Stazione 1", "Data 1", "Ora 1".
    static const QStringList lineFields { QStringLiteral("DataRif"), QStringLiteral("OraRif"),
        QStringLiteral("Stazione"), QStringLiteral("Litri"), QStringLiteral("Importo") };
    // Kept index for index with lineFields.
    static const QStringList lineCaptions { QStringLiteral("Data rifornimento"), QStringLiteral("Ora rifornimento"),
        QStringLiteral("Stazione di servizio"), QStringLiteral("Litri"), QStringLiteral("Importo") };
    // A refuel field is its stem plus exactly two digits. Litri03 starts with Litri and is 7 = 5 +
    // 2 characters long, so it becomes "Litri 3", with toInt dropping the leading zero. LitriTot
    // is 8 long and does not match.
    for (qsizetype i = 0; i < lineFields.size(); ++i)
        if (name.startsWith(lineFields.at(i)) && name.size() == lineFields.at(i).size() + 2)
            return lineCaptions.at(i) + u' ' + QString::number(name.right(2).toInt());
    return {};
}

// A number typed with "," or "."; empty stays empty. False (and an error on
// the row) when it is no number.
bool readNumber(SheetImport::RowContext &row, std::string_view field)
{
    const QString text = row.value(field);
    // An empty cell is accepted and left empty.
    if (text.isEmpty())
        return true;
    const auto number = SheetImport::numberText(text);
    // The error is attached to the row, and false tells rules to skip the totals.
    if (!number) {
        row.error(field, QStringLiteral("\"%1\" non è un numero.").arg(text));
        return false;
    }
    // The cell is replaced by the text numberText returns, not the text as typed.
    row.set(field, *number);
    return true;
}

// A count or an odometer reading: a whole number, the thousands perhaps
// marked with "."; empty stays empty.
bool readWhole(SheetImport::RowContext &row, std::string_view field)
{
    // Matches only when every dot is followed by exactly three digits: 12.345 and 1.234.567 lose
    // their dots, while 1.5 is left as typed and must then read as a whole number on its own.
    static const QRegularExpression grouped(QStringLiteral("^\\d{1,3}(\\.\\d{3})+$"));
    QString text = row.value(field);
    if (grouped.match(text).hasMatch())
        text.remove(u'.');
    const auto number = Text::toNumber(text);
    // Refused when the text does not read, has a fractional part, or holds a comma; the message
    // quotes the cell as typed, before any dots were removed.
    if (!text.isEmpty() && (!number || *number != std::floor(*number) || text.contains(u','))) {
        row.error(field, QStringLiteral("\"%1\" non è un numero intero.").arg(row.value(field)));
        return false;
    }
    // The stripped digits are stored, so 12.345 goes back as 12345; an empty cell goes back empty.
    row.set(field, text);
    return true;
}

// A total the file gives beside its parts must be the one they make.
void agrees(SheetImport::RowContext &row, std::string_view field, const QString &given, const QString &computed)
{
    // A total the file leaves empty has nothing to compare.
    if (given.isEmpty())
        return;
    const auto a = Text::toNumber(given);
    const auto b = Text::toNumber(computed);
    // Compared as numbers within 0.00005, so the same value written with a different number of
    // decimals still agrees; if either side does not read, the row gets the error.
    if (a && b && std::fabs(*a - *b) < 0.00005)
        return;
    row.error(field, QStringLiteral("il valore \"%1\" non corrisponde a quello calcolato, %2.").arg(given, computed));
}

// Applied to one row at a time; each step reads and writes the row's cells, so later steps see the
// values earlier ones set.
void rules(SheetImport::RowContext &row)
{
    // Only ASCII letters are changed, and the plate is stored in capitals whatever case the file
    // uses.
    row.set("Targa", Text::upperAscii(row.value("Targa")));
    // The traveller count takes no part in the totals, so its result is not folded into numbers; a
    // bad count still leaves its error on the row.
    readWhole(row, "TotViaggiatori");
    // numbers stays true only while every numeric cell reads. lines turns true once row.given
    // reports a litres or amount cell on any of the five lines.
    bool numbers = true;
    bool lines = false;
    for (const SchedaViaggio::RefuelLine &line : SchedaViaggio::kRefuelLines) {
        lines = lines || row.given(line.litres) || row.given(line.amount);
        // Litres that read are passed through TripTotals::wholeLitresOnLeave and amounts through
        // Text::amountText. A failure only clears numbers, so the cells that follow are still
        // checked.
        if (readNumber(row, line.litres)) {
            if (!row.value(line.litres).isEmpty())
                row.set(line.litres, TripTotals::wholeLitresOnLeave(row.value(line.litres)));
        } else {
            numbers = false;
        }
        if (readNumber(row, line.amount)) {
            if (!row.value(line.amount).isEmpty())
                row.set(line.amount, Text::amountText(row.value(line.amount)));
        } else {
            numbers = false;
        }
    }
    // readNumber sits left of each &&, so it still runs after an earlier failure and every bad
    // cell gets its own error.
    numbers = readNumber(row, "LitriTot") && numbers;
    numbers = readNumber(row, "ImportoTot") && numbers;
    numbers = readNumber(row, "KmPercorsi") && numbers;
    for (std::string_view field : { "KmPartenza", "KmRientro" })
        numbers = readWhole(row, field) && numbers;
    // With any unreadable number, no total is rebuilt or compared.
    if (!numbers)
        return;

    // The five lines are copied into TripTotals::Refuels, computed together, and the per-line
    // values are written back.
    if (lines) {
        TripTotals::Refuels refuels;
        for (int i = 0; i < TripTotals::kLines; ++i) {
            refuels.litres[std::size_t(i)] = row.value(SchedaViaggio::kRefuelLines[std::size_t(i)].litres);
            refuels.amounts[std::size_t(i)] = row.value(SchedaViaggio::kRefuelLines[std::size_t(i)].amount);
        }
        refuels = TripTotals::computeRefuels(refuels);
        for (int i = 0; i < TripTotals::kLines; ++i) {
            row.set(SchedaViaggio::kRefuelLines[std::size_t(i)].litres, refuels.litres[std::size_t(i)]);
            row.set(SchedaViaggio::kRefuelLines[std::size_t(i)].amount, refuels.amounts[std::size_t(i)]);
        }
        // The file's totals are compared before the computed ones overwrite them; in the reverse
        // order each total would be compared with itself.
        agrees(row, "LitriTot", row.value("LitriTot"), refuels.litresTotal);
        agrees(row, "ImportoTot", row.value("ImportoTot"), refuels.amountTotal);
        row.set("LitriTot", refuels.litresTotal);
        row.set("ImportoTot", refuels.amountTotal);
    } else {
        // What "CALCOLA  >>" does to five empty lines, with the totals kept.
        for (const SchedaViaggio::RefuelLine &line : SchedaViaggio::kRefuelLines) {
            row.set(line.litres, QStringLiteral("0"));
            row.set(line.amount, QStringLiteral("0,00"));
        }
        const QString litres = row.value("LitriTot");
        // The dereference relies on readNumber having accepted LitriTot, since numbers is true
        // here. An empty total becomes 0, and the amount goes through Text::amountText.
        row.set("LitriTot", litres.isEmpty() ? QStringLiteral("0") : Text::fromNumber(*Text::toNumber(litres)));
        row.set("ImportoTot", Text::amountText(row.value("ImportoTot")));
    }
    // Either reading present means the distance is rebuilt from the two readings, with an empty
    // distance passed in, and a KmPercorsi given by the file is checked against the result.
    if (row.given("KmPartenza") || row.given("KmRientro")) {
        const TripTotals::Odometer odometer
            = TripTotals::computeDistance({ row.value("KmPartenza"), row.value("KmRientro"), {} });
        agrees(row, "KmPercorsi", row.value("KmPercorsi"), odometer.distance);
        row.set("KmPartenza", odometer.departure);
        row.set("KmRientro", odometer.arrival);
        row.set("KmPercorsi", odometer.distance);
    } else {
        // With neither reading, both become 0 and the file's distance is kept, or set to 0 when
        // empty.
        row.set("KmPartenza", QStringLiteral("0"));
        row.set("KmRientro", QStringLiteral("0"));
        const QString distance = row.value("KmPercorsi");
        row.set("KmPercorsi", distance.isEmpty() ? QStringLiteral("0") : Text::fromNumber(*Text::toNumber(distance)));
    }
    // Save asks before it stores a completed trip that went backwards.
    if (TripTotals::negativeDistanceQuestion(
            { row.value("KmPartenza"), row.value("KmRientro"), row.value("KmPercorsi") },
            row.value("InCorso") == Text::kYes))
        row.note("KmRientro",
            QStringLiteral("i km al rientro (%1) sono inferiori ai km alla partenza (%2): km percorsi %3.")
                .arg(row.value("KmRientro"), row.value("KmPartenza"), row.value("KmPercorsi")));
    // The checks Save makes once the totals are computed: a departure that is
    // a date, and totals that fit their fields.
    if (!row.value("DataPartenza").isEmpty())
        if (const auto problem = TripTotals::storable(
                row.value("DataPartenza"), row.value("LitriTot"), row.value("ImportoTot"), row.value("KmPercorsi")))
            row.error(problem->field, SheetImport::asLine(problem->message));
}

} // namespace

// Built once, on the first call. The header list takes both caption and TripExport::setup(), and
// the last two members are left at their defaults.
const SheetImport::Spec &spec()
{
    static const SheetImport::Spec value {
        QString::fromLatin1(SchedaViaggio::kFileName),
        SchedaViaggio::kFields,
        SheetImport::headers(SchedaViaggio::kFields, caption, TripExport::setup()),
        SchedaViaggio::required(),
        rules,
        {},
        {},
    };
    return value;
}

} // namespace TripImport
