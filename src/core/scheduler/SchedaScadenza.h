#pragma once

#include "framework/RecordFile.h"
#include "framework/RecordLayout.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

// The appointment record of the scheduler's year files (2026.sca, ...): 25 short
// strings, 1328 bytes. The order is the record's; the editor's Enter ring follows
// it over the fields the user types. Anno, Data and Ora are labels the editor
// fills itself; the two flags are check boxes.
namespace SchedaScadenza {

inline constexpr std::array<FieldDef, 25> kFields = { {
    { "Giorno", 2 },
    { "Mese", 10 },
    { "Anno", 4, FieldKind::Hidden },
    { "Data", 10, FieldKind::Hidden },
    { "OreApp", 2 },
    { "MinutiApp", 2 },
    { "Ora", 5, FieldKind::Hidden },
    { "Avviso", 3 },
    { "Conducente", 50 },
    { "CodFisc", 16 },
    { "Recapito", 50 },
    { "Veicolo", 50 },
    { "Marca", 50 },
    { "Modello", 50 },
    { "Colore", 50 },
    { "Alimentazione", 50 },
    { "Targa", 30 },
    { "Manutenzione", 50 },
    { "Dettagli", 250 },
    { "Officina", 250 },
    { "Costo", 15 },
    { "Contatto", 50 },
    { "Note", 250 },
    { "DaConfermare", 2, FieldKind::Flag },
    { "Effettuata", 2, FieldKind::Flag },
} };

inline constexpr int kSize = layoutSize(kFields);
static_assert(kSize == 1328);
static_assert(fieldOffset(kFields, fieldIndex(kFields, "Mese")) == 3);
static_assert(fieldOffset(kFields, fieldIndex(kFields, "Anno")) == 14);
static_assert(fieldOffset(kFields, fieldIndex(kFields, "Data")) == 19);
static_assert(fieldOffset(kFields, fieldIndex(kFields, "OreApp")) == 30);
static_assert(fieldOffset(kFields, fieldIndex(kFields, "MinutiApp")) == 33);
static_assert(fieldOffset(kFields, fieldIndex(kFields, "Ora")) == 36);
static_assert(fieldOffset(kFields, fieldIndex(kFields, "Avviso")) == 42);
static_assert(fieldOffset(kFields, fieldIndex(kFields, "Conducente")) == 46);
static_assert(fieldOffset(kFields, fieldIndex(kFields, "CodFisc")) == 97);
static_assert(fieldOffset(kFields, fieldIndex(kFields, "Recapito")) == 114);
static_assert(fieldOffset(kFields, fieldIndex(kFields, "Veicolo")) == 165);
static_assert(fieldOffset(kFields, fieldIndex(kFields, "Targa")) == 420);
static_assert(fieldOffset(kFields, fieldIndex(kFields, "Manutenzione")) == 451);
static_assert(fieldOffset(kFields, fieldIndex(kFields, "Dettagli")) == 502);
static_assert(fieldOffset(kFields, fieldIndex(kFields, "Officina")) == 753);
static_assert(fieldOffset(kFields, fieldIndex(kFields, "Costo")) == 1004);
static_assert(fieldOffset(kFields, fieldIndex(kFields, "Contatto")) == 1020);
static_assert(fieldOffset(kFields, fieldIndex(kFields, "Note")) == 1071);
static_assert(fieldOffset(kFields, fieldIndex(kFields, "DaConfermare")) == 1322);
static_assert(fieldOffset(kFields, fieldIndex(kFields, "Effettuata")) == 1325);

using Appointment = Record<kFields.size()>;
inline Appointment make() { return Appointment(kFields); }
inline Appointment fromBytes(const QByteArray &bytes) { return Appointment(kFields, bytes); }

inline constexpr int kMaxNotice = 999;

// "2026.sca": the file of one calendar year, in the program folder.
QString yearFileName(const QString &year);
QString yearFilePath(const QString &year);
RecordFile yearFile(const QString &year);
// The file named by a full path (the scheduler's lblFile).
RecordFile fileAt(const QString &path);
// The same file for a window that only looks at it: a missing year lists
// nothing and no file is left behind.
RecordFile lookAt(const QString &path);

// The imminent rule: due - notice <= today <= due, both ends included.
bool isImminent(const QDate &due, int notice, const QDate &today);

// The notice days of a record: one to three digits; nothing when it is no number.
std::optional<int> noticeOf(const QString &text);

// The chronological key: month and day of Data, then Giorno, OreApp, MinutiApp.
// Within one year file ascending text order is the order by date and time.
QString chronoKey(const QString &data, const QString &day, const QString &hour, const QString &minute);

// What a record says about the imminent rule: imminent or not, or unreadable
// when its Data is not a date or its Avviso not a number.
enum class Imminence { Imminent, NotImminent, Unreadable };
// Read straight from the record's bytes (kSize of them).
Imminence imminence(const char *record, const QDate &today);

// True when the file of today's year holds at least one imminent appointment;
// a missing file holds none and is not created. `tally` receives what the scan
// could not read. Throws FileError.
bool anyImminent(const QDate &today, ScanTally *tally = nullptr);

// How many appointments of today's year file are imminent today; `tally` receives
// what could not be read. A missing year file counts none and is not created; one
// that cannot be opened counts none.
int imminentCount(const QDate &today, ScanTally *tally = nullptr);
// "1 appuntamento imminente", "3 appuntamenti imminenti".
QString imminentText(int count);

}  // namespace SchedaScadenza
