#pragma once

// Guards for tests on files that can block a reader (a FIFO) or never end
// (a link to /dev/zero): a hang becomes a failure instead of a stuck run.

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QThread>

#include <atomic>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

// Runs `work` (which must own everything it uses: capture by value) on a
// thread of its own and waits at most `ms` for its result. A call that does
// not come back is left behind and ends with the process.
template <typename R, typename F>
std::optional<R> RunWithin(int ms, F work)
{
    struct State {
        std::atomic<bool> done{false};
        R result{};
    };
    auto state = std::make_shared<State>();
    std::thread([state, work]() mutable {
        state->result = work();
        state->done.store(true);
    }).detach();
    QElapsedTimer clock;
    clock.start();
    while (!state->done.load() && clock.elapsed() < ms)
        QThread::msleep(2);
    if (!state->done.load())
        return std::nullopt;
    return state->result;
}

// For work that must run on the GUI thread: after `ms`, opens the FIFO for
// writing and closes it again, which ends a read that blocks on it, and
// notes that it had to.
class TFifoWatchdog {
public:
    TFifoWatchdog(const QString &fifo, int ms)
        : m_path(QFile::encodeName(fifo)), m_state(std::make_shared<State>())
    {
        auto state = m_state;
        const QByteArray path = m_path;
        std::thread([state, path, ms] {
            QElapsedTimer clock;
            clock.start();
            while (!state->stop.load()) {
                if (clock.elapsed() >= ms) {
                    // Succeeds only while somebody reads it: a blocked reader.
                    const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK);
                    if (fd >= 0) {
                        state->fired.store(true);
                        ::close(fd);
                    }
                }
                QThread::msleep(5);
            }
        }).detach();
    }
    ~TFifoWatchdog() { m_state->stop.store(true); }
    bool fired() const { return m_state->fired.load(); }

private:
    struct State {
        std::atomic<bool> stop{false};
        std::atomic<bool> fired{false};
    };
    QByteArray m_path;
    std::shared_ptr<State> m_state;
};

inline bool MakeFifo(const QString &path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0;
}

// A file of `size` bytes that takes no room on the disk.
inline bool MakeSparseFile(const QString &path, qint64 size)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.resize(size);
}
