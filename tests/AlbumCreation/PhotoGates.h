#pragma once

// Gates that hold a chosen photo back at the two slow steps of its import (reading its file,
// analysing it), so that a test can act while it is on its way.

#include <QObject>

#include <condition_variable>
#include <mutex>

/// The `AlbumCreationFixtures` singleton of Brivel.AlbumCreationTests.
class PhotoGates : public QObject
{
    Q_OBJECT
    /// While true, every photo file waits to be read until release().
    Q_PROPERTY(bool holdLoads MEMBER m_holdLoads NOTIFY changed)
    /// Photos waiting to be read.
    Q_PROPERTY(int heldLoads MEMBER m_heldLoads NOTIFY changed)
    /// Analyses waiting; they wait on worker threads, so no signal follows a change.
    Q_PROPERTY(int heldAnalyses READ heldAnalyses)

public:
    /// While true, every analysis waits until release(); it runs on a worker thread.
    Q_INVOKABLE void setHoldAnalyses(bool hold)
    {
        const std::lock_guard lock(m_mutex);
        m_holdAnalyses = hold;
    }
    [[nodiscard]] int heldAnalyses() const
    {
        const std::lock_guard lock(m_mutex);
        return m_heldAnalyses;
    }
    /// Lets every held step go on; what is held from now on is as set.
    Q_INVOKABLE void release()
    {
        {
            const std::lock_guard lock(m_mutex);
            ++m_releases;
        }
        m_released.notify_all();
        Q_EMIT released();
    }
    ~PhotoGates() override { reset(); }

    /// Nothing held, nothing waiting.
    Q_INVOKABLE void reset()
    {
        m_holdLoads = false;
        setHoldAnalyses(false);
        release();
        Q_EMIT changed();
    }
    /// Gives the flow's import the gated steps: its own file reading and feature print behind the
    /// gates, and no animal recognition.
    Q_INVOKABLE void install(QObject *flow);

    /// Called on a worker thread by the gated printer.
    void waitForAnalysis()
    {
        std::unique_lock lock(m_mutex);
        if (!m_holdAnalyses)
            return;
        ++m_heldAnalyses;
        const quint64 seen = m_releases;
        m_released.wait(lock, [&] { return m_releases != seen; });
        --m_heldAnalyses;
    }

    bool m_holdLoads = false;
    int m_heldLoads = 0;

Q_SIGNALS:
    void changed();
    void released();

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_holdAnalyses = false;
    int m_heldAnalyses = 0;
    quint64 m_releases = 0;
};
