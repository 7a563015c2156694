#pragma once

#include "validators/Verdict.h"

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

// One VAT office: the three-digit code in digits 8-10 of a VAT number, and the
// name the verdict shows.
struct VatOffice {
    int code;
    QStringView name;
};

// Codes 001-102 once each; 120 and 121 repeat the names of 101 and 102.
extern const std::array<VatOffice, 104> PartitaIvaUffici;

// Check digit and issuing office of an Italian VAT number (partita IVA).
namespace VatNumber {

inline constexpr int kLength = 11;

// Name of the office with this three-digit code; empty when the table has none.
QString officeName(QStringView code);

// The 11th digit expected after the first 10 digits of `number`; nothing when
// there are fewer than 10 or one of them is not a digit 0-9.
std::optional<int> checkDigit(QStringView number);

enum class Outcome { WrongLength, Valid, Wrong };

struct Result {
    Outcome outcome = Outcome::Wrong;
    QString office;  // only for a valid number; may be empty
    QString officeCode {};  // only for a valid number: digits 8-10
};

// Capitalises a-z, then tests the length, that all 11 characters are digits
// and the check digit.
Result check(const QString &input);
Verdict verdict(const Result &result);

}  // namespace VatNumber
