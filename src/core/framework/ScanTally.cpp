#include "ScanTally.h"

#include <algorithm>

void ScanTally::skip(qint64 index)
{
    ++m_unreadable;
    if (m_first.size() < kNamed)
        m_first.append(index + 1);
}

void ScanTally::merge(const ScanTally &other)
{
    m_unreadable += other.m_unreadable;
    m_first.append(other.m_first);
    std::sort(m_first.begin(), m_first.end());
    if (m_first.size() > kNamed)
        m_first.resize(kNamed);
}

QString ScanTally::message() const
{
    if (clean())
        return {};
    if (m_unreadable == 1)
        return QStringLiteral("Attenzione: una scheda dell'archivio non è stata letta perché danneggiata "
                              "(scheda n. %1) ed è stata saltata.\n\r\n\r"
                              "Tutte le altre schede sono state lette regolarmente.")
            .arg(m_first.value(0));
    QStringList named;
    for (qint64 position : m_first)
        named.append(QString::number(position));
    const QString list = m_unreadable > m_first.size() ? named.join(QStringLiteral(", ")) + QStringLiteral(" e altre")
                                                       : named.join(QStringLiteral(", "));
    return QStringLiteral("Attenzione: %1 schede dell'archivio non sono state lette perché danneggiate "
                          "(schede n. %2) e sono state saltate.\n\r\n\r"
                          "Tutte le altre schede sono state lette regolarmente.")
        .arg(m_unreadable)
        .arg(list);
}
