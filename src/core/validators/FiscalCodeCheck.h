#pragma once

#include "validators/Verdict.h"

#include <QString>
#include <QStringView>

#include <optional>

// Check character of an Italian personal fiscal code (codice fiscale).
namespace FiscalCode {

inline constexpr int kLength = 16;

// Values of a character in an odd or an even position (counted from 1), for the
// characters "0" to "Z"; the seven between "9" and "A" are worth 0. Nothing for
// any other character.
std::optional<int> oddValue(QChar c);
std::optional<int> evenValue(QChar c);

// The check character expected after the first 15 characters of `code`;
// nothing when there are fewer than 15 or one of them has no value.
std::optional<QChar> checkCharacter(QStringView code);

enum class Outcome { WrongLength, Valid, Wrong };

// Capitalises a-z, then tests the length and the 16th character. A character
// without a value in positions 1-15 (a blank, an accented letter) makes the code wrong.
Outcome check(const QString &input);
Verdict verdict(Outcome outcome);

}  // namespace FiscalCode
