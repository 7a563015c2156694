#pragma once

// What the window benches share: the archive sizes to time, message boxes that
// never wait for a click, and the timing and floors of BenchFloor.h.
#include "BenchFloor.h"
#include "framework/Messages.h"

#include <QList>
#include <QString>

namespace Bench {

// The record counts named on the command line, or 1 000, 10 000 and 100 000.
inline QList<int> sizes(int argc, char *argv[])
{
    QList<int> counts;
    for (int i = 1; i < argc; ++i)
        counts.append(QString::fromLocal8Bit(argv[i]).toInt());
    if (counts.isEmpty())
        counts = { 1000, 10000, 100000 };
    return counts;
}

// Every message is answered "no" without a box being shown.
inline void silenceMessages()
{
    Messages::setResponder([](Messages::Kind, const QString &) { return false; });
}

} // namespace Bench
