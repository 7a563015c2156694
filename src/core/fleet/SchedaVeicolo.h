#pragma once

#include "framework/RecordLayout.h"
#include "framework/RequiredField.h"

#include <QList>

#include <QString>

// The vehicle record of Parco_Automezzi.pro: 38 short strings, 3410 bytes.
// The order is also the editor's Enter chain. Each field carries the caption the
// editor (and the search window) shows above its box; hidden fields have none.
namespace SchedaVeicolo {

struct Field {
    FieldDef def;
    std::string_view caption; // UTF-8
};

inline constexpr std::array<Field, 38> kTable = { {
    { { "Tipo", 50 }, "Tipo veicolo:" },
    { { "Destinazione", 50 }, "Destinazione ed uso:" },
    { { "Marca", 50 }, "Marca:" },
    { { "Modello", 50 }, "Modello:" },
    { { "Targa", 12 }, "Targa:" },
    { { "Anno", 20 }, "Immatricolazione:" },
    { { "Colore", 50 }, "Colore:" },
    { { "Telaio", 50 }, "Telaio:" },
    { { "Pneumatici", 120 }, "Pneumatici:" },
    { { "Stato", 50 }, "Stato veicolo:" },
    { { "Chilometri", 50 }, "Chilometri percorsi:" },
    { { "Lettura", 10, FieldKind::Date }, "Data lettura:" },
    { { "Alimentazione", 50 }, "Alimentazione:" },
    { { "Cilindrata", 50 }, "Cilindrata:" },
    { { "KW", 50 }, "kW:" },
    { { "Ambiente", 50 }, "Compatibilità ambientale:" },
    { { "Posti", 50 }, "Numero posti:" },
    { { "Portata", 50 }, "Portata massima:" },
    { { "Compagnia", 120 }, "Compagnia assicurativa:" },
    { { "TelAssicuratore", 50 }, "Tel. assicuratore:" },
    { { "Polizza", 50 }, "Importo polizza:" },
    { { "Incidenti", 250 }, "Incidenti subiti:" },
    { { "Proprietario", 50 }, "Proprietario:" },
    { { "Autista", 50 }, "Autista:" },
    { { "TelAutista", 50 }, "Telefono:" },
    { { "Meccanico", 50 }, "Meccanico:" },
    { { "TelMeccanico", 50 }, "Telefono:" },
    { { "ScadRevisione", 10, FieldKind::Date }, "Scad. revisione:" },
    { { "ScadTagliando", 10, FieldKind::Date }, "Scad. tagliando:" },
    { { "ScadAssicurazione", 10, FieldKind::Date }, "Scad. assicurazione:" },
    { { "ScadBollo", 10, FieldKind::Date }, "Scad. bollo:" },
    { { "Note", 250 }, "Note:" },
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
} // namespace detail

// The layout alone, for Record<N>, RecordFile and the editor workflow.
inline constexpr std::array<FieldDef, 38> kFields = detail::definitions(kTable);

inline constexpr int kSize = layoutSize(kFields);
static_assert(kSize == 3410);
static_assert(fieldOffset(kFields, fieldIndex(kFields, "Targa")) == 204);
static_assert(fieldOffset(kFields, fieldIndex(kFields, "Anno")) == 217);
static_assert(fieldOffset(kFields, fieldIndex(kFields, "Lettura")) == 563);
static_assert(fieldOffset(kFields, fieldIndex(kFields, "Incidenti")) == 1103);
static_assert(fieldOffset(kFields, fieldIndex(kFields, "ScadRevisione")) == 1609);
static_assert(fieldOffset(kFields, fieldIndex(kFields, "Note")) == 1653);
static_assert(fieldOffset(kFields, fieldIndex(kFields, "File01")) == 1904);
static_assert(fieldOffset(kFields, fieldIndex(kFields, "Desc03")) == 3159);

inline constexpr const char *kFileName = "Parco_Automezzi.pro";

using Vehicle = Record<kFields.size()>;
inline Vehicle make() { return Vehicle(kFields); }
inline Vehicle fromBytes(const QByteArray &bytes) { return Vehicle(kFields, bytes); }

// The caption of a field by name; empty for hidden fields and unknown names.
QString caption(std::string_view field);

// The fields Save asks for, in the order it asks.
const QList<RequiredField> &required();

} // namespace SchedaVeicolo
