/*
 * Defines the three driver lists and produces their lines. kinds() holds one entry per Kind,
 * listed() decides membership from one flag of the raw record, and lines() scans Conducenti.pro
 * with the kind's layout, keeping the records listed() accepts. Ferie and Servizio read the same
 * Ferie flag, one with the yes text and one with the no text, so a driver whose flag is neither
 * text appears in neither list.
 */
#include "DriverLists.h"

#include "drivers/SchedaConducente.h"
#include "framework/ProgramFolder.h"
#include "framework/RecordFile.h"
#include "framework/Text.h"

namespace DriverLists {

const QList<KindInfo> &kinds()
{
    static const QList<KindInfo> value {
        { Kind::Trasferte, QStringLiteral("frmTrasferte"),
            QStringLiteral(" Riepilogo conduttori disponibili per trasferte"), "Trasferte", Text::kYes,
            QStringLiteral("Riepilogo conduttori disponibili per trasferte") },
        { Kind::Ferie, QStringLiteral("frmFerie"), QStringLiteral(" Riepilogo conduttori in ferie"), "Ferie",
            Text::kYes, QStringLiteral("Riepilogo conduttori in ferie") },
        { Kind::Servizio, QStringLiteral("frmServizio"), QStringLiteral(" Riepilogo conduttori in servizio"), "Ferie",
            Text::kNo, QStringLiteral("Riepilogo conduttori in servizio") },
    };
    return value;
}

// Indexes by the enum's numeric value, so the entries in kinds() must stay in Kind order.
const KindInfo &info(Kind kind) { return kinds().at(int(kind)); }

const LineLayout &lineLayout(Kind kind)
{
    static const LineLayout trips(SchedaConducente::kFields,
        {
            { QString(), { "Conducente" }, 30 },
            { QStringLiteral("  Tel. "), { "Recapito" }, 14 },
            { QStringLiteral("  "), { "Marca", "Modello" }, 30 },
            { QStringLiteral("  Targa: "), { "Targa" }, 12 },
            { QStringLiteral("  Note: "), { "Note" }, 0 },
        });
    static const LineLayout holidays(SchedaConducente::kFields,
        {
            { QString(), { "Conducente" }, 26 },
            { QStringLiteral("  Tel. "), { "Recapito" }, 14 },
            { QStringLiteral("  "), { "Marca", "Modello" }, 26 },
            { QStringLiteral("  Targa: "), { "Targa" }, 12 },
            { QStringLiteral("  "), { "Programma" }, 0 },
        });
    // Servizio shares the holiday layout, which shows the holiday plan where the trips list shows
    // the notes and uses narrower name and vehicle columns (26 instead of 30).
    return kind == Kind::Trasferte ? trips : holidays;
}

bool listed(Kind kind, const QByteArray &record)
{
    const KindInfo &list = info(kind);
    // Only the flag is decoded: the lists scan the whole archive every time.
    static const FieldSlot ferie = fieldSlot(SchedaConducente::kFields, "Ferie");
    static const FieldSlot trasferte = fieldSlot(SchedaConducente::kFields, "Trasferte");
    // Any flag name other than "Ferie" reads the Trasferte slot. Both slots are located by name in
    // kFields once, on the first call.
    const FieldSlot &flag = list.flag == "Ferie" ? ferie : trasferte;
    return flag.read(record) == list.value;
}

ListScan lines(Kind kind)
{
    const LineLayout &layout = lineLayout(kind);
    ListScan result;
    try {
        RecordFile file(ProgramFolder::file(QString::fromLatin1(SchedaConducente::kFileName)), SchedaConducente::kSize);
        // Each record is judged by listed() alone, which returns List or Skip; the order of the
        // resulting lines comes from scanSorted.
        result = ListLines::scanSorted(file, layout, [&](const QByteArray &record) {
            return listed(kind, record) ? ListLines::Listing::List : ListLines::Listing::Skip;
        });
    } catch (const FileError &) {
        // An archive that cannot be opened lists nothing.
    }
    // When the file could not be opened, the FileError is caught and the result returned is the
    // empty default.
    return result;
}

} // namespace DriverLists
