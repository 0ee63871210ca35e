#pragma once

#include <QAbstractListModel>
#include <QStringList>
#include <QUrl>

/// The entries of one folder for the photo picker (declared for QML in Platform/UI/PlatformQmlTypes.h): its folders, then its files whose names match
/// `nameFilters` (without regard to case), each group by name without regard to case; hidden
/// entries (names starting with ".") are left out. Only folders and regular files are listed,
/// links followed to what they name (PhotoFile::kindOf()): a FIFO, a device, a socket, a kernel
/// pseudo-file or a broken link is not, whatever its name. The folder is listed off the GUI
/// thread when it is set and again on refresh(); it is not watched.
class PhotoFolderModel : public QAbstractListModel
{
    Q_OBJECT
    /// The folder listed (a local file URL); any other lists nothing.
    Q_PROPERTY(QUrl folder READ folder WRITE setFolder NOTIFY folderChanged)
    /// The file-name patterns of the files listed ("*.jpg", ...); folders are always listed.
    Q_PROPERTY(QStringList nameFilters READ nameFilters WRITE setNameFilters NOTIFY nameFiltersChanged)
    /// Null without a folder, Loading while it is listed, then Ready.
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Status {
        Null,
        Ready,
        Loading
    };
    Q_ENUM(Status)
    enum Role {
        FileNameRole = Qt::UserRole + 1,
        FileUrlRole,
        FileIsDirRole
    };

    struct Entry
    {
        QString name;
        bool isFolder = false;
        friend bool operator==(const Entry &, const Entry &) = default;
    };

    explicit PhotoFolderModel(QObject *parent = nullptr);

    [[nodiscard]] QUrl folder() const { return m_folder; }
    void setFolder(const QUrl &folder);
    [[nodiscard]] QStringList nameFilters() const { return m_nameFilters; }
    void setNameFilters(const QStringList &filters);
    [[nodiscard]] Status status() const { return m_status; }
    [[nodiscard]] int count() const { return int(m_entries.size()); }

    /// Lists the folder again (a photo added meanwhile shows).
    Q_INVOKABLE void refresh();
    /// The value of the role named `role` ("fileName", "fileUrl", "fileIsDir") at `index`;
    /// undefined out of range.
    Q_INVOKABLE [[nodiscard]] QVariant get(int index, const QString &role) const;

    /// The entries of the folder at `path` in the model's order; blocking, for any thread.
    [[nodiscard]] static QList<Entry> list(const QString &path, const QStringList &nameFilters);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void folderChanged();
    void nameFiltersChanged();
    void statusChanged();
    void countChanged();

private:
    void reload(bool clear);
    void setEntries(QList<Entry> entries);
    void setStatus(Status status);

    QUrl m_folder;
    QStringList m_nameFilters;
    Status m_status = Null;
    QList<Entry> m_entries;
    quint64 m_listing = 0; // the listing whose result is awaited; older ones are dropped
};
