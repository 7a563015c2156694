#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What a scan of an archive could not read. A record that cannot be read (a read
// error, a date that is not a date, a number that is not a number) is skipped and
// counted here, and the scan goes on; the window then says once how many.
class ScanTally
{
public:
    // How many positions the message names before it says "e altre".
    static constexpr int kNamed = 5;

    // Counts the record at 0-based `index` as unreadable; `what` may say which of
    // its values could not be read.
    void skip(qint64 index, const QString &what = {});
    void merge(const ScanTally &other);

    bool clean() const { return m_unreadable == 0; }
    qint64 unreadable() const { return m_unreadable; }
    // 1-based positions of the first unreadable records, in file order.
    const QList<qint64> &firstPositions() const { return m_first; }

    // The one warning a window shows after the scan; empty when nothing was skipped.
    QString message() const;
    // "1 scheda non leggibile", "3 schede non leggibili"; empty when clean.
    QString countText() const;
    // The same naming the archive's file, and after each named record what could
    // not be read in it when known: for a report that reads several archives.
    QString message(const QString &archive) const;

private:
    QString text(const QString &archive, bool details) const;

    qint64 m_unreadable = 0;
    QList<qint64> m_first;
    QStringList m_what; // beside m_first
};

