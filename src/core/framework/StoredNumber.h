#pragma once

#include <QString>

#include <optional>

// A number an editor computed or normalised is stored only when the stored text
// gives the same number back: it must read as a number (a value of 10^15 or more
// comes out in exponent form, with ",00" after it for an amount) and fit its
// field, which would otherwise keep only its first characters.
namespace StoredNumber {

// Nothing when `text` (trimmed) can be stored in a field of `width` characters;
// otherwise the warning that names the field by its caption, with `advice` after it.
std::optional<QString> problem(const QString &text, int width, const QString &caption, const QString &advice);

// The amount form of a typed text (Text::amountText), as a field of `width`
// characters shows it when it is left. A form longer than the field is not put
// in it, where the edit would cut it to another value: the text stays as typed,
// and saving then refuses it with problem().
QString amountOnLeave(const QString &typed, int width);

} // namespace StoredNumber
