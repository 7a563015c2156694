/*
 * Builds the paths of the per-year appointment files and decides, from a record's raw bytes,
 * whether its due date has reached its notice window. imminence() reads Data and Avviso straight
 * from the bytes. countImminent() applies it over today's year file in parallel runs, summing one
 * counter per run. anyImminent() lets a FileError through, while imminentCount() turns it into
 * zero. The three RecordFile helpers open a path with the record size kSize; lookAt() makes a
 * missing file read as empty.
 */
#include "SchedaScadenza.h"

#include "framework/ListLine.h"
#include "framework/ProgramFolder.h"
#include "framework/RawField.h"
#include "framework/Text.h"

#include <numeric>
#include <vector>

namespace SchedaScadenza {

QString yearFileName(const QString &year) { return Text::trimmed(year) + QStringLiteral(".sca"); }

QString yearFilePath(const QString &year) { return ProgramFolder::file(yearFileName(year)); }

RecordFile yearFile(const QString &year) { return RecordFile(yearFilePath(year), kSize); }

RecordFile fileAt(const QString &path) { return RecordFile(path, kSize); }

RecordFile lookAt(const QString &path) { return RecordFile(path, kSize, RecordFile::Missing::LooksEmpty); }

bool isImminent(const QDate &due, int notice, const QDate &today)
{
    // Both ends are included: a due date of 10 March with notice 3 is imminent from 7 March
    // through 10 March, and notice 0 means the due day only.
    return due.addDays(-notice) <= today && today <= due;
}

namespace {

// noticeOf() on text already trimmed.
std::optional<int> noticeOfTrimmed(std::string_view text)
{
    // A length over three is rejected before any digit is read, which caps the value at 999
    // (kMaxNotice). A sign or an inner space is no digit, so "-1" and "1 2" give nothing.
    if (text.empty() || text.size() > 3)
        return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

std::optional<int> noticeOf(const QString &text)
{
    // A character outside Latin-1 becomes "?", which is no digit either.
    const QByteArray latin = Text::trimmed(text).toLatin1();
    return noticeOfTrimmed(std::string_view(latin.constData(), size_t(latin.size())));
}

QString chronoKey(const QString &data, const QString &day, const QString &hour, const QString &minute)
{
    // Characters 3 and 4 of the trimmed Data are the month of "dd/mm/yyyy" text. Data
    // "05/03/2026", Giorno "05", hours "09" and minutes "30" give "03050930".
    return Text::trimmed(data).mid(3, 2) + Text::trimmed(day) + Text::trimmed(hour) + Text::trimmed(minute);
}

Imminence imminence(const char *record, const QDate &today)
{
    static const FieldSlot data = fieldSlot(kFields, "Data");
    static const FieldSlot notice = fieldSlot(kFields, "Avviso");
    const auto due = RawField::dateKey(RawField::text(record, data));
    const auto days = noticeOfTrimmed(RawField::text(record, notice));
    // Both fields must parse before the past-date shortcut, so a past record with a bad Avviso
    // still reports Unreadable.
    if (!due || !days)
        return Imminence::Unreadable;
    // Past appointments, most of a year file, are told by the date alone.
    if (*due < RawField::dateKey(today))
        return Imminence::NotImminent;
    // dateKey packs the date as yyyymmdd, as this split shows: 20260310 gives year 2026, month 3,
    // day 10.
    return isImminent(QDate(*due / 10000, *due / 100 % 100, *due % 100), *days, today) ? Imminence::Imminent
                                                                                      : Imminence::NotImminent;
}

namespace {

// The imminent appointments of today's year file, which is looked at and never
// created. Throws FileError when it cannot be opened.
int countImminent(const QDate &today, ScanTally *tally)
{
    // A large year file is read on every core, each run counting its own.
    const RecordFile file = lookAt(yearFilePath(QString::number(today.year())));
    // Each run has its own counter, so no two runs increment the same int. Only the first
    // scan.parts entries are summed, because the scan may use fewer runs than were sized.
    std::vector<int> counts(size_t(file.partsFor(file.count())), 0);
    const RecordFile::PartsScan scan = file.scanParts(int(counts.size()), [&](int part, qint64, const char *record) {
        switch (imminence(record, today)) {
        case Imminence::Imminent:
            ++counts[size_t(part)];
            break;
        case Imminence::Unreadable:
            return RecordFile::Step::Unreadable;
        case Imminence::NotImminent:
            break;
        }
        return RecordFile::Step::Next;
    });
    if (tally)
        *tally = scan.tally;
    return std::accumulate(counts.cbegin(), counts.cbegin() + scan.parts, 0);
}

} // namespace

bool anyImminent(const QDate &today, ScanTally *tally) { return countImminent(today, tally) > 0; }

int imminentCount(const QDate &today, ScanTally *tally)
{
    // A FileError thrown while opening or scanning skips the tally copy, so *tally stays as it was
    // and the count is zero.
    try {
        return countImminent(today, tally);
    } catch (const FileError &) {
        return 0;
    }
}

QString imminentText(int count)
{
    // Any count but 1 takes the plural, 0 included: "0 appuntamenti imminenti".
    return count == 1 ? QStringLiteral("1 appuntamento imminente")
                      : QStringLiteral("%1 appuntamenti imminenti").arg(count);
}

}  // namespace SchedaScadenza
