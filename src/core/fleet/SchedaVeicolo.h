#pragma once

#include "framework/RecordLayout.h"

// The vehicle record of Parco_Automezzi.pro: 38 short strings, 3410 bytes.
// The order is also the editor's Enter chain.
namespace SchedaVeicolo {

inline constexpr std::array<FieldDef, 38> kFields = {{
    {"Tipo", 50},
    {"Destinazione", 50},
    {"Marca", 50},
    {"Modello", 50},
    {"Targa", 12},
    {"Anno", 20},
    {"Colore", 50},
    {"Telaio", 50},
    {"Pneumatici", 120},
    {"Stato", 50},
    {"Chilometri", 50},
    {"Lettura", 10, FieldKind::Date},
    {"Alimentazione", 50},
    {"Cilindrata", 50},
    {"KW", 50},
    {"Ambiente", 50},
    {"Posti", 50},
    {"Portata", 50},
    {"Compagnia", 120},
    {"TelAssicuratore", 50},
    {"Polizza", 50},
    {"Incidenti", 250},
    {"Proprietario", 50},
    {"Autista", 50},
    {"TelAutista", 50},
    {"Meccanico", 50},
    {"TelMeccanico", 50},
    {"ScadRevisione", 10, FieldKind::Date},
    {"ScadTagliando", 10, FieldKind::Date},
    {"ScadAssicurazione", 10, FieldKind::Date},
    {"ScadBollo", 10, FieldKind::Date},
    {"Note", 250},
    {"File01", 250, FieldKind::Hidden},
    {"File02", 250, FieldKind::Hidden},
    {"File03", 250, FieldKind::Hidden},
    {"Desc01", 250, FieldKind::Hidden},
    {"Desc02", 250, FieldKind::Hidden},
    {"Desc03", 250, FieldKind::Hidden},
}};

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

}  // namespace SchedaVeicolo
