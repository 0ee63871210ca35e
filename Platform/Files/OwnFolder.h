#pragma once

#include <QString>

/// The app's own folders (its data folder and what is below it), kept owner-only.
class OwnFolder
{
public:
    /// Makes `path` and its missing parents, each one made owner-only (0700). True when a folder
    /// (or a link to one) is there afterwards.
    static bool make(const QString &path);

    /// Takes group and other users' rights away from `root` and from every folder and file of
    /// this user below it (folders become 0700, files 0600 or 0700), as an earlier version left
    /// them readable. Links are not followed, nor other file systems entered; entries of other
    /// users are left. It visits every entry: run it on a worker where the folder may be large.
    static void restrict(const QString &root);
};
