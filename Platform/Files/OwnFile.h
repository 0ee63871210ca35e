#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

/// One of the app's own files (its state under the data folder), read and written so that
/// whatever stands in its place cannot stop, swell or misdirect the app.
///
/// A read takes only a regular file of this user: what stands there is told apart before it is
/// opened (a FIFO or a device is never opened), the open neither follows a link nor waits, and a
/// file larger than the limit is refused, never cut. A write replaces the file whole at once (a
/// temporary file beside it, owner-only, synced, then renamed over it), so a link or another
/// user's file in its place is replaced, never written through. An append opens only a regular
/// file of this user, made owner-only. A read is a few system calls and at most the limit's
/// bytes, so it may run on any thread, the GUI thread included; a write also waits once for the
/// disk (fsync), which the app's small state files make short.
class OwnFile
{
public:
    /// What read() found.
    enum class Status {
        Read,    ///< `bytes` holds the whole file
        Missing, ///< nothing is there
        Refused, ///< something is there that cannot be used; `refusal` says why
    };

    /// The outcome of read().
    struct Contents
    {
        Status status = Status::Missing;
        /// The whole file; empty unless read.
        QByteArray bytes;
        /// Why it was refused, for a console line ("it is a FIFO"); empty unless refused.
        QString refusal;
    };

    /// @param path the file.
    /// @param maximumBytes the largest file a read takes, fit for what the file holds; appends
    /// and writes are not bounded by it.
    explicit OwnFile(QString path, qint64 maximumBytes = 0);

    [[nodiscard]] const QString &path() const { return m_path; }
    [[nodiscard]] qint64 maximumBytes() const { return m_maximumBytes; }

    /// Reads the whole file; changes nothing.
    [[nodiscard]] Contents read() const;
    /// Reads the whole file. What is refused is set aside (see setAside) so that its reader
    /// starts as on a first launch and its next write makes a sound file. Absent when nothing
    /// usable is there.
    [[nodiscard]] std::optional<QByteArray> load() const;
    /// Why what stands at the path cannot be read, told without opening it; empty when it is a
    /// regular file of this user within the limit, or when nothing is there.
    [[nodiscard]] QString refusal() const;

    /// Replaces the file with `bytes` (its folder made, owner-only, when missing). A folder in
    /// its place is set aside first; anything else that is not a regular file of this user is
    /// replaced, with a console line. False, with a console line and `error` set, when it could
    /// not be written: whatever was there is then left as it was.
    bool write(const QByteArray &bytes, QString *error = nullptr) const;

    /// Opens the file for appending and reading (made owner-only, with its folder, when missing);
    /// what stands in its place that is not a regular file of this user is set aside first. The
    /// descriptor (close-on-exec), or -1 with a console line.
    [[nodiscard]] int openForAppend() const;

    /// Moves what stands at the path aside, to "<name>.refused-<seconds since the epoch>" beside
    /// it, with a console line naming it and `why`. The new path; empty when it could not be
    /// moved (the console line says so too).
    QString setAside(const QString &why) const;

    /// The bytes of `fd` from its start, read with a bounded loop; absent when it holds more than
    /// `maximumBytes` or cannot be read.
    [[nodiscard]] static std::optional<QByteArray> readAll(int fd, qint64 maximumBytes);

private:
    QString m_path;
    qint64 m_maximumBytes;
};
