#pragma once

#include <QString>

// The printed trip sheet ("Scheda Viaggio"): what goes into its memos beyond
// the editor's own fields.
namespace TripSheet {

inline constexpr const char *kDesign = "SchedaViaggio.json"; // among the report designs

// The memo of refuel line n (1 to 5): "txtRifornimento01"...
QString refuelMemo(int line);
// "Data: ...   Ora: ...   Stazione: ...   Litri: ...   Importo: € ...", each value trimmed.
QString refuelText(
    const QString &date, const QString &time, const QString &station, const QString &litres, const QString &amount);

} // namespace TripSheet
