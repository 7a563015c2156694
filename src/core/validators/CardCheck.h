#pragma once

#include "validators/Verdict.h"

#include <QString>

// Luhn check digit (ISO/IEC 7812) and brand of a payment card number.
namespace PaymentCard {

// Only the first 20 characters of the input count.
inline constexpr int kCleanedCharacters = 20;

// The digits among the first 20 characters of `input`, in order.
QString cleaned(const QString &input);

// True when the last digit of `digits` is the Luhn check digit of the others;
// false for an empty text.
bool luhnHolds(const QString &digits);

// The card code: the first digit of the cleaned number minus 2 when the Luhn
// check holds (1 = "3", 2 = "4", 3 = "5", 4 = "6"), otherwise 0.
int code(const QString &input);

enum class Outcome {
    Empty,  // nothing typed: the window stays open
    Valid,  // Luhn holds and the leading digits name a brand
    UnknownBrand,  // Luhn holds, starts with 3, but no brand has its first two characters
    Wrong,  // Luhn fails, or the first digit is not 3, 4, 5 or 6
};

struct Result {
    Outcome outcome = Outcome::Wrong;
    QString number;  // the trimmed input, as the messages quote it
    QString brand;  // only for Valid
};

Result check(const QString &input);
Verdict verdict(const Result &result);

// The card number as shown anywhere but the driver editor and the record
// (printed sheet, export, command line): only its last four digits, the others
// as bullets, "•••• •••• •••• 1111". A number of four digits or fewer shows
// none ("••••"); a text without digits is no card number and stays as it is.
QString masked(const QString &number);

}  // namespace PaymentCard
