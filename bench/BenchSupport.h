#pragma once

// What the benches share: the best of several timed runs, the archive sizes to
// time, and message boxes that never wait for a click.
#include "framework/Messages.h"

#include <QElapsedTimer>
#include <QList>
#include <QString>

#include <algorithm>
#include <functional>

namespace Bench {

// The fastest of `runs` runs of `work`, in milliseconds.
inline double bestOf(int runs, const std::function<void()> &work)
{
    double best = 1e300;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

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
