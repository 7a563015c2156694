/*
 * Counts skipped records and keeps, in two parallel lists of equal length, the 1-based positions
 * and optional descriptions of at most kNamed of them. merge combines tallies from separate scans
 * before one Italian warning is built, and countText and both message overloads only read this
 * state.
 */
#include "ScanTally.h"

#include <algorithm>
#include <numeric>
#include <vector>

void ScanTally::skip(qint64 index, const QString &what)
{
    // The total counts every skipped record, but only the first kNamed calls record a position, so
    // later skips only raise the count and make the message end in "e altre".
    ++m_unreadable;
    if (m_first.size() < kNamed) {
        m_first.append(index + 1);
        m_what.append(what);
    }
}

void ScanTally::merge(const ScanTally &other)
{
    m_unreadable += other.m_unreadable;
    // Each side already holds at most kNamed positions, so sorting their union and keeping the
    // first kNamed gives the lowest of both: this {3, 9} and other {1, 4, 5, 7} keep 1, 3, 4, 5,
    // 7.
    QList<qint64> first = m_first + other.m_first;
    QStringList what = m_what + other.m_what;
    std::vector<qsizetype> order(size_t(first.size()));
    std::iota(order.begin(), order.end(), 0);
    // Sorting indices rather than values keeps each description beside its position, and the
    // stable sort puts this tally's entry first when both name the same position.
    std::stable_sort(
        order.begin(), order.end(), [&first](qsizetype a, qsizetype b) { return first.at(a) < first.at(b); });
    m_first.clear();
    m_what.clear();
    for (size_t i = 0; i < order.size() && i < size_t(kNamed); ++i) {
        m_first.append(first.at(order[i]));
        m_what.append(what.at(order[i]));
    }
}

QString ScanTally::countText() const
{
    if (clean())
        return {};
    return m_unreadable == 1 ? QStringLiteral("1 scheda non leggibile")
                             : QStringLiteral("%1 schede non leggibili").arg(m_unreadable);
}

QString ScanTally::message() const { return text(QString(), false); }

QString ScanTally::message(const QString &archive) const { return text(archive, true); }

QString ScanTally::text(const QString &archive, bool details) const
{
    if (clean())
        return {};
    const QString name
        = archive.isEmpty() ? QStringLiteral("dell'archivio") : QStringLiteral("dell'archivio %1").arg(archive);
    QStringList named;
    bool described = false;
    for (qsizetype i = 0; i < m_first.size(); ++i) {
        QString position = QString::number(m_first.at(i));
        // Only message(archive) passes details, so message() names positions without descriptions.
        if (details && !m_what.value(i).isEmpty()) {
            position += QStringLiteral(": ") + m_what.at(i);
            described = true;
        }
        named.append(position);
    }
    // Descriptions may hold commas of their own.
    const QString separator = described ? QStringLiteral("; ") : QStringLiteral(", ");
    if (m_unreadable == 1)
        return QStringLiteral("Attenzione: una scheda %1 non è stata letta perché danneggiata "
                              "(scheda n. %2) ed è stata saltata.\n\r\n\r"
                              "Tutte le altre schede sono state lette regolarmente.")
            .arg(name, named.value(0));
    // With more records skipped than named, for example 7 skipped and 5 named, the list ends in "e
    // altre".
    const QString list
        = m_unreadable > m_first.size() ? named.join(separator) + QStringLiteral(" e altre") : named.join(separator);
    return QStringLiteral("Attenzione: %1 schede %2 non sono state lette perché danneggiate "
                          "(schede n. %3) e sono state saltate.\n\r\n\r"
                          "Tutte le altre schede sono state lette regolarmente.")
        .arg(QString::number(m_unreadable), name, list);
}
