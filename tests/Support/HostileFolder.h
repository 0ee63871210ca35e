#pragma once

// A pictures folder as an attacker fills it: beside one photo and one folder, entries named
// like photos that are no photo file (FIFOs, devices, kernel pseudo-files, a broken link) and
// files far larger or more damaged than a photo.

#include "tests/Support/TestPhotos.h"

#include <QDir>
#include <QFile>
#include <QObject>
#include <QTemporaryDir>
#include <QUrl>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

/// The folder, in a temporary folder of its own. Its entries, each a link unless said:
/// "photo.jpg" (a 64 x 48 JPEG file), "photo-link.jpg" (to it), "sub" (a folder), "sub-link"
/// (to it), "fifo.jpg" (a FIFO), "fifo-link.jpg" (to it), "zero.jpg", "urandom.jpg",
/// "tty.jpg" (to /dev/zero, /dev/urandom, /dev/tty), "mem.jpg" (to /proc/self/mem),
/// "dangling.jpg" (to nothing), "huge.jpg" (a JPEG start marker, then zeros up to 50 GiB,
/// sparse) and "damaged.jpg" (the same up to 8 MiB). Destroying it opens each FIFO for writing
/// once, so that a reader blocked in opening one goes on: a test that fails ends.
class HostileFolder : public QObject
{
    Q_OBJECT
    /// The folder's URL.
    Q_PROPERTY(QUrl url READ url CONSTANT)
    /// False when the folder could not be made whole.
    Q_PROPERTY(bool made READ made CONSTANT)

public:
    static constexpr qint64 HugeBytes = 50LL << 30;
    static constexpr qint64 DamagedBytes = 8LL << 20;

    explicit HostileFolder(QObject *parent = nullptr)
        : QObject(parent)
    {
        const QDir dir(m_dir.path());
        QFile photo(dir.filePath(QStringLiteral("photo.jpg")));
        m_made = m_dir.isValid() && photo.open(QIODevice::WriteOnly)
            && photo.write(photoSized()) > 0;
        photo.close();
        m_made = m_made && dir.mkdir(QStringLiteral("sub"))
            && ::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("fifo.jpg"))).constData(), 0600) == 0
            && sparse(dir.filePath(QStringLiteral("huge.jpg")), HugeBytes)
            && sparse(dir.filePath(QStringLiteral("damaged.jpg")), DamagedBytes);
        const QList<std::pair<QString, QString>> links{
            {QStringLiteral("photo.jpg"), QStringLiteral("photo-link.jpg")},
            {QStringLiteral("sub"), QStringLiteral("sub-link")},
            {QStringLiteral("fifo.jpg"), QStringLiteral("fifo-link.jpg")},
            {QStringLiteral("/dev/zero"), QStringLiteral("zero.jpg")},
            {QStringLiteral("/dev/urandom"), QStringLiteral("urandom.jpg")},
            {QStringLiteral("/dev/tty"), QStringLiteral("tty.jpg")},
            {QStringLiteral("/proc/self/mem"), QStringLiteral("mem.jpg")},
            {QStringLiteral("missing.jpg"), QStringLiteral("dangling.jpg")},
        };
        for (const auto &[target, name] : links) {
            m_made = m_made && ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(dir.filePath(name)).constData()) == 0;
        }
    }
    ~HostileFolder() override { releaseFifos(); }

    [[nodiscard]] QUrl url() const { return QUrl::fromLocalFile(m_dir.path()); }
    [[nodiscard]] bool made() const { return m_made; }
    [[nodiscard]] QString filePath(const QString &name) const { return m_dir.filePath(name); }

    /// Opens the FIFO for writing once, without waiting: a reader blocked in its open goes on.
    Q_INVOKABLE void releaseFifos() const
    {
        const int fd = ::open(QFile::encodeName(m_dir.filePath(QStringLiteral("fifo.jpg"))).constData(),
                              O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0)
            ::close(fd);
    }

    /// The bytes this process has read so far (rchar of /proc/self/io): every read() counts.
    [[nodiscard]] static qint64 bytesRead()
    {
        QFile io(QStringLiteral("/proc/self/io"));
        if (!io.open(QIODevice::ReadOnly))
            return -1;
        for (const QByteArray &line : io.readAll().split('\n')) {
            if (line.startsWith("rchar:"))
                return line.mid(6).trimmed().toLongLong();
        }
        return -1;
    }

private:
    static QByteArray photoSized()
    {
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        return encoded(image, "JPEG", 80);
    }
    static bool sparse(const QString &path, qint64 size)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write("\xff\xd8", 2) == 2 && file.resize(size);
    }

    QTemporaryDir m_dir;
    bool m_made = false;
};
