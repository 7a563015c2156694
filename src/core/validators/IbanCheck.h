#pragma once

#include "validators/Verdict.h"

#include <QString>

// ISO 13616 check digits (ISO 7064 MOD 97-10) of an Italian IBAN.
namespace Iban {

inline constexpr int kLength = 27;

// The IBAN's remainder modulo 97 (1 for correct check digits): spaces removed,
// a-z capitalised, the first "IBAN" removed, the first four characters moved
// to the end, letters turned into 10-35, and the number reduced nine digits at
// a time. 0 when anything but letters, digits and spaces is left, or nothing.
int remainder(const QString &text);

enum class Outcome { WrongLength, Valid, Wrong };

// Trims the input, tests its length (spaces inside count), then the remainder.
Outcome check(const QString &input);
Verdict verdict(Outcome outcome);

}  // namespace Iban
