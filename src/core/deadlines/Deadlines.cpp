/*
 * Finds vehicles whose Revisione, Tagliando, Assicurazione or Bollo deadline has passed or falls
 * within a notice period, reading the vehicle file. dueItems lists every due deadline with its
 * vehicle. dueCounts only counts overdue and upcoming deadlines per kind, using a byte-level scan
 * split into parts. dueLines builds the printable list for one kind. kinds() has one entry per
 * Kind, and info indexes it by the kind's integer value, so its order must follow the enum.
 * countText and explanation build the texts shown for each kind.
 */
#include "Deadlines.h"

#include "fleet/SchedaVeicolo.h"
#include "framework/ProgramFolder.h"
#include "framework/RawField.h"
#include "framework/RecordFile.h"
#include "framework/Text.h"

#include <vector>

namespace Deadlines {

const QList<KindInfo> &kinds()
{
    // Built once on first call and shared; info() relies on entry n having Kind value n.
    static const QList<KindInfo> value {
        { Kind::Revisione, QStringLiteral("frmScadRevisione"), QStringLiteral("btnRevisione"),
            QStringLiteral("Revisione"), QStringLiteral(" Veicoli con revisione in scadenza o scaduta"),
            "ScadRevisione", QStringLiteral("Veicoli con revisione in scadenza o scadute"),
            QStringLiteral(
                "Il presente riepilogo visualizza le revisioni scadute o in scadenza nei prossimi 7 giorni") },
        { Kind::Tagliando, QStringLiteral("frmScadTagliando"), QStringLiteral("btnTagliando"),
            QStringLiteral("Tagliando"), QStringLiteral(" Veicoli con tagliando in scadenza o scaduto"),
            "ScadTagliando", QStringLiteral("Veicoli con tagliando in scadenza o scaduto"),
            QStringLiteral(
                "Il presente riepilogo visualizza i tagliandi scaduti o in scadenza nei prossimi 7 giorni") },
        { Kind::Assicurazione, QStringLiteral("frmScadAssicurazione"), QStringLiteral("btnAssicurazione"),
            QStringLiteral("Assicurazione"), QStringLiteral(" Veicoli con assicurazione in scadenza o scaduta"),
            "ScadAssicurazione", QStringLiteral("Veicoli con assicurazione in scadenza o scadute"),
            QStringLiteral(
                "Il presente riepilogo visualizza le assicurazioni scadute o in scadenza nei prossimi 7 giorni") },
        { Kind::Bollo, QStringLiteral("frmScadBollo"), QStringLiteral("btnBollo"), QStringLiteral("Bollo"),
            QStringLiteral(" Veicoli con bollo in scadenza o scaduto"), "ScadBollo",
            QStringLiteral("Veicoli con bollo in scadenza o scaduto"),
            QStringLiteral("Il presente riepilogo visualizza i bolli scaduti o in scadenza nei prossimi 7 giorni") },
    };
    return value;
}

const KindInfo &info(Kind kind) { return kinds().at(int(kind)); }

// The default notice of 7 days matches the stored explanation texts, which explanation rewrites
// for other notices.
bool isDue(const QDate &deadline, const QDate &today) { return isDueWithin(deadline, today, 7); }

// A deadline is due when it falls on or before today plus days. With today 10 March and days 7, 17
// March is due and 18 March is not; any past date is due too.
bool isDueWithin(const QDate &deadline, const QDate &today, int days) { return deadline.addDays(-days) <= today; }

QList<DueItem> dueItems(const QDate &today, int days, ScanTally &tally)
{
    // One slot per entry of kinds(), in the same order, so k indexes both deadlines and kinds().
    QList<FieldSlot> deadlines;
    for (const KindInfo &kind : kinds())
        deadlines.append(fieldSlot(SchedaVeicolo::kFields, kind.field));
    const FieldSlot plate = fieldSlot(SchedaVeicolo::kFields, "Targa");
    const FieldSlot make = fieldSlot(SchedaVeicolo::kFields, "Marca");
    const FieldSlot model = fieldSlot(SchedaVeicolo::kFields, "Modello");
    QList<DueItem> items;
    RecordFile file(ProgramFolder::file(QString::fromLatin1(SchedaVeicolo::kFileName)), SchedaVeicolo::kSize);
    // A vehicle counted for a due date that is no date, with the dates named.
    ScanTally badDates;
    // index is zero-based, and items carry index + 1 as their record number. The scan's own tally
    // is merged before badDates.
    tally.merge(file.scan([&](qint64 index, const QByteArray &record) {
        QStringList unreadable;
        for (qsizetype k = 0; k < deadlines.size(); ++k) {
            const QString text = deadlines.at(k).read(record);
            // An empty deadline field means no date is set; it is neither due nor unreadable.
            if (text.isEmpty())
                continue;
            const auto date = Text::parseDate(text);
            if (!date) {
                // Unreadable dates are named by their kind's lower-cased button text. The vehicle
                // is reported once for all of them, and its readable dates are still listed.
                unreadable.append(kinds().at(k).buttonText.toLower());
                continue;
            }
            if (isDueWithin(*date, today, days))
                items.append({ kinds().at(k).kind, *date, index + 1, plate.read(record),
                    Text::trimmed(make.read(record) + u' ' + model.read(record)) });
        }
        if (!unreadable.isEmpty())
            badDates.skip(
                index, QStringLiteral("scadenza %1 non leggibile").arg(unreadable.join(QStringLiteral(", "))));
        return RecordFile::Step::Next;
    }));
    tally.merge(badDates);
    return items;
}

bool DueCounts::any() const
{
    // any() is also true when the scan met unreadable records, even if nothing is due.
    return !tally.clean()
        || std::any_of(kinds.begin(), kinds.end(), [](const DueCount &count) { return count.total() > 0; });
}

DueCounts dueCounts(const QDate &today, int days)
{
    DueCounts counts;
    // Here slots are indexed by the kind's value, while dueItems uses the position in kinds().
    std::array<FieldSlot, 4> deadlines {};
    for (const KindInfo &kind : kinds())
        deadlines.at(std::size_t(kind.kind)) = fieldSlot(SchedaVeicolo::kFields, kind.field);
    // The dates compare as yyyymmdd numbers, read straight from the bytes.
    const int todayKey = RawField::dateKey(today);
    // For example, with today 2025-03-10 and days 7, todayKey is 20250310 and lastKey 20250317.
    // Keys below todayKey are overdue and keys up to lastKey are soon, the same boundary
    // isDueWithin draws.
    const int lastKey = RawField::dateKey(today.addDays(days));
    try {
        // Counting is looking: a folder without vehicles stays as it is.
        const RecordFile file(ProgramFolder::file(QString::fromLatin1(SchedaVeicolo::kFileName)),
            SchedaVeicolo::kSize, RecordFile::Missing::LooksEmpty);
        const int partCount = file.partsFor(file.count());
        std::vector<std::array<DueCount, 4>> parts(static_cast<std::size_t>(partCount));
        const RecordFile::PartsScan scan = file.scanParts(partCount, [&](int p, qint64, const char *record) {
            std::array<DueCount, 4> &part = parts[std::size_t(p)];
            bool readable = true;
            for (std::size_t k = 0; k < deadlines.size(); ++k) {
                const std::string_view text = RawField::text(record, deadlines[k]);
                if (text.empty())
                    continue;
                const auto key = RawField::dateKey(text);
                // A record with any bad date is reported unreadable, but the dates already read
                // from it stay counted in its part.
                if (!key) {
                    readable = false;
                    continue;
                }
                if (*key < todayKey)
                    ++part[k].overdue;
                else if (*key <= lastKey)
                    ++part[k].soon;
            }
            return readable ? RecordFile::Step::Next : RecordFile::Step::Unreadable;
        });
        counts.tally = scan.tally;
        // Only the parts the scan used are summed.
        for (int p = 0; p < scan.parts; ++p)
            for (std::size_t k = 0; k < deadlines.size(); ++k) {
                counts.kinds[k].overdue += parts[std::size_t(p)][k].overdue;
                counts.kinds[k].soon += parts[std::size_t(p)][k].soon;
            }
    } catch (const FileError &) {
        // A file that cannot be opened gives default counts instead of an exception.
        return {};
    }
    return counts;
}

QString countText(Kind kind, const DueCount &count)
{
    // No due deadline gives empty text rather than "Bollo: ".
    if (count.total() == 0)
        return {};
    // "1 scaduta", "2 scaduti": the participle agrees with the kind's noun.
    const bool feminine = kind == Kind::Revisione || kind == Kind::Assicurazione;
    QStringList parts;
    if (count.overdue > 0) {
        const QString word = count.overdue == 1 ? (feminine ? QStringLiteral("scaduta") : QStringLiteral("scaduto"))
                                                : (feminine ? QStringLiteral("scadute") : QStringLiteral("scaduti"));
        // For example, Bollo with 2 overdue and 1 soon gives "Bollo: 2 scaduti, 1 in scadenza".
        parts.append(QStringLiteral("%1 %2").arg(count.overdue).arg(word));
    }
    if (count.soon > 0)
        parts.append(QStringLiteral("%1 in scadenza").arg(count.soon));
    return info(kind).buttonText + QStringLiteral(": ") + parts.join(QStringLiteral(", "));
}

QString explanation(Kind kind, int days)
{
    QString text = info(kind).explanation;
    // This relies on the stored text containing "nei prossimi 7 giorni" exactly. A notice of 1
    // becomes "entro domani", and 30 becomes "nei prossimi 30 giorni".
    if (days != 7)
        text.replace(QStringLiteral("nei prossimi 7 giorni"),
            days == 1 ? QStringLiteral("entro domani") : QStringLiteral("nei prossimi %1 giorni").arg(days));
    return text;
}

const LineLayout &lineLayout(Kind kind)
{
    // Every kind shares the same columns; only the deadline column's field differs.
    auto make = [](std::string_view field) {
        return LineLayout(SchedaVeicolo::kFields,
            {
                { QString(), { "Tipo" }, 20 },
                { QStringLiteral("  "), { "Marca", "Modello" }, 30 },
                { QStringLiteral("  Targa: "), { "Targa" }, 12 },
                { QStringLiteral("  Scad. "), { field }, 10 },
                { QStringLiteral("  Km: "), { "Chilometri" }, 10 },
                { QStringLiteral("  Titolare: "), { "Proprietario" }, 0 },
            });
    };
    // Built once, in Kind order, so int(kind) picks the kind's layout.
    static const QList<LineLayout> layouts { make("ScadRevisione"), make("ScadTagliando"), make("ScadAssicurazione"),
        make("ScadBollo") };
    return layouts.at(int(kind));
}

ListScan dueLines(Kind kind, const QDate &today, int days)
{
    const FieldSlot deadline = fieldSlot(SchedaVeicolo::kFields, info(kind).field);
    const LineLayout &layout = lineLayout(kind);
    ListScan result;
    try {
        RecordFile file(ProgramFolder::file(QString::fromLatin1(SchedaVeicolo::kFileName)), SchedaVeicolo::kSize);
        // This follows the same rule as dueItems: an empty date is skipped, an unparseable date is
        // unreadable, and a due date is listed.
        result = ListLines::scanSorted(file, layout, [&](const QByteArray &record) {
            const QString text = deadline.read(record);
            if (text.isEmpty())
                return ListLines::Listing::Skip;
            const auto date = Text::parseDate(text);
            if (!date)
                return ListLines::Listing::Unreadable;
            return isDueWithin(*date, today, days) ? ListLines::Listing::List : ListLines::Listing::Skip;
        });
    } catch (const FileError &) {
        // An archive that cannot be opened lists nothing.
    }
    // When the file fails to open, result is still the default-constructed ListScan.
    return result;
}

HelpTopic help()
{
    return {
        QStringLiteral("App Scadenze Imminenti"),
        {
            QStringLiteral(
                "L'app Scadenze Imminenti consente di monitorare, per ciascun veicolo, le scadenze relative alla "
                "revisione, al tagliando, al rinnovo dell'assicurazione e al pagamento del bollo sulla base dei dati "
                "inseriti nell'archivio del parco automezzi."),
            QStringLiteral(
                "I quattro pulsanti Revisione, Tagliando, Assicurazione e Bollo aprono ciascuno l'elenco dei veicoli "
                "la cui scadenza di quel tipo è già passata oppure cade nei prossimi 7 giorni, oggi compreso (il "
                "preavviso: 7 giorni se non indicato diversamente nella casella Giorni di preavviso). Per ogni "
                "veicolo l'elenco riporta tipo, marca e modello, targa, data di scadenza, chilometri percorsi e "
                "proprietario; il pulsante Stampa stampa l'elenco."),
            QStringLiteral(
                "Una volta eseguita la revisione o il tagliando, rinnovata l'assicurazione o pagato il bollo, aprire "
                "la scheda del veicolo nell'archivio del parco automezzi e inserire la data della scadenza "
                "successiva: il veicolo non comparirà più nell'elenco fino all'approssimarsi della nuova scadenza."),
        },
    };
}

} // namespace Deadlines
