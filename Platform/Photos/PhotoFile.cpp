#include "Platform/Photos/PhotoFile.h"

#include "Platform/Errors/ServiceError.h"

#include <QFile>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef Q_OS_LINUX
#include <linux/magic.h>
#include <sys/vfs.h>
#endif

using namespace Qt::StringLiterals;

namespace {

ServiceError unreadable(const QString &why)
{
    return ServiceError(u"The photo could not be read: %1"_s.arg(why), u"photos"_s, 1);
}

ServiceError tooLarge()
{
    return ServiceError(u"The photo is too large to load."_s, u"photos"_s, 2);
}

#ifdef Q_OS_LINUX
/// The kernel's own file systems: their files call themselves regular, report sizes that say
/// nothing of what a read gives (/proc/self/mem: 0) and may act when read.
bool isPseudoFileSystem(const struct statfs &fs)
{
    static constexpr unsigned long kinds[]{
        PROC_SUPER_MAGIC, SYSFS_MAGIC, DEBUGFS_MAGIC, TRACEFS_MAGIC, SECURITYFS_MAGIC, SELINUX_MAGIC, SMACK_MAGIC,
        CGROUP_SUPER_MAGIC, CGROUP2_SUPER_MAGIC, PSTOREFS_MAGIC, EFIVARFS_MAGIC, BINFMTFS_MAGIC, BPF_FS_MAGIC,
        NSFS_MAGIC, DEVPTS_SUPER_MAGIC, 0x62656570 /* configfs */};
    return std::find(std::begin(kinds), std::end(kinds), static_cast<unsigned long>(fs.f_type)) != std::end(kinds);
}
#endif

bool onPseudoFileSystem(const QByteArray &path)
{
#ifdef Q_OS_LINUX
    struct statfs fs = {};
    return ::statfs(path.constData(), &fs) != 0 || isPseudoFileSystem(fs);
#else
    Q_UNUSED(path);
    return false;
#endif
}

bool onPseudoFileSystem(int fd)
{
#ifdef Q_OS_LINUX
    struct statfs fs = {};
    return ::fstatfs(fd, &fs) != 0 || isPseudoFileSystem(fs);
#else
    Q_UNUSED(fd);
    return false;
#endif
}

const QString notAFile = u"it is not a regular file"_s;

struct Descriptor
{
    int fd;
    ~Descriptor() { ::close(fd); }
};

} // namespace

PhotoFile::Kind PhotoFile::kindOf(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat status = {};
    if (native.isEmpty() || ::stat(native.constData(), &status) != 0)
        return Kind::Other;
    if (!S_ISDIR(status.st_mode) && !S_ISREG(status.st_mode))
        return Kind::Other;
    if (onPseudoFileSystem(native))
        return Kind::Other;
    return S_ISDIR(status.st_mode) ? Kind::Folder : Kind::File;
}

QByteArray PhotoFile::read(const QString &path, qint64 maximumBytes)
{
    if (path.isEmpty())
        throw unreadable(u"no file"_s);
    const QByteArray native = QFile::encodeName(path);
    // Told before the open where it can be: opening a device may act on it.
    struct stat status = {};
    if (::stat(native.constData(), &status) != 0)
        throw unreadable(qt_error_string(errno));
    if (!S_ISREG(status.st_mode) || onPseudoFileSystem(native))
        throw unreadable(notAFile);
    if (status.st_size > maximumBytes)
        throw tooLarge();

    // The link may name something else by now: O_NONBLOCK keeps a FIFO's open from waiting for a
    // writer (and a tty's from waiting for a carrier), and the descriptor is what is checked.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        throw unreadable(qt_error_string(errno));
    const Descriptor descriptor{fd};
    if (::fstat(fd, &status) != 0)
        throw unreadable(qt_error_string(errno));
    if (!S_ISREG(status.st_mode) || onPseudoFileSystem(fd))
        throw unreadable(notAFile);
    if (status.st_size > maximumBytes)
        throw tooLarge();
    if (const int flags = ::fcntl(fd, F_GETFL); flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);

    // Sized by the file plus one byte, so a file that grew is still caught at the limit.
    QByteArray data;
    qint64 capacity = std::min<qint64>(status.st_size, maximumBytes) + 1;
    qint64 got = 0;
    data.resize(capacity);
    for (;;) {
        if (got == capacity) {
            if (capacity > maximumBytes)
                break;
            capacity = std::min(maximumBytes + 1, capacity * 2);
            data.resize(capacity);
        }
        const ssize_t n = ::read(fd, data.data() + got, size_t(capacity - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw unreadable(qt_error_string(errno));
        if (n == 0)
            break;
        got += n;
    }
    if (got > maximumBytes)
        throw tooLarge();
    data.truncate(got);
    return data;
}
