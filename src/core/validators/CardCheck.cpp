/*
 * Checks a payment card number with the Luhn digit, names its brand from its leading digits, and
 * turns the outcome into the window's message. check trims the input for the messages and gets the
 * code from the cleaned digits. For code 1, it reads the brand from the first two characters of
 * the trimmed text as typed. verdict maps each Outcome to a Verdict. masked stands apart and hides
 * all but the last four digits.
 */
#include "CardCheck.h"

#include "framework/Text.h"

namespace PaymentCard {

namespace {

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
int digit(QChar c) { return c.unicode() - u'0'; }

// Brands of the numbers that start with 3, by their first two characters.
QString brandOfThree(const QString &number)
{
    // The lead is taken from the trimmed input, not the cleaned digits. So "3412..." matches "34",
    // while "3 412..." matches no prefix and yields UnknownBrand.
    const QStringView lead = QStringView(number).left(2);
    for (const auto &prefix : { u"30", u"36", u"38" })
        if (lead == QStringView(prefix))
            return QStringLiteral("Diner's Club / Carte Blanche");
    for (const auto &prefix : { u"34", u"37" })
        if (lead == QStringView(prefix))
            return QStringLiteral("American Express");
    for (const auto &prefix : { u"31", u"33", u"35" })
        if (lead == QStringView(prefix))
            return QStringLiteral("JCB");
    return {};
}

}  // namespace

QString cleaned(const QString &input)
{
    QString digits;
    // Characters past the 20th are ignored, digits or not. Every non-digit among the first 20 is
    // dropped.
    for (QChar c : QStringView(input).left(kCleanedCharacters))
        if (isDigit(c))
            digits.append(c);
    return digits;
}

bool luhnHolds(const QString &digits)
{
    const qsizetype length = digits.size();
    if (length == 0)
        return false;
    int sum = 0;
    // Every second digit to the left of the last one is doubled.
    for (qsizetype i = length - 2; i >= 0; --i) {
        int value = digit(digits.at(i));
        // length - 1 - i is the distance from the check digit, and odd distances are doubled. For
        // "18": the 1 is doubled to 2, the sum is 2, and the expected digit is (10 - 2) % 10 = 8,
        // which matches.
        if ((length - 1 - i) % 2 == 1) {
            value *= 2;
            if (value > 9)
                value -= 9;
        }
        sum += value;
    }
    return digit(digits.at(length - 1)) == (10 - sum % 10) % 10;
}

int code(const QString &input)
{
    const QString digits = cleaned(input);
    // When luhnHolds is true there is at least one digit, so at(0) is in range. First digits 0-2
    // and 7-9 give codes that check treats as Wrong.
    return luhnHolds(digits) ? digit(digits.at(0)) - 2 : 0;
}

Result check(const QString &input)
{
    const QString number = Text::trimmed(input);
    if (number.isEmpty())
        return { Outcome::Empty, number, {} };
    QString brand;
    switch (code(input)) {
    case 1:
        brand = brandOfThree(number);
        if (brand.isEmpty())
            return { Outcome::UnknownBrand, number, {} };
        break;
    case 2:
        brand = QStringLiteral("Visa");
        break;
    case 3:
        brand = QStringLiteral("MasterCard");
        break;
    case 4:
        brand = QStringLiteral("Discover");
        break;
    default:
        return { Outcome::Wrong, number, {} };
    }
    return { Outcome::Valid, number, brand };
}

Verdict verdict(const Result &result)
{
    switch (result.outcome) {
    // Only Empty keeps the window open (false) so a number can be typed. Every other outcome
    // closes it.
    case Outcome::Empty:
        return { Verdict::Kind::Warning,
            QStringLiteral(
                "Attenzione: immettere il numero di carta di credito prima di premere il pulsante di controllo."),
            false };
    case Outcome::Valid:
        return { Verdict::Kind::Information,
            QStringLiteral("Il numero di carta di credito ") + result.number
                + QStringLiteral(" risulta valido.\r\n\r\nLa carta di credito è del tipo ") + result.brand + u'.',
            true };
    case Outcome::UnknownBrand:
        return { Verdict::Kind::Information,
            QStringLiteral("Il numero di carta di credito ") + result.number
                + QStringLiteral(" risulta valido.\r\n\r\nNon è però possibile stabilire il tipo di carta di "
                                 "credito."),
            true };
    case Outcome::Wrong:
        break;
    }
    return { Verdict::Kind::Warning,
        QStringLiteral("Attenzione: il numero digitato risulta ERRATO!\r\n\r\n"
                       "Non è quindi possibile fornire informazioni relative al tipo di carta di credito."),
        true };
}

QString masked(const QString &number)
{
    QString digits;
    // Unlike cleaned, every digit of the text counts here, with no 20-character limit.
    for (const QChar c : number)
        if (c >= u'0' && c <= u'9')
            digits += c;
    if (digits.isEmpty())
        return Text::trimmed(number);
    const QString hidden = QStringLiteral("\u2022\u2022\u2022\u2022");
    // "1234" gives the bullets alone. "4111 1111 1111 1111" gives three groups of bullets and then
    // "1111".
    if (digits.size() <= 4)
        return hidden;
    return hidden + u' ' + hidden + u' ' + hidden + u' ' + digits.right(4);
}

}  // namespace PaymentCard
