/*
 * Validates an 11-digit VAT number with a Luhn-style check digit. Once the number is valid, it
 * names the issuing office from digits 8-10 through the PartitaIvaUffici table. check returns the
 * outcome together with the office code and name. verdict builds the message, choosing the
 * unknown-office wording when the name is empty.
 */
#include "VatNumberCheck.h"

#include "framework/Text.h"

#include <algorithm>

// Codes 103-119 and any code above 121 have no entry, so a valid number carrying one gets the
// unknown-office message.
const std::array<VatOffice, 104> PartitaIvaUffici = { {
    { 1, u"Torino" },
    { 2, u"Vercelli" },
    { 3, u"Novara" },
    { 4, u"Cuneo" },
    { 5, u"Asti" },
    { 6, u"Alessandria" },
    { 7, u"Aosta" },
    { 8, u"Imperia" },
    { 9, u"Savona" },
    { 10, u"Genova 1" },
    { 11, u"La Spezia" },
    { 12, u"Varese" },
    { 13, u"Como" },
    { 14, u"Sondrio" },
    { 15, u"Milano 1" },
    { 16, u"Bergamo" },
    { 17, u"Brescia 1" },
    { 18, u"Pavia" },
    { 19, u"Cremona" },
    { 20, u"Mantova" },
    { 21, u"Bolzano" },
    { 22, u"Trento" },
    { 23, u"Verona" },
    { 24, u"Vicenza" },
    { 25, u"Belluno" },
    { 26, u"Treviso" },
    { 27, u"Venezia" },
    { 28, u"Padova" },
    { 29, u"Rovigo" },
    { 30, u"Udine" },
    { 31, u"Gorizia" },
    { 32, u"Trieste" },
    { 33, u"Piacenza" },
    { 34, u"Parma" },
    { 35, u"Reggio Emilia" },
    { 36, u"Modena" },
    { 37, u"Bologna 1" },
    { 38, u"Ferrara" },
    { 39, u"Ravenna" },
    { 40, u"Forlì" },
    { 41, u"Pesaro" },
    { 42, u"Ancona" },
    { 43, u"Macerata" },
    { 44, u"Ascoli Piceno" },
    { 45, u"Massa Carrara" },
    { 46, u"Lucca" },
    { 47, u"Pistoia" },
    { 48, u"Firenze 1" },
    { 49, u"Livorno" },
    { 50, u"Pisa" },
    { 51, u"Arezzo" },
    { 52, u"Siena" },
    { 53, u"Grosseto" },
    { 54, u"Perugia" },
    { 55, u"Terni" },
    { 56, u"Viterbo" },
    { 57, u"Rieti" },
    { 58, u"Roma 1" },
    { 59, u"Latina" },
    { 60, u"Frosinone" },
    { 61, u"Caserta" },
    { 62, u"Benevento" },
    { 63, u"Napoli 1" },
    { 64, u"Avellino" },
    { 65, u"Salerno" },
    { 66, u"Aquila" },
    { 67, u"Teramo" },
    { 68, u"Pescara" },
    { 69, u"Chieti" },
    { 70, u"Campobasso" },
    { 71, u"Foggia" },
    { 72, u"Bari" },
    { 73, u"Taranto" },
    { 74, u"Brindisi" },
    { 75, u"Lecce" },
    { 76, u"Potenza" },
    { 77, u"Matera" },
    { 78, u"Cosenza" },
    { 79, u"Catanzaro" },
    { 80, u"Reggio Calabria" },
    { 81, u"Trapani" },
    { 82, u"Palermo" },
    { 83, u"Messina" },
    { 84, u"Agrigento" },
    { 85, u"Caltanissetta" },
    { 86, u"Enna" },
    { 87, u"Catania" },
    { 88, u"Ragusa" },
    { 89, u"Siracusa" },
    { 90, u"Sassari" },
    { 91, u"Nuoro" },
    { 92, u"Cagliari" },
    { 93, u"Pordenone" },
    { 94, u"Isernia" },
    { 95, u"Oristano" },
    { 96, u"Monza (Milano 2)" },
    { 97, u"Prato (Firenze 2)" },
    { 98, u"Brescia 2" },
    { 99, u"Chiavari (Genova 2)" },
    { 100, u"Roma 2" },
    { 101, u"Bologna 2" },
    { 102, u"Napoli 2" },
    { 120, u"Bologna 2" },
    { 121, u"Napoli 2" },
} };

namespace VatNumber {

namespace {

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
int digit(QChar c) { return c.unicode() - u'0'; }

}  // namespace

QString officeName(QStringView code)
{
    // Anything but exactly three digits finds no office: "7" returns empty, while "007" is looked
    // up.
    if (code.size() != 3 || !std::all_of(code.begin(), code.end(), isDigit))
        return {};
    // "058" becomes 58, so leading zeros in the code do not affect the search.
    const int value = digit(code[0]) * 100 + digit(code[1]) * 10 + digit(code[2]);
    // The search is linear and returns the first entry with the code.
    const auto found = std::find_if(PartitaIvaUffici.begin(), PartitaIvaUffici.end(),
        [value](const VatOffice &office) { return office.code == value; });
    return found == PartitaIvaUffici.end() ? QString() : found->name.toString();
}

std::optional<int> checkDigit(QStringView number)
{
    if (number.size() < kLength - 1)
        return std::nullopt;
    int sum = 0;
    // Example: the first ten digits "1234567890" give 1+4+3+8+5+3+7+7+9+0 = 47, so the expected
    // check digit is (10 - 7) % 10 = 3.
    for (int i = 0; i < kLength - 1; ++i) {
        if (!isDigit(number[i]))
            return std::nullopt;
        int value = digit(number[i]);
        // i counts from 0, so an odd i is an even position: doubled, digits added.
        if (i % 2 == 1) {
            value *= 2;
            // Subtracting 9 adds up the two digits of a doubled value: 8 doubled is 16, counted as
            // 7.
            if (value > 9)
                value -= 9;
        }
        sum += value;
    }
    return (10 - sum % 10) % 10;
}

Result check(const QString &input)
{
    // Capitalising leaves digits unchanged, and a letter still fails the digit tests below.
    const QString number = Text::upperAscii(input);
    if (number.size() != kLength)
        return { Outcome::WrongLength, {} };
    const auto expected = checkDigit(number);
    const QChar last = number.at(kLength - 1);
    // The last character is tested on its own because checkDigit reads only the first ten, and
    // digit() of a non-digit would be meaningless.
    if (!expected || !isDigit(last) || digit(last) != *expected)
        return { Outcome::Wrong, {} };
    // These are characters 8-10. In "12345678903" the code is "890", which the table lacks, so the
    // office is empty and verdict uses the unknown-office text.
    const QStringView code = QStringView(number).mid(7, 3);
    return { Outcome::Valid, officeName(code), code.toString() };
}

Verdict verdict(const Result &result)
{
    switch (result.outcome) {
    // WrongLength keeps the window open. The other outcomes close it.
    case Outcome::WrongLength:
        return { Verdict::Kind::Warning,
            QStringLiteral("Attenzione: la partita IVA deve essere composta da 11 caratteri numerici."), false };
    case Outcome::Valid:
        // A code the table does not hold is said to be unknown rather than
        // named as a town with no name.
        if (result.office.isEmpty())
            return { Verdict::Kind::Information,
                QStringLiteral("Il numero di partita IVA digitato risulta VALIDO.\r\n\r\nIl codice %1 dell'Ufficio IVA "
                               "che lo ha rilasciato non corrisponde a nessun ufficio conosciuto.")
                    .arg(result.officeCode),
                true };
        return { Verdict::Kind::Information,
            QStringLiteral("Il numero di partita IVA digitato risulta VALIDO.\r\n\r\n"
                           "E' stato rilasciato dall'Ufficio IVA del Comune di ")
                + result.office + u'.',
            true };
    case Outcome::Wrong:
        break;
    }
    return { Verdict::Kind::Warning,
        QStringLiteral("Attenzione: il numero di partita IVA digitato risulta ERRATO!\r\n\r\n"
                       "Non è quindi possibile fornire informazioni relative all'Ufficio IVA che lo ha "
                       "rilasciato."),
        true };
}

}  // namespace VatNumber
