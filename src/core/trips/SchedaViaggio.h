/*
 * Describes the trip record: the width, kind and order of its 51 fields, a byte layout the
 * static_asserts pin, and helpers that build an empty trip or read one from stored bytes.
 * kRefuelLines groups the refuel fields by line for code that walks the five lines, and a
 * compile-time check ties each of its names to a field in kFields. required() gives the fields
 * Save insists on.
 */
#pragma once

#include "framework/RecordLayout.h"
#include "framework/RequiredField.h"

#include <QList>

#include <initializer_list>

// The trip record of Registro_Viaggi.pro: 51 short strings, 3378 bytes. The order
// is the record's; the editor's Enter chain follows it.
namespace SchedaViaggio {

// Each entry is a name, a width in bytes and, where given, a kind; the six Hidden ones are File01
// to File03 and Desc01 to Desc03.
inline constexpr std::array<FieldDef, 51> kFields = { {
    { "DataPartenza", 10, FieldKind::Date },
    { "OraPartenza", 5 },
    { "DataRientro", 10, FieldKind::Date },
    { "OraRientro", 5 },
    { "Luogo", 120 },
    { "Itinerario", 250 },
    { "Scopo", 250 },
    { "Veicolo", 50 },
    { "Targa", 30 },
    { "Conduttore", 50 },
    { "Supplementare", 50 },
    { "Persone", 250 },
    { "TotViaggiatori", 5 },
    { "Merce", 250 },
    { "DataRif01", 10, FieldKind::Date },
    { "OraRif01", 5 },
    { "Stazione01", 50 },
    { "Litri01", 5 },
    { "Importo01", 15 },
    { "DataRif02", 10, FieldKind::Date },
    { "OraRif02", 5 },
    { "Stazione02", 50 },
    { "Litri02", 5 },
    { "Importo02", 15 },
    { "DataRif03", 10, FieldKind::Date },
    { "OraRif03", 5 },
    { "Stazione03", 50 },
    { "Litri03", 5 },
    { "Importo03", 15 },
    { "DataRif04", 10, FieldKind::Date },
    { "OraRif04", 5 },
    { "Stazione04", 50 },
    { "Litri04", 5 },
    { "Importo04", 15 },
    { "DataRif05", 10, FieldKind::Date },
    { "OraRif05", 5 },
    { "Stazione05", 50 },
    { "Litri05", 5 },
    { "Importo05", 15 },
    { "LitriTot", 5 },
    { "ImportoTot", 15 },
    { "KmPartenza", 15 },
    { "KmRientro", 15 },
    { "KmPercorsi", 15 },
    { "InCorso", 2, FieldKind::Flag },
    { "File01", 250, FieldKind::Hidden },
    { "File02", 250, FieldKind::Hidden },
    { "File03", 250, FieldKind::Hidden },
    { "Desc01", 250, FieldKind::Hidden },
    { "Desc02", 250, FieldKind::Hidden },
    { "Desc03", 250, FieldKind::Hidden },
} };

// kSize counts every field as its width plus one byte: the widths sum to 3327, and 51 more bytes
// make the asserted 3378.
inline constexpr int kSize = layoutSize(kFields);
static_assert(kSize == 3378);
// Offsets follow the same rule: DataPartenza, OraPartenza, DataRientro and OraRientro take
// 10+5+10+5 plus four bytes, so Luogo starts at 34.
static_assert(fieldOffset(kFields, fieldIndex(kFields, "Luogo")) == 34);
static_assert(fieldOffset(kFields, fieldIndex(kFields, "Targa")) == 708);
static_assert(fieldOffset(kFields, fieldIndex(kFields, "TotViaggiatori")) == 1092);
// Each refuel line takes 85 bytes of widths plus five, so 90: DataRif05 starts at 1349 + 4×90 =
// 1709, and Importo05 at 1709 + 11 + 6 + 51 + 6 = 1783.
static_assert(fieldOffset(kFields, fieldIndex(kFields, "DataRif01")) == 1349);
static_assert(fieldOffset(kFields, fieldIndex(kFields, "Importo05")) == 1783);
static_assert(fieldOffset(kFields, fieldIndex(kFields, "LitriTot")) == 1799);
static_assert(fieldOffset(kFields, fieldIndex(kFields, "KmPercorsi")) == 1853);
static_assert(fieldOffset(kFields, fieldIndex(kFields, "InCorso")) == 1869);
// Any change to a width or to the order moves these offsets and stops the build.
static_assert(fieldOffset(kFields, fieldIndex(kFields, "File01")) == 1872);
static_assert(fieldOffset(kFields, fieldIndex(kFields, "Desc03")) == 3127);

// Trip search, the in-progress list, export and import all name the store by this constant.
inline constexpr const char *kFileName = "Registro_Viaggi.pro";

using Trip = Record<kFields.size()>;
// make gives a Trip over kFields with no stored bytes; fromBytes gives one over the bytes passed
// in.
inline Trip make() { return Trip(kFields); }
inline Trip fromBytes(const QByteArray &bytes) { return Trip(kFields, bytes); }

// The five refuel lines, top to bottom: the fields of one line.
struct RefuelLine {
    std::string_view date;
    std::string_view time;
    std::string_view station;
    std::string_view litres;
    std::string_view amount;
};
// Each line names five fields of kFields; the digits in the names run 01 to 05 from top to bottom.
inline constexpr std::array<RefuelLine, 5> kRefuelLines = { {
    { "DataRif01", "OraRif01", "Stazione01", "Litri01", "Importo01" },
    { "DataRif02", "OraRif02", "Stazione02", "Litri02", "Importo02" },
    { "DataRif03", "OraRif03", "Stazione03", "Litri03", "Importo03" },
    { "DataRif04", "OraRif04", "Stazione04", "Litri04", "Importo04" },
    { "DataRif05", "OraRif05", "Stazione05", "Litri05", "Importo05" },
} };

namespace detail {
// Constexpr so that the static_assert below can run it at compile time; it returns false as soon
// as any of the 25 names gets a negative index from fieldIndex, meaning kFields has no such field.
constexpr bool refuelLinesKnown()
{
    for (const RefuelLine &line : kRefuelLines)
        for (std::string_view name : { line.date, line.time, line.station, line.litres, line.amount })
            if (fieldIndex(kFields, name) < 0)
                return false;
    return true;
}
} // namespace detail
// A misspelt refuel field name stops the build here.
static_assert(detail::refuelLinesKnown());

// The fields Save asks for, in the order it asks.
const QList<RequiredField> &required();

} // namespace SchedaViaggio
