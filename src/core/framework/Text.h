#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

// Text and number conventions of the archives. Nothing here reads the system
// locale: dates are always "dd/mm/yyyy" and decimals always use ",".
namespace Text {

// Strips leading and trailing blanks and control characters: every code up to
// U+0020, DEL (U+007F) and the C1 controls (U+0080-U+009F).
QString trimmed(const QString &text);
QStringView trimmedView(QStringView text);
// Folds only the letters a-z / A-Z; accented letters are left alone.
QString upperAscii(const QString &text);
QString lowerAscii(const QString &text);
// Compares as the lists sort: a-z taken as capitals, every other character by code.
int compareFolded(const QString &a, const QString &b);

// Strict "dd/mm/yyyy": ten characters, two-digit day and month, four-digit year,
// and a real calendar date.
std::optional<QDate> parseDate(const QString &text);
QString formatDate(const QDate &date);
// "Gennaio" ... "Dicembre", as the month drop-down lists show them.
const QStringList &monthNames();
// 1 to 12 for a month name in any case of a-z, blanks around it allowed; 0 for
// anything else.
int monthNumber(const QString &name);
// "dd/mm/yyyy" built from a day box, a month name and a year; nothing when the
// month is not one of the twelve names. The text may still not be a real date
// (29/02 of a common year): parseDate() tells.
std::optional<QString> dateText(const QString &day, const QString &month, const QString &year);
QString formatTime(const QTime &time);  // "hh:nn"

// Shortest decimal form with at most 15 significant digits, "," as separator,
// exponent form from 1e15 up (and for very small values).
QString fromNumber(double value);
// `value` with exactly `decimals` decimals and "," ("1234,50"); a value that
// rounds to zero is never shown as "-0,00".
QString fixedText(double value, int decimals);
// Parses a decimal with "," (blanks around it allowed); nothing for anything else.
std::optional<double> toNumber(const QString &text);
// Amount normalisation: at least two decimals, rounded half up to four.
QString amountText(const QString &text);

// Yes/no flags as stored: exactly "Sì" or "No".
QString yesNo(bool value);
inline const QString kYes = QStringLiteral("S\u00ec");
inline const QString kNo = QStringLiteral("No");

}  // namespace Text
