/*
 * Reads a trimmed text back as a number and checks that it fits a field of a given width,
 * returning a warning text when it does not. It also gives the amount form of a typed text, but
 * only when that form fits the field.
 */
#include "StoredNumber.h"

#include "Text.h"

namespace StoredNumber {

std::optional<QString> problem(const QString &text, int width, const QString &caption, const QString &advice)
{
    const QString value = Text::trimmed(text);
    if (!Text::toNumber(value))
        return QStringLiteral("Attenzione: il valore %1 del campo \"%2\" non è un numero valido e la scheda non può "
                              "essere salvata.\n\r\n\r%3")
            .arg(value, caption, advice);
    if (value.size() > width)
        return QStringLiteral("Attenzione: il valore %1 del campo \"%2\" supera i %3 caratteri che il campo può "
                              "contenere e la scheda non può essere salvata.\n\r\n\r%4")
            .arg(value, caption)
            .arg(width)
            .arg(advice);
    return std::nullopt;
}

QString amountOnLeave(const QString &typed, int width)
{
    const QString amount = Text::amountText(typed);
    // For example, width 5 and "123,4" give the form "123,40", six characters, so "123,4" stays as
    // typed.
    return amount.size() <= width ? amount : typed;
}

} // namespace StoredNumber
