#pragma once

#include "framework/RecordLayout.h"
#include "framework/RequiredField.h"

#include <QList>

#include <QString>

// The driver record of Conducenti.pro: 34 short strings, 3206 bytes. The order is
// also the editor's Enter chain. Each field carries the caption the editor shows
// beside its box; the hidden attachment fields have none.
namespace SchedaConducente {

struct Field {
    FieldDef def;
    std::string_view caption; // UTF-8
};

inline constexpr std::array<Field, 34> kTable = { {
    { { "Conducente", 50 }, "Cognome e nome:" },
    { { "Patenti", 50 }, "Patenti di guida:" },
    { { "Recapito", 50 }, "Recapito preferenziale:" },
    { { "Via", 120 }, "Via / Piazza e numero civico:" },
    { { "Cap", 12 }, "CAP:" },
    { { "Citta", 50 }, "Città:" },
    { { "Prov", 2 }, "Prov." },
    { { "Compensi", 250 }, "Compensi pattuiti:" },
    { { "TelCasa", 30 }, "Tel. casa:" },
    { { "TelUff", 30 }, "Tel. ufficio:" },
    { { "TelCel", 30 }, "Tel. cellulare:" },
    { { "Fax", 50 }, "PEC:" }, // holds the certified e-mail address
    { { "Email", 50 }, "E-mail:" },
    { { "CodFisc", 16 }, "Codice fiscale:" },
    { { "Carta", 30 }, "Carta di credito n." },
    { { "ScadeCarta", 30 }, "Scadenza:" },
    { { "PartitaIva", 11 }, "Partita IVA:" },
    { { "Iban", 27 }, "IBAN:" },
    { { "Veicolo", 50 }, "Tipo veicolo assegnato:" },
    { { "Marca", 50 }, "Marca:" },
    { { "Modello", 50 }, "Modello:" },
    { { "Colore", 50 }, "Colore:" },
    { { "Alimentazione", 50 }, "Alimentazione:" },
    { { "Targa", 30 }, "Targa:" },
    { { "Programma", 250 }, "Programma ferie:" },
    { { "Note", 250 }, "Note:" },
    { { "Ferie", 2, FieldKind::Flag }, "In ferie" },
    { { "Trasferte", 2, FieldKind::Flag }, "Sì trasferte" },
    { { "File01", 250, FieldKind::Hidden }, "" },
    { { "File02", 250, FieldKind::Hidden }, "" },
    { { "File03", 250, FieldKind::Hidden }, "" },
    { { "Desc01", 250, FieldKind::Hidden }, "" },
    { { "Desc02", 250, FieldKind::Hidden }, "" },
    { { "Desc03", 250, FieldKind::Hidden }, "" },
} };

namespace detail {
template <std::size_t N> constexpr std::array<FieldDef, N> definitions(const std::array<Field, N> &table)
{
    std::array<FieldDef, N> out {};
    for (std::size_t i = 0; i < N; ++i)
        out[i] = table[i].def;
    return out;
}

constexpr int offsetOf(std::string_view name);
} // namespace detail

// The layout alone, for Record<N>, RecordFile and the editor workflow.
inline constexpr std::array<FieldDef, 34> kFields = detail::definitions(kTable);

inline constexpr int kSize = layoutSize(kFields);

constexpr int detail::offsetOf(std::string_view name) { return fieldOffset(kFields, fieldIndex(kFields, name)); }

// Every documented offset, so that a field widened or moved by mistake fails the build.
static_assert(kSize == 3206);
static_assert(detail::offsetOf("Conducente") == 0);
static_assert(detail::offsetOf("Patenti") == 51);
static_assert(detail::offsetOf("Recapito") == 102);
static_assert(detail::offsetOf("Via") == 153);
static_assert(detail::offsetOf("Cap") == 274);
static_assert(detail::offsetOf("Citta") == 287);
static_assert(detail::offsetOf("Prov") == 338);
static_assert(detail::offsetOf("Compensi") == 341);
static_assert(detail::offsetOf("TelCasa") == 592);
static_assert(detail::offsetOf("TelUff") == 623);
static_assert(detail::offsetOf("TelCel") == 654);
static_assert(detail::offsetOf("Fax") == 685);
static_assert(detail::offsetOf("Email") == 736);
static_assert(detail::offsetOf("CodFisc") == 787);
static_assert(detail::offsetOf("Carta") == 804);
static_assert(detail::offsetOf("ScadeCarta") == 835);
static_assert(detail::offsetOf("PartitaIva") == 866);
static_assert(detail::offsetOf("Iban") == 878);
static_assert(detail::offsetOf("Veicolo") == 906);
static_assert(detail::offsetOf("Marca") == 957);
static_assert(detail::offsetOf("Modello") == 1008);
static_assert(detail::offsetOf("Colore") == 1059);
static_assert(detail::offsetOf("Alimentazione") == 1110);
static_assert(detail::offsetOf("Targa") == 1161);
static_assert(detail::offsetOf("Programma") == 1192);
static_assert(detail::offsetOf("Note") == 1443);
static_assert(detail::offsetOf("Ferie") == 1694);
static_assert(detail::offsetOf("Trasferte") == 1697);
static_assert(detail::offsetOf("File01") == 1700);
static_assert(detail::offsetOf("File02") == 1951);
static_assert(detail::offsetOf("File03") == 2202);
static_assert(detail::offsetOf("Desc01") == 2453);
static_assert(detail::offsetOf("Desc02") == 2704);
static_assert(detail::offsetOf("Desc03") == 2955);

inline constexpr const char *kFileName = "Conducenti.pro";

using Driver = Record<kFields.size()>;
inline Driver make() { return Driver(kFields); }
inline Driver fromBytes(const QByteArray &bytes) { return Driver(kFields, bytes); }

// The caption of a field by name; empty for hidden fields and unknown names.
QString caption(std::string_view field);

// The fields Save asks for, in the order it asks.
const QList<RequiredField> &required();

} // namespace SchedaConducente
