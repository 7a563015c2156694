#pragma once

#include <QString>

#include <array>
#include <optional>
#include <string_view>

// The refuel lines, the trip's totals and its distance, as the buttons
// "CALCOLA  >>" and "CALCOLA" and the editor's save work them out. Every value is
// the text of its field; numbers use "," and the shortest decimal form.
namespace TripTotals {

inline constexpr int kLines = 5;

struct Refuels {
    std::array<QString, kLines> litres;
    std::array<QString, kLines> amounts;
    QString litresTotal;
    QString amountTotal;
};

// "CALCOLA  >>": empty litres become "0" and empty amounts "0,00"; the totals are
// the sums of the five lines (taken in extended precision, left to right), the
// amount total normalised as an amount. When any line is no number, every
// refuel number and both totals are zeroed. The amounts themselves are not
// normalised here.
Refuels computeRefuels(Refuels refuels);

struct Odometer {
    QString departure;
    QString arrival;
    QString distance;
};

// "CALCOLA": empty readings become "0"; the distance is the return reading less
// the departure reading (negative when the return reading is lower). A return
// reading of 0 means the trip has no distance yet: the distance is "0". When
// either reading is no number, all three become "0".
Odometer computeDistance(Odometer odometer);

// The question asked before saving a completed trip whose return reading is
// below its departure reading (a negative distance); nothing when there is none
// to ask. A trip still under way is not asked about.
std::optional<QString> negativeDistanceQuestion(const Odometer &odometer, bool inProgress);

// What leaving an odometer or travellers field does: empty becomes "0".
QString wholeNumberOnLeave(const QString &text);

// What leaving a litres field does: a receipt's decimal litres ("28,5") are
// rounded half up to whole litres ("29"), which is what the record keeps; empty
// or no number becomes "0".
QString wholeLitresOnLeave(const QString &text);

// A problem that stops the save: the message and the field it concerns.
struct SaveProblem {
    std::string_view field;
    QString message;
};

// What keeps a trip out of the archive although its mandatory fields are
// filled: a departure date that is no date, or a computed total longer than its
// field (a cut number would be summed wrongly by every reader). Nothing when the
// trip can be written.
std::optional<SaveProblem> storable(
    const QString &departureDate, const QString &litresTotal, const QString &amountTotal, const QString &distance);

} // namespace TripTotals
