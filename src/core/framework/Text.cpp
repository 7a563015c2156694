#include "Text.h"

#include <QTime>

#include <cmath>
#include <cstdio>

namespace Text {

namespace {
// Blanks and every control character: C0, DEL and C1.
bool isBlank(QChar c) { return c.unicode() <= 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F); }
}  // namespace

QString trimmed(const QString &text)
{
    const QStringView kept = trimmedView(text);
    // When nothing was stripped, the input itself is returned and no new string is built from the
    // view.
    return kept.size() == text.size() ? text : kept.toString();
}

QStringView trimmedView(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text.at(begin)))
        ++begin;
    // The end > begin test stops a text made only of blanks at an empty view where begin == end,
    // so no character is looked at twice.
    while (end > begin && isBlank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

QString upperAscii(const QString &text)
{
    QString out = text;
    // Subtracting 32 turns a-z into A-Z; every other code, accented letters included, keeps its
    // value.
    for (QChar &c : out)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    return out;
}

QString lowerAscii(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    return out;
}

int compareFolded(const QString &a, const QString &b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        char16_t x = a.at(i).unicode();
        char16_t y = b.at(i).unicode();
        // Only lower-case a-z is folded on either side, so "a" equals "A", and "_" (0x5F) sorts
        // after every letter rather than before the lower-case ones.
        if (x >= u'a' && x <= u'z')
            x -= 32;
        if (y >= u'a' && y <= u'z')
            y -= 32;
        if (x != y)
            return x < y ? -1 : 1;
    }
    // With an equal common prefix, the shorter text sorts first: "AB" comes before "ABC".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

std::optional<QDate> parseDate(const QString &text)
{
    if (text.size() != 10 || text.at(2) != u'/' || text.at(5) != u'/')
        return std::nullopt;
    for (int i : {0, 1, 3, 4, 6, 7, 8, 9})
        if (text.at(i) < u'0' || text.at(i) > u'9')
            return std::nullopt;
    // Day, month and year come from fixed positions. A day or month of "00", or a day past the
    // month's end, makes the QDate invalid, and the text is refused below.
    const QDate date(text.mid(6, 4).toInt(), text.mid(3, 2).toInt(), text.mid(0, 2).toInt());
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QString formatDate(const QDate &date)
{
    if (!date.isValid())
        return {};
    return QStringLiteral("%1/%2/%3")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

QString formatTime(const QTime &time)
{
    return QStringLiteral("%1:%2").arg(time.hour(), 2, 10, QLatin1Char('0')).arg(time.minute(), 2, 10, QLatin1Char('0'));
}

QString fixedText(double value, int decimals)
{
    // A value that would round to zero at this precision becomes plain 0: -0.001 with 2 decimals
    // is under 0.005, so it prints "0,00" and not "-0,00".
    if (std::abs(value) < 0.5 * std::pow(10.0, -decimals))
        value = 0;
    return QString::number(value, 'f', decimals).replace(u'.', u',');
}

QString fromNumber(double value)
{
    if (std::isnan(value) || std::isinf(value))
        return QStringLiteral("0");
    if (value == 0)
        return QStringLiteral("0");
    // Round to 15 significant digits first; the decimal exponent of the rounded
    // value decides between plain and exponent form.
    char buf[64];
    // %.14e gives one digit before the point and 14 after, which is 15 significant digits rounded
    // by the C library: 1234.5 becomes "1.23450000000000e+03".
    std::snprintf(buf, sizeof buf, "%.14e", value);
    QString sci = QString::fromLatin1(buf);
    const qsizetype ePos = sci.indexOf(u'e');
    const int exponent = sci.mid(ePos + 1).toInt();
    QString digits = sci.left(ePos);
    const bool negative = digits.startsWith(u'-');
    if (negative)
        digits.remove(0, 1);
    // digits now holds only the significant figures, with no sign or point. The loop below drops
    // trailing zeros, so 1234.5 leaves "12345" with exponent 3.
    digits.remove(u'.');
    while (digits.size() > 1 && digits.endsWith(u'0'))
        digits.chop(1);

    QString out;
    // An exponent of 15 or more, or below -5, gives exponent form: 1e15 becomes "1E+15" and 1.5e-6
    // becomes "1,5E-6".
    if (exponent >= 15 || exponent < -5) {
        out = digits.left(1);
        if (digits.size() > 1)
            out += u',' + digits.mid(1);
        out += (exponent < 0 ? QStringLiteral("E-") : QStringLiteral("E+")) + QString::number(std::abs(exponent));
    } else if (exponent < 0) {
        // 0.0012 has exponent -3 and digits "12", so 3 - 1 = 2 zeros follow "0," and give
        // "0,0012".
        out = QStringLiteral("0,") + QString(-exponent - 1, u'0') + digits;
    } else if (digits.size() <= exponent + 1) {
        // A whole value is padded to exponent + 1 figures: 1200 has digits "12" and exponent 3,
        // and gains two zeros.
        out = digits + QString(exponent + 1 - digits.size(), u'0');
    } else {
        // Otherwise the comma goes after exponent + 1 figures: 1234.5 becomes "1234,5".
        out = digits.left(exponent + 1) + u',' + digits.mid(exponent + 1);
    }
    return negative ? u'-' + out : out;
}

std::optional<double> toNumber(const QString &text)
{
    const QString t = trimmed(text);
    if (t.isEmpty())
        return std::nullopt;
    QByteArray ascii;
    ascii.reserve(t.size());
    qsizetype i = 0;
    // Copies a run of ASCII digits into ascii and returns how many it took; a run of none returns
    // 0.
    auto digitRun = [&]() {
        qsizetype start = i;
        while (i < t.size() && t.at(i) >= u'0' && t.at(i) <= u'9')
            ascii += char(t.at(i++).unicode());
        return i - start;
    };
    if (t.at(i) == u'+' || t.at(i) == u'-')
        ascii += char(t.at(i++).unicode());
    qsizetype mantissa = digitRun();
    if (i < t.size() && t.at(i) == u',') {
        ascii += '.';
        ++i;
        mantissa += digitRun();
    }
    // At least one digit on either side of the comma is enough: ",5" and "5," pass, but a lone
    // sign or a lone comma does not.
    if (mantissa == 0)
        return std::nullopt;
    if (i < t.size() && (t.at(i) == u'e' || t.at(i) == u'E')) {
        ascii += 'e';
        ++i;
        if (i < t.size() && (t.at(i) == u'+' || t.at(i) == u'-'))
            ascii += char(t.at(i++).unicode());
        if (digitRun() == 0)
            return std::nullopt;
    }
    // Anything left over, such as a thousands point, a second comma or inner blanks, refuses the
    // whole text.
    if (i != t.size())
        return std::nullopt;
    bool ok = false;
    const double value = ascii.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

QString amountText(const QString &text)
{
    const auto parsed = toNumber(text);
    if (!parsed)
        return QStringLiteral("0,00");
    // Half up is floor(x + 0.5): cutting towards zero instead would move every
    // negative amount up by one in the fourth decimal.
    const long double scaled = static_cast<long double>(*parsed) * 10000.0L + 0.5L;
    // Halves always go up: a scaled value of 12345.5 becomes floor(12346.0) = 12346, and -12345.5
    // becomes floor(-12345.0) = -12345.
    const double rounded = static_cast<double>(std::floor(scaled) / 10000.0L);
    QString s = fromNumber(rounded);
    const qsizetype comma = s.indexOf(u',');
    // fromNumber drops trailing zeros, so "12" becomes "12,00" and "12,5" becomes "12,50"; three
    // or four decimals stay as they are.
    if (comma < 0)
        s += QStringLiteral(",00");
    else if (s.size() - comma - 1 == 1)
        s += u'0';
    return s;
}

const QStringList &monthNames()
{
    static const QStringList names { QStringLiteral("Gennaio"), QStringLiteral("Febbraio"), QStringLiteral("Marzo"),
        QStringLiteral("Aprile"), QStringLiteral("Maggio"), QStringLiteral("Giugno"), QStringLiteral("Luglio"),
        QStringLiteral("Agosto"), QStringLiteral("Settembre"), QStringLiteral("Ottobre"), QStringLiteral("Novembre"),
        QStringLiteral("Dicembre") };
    return names;
}

int monthNumber(const QString &name)
{
    // Both the wanted name and each listed name go through the same ASCII fold, so " marzo " and
    // "MARZO" both give 3.
    const QString wanted = lowerAscii(trimmed(name));
    const QStringList &names = monthNames();
    // The month number is the name's place in monthNames() plus one; no match gives 0.
    for (qsizetype i = 0; i < names.size(); ++i)
        if (lowerAscii(names.at(i)) == wanted)
            return int(i) + 1;
    return 0;
}

std::optional<QString> dateText(const QString &day, const QString &month, const QString &year)
{
    const int number = monthNumber(month);
    if (number == 0)
        return std::nullopt;
    // Day and year are only trimmed, never padded or checked, so a one-digit day such as "1"
    // yields a text that parseDate refuses.
    return trimmed(day) + u'/' + QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0')) + u'/'
        + trimmed(year);
}

QString yesNo(bool value) { return value ? kYes : kNo; }

}  // namespace Text
