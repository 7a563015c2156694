/*
 * Works out the trip editor's refuel totals and distance, tidies litres and odometer fields as
 * they are left, and decides whether a trip may be stored. Each function takes field texts by
 * value and returns the adjusted texts, parsing with Text::toNumber and writing with
 * Text::fromNumber. computeDistance fills the distance that negativeDistanceQuestion then reads.
 * storable checks the totals that computeRefuels and computeDistance produced.
 */
#include "TripTotals.h"

#include "trips/SchedaViaggio.h"

#include "framework/StoredNumber.h"
#include "framework/Text.h"

#include <cmath>

namespace TripTotals {

namespace {

const QString kZero = QStringLiteral("0");
const QString kZeroAmount = QStringLiteral("0,00");

// A blank or all-space text becomes the fallback. Any other text is returned untrimmed, as typed.
QString orDefault(const QString &text, const QString &fallback)
{
    return Text::trimmed(text).isEmpty() ? fallback : text;
}

// Sums texts left to right in extended precision; nothing when one is no number.
template <typename Texts> std::optional<long double> sum(const Texts &texts)
{
    long double total = 0;
    for (const QString &text : texts) {
        const auto value = Text::toNumber(text);
        if (!value)
            return std::nullopt;
        total += static_cast<long double>(*value);
    }
    return total;
}

// Gives the width of the named field in SchedaViaggio::kFields, found through fieldIndex.
int widthOf(std::string_view field) { return SchedaViaggio::kFields[fieldIndex(SchedaViaggio::kFields, field)].width; }

} // namespace

Refuels computeRefuels(Refuels refuels)
{
    // Blank lines are defaulted before summing, so an empty line counts as zero instead of making
    // the sum fail. Example: litres "20", "", "", "", "" become "20", "0", "0", "0", "0", with a
    // total of "20".
    for (QString &amount : refuels.amounts)
        amount = orDefault(amount, kZeroAmount);
    refuels.amountTotal = orDefault(refuels.amountTotal, kZeroAmount);
    const auto amounts = sum(refuels.amounts);
    for (QString &litres : refuels.litres)
        litres = orDefault(litres, kZero);
    refuels.litresTotal = orDefault(refuels.litresTotal, kZero);
    const auto litres = sum(refuels.litres);
    // One unparsable line, litres or amount, zeroes both columns and both totals, not only the
    // column it is in.
    if (!amounts || !litres) {
        refuels.amounts.fill(kZeroAmount);
        refuels.litres.fill(kZero);
        refuels.amountTotal = kZeroAmount;
        refuels.litresTotal = kZero;
        return refuels;
    }
    refuels.litresTotal = Text::fromNumber(static_cast<double>(*litres));
    refuels.amountTotal = Text::amountText(Text::fromNumber(static_cast<double>(*amounts)));
    return refuels;
}

Odometer computeDistance(Odometer odometer)
{
    odometer.departure = orDefault(odometer.departure, kZero);
    odometer.arrival = orDefault(odometer.arrival, kZero);
    const auto departure = Text::toNumber(odometer.departure);
    const auto arrival = Text::toNumber(odometer.arrival);
    if (!departure || !arrival) {
        odometer.departure = odometer.arrival = odometer.distance = kZero;
        return odometer;
    }
    // A return reading of 0 stops before the subtraction: departure "12500" with arrival "0" gives
    // a distance of "0", not "-12500".
    if (*arrival == 0) {
        odometer.distance = kZero;
        return odometer;
    }
    // Arrival "12000" and departure "12500" give "-500", which negativeDistanceQuestion then
    // raises for a completed trip.
    odometer.distance = Text::fromNumber(
        static_cast<double>(static_cast<long double>(*arrival) - static_cast<long double>(*departure)));
    return odometer;
}

std::optional<QString> negativeDistanceQuestion(const Odometer &odometer, bool inProgress)
{
    const auto distance = Text::toNumber(odometer.distance);
    if (inProgress || !distance || *distance >= 0)
        return std::nullopt;
    return QStringLiteral("Attenzione: i km al rientro (%1) sono inferiori ai km alla partenza (%2) e i km "
                          "percorsi risultano negativi (%3).\n\r\n\rSi vuole salvare comunque la scheda?")
        .arg(Text::trimmed(odometer.arrival), Text::trimmed(odometer.departure), Text::trimmed(odometer.distance));
}

QString wholeNumberOnLeave(const QString &text) { return orDefault(text, kZero); }

QString wholeLitresOnLeave(const QString &text)
{
    const QString trimmed = Text::trimmed(text);
    // Only a text containing a comma is parsed and rounded. Any other text is kept as typed, and a
    // blank one becomes "0".
    if (!trimmed.contains(u','))
        return orDefault(text, kZero);
    const auto litres = Text::toNumber(trimmed);
    if (!litres)
        return kZero;
    // Adding 0.5 before the floor rounds halves up: "28,5" gives 29, and "28,4" gives 28.
    return Text::fromNumber(std::floor(*litres + 0.5));
}

std::optional<SaveProblem> storable(
    const QString &departureDate, const QString &litresTotal, const QString &amountTotal, const QString &distance)
{
    if (!Text::parseDate(Text::trimmed(departureDate)))
        return SaveProblem { "DataPartenza",
            QStringLiteral("Attenzione: la data di partenza \"%1\" non è una data valida e la scheda non può essere "
                           "salvata.\n\r\n\rScegliere la data di partenza dal calendario.")
                .arg(Text::trimmed(departureDate)) };

    // The text member refers to the caller's argument, so these entries are valid only during this
    // call.
    struct Total {
        std::string_view field;
        const QString &text;
        const char *caption;
        const char *advice;
    };
    const Total totals[] = {
        { "LitriTot", litresTotal, "Tot. litri", "Verificare i litri indicati nei rifornimenti." },
        { "ImportoTot", amountTotal, "Importo totale", "Verificare gli importi indicati nei rifornimenti." },
        { "KmPercorsi", distance, "Km percorsi", "Verificare i chilometri alla partenza e al rientro." },
    };
    // The totals are checked in the array's order. The first total that StoredNumber::problem
    // objects to, given its field's width, is the only one reported.
    for (const Total &total : totals) {
        if (auto message = StoredNumber::problem(total.text, widthOf(total.field), QString::fromUtf8(total.caption),
                QString::fromUtf8(total.advice)))
            return SaveProblem { total.field, std::move(*message) };
    }
    return std::nullopt;
}

} // namespace TripTotals
