/*
 * Tests four identifier checks (Italian fiscal code, VAT number, payment card, IBAN) together with
 * the verdict each one turns into a message. Every check gets a table of inputs with expected
 * outcomes, fed through a `_data` slot and fetched in its twin slot. It also gets a sweep that
 * alters one character at a time of known-good samples and demands a failure, and a test of each
 * verdict's kind, text and whether it closes the window. Helper lookups the checks rely on are
 * pinned directly: the fiscal-code tables, the VAT office table, card cleaning and Luhn, and the
 * IBAN remainder. The sample lists in the anonymous namespace feed both the tables and the sweeps.
 */
#include "validators/CardCheck.h"
#include "validators/FiscalCodeCheck.h"
#include "validators/IbanCheck.h"
#include "validators/VatNumberCheck.h"

#include <QSet>
#include <QtTest>

// The outcome enums must be registered as metatypes so that QTest::addColumn and QFETCH can carry
// them as data columns.
Q_DECLARE_METATYPE(FiscalCode::Outcome)
Q_DECLARE_METATYPE(VatNumber::Outcome)
Q_DECLARE_METATYPE(PaymentCard::Outcome)
Q_DECLARE_METATYPE(Iban::Outcome)

namespace {

// The next character of the same kind (digit or capital letter), wrapping round:
// a one-character typing slip that every check here must notice.
QChar nextOfKind(QChar c)
{
    // Digits step to the next digit, with '9' wrapping to '0'; the result is always a digit again.
    if (c >= u'0' && c <= u'9')
        return c == u'9' ? u'0' : QChar(c.unicode() + 1);
    // Anything that is not a digit is treated as a capital letter: 'Z' wraps to 'A', any other
    // character moves one code point up, so 'A' gives 'B'.
    return c == u'Z' ? u'A' : QChar(c.unicode() + 1);
}

// Real fiscal codes (the check characters of the made-up ones computed by hand
// from the decree's tables, the two "Mario Rossi" codes as published).
const QStringList kFiscalCodes = {
    "RSSMRA80A01H501U",
    "RSSMRA85T10A562S",
    "BNCLRA92M45F205O",
    "VRDGPP75C12L219Z",
    "FRRLCU88E21G273H",
    "CSTNNA01T60H703U",
    "MRNLSN64B07A944F",
    "GLLFNC90S50Z404J",
    "BRNSFN70L08D612P",
    "PLLMRC03H15F839T",
};

// Registered VAT numbers of well-known companies and made-up numbers for the offices at the edges.
const QStringList kVatNumbers = { "00159560366", "00905811006", "00488410010", "01114601006", "12345670967",
    "00000001206", "98765431212", "00000000018" };

// Public test card numbers of the brands.
const QStringList kCards = { "4111111111111111", "4012888888881881", "5555555555554444", "5105105105105100",
    "378282246310005", "371449635398431", "6011111111111117", "6011000990139424", "30569309025904", "38520000023237",
    "36227206271667", "3530111333300000", "3566002020360505" };

// Italian IBANs of 27 characters that the tests expect to be valid; the first two share everything
// after the check digits and the letter following them.
const QStringList kIbans
    = { "IT60X0542811101000000123456", "IT40S0542811101000000123456", "IT31X0306909606100000063131",
          "IT36A0200801633000101234567", "IT05L0100503382000000218020", "IT53T0760103200001010101010" };

}  // namespace

// The four identifier checks and the texts of their verdicts.
class TestIdentityChecks : public QObject
{
    Q_OBJECT

private slots:
    // ---- fiscal code ----

    void fiscalCodeTables()
    {
        // The odd-position table of the decree, in the order 0-9, A-Z.
        const QList<int> odd = { 1, 0, 5, 7, 9, 13, 15, 17, 19, 21, 1, 0, 5, 7, 9, 13, 15, 17, 19, 21, 2, 4, 18, 20, 11,
            3, 6, 8, 12, 14, 16, 10, 22, 25, 24, 23 };
        // Index i runs over digits then capitals, so for 'A' (i = 10) the odd table gives 1 and
        // the even value is 0.
        const QString characters = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
        for (int i = 0; i < characters.size(); ++i) {
            QCOMPARE(FiscalCode::oddValue(characters.at(i)), std::optional<int>(odd.at(i)));
            // Even positions: a digit is worth its own value, a letter its place in the alphabet
            // from zero, so 'C' (i = 12) is worth 2.
            QCOMPARE(FiscalCode::evenValue(characters.at(i)), std::optional<int>(i < 10 ? i : i - 10));
        }
        // The seven characters lying between '9' and 'A' in code order are expected to be worth 0
        // in both tables rather than rejected.
        for (QChar between : QStringLiteral(":;<=>?@")) {
            QCOMPARE(FiscalCode::oddValue(between), std::optional<int>(0));
            QCOMPARE(FiscalCode::evenValue(between), std::optional<int>(0));
        }
        // Blank, slash, the character after 'Z', a small letter and an accented capital have no
        // value at all; since the small-letter rows below still pass, accepting small letters is
        // up to check, not the tables.
        for (QChar outside : QStringLiteral(" /[a\u00c8")) {
            QVERIFY(!FiscalCode::oddValue(outside));
            QVERIFY(!FiscalCode::evenValue(outside));
        }
    }

    // Rows are named after the code itself for the sample list, so a failing row shows which code
    // broke.
    void fiscalCode_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<FiscalCode::Outcome>("expected");
        for (const QString &code : kFiscalCodes)
            QTest::newRow(qPrintable(code)) << code << FiscalCode::Outcome::Valid;
        QTest::newRow("small letters") << "rssmra80a01h501u" << FiscalCode::Outcome::Valid;
        QTest::newRow("mixed case") << "BncLra92m45F205o" << FiscalCode::Outcome::Valid;
        // ":" is worth 0 in an odd position, like the "1" it replaces.
        QTest::newRow("colon worth zero") << "RSSMRA80A01H50:U" << FiscalCode::Outcome::Valid;
        // Length is judged before any character, so 15, 17 and zero characters all give
        // WrongLength rather than Wrong.
        QTest::newRow("15 characters") << "RSSMRA80A01H501" << FiscalCode::Outcome::WrongLength;
        QTest::newRow("17 characters") << "RSSMRA80A01H501UX" << FiscalCode::Outcome::WrongLength;
        QTest::newRow("empty") << "" << FiscalCode::Outcome::WrongLength;
        // The sixteenth character is a letter computed from the other fifteen, so a digit there
        // can never match.
        QTest::newRow("digit as check character") << "RSSMRA80A01H5010" << FiscalCode::Outcome::Wrong;
        // A blank keeps the length at 16, so the expected outcome is Wrong, not WrongLength.
        QTest::newRow("blank inside") << "RSSMRA 0A01H501U" << FiscalCode::Outcome::Wrong;
        QTest::newRow("accented letter") << "RSSMR\u00c080A01H501U" << FiscalCode::Outcome::Wrong;
        // The character right after 'Z' in code order must be rejected, unlike those between '9'
        // and 'A'.
        QTest::newRow("character after Z") << "RSSMRA80A01H50[U" << FiscalCode::Outcome::Wrong;
        QTest::newRow("blank as check character") << "RSSMRA80A01H501 " << FiscalCode::Outcome::Wrong;
        // Swapping "80" to "08" keeps the same characters but moves them between odd and even
        // positions, which the tables weigh differently.
        QTest::newRow("swapped neighbours") << "RSSMRA08A01H501U" << FiscalCode::Outcome::Wrong;
    }
    void fiscalCode()
    {
        QFETCH(QString, code);
        QFETCH(FiscalCode::Outcome, expected);
        QCOMPARE(FiscalCode::check(code), expected);
    }

    // Each of the 16 positions of each sample is bumped once with nextOfKind, giving 160 variants
    // that must all be Wrong, the check character included.
    void fiscalCodeCorruptions()
    {
        for (const QString &code : kFiscalCodes) {
            for (int i = 0; i < code.size(); ++i) {
                QString wrong = code;
                wrong[i] = nextOfKind(code.at(i));
                QVERIFY2(FiscalCode::check(wrong) == FiscalCode::Outcome::Wrong, qPrintable(wrong));
            }
        }
    }

    // Only the length warning leaves the window open, so the user can fix the input; the valid and
    // wrong verdicts both close it.
    void fiscalCodeVerdicts()
    {
        const Verdict length = FiscalCode::verdict(FiscalCode::Outcome::WrongLength);
        QCOMPARE(length.kind, Verdict::Kind::Warning);
        QCOMPARE(length.text,
            QStringLiteral("Attenzione: il codice fiscale deve essere composto da 16 caratteri alfanumerici."));
        QVERIFY(!length.closesWindow);
        const Verdict valid = FiscalCode::verdict(FiscalCode::Outcome::Valid);
        QCOMPARE(valid.kind, Verdict::Kind::Information);
        QCOMPARE(valid.text, QStringLiteral("Il codice fiscale digitato \u00e8 VALIDO."));
        QVERIFY(valid.closesWindow);
        const Verdict wrong = FiscalCode::verdict(FiscalCode::Outcome::Wrong);
        QCOMPARE(wrong.kind, Verdict::Kind::Warning);
        QCOMPARE(wrong.text, QStringLiteral("Attenzione: il codice fiscale digitato \u00e8 ERRATO."));
        QVERIFY(wrong.closesWindow);
    }

    // ---- VAT number ----

    void vatOfficeTable()
    {
        // A set counts distinct codes, so a code listed twice in PartitaIvaUffici would not raise
        // the count of 104.
        QSet<int> codes;
        for (const VatOffice &office : PartitaIvaUffici) {
            QVERIFY(!office.name.isEmpty());
            codes.insert(office.code);
        }
        // The 104 codes are 1 to 102 plus 120 and 121; every entry must also carry a non-empty
        // name.
        QCOMPARE(codes.size(), 104);
        for (int code = 1; code <= 102; ++code)
            QVERIFY(codes.contains(code));
        QVERIFY(codes.contains(120) && codes.contains(121));
        // Codes 120 and 121 are looked up to the same names as 101 and 102.
        QCOMPARE(VatNumber::officeName(u"120"), VatNumber::officeName(u"101"));
        QCOMPARE(VatNumber::officeName(u"121"), VatNumber::officeName(u"102"));
        QCOMPARE(VatNumber::officeName(u"040"), QStringLiteral("Forl\u00ec"));
        QCOMPARE(VatNumber::officeName(u"099"), QStringLiteral("Chiavari (Genova 2)"));
        // Codes outside the table, a one-digit code and a code with a letter all give an empty
        // name instead of failing.
        for (const char16_t *none : { u"000", u"103", u"119", u"122", u"999", u"1", u"0a1" })
            QVERIFY(VatNumber::officeName(none).isEmpty());
    }

    // The office is the three digits in positions 8 to 10; for "00159560366" that is "036", and
    // the last digit is the check digit.
    void vatNumber_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<VatNumber::Outcome>("expected");
        QTest::addColumn<QString>("office");
        const auto valid = VatNumber::Outcome::Valid;
        const auto wrong = VatNumber::Outcome::Wrong;
        QTest::newRow("Ferrari, Modena") << "00159560366" << valid << "Modena";
        QTest::newRow("ENI, Roma 2") << "00905811006" << valid << "Roma 2";
        QTest::newRow("Telecom, Torino") << "00488410010" << valid << "Torino";
        QTest::newRow("Poste, Roma 2") << "01114601006" << valid << "Roma 2";
        QTest::newRow("office 001") << "00000000018" << valid << "Torino";
        QTest::newRow("office 096") << "12345670967" << valid << "Monza (Milano 2)";
        QTest::newRow("office 101") << "12345671015" << valid << "Bologna 2";
        QTest::newRow("office 102") << "00000001024" << valid << "Napoli 2";
        QTest::newRow("office 120") << "00000001206" << valid << "Bologna 2";
        QTest::newRow("office 121") << "98765431212" << valid << "Napoli 2";
        // These rows are valid with an empty office: the check digit decides the outcome, and an
        // office missing from the table only leaves the name empty.
        QTest::newRow("eleven zeros, office 000") << "00000000000" << valid << "";
        QTest::newRow("office 103") << "00000001032" << valid << "";
        QTest::newRow("office 119") << "00000001198" << valid << "";
        QTest::newRow("office 122") << "55555551229" << valid << "";
        // Length is tested on the character count first, so 10, 12 and zero digits give
        // WrongLength whatever they contain.
        QTest::newRow("ten digits") << "0015956036" << VatNumber::Outcome::WrongLength << "";
        QTest::newRow("twelve digits") << "001595603660" << VatNumber::Outcome::WrongLength << "";
        QTest::newRow("empty") << "" << VatNumber::Outcome::WrongLength << "";
        // Eleven characters with a letter pass the length test and are then rejected as Wrong.
        QTest::newRow("letter as check digit") << "0015956036a" << wrong << "";
        QTest::newRow("letter inside") << "00159B60366" << wrong << "";
        QTest::newRow("blank inside") << "0015956 366" << wrong << "";
        QTest::newRow("swapped neighbours") << "00159560636" << wrong << "";
    }
    void vatNumber()
    {
        QFETCH(QString, number);
        QFETCH(VatNumber::Outcome, expected);
        QFETCH(QString, office);
        // The result carries both the outcome and the office name found for it, so both are
        // compared.
        const VatNumber::Result result = VatNumber::check(number);
        QCOMPARE(result.outcome, expected);
        QCOMPARE(result.office, office);
    }

    // At each of the 11 positions every one of the other nine digits is tried; the inner loop
    // stops when nextOfKind wraps back to the original digit, giving 99 variants per number and
    // 792 in all.
    void vatNumberCorruptions()
    {
        for (const QString &number : kVatNumbers) {
            for (int i = 0; i < number.size(); ++i) {
                for (QChar other = nextOfKind(number.at(i)); other != number.at(i); other = nextOfKind(other)) {
                    QString wrong = number;
                    wrong[i] = other;
                    QVERIFY2(VatNumber::check(wrong).outcome == VatNumber::Outcome::Wrong, qPrintable(wrong));
                }
            }
        }
    }

    // As with the fiscal code, only the length verdict keeps the window open.
    void vatNumberVerdicts()
    {
        const Verdict length = VatNumber::verdict({ VatNumber::Outcome::WrongLength, {} });
        QCOMPARE(length.kind, Verdict::Kind::Warning);
        QCOMPARE(
            length.text, QStringLiteral("Attenzione: la partita IVA deve essere composta da 11 caratteri numerici."));
        QVERIFY(!length.closesWindow);
        // The valid verdict appends the office name found by check, here Monza (Milano 2) for
        // office "096".
        const Verdict valid = VatNumber::verdict(VatNumber::check(QStringLiteral("12345670967")));
        QCOMPARE(valid.kind, Verdict::Kind::Information);
        QCOMPARE(valid.text,
            QStringLiteral("Il numero di partita IVA digitato risulta VALIDO.\r\n\r\nE' stato "
                           "rilasciato dall'Ufficio IVA del Comune di Monza (Milano 2)."));
        QVERIFY(valid.closesWindow);
        // An office code the table does not hold is said to be unknown, never
        // named as an empty town.
        for (const char *number : { "00000000000", "00000001107" }) {
            // For "00000001107" the office part is "110", for eleven zeros it is "000"; neither is
            // in the table, so the text quotes the three digits instead of a name.
            const Verdict unknown = VatNumber::verdict(VatNumber::check(QString::fromLatin1(number)));
            QCOMPARE(unknown.kind, Verdict::Kind::Information);
            QCOMPARE(unknown.text,
                QStringLiteral("Il numero di partita IVA digitato risulta VALIDO.\r\n\r\nIl codice %1 dell'Ufficio "
                               "IVA che lo ha rilasciato non corrisponde a nessun ufficio conosciuto.")
                    .arg(QString::fromLatin1(number).mid(7, 3)));
            QVERIFY(unknown.closesWindow);
        }
        const Verdict wrong = VatNumber::verdict({ VatNumber::Outcome::Wrong, {} });
        QCOMPARE(wrong.kind, Verdict::Kind::Warning);
        QCOMPARE(wrong.text,
            QStringLiteral("Attenzione: il numero di partita IVA digitato risulta ERRATO!\r\n\r\nNon "
                           "\u00e8 quindi possibile fornire informazioni relative all'Ufficio IVA "
                           "che lo ha rilasciato."));
        QVERIFY(wrong.closesWindow);
    }

    // ---- payment card ----

    void cardNumberMasked_data()
    {
        // The expected text is groups of four bullets separated by blanks, with only the last four
        // digits shown.
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("shown");
        const QString bullets = QStringLiteral("\u2022\u2022\u2022\u2022");
        QTest::newRow("sixteen digits") << "4111111111111111" << bullets + ' ' + bullets + ' ' + bullets + " 1111";
        // Fifteen digits still give three full groups of bullets before the last four.
        QTest::newRow("fifteen digits") << "378282246310005" << bullets + ' ' + bullets + ' ' + bullets + " 0005";
        // Blanks around and between the groups are dropped before masking.
        QTest::newRow("digits among blanks") << " 4111 1111 1111 1234 " << bullets + ' ' + bullets + ' ' + bullets + " 1234";
        // With only four digits none is shown: a single bullet group replaces them all.
        QTest::newRow("four digits show none") << "1234" << bullets;
        QTest::newRow("empty") << "" << "";
        // Text with no digits is not treated as a card number and comes back trimmed as it was.
        QTest::newRow("no digits: no card number") << " n/d " << "n/d";
    }
    void cardNumberMasked()
    {
        QFETCH(QString, number);
        QTEST(PaymentCard::masked(number), "shown");
    }

    void cardCleaningAndLuhn()
    {
        // Blanks, hyphens and full stops are all dropped, leaving only the digits.
        QCOMPARE(PaymentCard::cleaned(QStringLiteral("4111 1111-1111.1111")), QStringLiteral("4111111111111111"));
        // Only the first 20 characters count, blanks and signs among them included.
        QCOMPARE(PaymentCard::cleaned(QStringLiteral("1234 5678 9012 3456 7890")), QStringLiteral("1234567890123456"));
        // With no separators, the first 20 of 25 digits are kept.
        QCOMPARE(
            PaymentCard::cleaned(QStringLiteral("4111111111111111111598765")), QStringLiteral("41111111111111111115"));
        // Empty text fails Luhn, while "0" passes with a sum of 0.
        QVERIFY(!PaymentCard::luhnHolds(QString()));
        QVERIFY(PaymentCard::luhnHolds(QStringLiteral("0")));
        QVERIFY(!PaymentCard::luhnHolds(QStringLiteral("5")));
        // For "18" the 1 is doubled to 2 and added to 8, giving 10, a multiple of ten.
        QVERIFY(PaymentCard::luhnHolds(QStringLiteral("18")));
        // These pin the integers code returns for these inputs: "0", a Luhn failure, a sample of
        // the brand starting 6011, and empty text.
        QCOMPARE(PaymentCard::code(QStringLiteral("0")), -2);
        QCOMPARE(PaymentCard::code(QStringLiteral("4111111111111112")), 0);
        QCOMPARE(PaymentCard::code(QStringLiteral("6011111111111117")), 4);
        QCOMPARE(PaymentCard::code(QString()), 0);
    }

    void card_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<PaymentCard::Outcome>("expected");
        QTest::addColumn<QString>("brand");
        const auto valid = PaymentCard::Outcome::Valid;
        const auto wrong = PaymentCard::Outcome::Wrong;
        // A single brand name covers the prefixes 30, 36 and 38 below.
        const QString diners = QStringLiteral("Diner's Club / Carte Blanche");
        QTest::newRow("Visa") << "4111111111111111" << valid << "Visa";
        QTest::newRow("Visa 2") << "4012888888881881" << valid << "Visa";
        QTest::newRow("MasterCard") << "5555555555554444" << valid << "MasterCard";
        QTest::newRow("MasterCard 2") << "5105105105105100" << valid << "MasterCard";
        // Prefixes 34 and 37 map to one brand, the rows with 31, 33 and 35 map to another.
        QTest::newRow("Amex 34") << "340000000000009" << valid << "American Express";
        QTest::newRow("Amex 37") << "378282246310005" << valid << "American Express";
        QTest::newRow("Amex 37 bis") << "371449635398431" << valid << "American Express";
        QTest::newRow("Discover") << "6011111111111117" << valid << "Discover";
        QTest::newRow("Discover 2") << "6011000990139424" << valid << "Discover";
        QTest::newRow("Diners 30") << "30569309025904" << valid << diners;
        QTest::newRow("Diners 36") << "36227206271667" << valid << diners;
        QTest::newRow("Diners 38") << "38520000023237" << valid << diners;
        QTest::newRow("JCB 31") << "3100000000000003" << valid << "JCB";
        QTest::newRow("JCB 33") << "3300000000000001" << valid << "JCB";
        QTest::newRow("JCB 35") << "3530111333300000" << valid << "JCB";
        QTest::newRow("JCB 35 bis") << "3566002020360505" << valid << "JCB";
        // Blanks, inside or around the number, do not change the outcome.
        QTest::newRow("blanks between groups") << "4111 1111 1111 1111" << valid << "Visa";
        QTest::newRow("blanks around") << "  4111111111111111 " << valid << "Visa";
        // 25 digits: the first 20 pass, the last 5 are never looked at.
        QTest::newRow("25 digits, first 20 valid") << "4111111111111111111598765" << valid << "Visa";
        // All 25 digits pass Luhn, but the first 20 alone do not; since only those count, the
        // outcome is Wrong.
        QTest::newRow("25 digits, only all 25 valid") << "4111111111111111111900000" << wrong << "";
        // A number passing Luhn but starting with 1, 2, 7, 8, 9 or 0 is Wrong, not UnknownBrand.
        QTest::newRow("Luhn-valid starting with 2") << "2223003122003222" << wrong << "";
        QTest::newRow("Luhn-valid starting with 7") << "7000000000000005" << wrong << "";
        QTest::newRow("Luhn-valid starting with 8") << "8000000000000003" << wrong << "";
        QTest::newRow("Luhn-valid starting with 9") << "9000000000000001" << wrong << "";
        QTest::newRow("Luhn-valid starting with 1") << "1000000000000008" << wrong << "";
        QTest::newRow("single 0") << "0" << wrong << "";
        QTest::newRow("Luhn fails") << "4111111111111112" << wrong << "";
        QTest::newRow("no digits") << "abc" << wrong << "";
        // A leading 3 whose second digit maps to no brand gives UnknownBrand, the only case where
        // Luhn passes without a brand.
        QTest::newRow("Luhn-valid 32") << "3200000000000002" << PaymentCard::Outcome::UnknownBrand << "";
        QTest::newRow("Luhn-valid 39") << "3900000000000005" << PaymentCard::Outcome::UnknownBrand << "";
        // The brand is read from the typed characters, the Luhn digit from the digits.
        QTest::newRow("3 and a sign") << "3-100000000000003" << PaymentCard::Outcome::UnknownBrand << "";
        // Empty text and blanks alone give Empty, which differs from Wrong in its verdict.
        QTest::newRow("empty") << "" << PaymentCard::Outcome::Empty << "";
        QTest::newRow("blanks only") << "   " << PaymentCard::Outcome::Empty << "";
    }
    void card()
    {
        QFETCH(QString, number);
        QFETCH(PaymentCard::Outcome, expected);
        QFETCH(QString, brand);
        const PaymentCard::Result result = PaymentCard::check(number);
        QCOMPARE(result.outcome, expected);
        QCOMPARE(result.brand, brand);
        // The number handed back is the input trimmed at both ends, blanks between groups kept.
        QCOMPARE(result.number, number.trimmed());
    }

    // Every other digit is tried at each position of each sample; Luhn catches any single-digit
    // change, so the outcome may be Wrong or Empty but never a passing one.
    void cardCorruptions()
    {
        for (const QString &number : kCards) {
            for (int i = 0; i < number.size(); ++i) {
                for (QChar other = nextOfKind(number.at(i)); other != number.at(i); other = nextOfKind(other)) {
                    QString wrong = number;
                    wrong[i] = other;
                    const auto outcome = PaymentCard::check(wrong).outcome;
                    QVERIFY2(outcome != PaymentCard::Outcome::Valid && outcome != PaymentCard::Outcome::UnknownBrand,
                        qPrintable(wrong));
                }
            }
        }
    }

    // Only the Empty verdict keeps the window open.
    void cardVerdicts()
    {
        const Verdict empty = PaymentCard::verdict(PaymentCard::check(QString()));
        QCOMPARE(empty.kind, Verdict::Kind::Warning);
        QCOMPARE(empty.text,
            QStringLiteral("Attenzione: immettere il numero di carta di credito prima di premere il "
                           "pulsante di controllo."));
        QVERIFY(!empty.closesWindow);
        // The verdict quotes the number as typed, the five digits past the twentieth included.
        const Verdict valid = PaymentCard::verdict(PaymentCard::check(QStringLiteral("4111111111111111111598765")));
        QCOMPARE(valid.kind, Verdict::Kind::Information);
        QCOMPARE(valid.text,
            QStringLiteral("Il numero di carta di credito 4111111111111111111598765 risulta "
                           "valido.\r\n\r\nLa carta di credito \u00e8 del tipo Visa."));
        QVERIFY(valid.closesWindow);
        // A Luhn-valid number with no brand still gets an Information verdict, with a sentence
        // saying the brand cannot be told.
        const Verdict unknown = PaymentCard::verdict(PaymentCard::check(QStringLiteral("3900000000000005")));
        QCOMPARE(unknown.kind, Verdict::Kind::Information);
        QCOMPARE(unknown.text,
            QStringLiteral("Il numero di carta di credito 3900000000000005 risulta valido.\r\n\r\n"
                           "Non \u00e8 per\u00f2 possibile stabilire il tipo di carta di credito."));
        QVERIFY(unknown.closesWindow);
        const Verdict wrong = PaymentCard::verdict(PaymentCard::check(QStringLiteral("0")));
        QCOMPARE(wrong.kind, Verdict::Kind::Warning);
        QCOMPARE(wrong.text,
            QStringLiteral("Attenzione: il numero digitato risulta ERRATO!\r\n\r\nNon \u00e8 quindi "
                           "possibile fornire informazioni relative al tipo di carta di credito."));
        QVERIFY(wrong.closesWindow);
    }

    // ---- IBAN ----

    void ibanRemainder_data()
    {
        // The remainder is that of the rearranged digits divided by 97; a valid IBAN gives 1.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");
        // Expected values from whole-number arithmetic on the rearranged digits.
        QTest::newRow("Italian") << "IT60X0542811101000000123456" << 1;
        QTest::newRow("British, 22 characters") << "GB82WEST12345698765432" << 1;
        QTest::newRow("German, 22 characters") << "DE89370400440532013000" << 1;
        // Blanks and a leading word IBAN are expected to leave the remainder at 1.
        QTest::newRow("printed in groups") << "IT60 X054 2811 1010 0000 0123 456" << 1;
        QTest::newRow("with the word IBAN") << "IBAN IT60 X054 2811 1010 0000 0123 456" << 1;
        QTest::newRow("small letters") << "it60x0542811101000000123456" << 1;
        // With check digits 00 the remainder is 38, and 98 - 38 = 60 gives the sample's real check
        // digits; with 99 it is 1 + 39 = 40.
        QTest::newRow("check digits 00") << "IT00X0542811101000000123456" << 38;
        QTest::newRow("check digits 99") << "IT99X0542811101000000123456" << 40;
        // The four moved characters become six digits at the end, so the last digit is worth 10^6,
        // and 10^6 mod 97 = 27 turns 1 into 28.
        QTest::newRow("last digit changed") << "IT60X0542811101000000123457" << 28;
        QTest::newRow("fourteen digits") << "12345678901234" << 62;
        QTest::newRow("letters only") << "ZZZZ" << 42;
        // Input of four characters or fewer is still reduced: "1" gives 1, "97" gives 0, empty
        // text gives 0.
        QTest::newRow("shorter than four") << "1" << 1;
        QTest::newRow("exactly 97") << "97" << 0;
        QTest::newRow("empty") << "" << 0;
        // A full stop, a minus sign, a plus sign or an accented letter anywhere gives 0, never 1.
        QTest::newRow("full stop") << "IT60X0542811101000000123.56" << 0;
        QTest::newRow("minus sign") << "IT60X0542811101000000123-56" << 0;
        QTest::newRow("plus sign in the moved part") << "+T60X0542811101000000123456" << 0;
        QTest::newRow("accented letter") << "IT60\u00c80542811101000000123456" << 0;
    }
    void ibanRemainder()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        QCOMPARE(Iban::remainder(text), expected);
    }

    void iban_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Iban::Outcome>("expected");
        for (const QString &iban : kIbans)
            QTest::newRow(qPrintable(iban)) << iban << Iban::Outcome::Valid;
        // Small letters and blanks at the ends are accepted by check.
        QTest::newRow("small letters") << "it60x0542811101000000123456" << Iban::Outcome::Valid;
        QTest::newRow("blanks around") << "  IT60X0542811101000000123456 " << Iban::Outcome::Valid;
        QTest::newRow("check digit changed") << "IT61X0542811101000000123456" << Iban::Outcome::Wrong;
        // Only 27 characters are accepted, so one too few or one too many gives WrongLength.
        QTest::newRow("26 characters") << "IT60X054281110100000012345" << Iban::Outcome::WrongLength;
        QTest::newRow("28 characters") << "IT60X05428111010000001234567" << Iban::Outcome::WrongLength;
        // Inner blanks count toward the length, so a correct IBAN printed in groups is 33
        // characters long and gives WrongLength, although its remainder is 1.
        QTest::newRow("printed in groups") << "IT60 X054 2811 1010 0000 0123 456" << Iban::Outcome::WrongLength;
        // 27 characters with blanks: passes the length test, then 23 characters are tested.
        QTest::newRow("27 with blanks") << "IT60 X054 2811 1010 0000 01" << Iban::Outcome::Wrong;
        // A sign keeps the length at 27, and since the remainder is then 0 the outcome is Wrong.
        QTest::newRow("full stop") << "IT60X0542811101000000123.56" << Iban::Outcome::Wrong;
        QTest::newRow("plus sign") << "IT60X054281110100000012+456" << Iban::Outcome::Wrong;
        // A valid IBAN of another country has the wrong length for this check.
        QTest::newRow("British") << "GB82WEST12345698765432" << Iban::Outcome::WrongLength;
    }
    void iban()
    {
        QFETCH(QString, text);
        QFETCH(Iban::Outcome, expected);
        QCOMPARE(Iban::check(text), expected);
    }

    // Each of the 27 positions of each sample is bumped once, the country letters and the letter
    // after the check digits included, and every variant must be Wrong.
    void ibanCorruptions()
    {
        for (const QString &iban : kIbans) {
            for (int i = 0; i < iban.size(); ++i) {
                QString wrong = iban;
                wrong[i] = nextOfKind(iban.at(i));
                QVERIFY2(Iban::check(wrong) == Iban::Outcome::Wrong, qPrintable(wrong));
            }
        }
    }

    // The verdicts follow the same pattern as the others: only the length warning leaves the
    // window open.
    void ibanVerdicts()
    {
        const Verdict length = Iban::verdict(Iban::Outcome::WrongLength);
        QCOMPARE(length.kind, Verdict::Kind::Warning);
        QCOMPARE(length.text, QStringLiteral("Attenzione: l'IBAN deve essere composto da 27 caratteri alfanumerici."));
        QVERIFY(!length.closesWindow);
        const Verdict valid = Iban::verdict(Iban::Outcome::Valid);
        QCOMPARE(valid.kind, Verdict::Kind::Information);
        QCOMPARE(valid.text, QStringLiteral("L'IBAN digitato \u00e8 VALIDO."));
        QVERIFY(valid.closesWindow);
        const Verdict wrong = Iban::verdict(Iban::Outcome::Wrong);
        QCOMPARE(wrong.kind, Verdict::Kind::Warning);
        QCOMPARE(wrong.text, QStringLiteral("Attenzione: l'IBAN digitato \u00e8 ERRATO!"));
        QVERIFY(wrong.closesWindow);
    }
};

// QTEST_APPLESS_MAIN runs the slots with no application object, which these checks and verdicts do
// not need.
QTEST_APPLESS_MAIN(TestIdentityChecks)
#include "tst_identitychecks.moc"
