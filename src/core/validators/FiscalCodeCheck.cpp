/*
 * Computes the check character of a 16-character fiscal code from the values of its first 15
 * characters and compares it with the 16th. verdict turns the outcome into the window's message.
 * Odd and even positions take their values from different rules.
 */
#include "FiscalCodeCheck.h"

#include "framework/Text.h"

#include <array>

namespace FiscalCode {

namespace {

// Odd-position values of "0"-"9" and of "A"-"Z" (ministerial decree of 23/12/1976).
constexpr std::array<int, 10> kOddDigits = { 1, 0, 5, 7, 9, 13, 15, 17, 19, 21 };
constexpr std::array<int, 26> kOddLetters
    = { 1, 0, 5, 7, 9, 13, 15, 17, 19, 21, 2, 4, 18, 20, 11, 3, 6, 8, 12, 14, 16, 10, 22, 25, 24, 23 };

bool inTable(QChar c) { return c >= u'0' && c <= u'Z'; }
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool isLetter(QChar c) { return c >= u'A' && c <= u'Z'; }

}  // namespace

std::optional<int> oddValue(QChar c)
{
    if (!inTable(c))
        return std::nullopt;
    if (isDigit(c))
        return kOddDigits[c.unicode() - u'0'];
    if (isLetter(c))
        return kOddLetters[c.unicode() - u'A'];
    return 0;
}

std::optional<int> evenValue(QChar c)
{
    if (!inTable(c))
        return std::nullopt;
    // In an even position, a digit is worth itself and a letter its place counted from A = 0.
    if (isDigit(c))
        return c.unicode() - u'0';
    if (isLetter(c))
        return c.unicode() - u'A';
    return 0;
}

std::optional<QChar> checkCharacter(QStringView code)
{
    if (code.size() < kLength - 1)
        return std::nullopt;
    int sum = 0;
    for (int i = 0; i < kLength - 1; ++i) {
        // i counts from 0, so an even i is an odd position.
        const auto value = i % 2 == 0 ? oddValue(code.at(i)) : evenValue(code.at(i));
        if (!value)
            return std::nullopt;
        sum += *value;
    }
    // The sum is reduced modulo 26 to a letter: a sum of 27 gives "B".
    return QChar(u'A' + sum % 26);
}

Outcome check(const QString &input)
{
    // Capitalising first lets lower-case codes pass. The length test counts every character,
    // blanks included.
    const QString code = Text::upperAscii(input);
    if (code.size() != kLength)
        return Outcome::WrongLength;
    const auto expected = checkCharacter(code);
    // A missing expected character, caused by a character with no value, is reported as Wrong.
    return expected && *expected == code.at(kLength - 1) ? Outcome::Valid : Outcome::Wrong;
}

Verdict verdict(Outcome outcome)
{
    switch (outcome) {
    // WrongLength keeps the window open for correction. Valid and Wrong close it.
    case Outcome::WrongLength:
        return { Verdict::Kind::Warning,
            QStringLiteral("Attenzione: il codice fiscale deve essere composto da 16 caratteri alfanumerici."), false };
    case Outcome::Valid:
        return { Verdict::Kind::Information, QStringLiteral("Il codice fiscale digitato è VALIDO."), true };
    case Outcome::Wrong:
        break;
    }
    return { Verdict::Kind::Warning, QStringLiteral("Attenzione: il codice fiscale digitato è ERRATO."), true };
}

}  // namespace FiscalCode
