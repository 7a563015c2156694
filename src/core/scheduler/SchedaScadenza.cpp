#include "SchedaScadenza.h"

#include "framework/ListLine.h"
#include "framework/ProgramFolder.h"
#include "framework/Text.h"

namespace SchedaScadenza {

QString yearFileName(const QString &year) { return Text::trimmed(year) + QStringLiteral(".sca"); }

QString yearFilePath(const QString &year) { return ProgramFolder::file(yearFileName(year)); }

RecordFile yearFile(const QString &year) { return RecordFile(yearFilePath(year), kSize); }

RecordFile fileAt(const QString &path) { return RecordFile(path, kSize); }

RecordFile lookAt(const QString &path) { return RecordFile(path, kSize, RecordFile::Missing::LooksEmpty); }

bool isImminent(const QDate &due, int notice, const QDate &today)
{
    return due.addDays(-notice) <= today && today <= due;
}

std::optional<int> noticeOf(const QString &text)
{
    const QString t = Text::trimmed(text);
    if (t.isEmpty() || t.size() > 3)
        return std::nullopt;
    int value = 0;
    for (const QChar c : t) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

QString chronoKey(const QString &data, const QString &day, const QString &hour, const QString &minute)
{
    return Text::trimmed(data).mid(3, 2) + Text::trimmed(day) + Text::trimmed(hour) + Text::trimmed(minute);
}

Imminence imminence(const QByteArray &record, const QDate &today)
{
    static const FieldSlot data = fieldSlot(kFields, "Data");
    static const FieldSlot notice = fieldSlot(kFields, "Avviso");
    const auto due = Text::parseDate(data.read(record));
    const auto days = noticeOf(notice.read(record));
    if (!due || !days)
        return Imminence::Unreadable;
    return isImminent(*due, *days, today) ? Imminence::Imminent : Imminence::NotImminent;
}

namespace {

// The imminent appointments of today's year file, which is looked at and never
// created. Throws FileError when it cannot be opened.
int countImminent(const QDate &today, ScanTally *tally)
{
    int count = 0;
    const ScanTally scanned
        = lookAt(yearFilePath(QString::number(today.year()))).scan([&](qint64, const QByteArray &record) {
              switch (imminence(record, today)) {
              case Imminence::Imminent:
                  ++count;
                  break;
              case Imminence::Unreadable:
                  return RecordFile::Step::Unreadable;
              case Imminence::NotImminent:
                  break;
              }
              return RecordFile::Step::Next;
          });
    if (tally)
        *tally = scanned;
    return count;
}

} // namespace

bool anyImminent(const QDate &today, ScanTally *tally) { return countImminent(today, tally) > 0; }

int imminentCount(const QDate &today, ScanTally *tally)
{
    try {
        return countImminent(today, tally);
    } catch (const FileError &) {
        return 0;
    }
}

QString imminentText(int count)
{
    return count == 1 ? QStringLiteral("1 appuntamento imminente")
                      : QStringLiteral("%1 appuntamenti imminenti").arg(count);
}

}  // namespace SchedaScadenza
