#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// A named pipe for a test that must never wait on one. Should the code under
// test still sit in open() or read() on it after a few seconds, the watchdog
// writes to the pipe and closes it, so the test goes on and fails (fired() is
// then true) instead of hanging the run.
class PipeWatchdog {
public:
    // Makes the pipe at `path`; ok() tells whether that worked.
    explicit PipeWatchdog(QString path) : m_path(std::move(path))
    {
        m_ok = ::mkfifo(QFile::encodeName(m_path).constData(), 0600) == 0;
        if (m_ok)
            m_thread = std::thread([this] { watch(); });
    }
    ~PipeWatchdog()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }
    PipeWatchdog(const PipeWatchdog &) = delete;
    PipeWatchdog &operator=(const PipeWatchdog &) = delete;

    bool ok() const { return m_ok; }
    bool fired() const { return m_fired.load(); }
    const QString &path() const { return m_path; }

private:
    void watch()
    {
        using namespace std::chrono_literals;
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_wake.wait_for(lock, 5s, [this] { return m_done; }))
            return;
        m_fired = true;
        const QByteArray name = QFile::encodeName(m_path);
        // A non-blocking open for writing succeeds only while a reader has the
        // pipe open, which is exactly the reader that waits.
        while (!m_wake.wait_for(lock, 50ms, [this] { return m_done; })) {
            const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                [[maybe_unused]] const ssize_t written = ::write(fd, "x", 1);
                ::close(fd);
            }
        }
    }

    QString m_path;
    bool m_ok = false;
    std::atomic<bool> m_fired { false };
    bool m_done = false;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::thread m_thread;
};
