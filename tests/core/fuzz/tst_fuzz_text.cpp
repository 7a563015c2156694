#include "Fuzz.h"
#include "framework/Cp1252.h"
#include "framework/ListLine.h"
#include "framework/Text.h"

#include <QRegularExpression>
#include <QtTest>

#include <algorithm>
#include <cmath>

namespace {
bool isControlOrBlank(QChar c) { return c.unicode() <= 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F); }

int sign(int v) { return (v > 0) - (v < 0); }

// A decimal text with at most 15 significant digits, which a double keeps exactly
// enough to give the same text back.
QString decimalText(Fuzz &fuzz)
{
    const int digits = fuzz.between(1, 15);
    QString all;
    for (int i = 0; i < digits; ++i)
        all += QChar(u'0' + fuzz.below(10));
    const int point = fuzz.between(0, digits);
    QString text = (fuzz.chance(30) ? QStringLiteral("-") : QString()) + (point == 0 ? QStringLiteral("0") : all.left(point));
    if (point < digits)
        text += u',' + all.mid(point);
    if (fuzz.chance(15))
        text += QStringLiteral("E%1").arg(fuzz.between(-30, 30));
    return text;
}

// "Half up" at the fourth decimal, worked on the digits: the amount rule's oracle.
QString amountOf(qint64 hundredThousandths)
{
    const bool negative = hundredThousandths < 0;
    qint64 units = hundredThousandths / 10;  // ten-thousandths, towards zero
    const qint64 rest = hundredThousandths % 10;
    if (!negative && rest >= 5)
        ++units;
    if (negative && rest < -5)
        --units;
    QString decimals = QStringLiteral("%1").arg(std::abs(units) % 10000, 4, 10, QLatin1Char('0'));
    while (decimals.size() > 2 && decimals.endsWith(u'0'))
        decimals.chop(1);
    const QString whole = QString::number(std::abs(units) / 10000);
    return (negative && units != 0 ? QStringLiteral("-") : QString()) + whole + u',' + decimals;
}
}  // namespace

// Properties of the text helpers over generated inputs: trim, fold, dates,
// numbers and amounts.
class TestFuzzText : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The helpers must not read the locale; one with "." decimals would show it.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void trimKeepsTheMiddleAndDropsTheEnds()
    {
        Fuzz fuzz(11);
        for (int n = 0; n < 5000; ++n) {
            const QString input = fuzz.text(12);
            const QString out = Text::trimmed(input);
            const qsizetype at = input.indexOf(out);
            FUZZ_VERIFY(at >= 0, n, input);
            FUZZ_VERIFY(out.isEmpty() || (!isControlOrBlank(out.front()) && !isControlOrBlank(out.back())), n, input);
            // Everything cut away was blank or control.
            const QString cut = input.left(at) + input.mid(at + out.size());
            FUZZ_VERIFY(out.isEmpty() ? std::all_of(input.begin(), input.end(), isControlOrBlank)
                                      : std::all_of(cut.begin(), cut.end(), isControlOrBlank),
                        n, input);
            FUZZ_VERIFY(Text::trimmed(out) == out, n, input);
        }
    }

    void foldingTouchesOnlyAsciiLetters()
    {
        Fuzz fuzz(12);
        for (int n = 0; n < 5000; ++n) {
            const QString a = fuzz.text(8);
            const QString b = fuzz.chance(30) ? Text::lowerAscii(a) : fuzz.text(8);
            const QString upper = Text::upperAscii(a);
            FUZZ_VERIFY(upper.size() == a.size(), n, a);
            for (qsizetype i = 0; i < a.size(); ++i) {
                const bool small = a.at(i) >= u'a' && a.at(i) <= u'z';
                FUZZ_VERIFY(upper.at(i) == (small ? QChar(a.at(i).unicode() - 32) : a.at(i)), n, a);
            }
            FUZZ_VERIFY(Text::upperAscii(Text::lowerAscii(a)) == upper, n, a);
            // The list order is the code order of the texts with a-z as capitals.
            const int folded = Text::compareFolded(a, b);
            FUZZ_VERIFY(folded == sign(upper.compare(Text::upperAscii(b))), n, a + u'|' + b);
            FUZZ_VERIFY(Text::compareFolded(b, a) == -folded, n, a + u'|' + b);
        }
    }

    void datesGoBackAndForth()
    {
        Fuzz fuzz(13);
        for (int n = 0; n < 3000; ++n) {
            const QDate date = QDate(1, 1, 1).addDays(fuzz.below(3652058));  // 01/01/0001 to 31/12/9999
            const QString text = Text::formatDate(date);
            FUZZ_VERIFY(text.size() == 10 && Text::parseDate(text) == date, n, text);

            // A mutated date is either refused or exactly the text of the date it gives.
            QString mutated = text;
            mutated[fuzz.below(10)] = fuzz.chance(50) ? QChar(u'0' + fuzz.below(10)) : fuzz.character();
            if (fuzz.chance(10))
                mutated.insert(fuzz.below(11), fuzz.character());
            if (const auto parsed = Text::parseDate(mutated))
                FUZZ_VERIFY(Text::formatDate(*parsed) == mutated, n, mutated);
        }
    }

    void numbersGoBackAndForth()
    {
        Fuzz fuzz(14);
        const QRegularExpression written(QStringLiteral("^-?[0-9]+(,[0-9]+)?(E[+-][0-9]+)?$"));
        for (int n = 0; n < 4000; ++n) {
            // Up to 15 significant digits survive the trip exactly.
            const QString decimal = decimalText(fuzz);
            const auto value = Text::toNumber(decimal);
            FUZZ_VERIFY(value.has_value(), n, decimal);
            const QString text = Text::fromNumber(*value);
            FUZZ_VERIFY(written.match(text).hasMatch(), n, decimal);
            FUZZ_VERIFY(Text::toNumber(text) == value, n, decimal);

            // Any finite double: the shortest form is stable after one trip.
            double any;
            const quint64 raw = fuzz.bits();
            std::memcpy(&any, &raw, sizeof any);
            if (!std::isfinite(any))
                continue;
            const QString once = Text::fromNumber(any);
            FUZZ_VERIFY(written.match(once).hasMatch(), n, once);
            const auto back = Text::toNumber(once);
            FUZZ_VERIFY(back.has_value() && Text::fromNumber(*back) == once, n, once);
        }
    }

    void numberParsingRefusesWhatIsNotANumber()
    {
        Fuzz fuzz(15);
        const QRegularExpression grammar(QStringLiteral("^[+-]?([0-9]+(,[0-9]*)?|,[0-9]+)([eE][+-]?[0-9]+)?$"));
        for (int n = 0; n < 5000; ++n) {
            const QString input = fuzz.chance(50) ? fuzz.text(10)
                                                  : QString::fromLatin1(fuzz.mutate(decimalText(fuzz).toLatin1()));
            const auto value = Text::toNumber(input);
            const bool wellFormed = grammar.match(Text::trimmed(input)).hasMatch();
            FUZZ_VERIFY(!value || wellFormed, n, input);
            FUZZ_VERIFY(value || !wellFormed || input.contains(u'e', Qt::CaseInsensitive), n, input);
        }
    }

    void amountsRoundHalfUpAtTheFourthDecimal()
    {
        Fuzz fuzz(16);
        const QRegularExpression written(QStringLiteral("^-?[0-9]+,[0-9]{2,4}$"));
        for (int n = 0; n < 4000; ++n) {
            // Five decimals, but never an exact half: binary doubles cannot hold
            // most of those, so which way they go is not this test's business.
            qint64 value = qint64(fuzz.bits() % 1000000000000000ULL) / (fuzz.chance(50) ? 1 : 100000000);
            if (std::abs(value % 10) == 5)
                ++value;
            if (fuzz.chance(20))
                value = -value;
            const QString digits = QString::number(std::abs(value)).rightJustified(6, u'0');
            const QString text = (value < 0 ? QStringLiteral("-") : QString()) + digits.left(digits.size() - 5) + u','
                + digits.right(5);
            const QString amount = Text::amountText(text);
            FUZZ_VERIFY(amount == amountOf(value), n, text + u'>' + amount);
            FUZZ_VERIFY(written.match(amount).hasMatch(), n, text);
            FUZZ_VERIFY(Text::amountText(amount) == amount, n, text);
        }
    }

    void windows1252KeepsWhatItCanHold()
    {
        Fuzz fuzz(17);
        for (int n = 0; n < 3000; ++n) {
            const QByteArray bytes = fuzz.bytes(fuzz.below(40));
            const QString text = Cp1252::decode(bytes.constData(), bytes.size());
            FUZZ_VERIFY(Cp1252::encode(text) == bytes, n, bytes);
            const QString any = fuzz.text(12);
            const QByteArray encoded = Cp1252::encode(any);
            FUZZ_VERIFY(encoded.size() == any.toUcs4().size(), n, any);
        }
    }

    // Lists of every size the windows meet, none and one line included, come out
    // as a stable sort with a-z folded would give them.
    void listSortIsAFoldedStableSort()
    {
        Fuzz fuzz(18);
        for (int n = 0; n < 600; ++n) {
            const int size = n < 50 ? n % 3 : fuzz.below(40);
            QStringList lines;
            for (int i = 0; i < size; ++i)
                lines.append(fuzz.chance(20) && !lines.isEmpty() ? lines.at(fuzz.below(int(lines.size()))).toLower()
                                                                 : fuzz.text(fuzz.below(20)));
            QStringList expected = lines;
            std::stable_sort(expected.begin(), expected.end(),
                [](const QString &a, const QString &b) { return Text::compareFolded(a, b) < 0; });
            ListLines::sort(lines);
            FUZZ_VERIFY(lines == expected, n, expected.join(u'|'));
        }
    }
};

QTEST_GUILESS_MAIN(TestFuzzText)
#include "tst_fuzz_text.moc"
