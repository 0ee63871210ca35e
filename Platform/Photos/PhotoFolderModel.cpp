/*
 * Lists one folder into a flat list model off the GUI thread. Setting the folder or filters, and
 * refresh(), all go through reload(). It numbers the listing, sets Loading and runs the static
 * list() on a worker. The result comes back on the model's thread and replaces the entries only if
 * no newer listing has started since. list() learns what each name is from PhotoFile::kindOf(), so
 * nothing is opened, and sorts folders before files. setEntries() and setStatus() emit only when
 * something changes.
 */
#include "Platform/Photos/PhotoFolderModel.h"

#include "Platform/Photos/PhotoFile.h"

#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>
#include <QtConcurrent>

#include <algorithm>

using namespace Qt::StringLiterals;

PhotoFolderModel::PhotoFolderModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void PhotoFolderModel::setFolder(const QUrl &folder)
{
    if (folder == m_folder)
        return;
    m_folder = folder;
    Q_EMIT folderChanged();
    reload(true);
}

void PhotoFolderModel::setNameFilters(const QStringList &filters)
{
    if (filters == m_nameFilters)
        return;
    m_nameFilters = filters;
    Q_EMIT nameFiltersChanged();
    reload(false);
}

void PhotoFolderModel::refresh()
{
    reload(false);
}

void PhotoFolderModel::reload(bool clear)
{
    // A result whose number no longer matches m_listing is dropped, so a quick change of folder
    // cannot show an older listing.
    const quint64 listing = ++m_listing;
    // Only a new folder clears at once; a filter change or refresh keeps the old entries shown
    // until the new ones arrive.
    if (clear)
        setEntries({});
    if (!m_folder.isLocalFile()) {
        setEntries({});
        setStatus(Null);
        return;
    }
    setStatus(Loading);
    QtConcurrent::run(&PhotoFolderModel::list, m_folder.toLocalFile(), m_nameFilters)
        .then(this, [this, listing](QList<Entry> entries) {
            if (listing != m_listing)
                return;
            setEntries(std::move(entries));
            setStatus(Ready);
        });
}

QList<PhotoFolderModel::Entry> PhotoFolderModel::list(const QString &path, const QStringList &nameFilters)
{
    QList<QRegularExpression> patterns;
    for (const QString &filter : nameFilters) {
        patterns.append(QRegularExpression(QRegularExpression::wildcardToRegularExpression(filter),
                                           QRegularExpression::CaseInsensitiveOption));
    }
    // With no filters, any_of over an empty list is false, so only folders are listed.
    const auto matches = [&patterns](const QString &name) {
        return std::any_of(patterns.cbegin(), patterns.cend(),
                           [&name](const QRegularExpression &pattern) { return pattern.match(name).hasMatch(); });
    };

    QList<Entry> entries;
    // Names only: what each one is comes from PhotoFile, which never opens it.
    QDirIterator it(path, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QString name = it.fileName();
        if (name.startsWith(u'.'))
            continue;
        const PhotoFile::Kind kind = PhotoFile::kindOf(it.filePath());
        if (kind == PhotoFile::Kind::Folder)
            entries.append({name, true});
        else if (kind == PhotoFile::Kind::File && matches(name))
            entries.append({name, false});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        if (a.isFolder != b.isFolder)
            return a.isFolder;
        const int order = a.name.compare(b.name, Qt::CaseInsensitive);
        // Names equal without regard to case fall back to a case-sensitive comparison, so the
        // order is total: "A.jpg" comes before "a.jpg".
        return order != 0 ? order < 0 : a.name < b.name;
    });
    return entries;
}

void PhotoFolderModel::setEntries(QList<Entry> entries)
{
    // Two empty lists skip the reset, so repeated clears emit nothing.
    if (entries.isEmpty() && m_entries.isEmpty())
        return;
    const bool countChanges = entries.size() != m_entries.size();
    beginResetModel();
    m_entries = std::move(entries);
    endResetModel();
    if (countChanges)
        Q_EMIT countChanged();
}

void PhotoFolderModel::setStatus(Status status)
{
    if (status == m_status)
        return;
    m_status = status;
    Q_EMIT statusChanged();
}

int PhotoFolderModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant PhotoFolderModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size())
        return {};
    const Entry &entry = m_entries.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case FileNameRole: return entry.name;
    // Built from the current folder, so the URL names the entry inside it.
    case FileUrlRole: return QUrl::fromLocalFile(QDir(m_folder.toLocalFile()).filePath(entry.name));
    case FileIsDirRole: return entry.isFolder;
    default: return {};
    }
}

QHash<int, QByteArray> PhotoFolderModel::roleNames() const
{
    return {{FileNameRole, "fileName"}, {FileUrlRole, "fileUrl"}, {FileIsDirRole, "fileIsDir"}};
}

// Finds the role by name among roleNames(). An unknown name gives an invalid QVariant, and so does
// an index out of range, because index() is then invalid and data() rejects it.
QVariant PhotoFolderModel::get(int index, const QString &role) const
{
    const QByteArray name = role.toUtf8();
    const QHash<int, QByteArray> roles = roleNames();
    for (auto it = roles.cbegin(); it != roles.cend(); ++it) {
        if (it.value() == name)
            return data(this->index(index), it.key());
    }
    return {};
}
