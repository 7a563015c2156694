/*
 * Checks the text helpers used for stored records, under a fixed US English default locale:
 * trimming of blanks and control characters, ASCII-only case folding, strict day/month/year dates,
 * comma-decimal numbers and amounts, and Windows-1252 encoding with its length-prefixed short
 * string fields. Each data-driven slot pairs a _data table with a slot that fetches one row and
 * compares the helper's result. The locale set in initTestCase holds for every slot, so a helper
 * that read the default locale would produce dots or another date order and fail.
 */
#include "framework/Cp1252.h"
#include "framework/RecordLayout.h"
#include "framework/Text.h"

#include <QtTest>

// Text, number and date conventions; none of them may depend on the locale.
class TestText : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A locale that would break anything reading it: "." decimals, other date order.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void trimmedStripsBlanksAndControls_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Leading and trailing blanks and C0 controls go, while the blank inside "ab c" stays;
        // only the ends are touched.
        QTest::newRow("blanks and C0") << QStringLiteral(" \t\r\n ab c\x01 ") << QStringLiteral("ab c");
        QTest::newRow("DEL") << QStringLiteral("\x7fval\x7f") << QStringLiteral("val");
        QTest::newRow("C1 next line") << QStringLiteral("\u0085val\u0085") << QStringLiteral("val");
        // U+0080 and U+009F bound the C1 range, so both ends of the range must count as controls.
        QTest::newRow("C1 first and last") << QStringLiteral("\u0080\u009f x \u009f\u0080") << QStringLiteral("x");
        QTest::newRow("controls inside stay") << QStringLiteral("a\u0085\x7f\x01" "b") << QStringLiteral("a\u0085\x7f\x01" "b");
        // U+00A0 and U+2026 sit just outside the control ranges and must survive trimming at the
        // ends.
        QTest::newRow("no-break space is no control") << QStringLiteral("\u00a0x\u00a0") << QStringLiteral("\u00a0x\u00a0");
        QTest::newRow("ellipsis is no control") << QStringLiteral("\u2026x\u2026") << QStringLiteral("\u2026x\u2026");
        // A string made only of controls and blanks trims to an empty QString.
        QTest::newRow("only controls") << QStringLiteral("\u0085\x7f \u009b") << QString();
    }
    void trimmedStripsBlanksAndControls()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        // Text::trimmed is compared directly, not QString::trimmed, which would keep DEL and the
        // C1 controls.
        QCOMPARE(Text::trimmed(text), expected);
    }

    // A field never keeps a control character at either end, whichever range it
    // comes from: C1 controls have no Windows-1252 byte and would become "?".
    void storedFieldDropsControlsAtBothEnds()
    {
        // 11 bytes are one length byte plus the 10-character field; the 0xff filler shows which
        // bytes put actually writes.
        QByteArray record(11, '\xff');
        ShortString::put(record, 0, 10, QStringLiteral("\u0085val\u0085\x7f"));
        // After trimming, three characters remain, so the length byte is 3 and "val" follows at
        // once.
        QCOMPARE(record.left(4), QByteArray("\x03val"));
        QCOMPARE(ShortString::get(record, 0, 10), QStringLiteral("val"));

        // Bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D decode to C1 controls: read back trimmed.
        const QByteArray stored("\x05\x81" "abc\x9d");
        // The length byte 5 covers 0x81, "abc" and 0x9d; the two outer bytes decode to controls
        // and are dropped on reading.
        QCOMPARE(ShortString::get(stored, 0, 5), QStringLiteral("abc"));
    }

    void foldingTouchesOnlyAsciiLetters()
    {
        // Accented letters keep their case because only a to z and A to Z are folded.
        QCOMPARE(Text::upperAscii(QStringLiteral("àbcZé1")), QStringLiteral("àBCZé1"));
        QCOMPARE(Text::lowerAscii(QStringLiteral("ÀBCzÉ")), QStringLiteral("ÀbczÉ"));
        QVERIFY(Text::compareFolded(QStringLiteral("abc"), QStringLiteral("ABD")) < 0);
        // Folded comparison returns exactly 0 for strings that differ only in ASCII case.
        QCOMPARE(Text::compareFolded(QStringLiteral("fiat"), QStringLiteral("FIAT")), 0);
        // "_" (0x5F) lies between capitals and small letters: folded "b" sorts before it.
        QVERIFY(Text::compareFolded(QStringLiteral("b"), QStringLiteral("_")) < 0);
    }

    void parseDate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("expected");
        // Dates are strict dd/MM/yyyy: two-digit day, two-digit month, four-digit year, slashes,
        // no blanks.
        QTest::newRow("plain") << "05/03/2026" << QDate(2026, 3, 5);
        QTest::newRow("leap day") << "29/02/2024" << QDate(2024, 2, 29);
        // 2025 is no leap year, so 29/02 yields an empty optional, compared here as an invalid
        // QDate.
        QTest::newRow("no leap day") << "29/02/2025" << QDate();
        QTest::newRow("one-digit day") << "5/03/2026" << QDate();
        QTest::newRow("dashes") << "05-03-2026" << QDate();
        QTest::newRow("month 13") << "01/13/2026" << QDate();
        QTest::newRow("blank around") << " 05/03/2026" << QDate();
        QTest::newRow("empty") << "" << QDate();
    }
    void parseDate()
    {
        QFETCH(QString, text);
        QFETCH(QDate, expected);
        const auto parsed = Text::parseDate(text);
        QCOMPARE(parsed.value_or(QDate()), expected);
        // For every valid row, formatting the parsed date must give back the exact input text.
        if (expected.isValid())
            QCOMPARE(Text::formatDate(*parsed), text);
    }

    void fromNumber_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole") << 30.0 << "30";
        QTest::newRow("half") << 12.5 << "12,5";
        QTest::newRow("negative") << -150.0 << "-150";
        // The double sum is slightly above 0.3, yet the text shows "0,3", so digits past the
        // fifteenth significant one are rounded away.
        QTest::newRow("tenth sum") << 0.1 + 0.2 << "0,3";
        QTest::newRow("15 digits") << 123456789012.345 << "123456789012,345";
        QTest::newRow("small") << 0.0001 << "0,0001";
        // 1e15 needs 16 digits, so it switches to exponent form with a capital E and an explicit
        // sign.
        QTest::newRow("exponent") << 1e15 << "1E+15";
        QTest::newRow("zero") << 0.0 << "0";
    }
    void fromNumber()
    {
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(Text::fromNumber(value), expected);
    }

    void toNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        QTest::newRow("comma") << "12,5" << true << 12.5;
        // Blanks around the number are ignored, but a dot never counts as a decimal separator.
        QTest::newRow("blanks") << " 7 " << true << 7.0;
        QTest::newRow("dot refused") << "12.5" << false << 0.0;
        QTest::newRow("two commas") << "1,2,3" << false << 0.0;
        QTest::newRow("lone comma") << "," << false << 0.0;
        // A comma with no digits after it is accepted as a whole number, while a lone comma has no
        // digits at all and is refused.
        QTest::newRow("trailing comma") << "3," << true << 3.0;
        QTest::newRow("letters") << "12a" << false << 0.0;
    }
    void toNumber()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, value);
        const auto parsed = Text::toNumber(text);
        QCOMPARE(parsed.has_value(), ok);
        if (ok)
            QCOMPARE(*parsed, value);
    }

    void amountText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Amounts get at least two decimals and at most four, so "7,125" keeps three and longer
        // ones are rounded.
        QTest::newRow("whole") << "12" << "12,00";
        QTest::newRow("one decimal") << "12,5" << "12,50";
        QTest::newRow("three decimals") << "7,125" << "7,125";
        QTest::newRow("rounded") << "3,14159" << "3,1416";
        QTest::newRow("half up") << "0,00005" << "0,0001";
        // Rounding goes by magnitude, half away from zero: -1,23456 becomes -1,2346, the value
        // further from zero.
        QTest::newRow("negative, rounded down") << "-1,23456" << "-1,2346";
        QTest::newRow("negative, rounded up") << "-1,23453" << "-1,2345";
        // A value rounding to zero shows no minus sign, and empty or unparsable text gives "0,00".
        QTest::newRow("negative, rounded to nothing") << "-0,00004" << "0,00";
        QTest::newRow("tenth") << "0,1" << "0,10";
        QTest::newRow("empty") << "" << "0,00";
        QTest::newRow("garbage") << "1,2,3" << "0,00";
    }
    void amountText()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(Text::amountText(text), expected);
    }

    void yesNoBytes()
    {
        // The accented letter of the yes text is encoded as the single byte 0xEC.
        QCOMPARE(Cp1252::encode(Text::yesNo(true)), QByteArray("S\xEC"));
        QCOMPARE(Cp1252::encode(Text::yesNo(false)), QByteArray("No"));
    }

    void cp1252RoundTrip()
    {
        const QString text = QStringLiteral("€ àèéìòù «Ž» “ok” ‰");
        QCOMPARE(Cp1252::decode(Cp1252::encode(text)), text);
        QCOMPARE(Cp1252::encode(QStringLiteral("€")), QByteArray("\x80"));
        // Each character without a Windows-1252 byte becomes one "?", and the emoji, a surrogate
        // pair, counts as one character.
        QCOMPARE(Cp1252::encode(QStringLiteral("Ж日😀x")), QByteArray("???x"));
        // A lone half of a pair is one unknown character, and the next one is kept.
        const QChar lone[] = { QChar(0xD83D), QChar(u'a'), QChar(0xDE00), QChar(0x80) };
        // The high and low halves are each unpaired here; U+0080 is a C1 control with no byte,
        // since 0x80 carries the euro sign.
        QCOMPARE(Cp1252::encode(QStringView(lone, 4)), QByteArray("?a??"));
        QByteArray out("x");
        // append adds after the bytes already in the array instead of replacing them.
        Cp1252::append(out, u"\u0178\u00e8");
        QCOMPARE(out, QByteArray("x\x9f\xe8"));
    }
};

// No QApplication is created; the tests need no event loop or GUI.
QTEST_APPLESS_MAIN(TestText)
#include "tst_text.moc"
