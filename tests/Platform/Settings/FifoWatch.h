#pragma once

#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

/// A FIFO at `path` and a thread that notices whether anything opens it for reading: opening
/// the write end without waiting succeeds only while a reader has it open (or waits in opening
/// it). It then closes it at once, so that reader sees an empty file and goes on: a test whose
/// code opens the FIFO fails instead of hanging. What takes the FIFO's place afterwards (a file
/// made once the FIFO was moved aside) does not count.
class FifoWatch
{
public:
    explicit FifoWatch(const QString &path)
        : m_path(QFile::encodeName(path))
    {
        made = ::mkfifo(m_path.constData(), 0600) == 0;
        m_thread = std::thread([this] {
            while (!m_stop) {
                const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    // Not a file that took the FIFO's place once it was moved away.
                    struct stat info = {};
                    if (::fstat(fd, &info) == 0 && S_ISFIFO(info.st_mode))
                        opened = true;
                    ::close(fd);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
    }
    ~FifoWatch()
    {
        m_stop = true;
        m_thread.join();
    }
    FifoWatch(const FifoWatch &) = delete;
    FifoWatch &operator=(const FifoWatch &) = delete;

    bool made = false;
    /// Something opened the FIFO for reading.
    std::atomic<bool> opened{false};

private:
    QByteArray m_path;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
