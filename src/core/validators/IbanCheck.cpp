/*
 * Computes an IBAN's MOD 97-10 remainder by rearranging it into a string of digits and reducing it
 * piece by piece. check accepts a 27-character text whose remainder is 1.
 */
#include "IbanCheck.h"

#include "framework/Text.h"

namespace Iban {

namespace {

constexpr qsizetype kPieceDigits = 9;

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

}  // namespace

int remainder(const QString &text)
{
    QString iban = Text::upperAscii(text);
    iban.remove(u' ');
    const qsizetype marker = iban.indexOf(QStringLiteral("IBAN"));
    if (marker >= 0)
        iban.remove(marker, 4);
    // After this rotation, the country letters and the two check digits come last, behind the rest
    // of the IBAN.
    iban = iban.mid(4) + iban.left(4);

    QString digits;
    for (QChar c : iban) {
        if (c >= u'A' && c <= u'Z')
            digits += QString::number(c.unicode() - u'A' + 10);
        else
            digits += c;
    }
    if (digits.isEmpty())
        return 0;

    // Nine digits at a time keep every piece well inside 32 bits.
    qsizetype used = 0;
    QString carried;
    int rest = 0;
    while (used < digits.size()) {
        // The previous remainder (one or two digits) leads the next piece, which is topped up to
        // nine digits, so a piece never exceeds 999,999,999.
        const qsizetype take = kPieceDigits - carried.size();
        const QString piece = carried + digits.mid(used, take);
        used += take;
        int value = 0;
        for (QChar c : piece) {
            if (!isDigit(c))
                return 0;
            value = value * 10 + (c.unicode() - u'0');
        }
        rest = value % 97;
        carried = QString::number(rest);
    }
    return rest;
}

Outcome check(const QString &input)
{
    const QString iban = Text::trimmed(input);
    if (iban.size() != kLength)
        return Outcome::WrongLength;
    return remainder(iban) == 1 ? Outcome::Valid : Outcome::Wrong;
}

Verdict verdict(Outcome outcome)
{
    switch (outcome) {
    case Outcome::WrongLength:
        return { Verdict::Kind::Warning,
            QStringLiteral("Attenzione: l'IBAN deve essere composto da 27 caratteri alfanumerici."), false };
    case Outcome::Valid:
        return { Verdict::Kind::Information, QStringLiteral("L'IBAN digitato è VALIDO."), true };
    case Outcome::Wrong:
        break;
    }
    return { Verdict::Kind::Warning, QStringLiteral("Attenzione: l'IBAN digitato è ERRATO!"), true };
}

}  // namespace Iban
