#pragma once

// The physical floor of the benches' operations, timed in the same run; needs
// only Qt Core, so a bench of the command line uses it too.
#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace Bench {

namespace Detail {
inline std::vector<std::shared_ptr<void>> &kept()
{
    static std::vector<std::shared_ptr<void>> objects;
    return objects;
}
} // namespace Detail

// Makes an object that a timed run opens and that is closed only once the run's
// time is taken: closing a window is not part of opening it.
template <typename T, typename... Args>
T &keep(Args &&...args)
{
    auto object = std::make_shared<T>(std::forward<Args>(args)...);
    Detail::kept().push_back(object);
    return *object;
}

// Runs `close` once the current timed run's time is taken: a window that is
// reused is closed, and what it holds freed, outside the time of opening it.
inline void afterRun(std::function<void()> close)
{
    Detail::kept().push_back(std::shared_ptr<void>(nullptr, [close = std::move(close)](void *) { close(); }));
}

// The fastest of `runs` runs of `work`, in milliseconds; what a run kept is
// destroyed after its time is taken.
inline double bestOf(int runs, const std::function<void()> &work)
{
    double best = 1e300;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, timer.nsecsElapsed() / 1e6);
        Detail::kept().clear();
    }
    return best;
}

// The physical floor of an operation on the same data, timed in the same run:
// one sequential read of the archive, and for an operation that writes a file,
// writing as many bytes from memory to a file in the same folder, the way the
// program writes every file it writes whole (aside, synced, then renamed).
namespace Floor {

// One read of the whole file from the first byte to the last, in large blocks.
inline double readMs(const QString &path, int runs)
{
    static char buffer[1 << 20];
    const QByteArray name = QFile::encodeName(path);
    return bestOf(runs, [&name] {
        const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return;
        while (::read(fd, buffer, sizeof buffer) > 0) { }
        ::close(fd);
    });
}

// Writing `bytes` bytes to a new file beside `besides`, replacing it whole.
inline double writeMs(const QString &besides, qint64 bytes, int runs)
{
    const QString target = QFileInfo(besides).dir().filePath(QStringLiteral("floor.bin"));
    const QByteArray block(1 << 20, 'x');
    const double best = bestOf(runs, [&] {
        QSaveFile file(target);
        if (!file.open(QIODevice::WriteOnly))
            return;
        for (qint64 left = bytes; left > 0; left -= block.size())
            file.write(block.constData(), std::min<qint64>(left, block.size()));
        file.commit();
    });
    QFile::remove(target);
    return best;
}

// " (2,4× floor)": how many times its floor an operation took.
inline std::string ratio(double ms, double floorMs)
{
    if (floorMs <= 0)
        return {};
    char text[48];
    std::snprintf(text, sizeof text, " (%.1f\u00d7 floor)", ms / floorMs);
    std::string shown(text);
    const auto point = shown.find('.');
    if (point != std::string::npos)
        shown[point] = ',';
    return shown;
}

} // namespace Floor

} // namespace Bench
