#pragma once

#include <QByteArray>
#include <QString>

/// Reads photo files that may be anything a path can name: a FIFO, a device, a kernel
/// pseudo-file, a link to one of those, or a regular file of any size. Only regular files of a
/// disk's file system count as photo files; nothing else is opened for reading, no open or read
/// waits for another process, and no more bytes are read than the caller allows. Safe on any
/// thread.
class PhotoFile
{
public:
    /// What a path names, links followed.
    enum class Kind {
        Folder, ///< a folder
        File,   ///< a regular file that may hold a photo
        Other,  ///< missing, a device, FIFO or socket, or anything of /proc, /sys and their kind
    };

    PhotoFile() = delete;

    /// What `path` names, told without opening it (a FIFO's open would wait for a writer).
    [[nodiscard]] static Kind kindOf(const QString &path);

    /// The bytes of the photo file at `path` (links followed), at most `maximumBytes`; empty for
    /// an empty file. It is opened without blocking and checked on the opened descriptor, so a
    /// link changed meanwhile is still refused; one larger than `maximumBytes` is refused before
    /// any byte is read.
    /// @throws ServiceError (domain "photos") when the file is missing, unreadable or not a
    /// photo file (code 1: "The photo could not be read: …"), or larger than `maximumBytes`
    /// (code 2: "The photo is too large to load.").
    [[nodiscard]] static QByteArray read(const QString &path, qint64 maximumBytes);
};
