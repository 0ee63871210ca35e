/*
 * Creates folders with owner-only rights (0700), starting at the topmost missing parent and
 * working down. It also strips the group and other rights from this user's entries below a root.
 * That walk never follows links and never enters another file system.
 */
#include "Platform/Files/OwnFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool isFolder(const QByteArray &native)
{
    struct stat info = {};
    return ::stat(native.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

// nftw calls this for each entry. It changes only folders and files (FTW_D, FTW_F) owned by the
// effective user that have a group or other bit set, and keeps just the owner bits, so 0755
// becomes 0700 and 0644 becomes 0600.
int restrictEntry(const char *path, const struct stat *info, int kind, FTW *)
{
    if ((kind == FTW_D || kind == FTW_F) && info->st_uid == ::geteuid() && (info->st_mode & 077) != 0) {
        // Not through a link that took the entry's place meanwhile.
        ::fchmodat(AT_FDCWD, path, info->st_mode & 0700, AT_SYMLINK_NOFOLLOW);
    }
    return 0; // on with the walk whatever one entry gave
}

} // namespace

bool OwnFolder::make(const QString &path)
{
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    const QByteArray native = QFile::encodeName(clean);
    if (isFolder(native))
        return true;
    const QString parent = QFileInfo(clean).path();
    // The recursion ends at the root, whose cleaned path is its own parent.
    if (parent != clean && !make(parent))
        return false;
    // EEXIST still counts as success when a folder now stands there, for instance one made after
    // the check above.
    return ::mkdir(native.constData(), 0700) == 0 || (errno == EEXIST && isFolder(native));
}

void OwnFolder::restrict(const QString &root)
{
    ::nftw(QFile::encodeName(root).constData(), &restrictEntry, 16, FTW_PHYS | FTW_MOUNT);
}
