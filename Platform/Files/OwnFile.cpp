/*
 * Implements OwnFile with POSIX calls around two shared checks, kindRefusal and sizeRefusal, whose
 * empty text means acceptable. read checks the entry by lstat, opens it without following links or
 * blocking, repeats the checks on the descriptor and reads through readAll; load adds setAside.
 * write syncs a temporary file and renames it over the path; openForAppend checks, opens and
 * checks again.
 */
#include "Platform/Files/OwnFile.h"

#include "Platform/Files/FilesLog.h"
#include "Platform/Files/OwnFolder.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

QString systemError(int error)
{
    return qt_error_string(error);
}

/// A failed lstat's `error` says that nothing stands at the path (not even its folder).
bool nothingThere(int error)
{
    // ENOTDIR means some folder on the path is not a folder, so the file cannot exist.
    return error == ENOENT || error == ENOTDIR;
}

/// Why `info` (of the entry at `native`, not followed) is no file of ours; empty when it is one.
QString kindRefusal(const QByteArray &native, const struct stat &info)
{
    // Tested first because lstat reports a link itself; the refusal names the link's target when
    // it can be read.
    if (S_ISLNK(info.st_mode)) {
        char target[PATH_MAX];
        const ssize_t length = ::readlink(native.constData(), target, sizeof target);
        if (length <= 0)
            return u"it is a link"_s;
        return u"it is a link to %1"_s.arg(QFile::decodeName(QByteArray(target, int(length))));
    }
    if (S_ISDIR(info.st_mode))
        return u"it is a folder"_s;
    if (S_ISFIFO(info.st_mode))
        return u"it is a FIFO"_s;
    if (S_ISSOCK(info.st_mode))
        return u"it is a socket"_s;
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode))
        return u"it is a device"_s;
    if (!S_ISREG(info.st_mode))
        return u"it is not a regular file"_s;
    if (info.st_uid != ::geteuid())
        return u"it belongs to another user"_s;
    return {};
}

QString sizeRefusal(const struct stat &info, qint64 maximumBytes)
{
    // A size equal to the limit passes; with a limit of 0 only an empty file does.
    if (info.st_size <= maximumBytes)
        return {};
    return u"it holds %1 bytes, more than the %2 it may"_s.arg(qint64(info.st_size)).arg(maximumBytes);
}

struct Descriptor
{
    // Closes the descriptor when it leaves scope, so each early return in read releases it.
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

bool writeFully(int fd, const QByteArray &bytes)
{
    const char *at = bytes.constData();
    qint64 left = bytes.size();
    // write may write fewer bytes than asked, so the loop resumes where it stopped; EINTR retries,
    // while any other error or a zero-byte write returns false.
    while (left > 0) {
        const ssize_t written = ::write(fd, at, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        at += written;
        left -= written;
    }
    return true;
}

} // namespace

OwnFile::OwnFile(QString path, qint64 maximumBytes)
    : m_path(std::move(path))
    , m_maximumBytes(maximumBytes)
{}

QString OwnFile::refusal() const
{
    const QByteArray native = QFile::encodeName(m_path);
    struct stat info = {};
    if (::lstat(native.constData(), &info) != 0)
        return nothingThere(errno) ? QString() : systemError(errno);
    if (QString why = kindRefusal(native, info); !why.isEmpty())
        return why;
    return sizeRefusal(info, m_maximumBytes);
}

OwnFile::Contents OwnFile::read() const
{
    const auto refused = [](QString why) { return Contents{Status::Refused, {}, std::move(why)}; };
    const QByteArray native = QFile::encodeName(m_path);
    struct stat info = {};
    if (::lstat(native.constData(), &info) != 0)
        return nothingThere(errno) ? Contents{} : refused(systemError(errno));
    if (QString why = kindRefusal(native, info); !why.isEmpty())
        return refused(std::move(why));
    if (QString why = sizeRefusal(info, m_maximumBytes); !why.isEmpty())
        return refused(std::move(why));

    // What stands there may have changed since: the open neither follows a link nor waits for a
    // FIFO's writer, and the descriptor itself is checked again.
    const Descriptor file{::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC)};
    // ENOENT here means the entry vanished after lstat, which counts as missing; ELOOP is what
    // O_NOFOLLOW gives when a link was put there meanwhile.
    if (file.fd < 0) {
        if (errno == ENOENT)
            return {};
        return refused(errno == ELOOP ? u"it is a link"_s : systemError(errno));
    }
    // fstat describes what was actually opened, so the kind and size checks run again on it.
    if (::fstat(file.fd, &info) != 0)
        return refused(systemError(errno));
    if (QString why = kindRefusal(native, info); !why.isEmpty())
        return refused(std::move(why));
    if (QString why = sizeRefusal(info, m_maximumBytes); !why.isEmpty())
        return refused(std::move(why));
    std::optional<QByteArray> bytes = readAll(file.fd, m_maximumBytes);
    if (!bytes)
        return refused(u"it holds more than the %1 bytes it may, or cannot be read"_s.arg(m_maximumBytes));
    return {Status::Read, std::move(*bytes), {}};
}

std::optional<QByteArray> OwnFile::load() const
{
    // A refused entry is moved aside and a missing one left alone; both give no bytes, and a
    // failed move is only logged by setAside.
    Contents contents = read();
    if (contents.status == Status::Refused)
        setAside(contents.refusal);
    if (contents.status != Status::Read)
        return std::nullopt;
    return std::move(contents.bytes);
}

std::optional<QByteArray> OwnFile::readAll(int fd, qint64 maximumBytes)
{
    struct stat info = {};
    if (::fstat(fd, &info) != 0 || info.st_size > maximumBytes)
        return std::nullopt;
    // Sized by the file plus one byte, so that a file that grew meanwhile is caught at the limit.
    qint64 capacity = std::clamp<qint64>(info.st_size, 0, maximumBytes) + 1;
    // e.g. a 10-byte file with limit 100 starts at 11 bytes; if all 11 fill, the buffer grows to
    // min(101, 22). With limit 0 the capacity is 1, so only an empty file is read.
    QByteArray bytes(capacity, Qt::Uninitialized);
    qint64 got = 0;
    for (;;) {
        if (got == capacity) {
            // A full buffer already past the limit proves the file too large; growth is capped at
            // limit+1, so at most one byte beyond the limit is read.
            if (capacity > maximumBytes)
                return std::nullopt;
            capacity = std::min(maximumBytes + 1, capacity * 2);
            bytes.resize(capacity);
        }
        // pread at offset got reads from the file's start whatever the descriptor's position; zero
        // bytes means end of file.
        const ssize_t n = ::pread(fd, bytes.data() + got, size_t(capacity - got), off_t(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        got += n;
    }
    bytes.truncate(got);
    return bytes;
}

bool OwnFile::write(const QByteArray &bytes, QString *error) const
{
    const auto fail = [&](const QString &why) {
        qCWarning(lcFiles).noquote() << "Not written:" << m_path << "-" << why;
        if (error)
            *error = why;
        return false;
    };
    const QFileInfo target(m_path);
    const QString folder = target.absolutePath();
    // The folder must exist before the temporary file can be made beside the target.
    if (!OwnFolder::make(folder))
        return fail(u"its folder cannot be made"_s);

    const QByteArray native = QFile::encodeName(m_path);
    struct stat info = {};
    if (::lstat(native.constData(), &info) == 0) {
        const QString why = kindRefusal(native, info);
        // A folder cannot be renamed over; anything else is replaced, the link itself rather
        // than what it names.
        if (S_ISDIR(info.st_mode)) {
            // A folder cannot be renamed over, so it must be moved aside; if that fails nothing is
            // written.
            if (setAside(why).isEmpty())
                return fail(why);
        } else if (!why.isEmpty()) {
            qCWarning(lcFiles).noquote() << "Replaced:" << m_path << "-" << why;
        }
    }

    // The temporary file lies in the same folder, so the rename stays within one file system;
    // mkostemp replaces the six X characters with a unique suffix in place.
    QByteArray temporary = QFile::encodeName(folder + u"/."_s + target.fileName()) + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC); // made 0600
    if (fd < 0)
        return fail(systemError(errno));
    const bool written = writeFully(fd, bytes) && ::fsync(fd) == 0;
    // errno is saved before close can change it; syncing before the rename lets the data reach the
    // disk before it becomes the file.
    const int writeError = errno;
    ::close(fd);
    if (!written) {
        ::unlink(temporary.constData());
        return fail(systemError(writeError));
    }
    // rename replaces the target in one step, a link itself rather than what it names, so readers
    // see either the old or the new file.
    if (::rename(temporary.constData(), native.constData()) != 0) {
        const int renameError = errno;
        ::unlink(temporary.constData());
        return fail(systemError(renameError));
    }
    // The rename itself is kept once the folder is synced.
    if (const int dir = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

int OwnFile::openForAppend() const
{
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!OwnFolder::make(folder)) {
        qCWarning(lcFiles).noquote() << "Not opened:" << m_path << "- its folder cannot be made";
        return -1;
    }
    const QByteArray native = QFile::encodeName(m_path);
    struct stat info = {};
    if (::lstat(native.constData(), &info) == 0) {
        // An entry of the wrong kind is set aside, and if it cannot be moved the open is given up;
        // a missing entry is created by the open below.
        if (const QString why = kindRefusal(native, info); !why.isEmpty() && setAside(why).isEmpty())
            return -1;
    }
    // O_NOFOLLOW refuses a link put there after the check, O_NONBLOCK keeps a FIFO from blocking,
    // and 0600 applies only on creation.
    const int fd = ::open(native.constData(), O_RDWR | O_APPEND | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd < 0) {
        qCWarning(lcFiles).noquote() << "Not opened:" << m_path << "-" << (errno == ELOOP ? u"it is a link"_s : systemError(errno));
        return -1;
    }
    // Something else may have been put there between the check and the open.
    QString why = ::fstat(fd, &info) == 0 ? kindRefusal(native, info) : systemError(errno);
    // A descriptor of the wrong kind, or one fstat cannot read, is closed and not returned.
    if (!why.isEmpty()) {
        ::close(fd);
        qCWarning(lcFiles).noquote() << "Not opened:" << m_path << "-" << why;
        return -1;
    }
    return fd;
}

QString OwnFile::setAside(const QString &why) const
{
    // A taken name gets -2, -3 and so on after the seconds, tested with lstat so that a dangling
    // link also counts as taken.
    const QString stem = m_path + u".refused-"_s + QString::number(QDateTime::currentSecsSinceEpoch());
    QString aside = stem;
    struct stat info = {};
    for (int n = 2; ::lstat(QFile::encodeName(aside).constData(), &info) == 0; ++n)
        aside = stem + u'-' + QString::number(n);
    if (::rename(QFile::encodeName(m_path).constData(), QFile::encodeName(aside).constData()) != 0) {
        qCWarning(lcFiles).noquote() << "Not used:" << m_path << "-" << why << "- and it cannot be moved aside:" << systemError(errno);
        return {};
    }
    qCWarning(lcFiles).noquote() << "Not used:" << m_path << "-" << why << "- moved aside to" << QFileInfo(aside).fileName();
    return aside;
}
