/*
 * Describes how a spreadsheet of drivers is read into Conducenti.pro. The column headers are
 * derived from the driver export, and the combined Città and Marca e modello columns get splitters
 * that break one cell into several fields. rules() normalises and checks each row. spec()
 * assembles all of this once, in a function-local static, so DriverExport::setup() is first
 * evaluated there if nothing else has used it yet.
 */
#include "DriverImport.h"

#include "drivers/DriverSearch.h"
#include "drivers/SchedaConducente.h"
#include "framework/Text.h"

#include <algorithm>

namespace DriverImport {

namespace {

bool digits(const QString &text)
{
    // Empty text counts as not digits, so callers test for emptiness first wherever an empty cell
    // is allowed.
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

bool province(const QString &text)
{
    // Exactly two ASCII capitals; a lowercase "mi" is not taken as a province.
    return text.size() == 2 && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'A' && c <= u'Z'; });
}

void rules(SheetImport::RowContext &row)
{
    // The codes are upper-cased before any check, so the stored values match how the editor types
    // them.
    for (std::string_view field : { "CodFisc", "Iban", "Targa", "Prov" })
        row.set(field, Text::upperAscii(row.value(field)));
    // The export shows a card only by its last four digits: such a cell holds
    // no number to keep.
    QString card = row.value("Carta");
    if (card.contains(QChar(0x2022))) {
        row.note("Carta",
            QStringLiteral("il numero della carta è indicato solo nelle ultime cifre e non viene "
                           "importato."));
        card.clear();
    }
    // Blanks between groups of digits are dropped: "1234 5678" becomes "12345678" before the
    // digits-only check.
    card.remove(u' ');
    row.set("Carta", card);
    if (!card.isEmpty() && !digits(card))
        row.error("Carta", QStringLiteral("il numero della carta \"%1\" deve contenere soltanto cifre.").arg(card));
    const QString vat = row.value("PartitaIva");
    if (!vat.isEmpty() && !digits(vat))
        row.error("PartitaIva", QStringLiteral("la partita IVA \"%1\" deve contenere soltanto cifre.").arg(vat));
}

QList<SheetImport::Header> driverHeaders()
{
    QList<SheetImport::Header> headers
        = SheetImport::headers(SchedaConducente::kFields, &SchedaConducente::caption, DriverExport::setup());
    for (SheetImport::Header &header : headers) {
        // In the export's columns only Città joins three fields and only Marca e modello joins
        // two, so the field count alone picks the splitter.
        if (header.fields.size() == 3) {
            header.split = splitTown;
            header.alone = "Citta";
        } else if (header.fields.size() == 2) {
            header.split = splitMakeModel;
        }
    }
    return headers;
}

} // namespace

QStringList splitTown(const QString &text)
{
    // Example: "20121 Milano MI" first yields the postcode "20121" and leaves "Milano MI"; that
    // ends in "MI", giving {"20121", "Milano", "MI"}. "Milano" alone gives {"", "Milano", ""}.
    QString rest = Text::trimmed(text);
    QString cap;
    const qsizetype firstBlank = rest.indexOf(u' ');
    const QString first = firstBlank < 0 ? rest : rest.left(firstBlank);
    if (digits(first)) {
        cap = first;
        rest = firstBlank < 0 ? QString() : rest.mid(firstBlank + 1);
    }
    QString prov;
    const qsizetype lastBlank = rest.lastIndexOf(u' ');
    // With no blank, lastBlank is -1 and mid(0) tests the whole remainder, so a lone "MI" becomes
    // the province and the town is left empty.
    const QString last = rest.mid(lastBlank + 1);
    if (province(last)) {
        prov = last;
        rest = lastBlank < 0 ? QString() : rest.left(lastBlank);
    }
    return { cap, rest, prov };
}

QStringList splitMakeModel(const QString &text)
{
    const QString trimmed = Text::trimmed(text);
    const qsizetype blank = trimmed.indexOf(u' ');
    // "Fiat Panda 4x4" gives {"Fiat", "Panda 4x4"}; a single word becomes the make with an empty
    // model, and empty text gives two empty strings.
    if (blank < 0)
        return { trimmed, QString() };
    return { trimmed.left(blank), trimmed.mid(blank + 1) };
}

const SheetImport::Spec &spec()
{
    static const SheetImport::Spec value {
        QString::fromLatin1(SchedaConducente::kFileName),
        SchedaConducente::kFields,
        driverHeaders(),
        SchedaConducente::required(),
        rules,
        "CodFisc",
        QStringLiteral("codice fiscale"),
    };
    return value;
}

} // namespace DriverImport
