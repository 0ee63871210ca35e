#pragma once

#include <QMetaType>
#include <QString>
#include <QUrl>

#include <optional>

/// One photo chosen in the photo picker. Every confirmed choice is a new item, even of a file
/// chosen before: items of two choices compare unequal, while their identifiers are equal.
class PhotoPickerItem
{
    Q_GADGET
    /// The photo's identity: the file's canonical path; empty when the item has none.
    Q_PROPERTY(QString itemIdentifier READ itemIdentifierText CONSTANT)
    /// The chosen file as the picker gave it.
    Q_PROPERTY(QString filePath READ filePath CONSTANT)

public:
    PhotoPickerItem() = default;
    /// @param itemIdentifier the identity (absent: none); @param selection number of the choice.
    PhotoPickerItem(std::optional<QString> itemIdentifier, QString filePath, quint64 selection);

    /// A new choice of the local file at `fileUrl`. Its identifier is the canonical path (links
    /// resolved), or absent when the file does not exist.
    [[nodiscard]] static PhotoPickerItem fromChosenFile(const QUrl &fileUrl);

    [[nodiscard]] const std::optional<QString> &itemIdentifier() const { return m_itemIdentifier; }
    [[nodiscard]] QString itemIdentifierText() const { return m_itemIdentifier.value_or(QString()); }
    [[nodiscard]] const QString &filePath() const { return m_filePath; }
    /// Tells choices apart: a new number for every choice made in this process.
    [[nodiscard]] quint64 selection() const { return m_selection; }

    friend bool operator==(const PhotoPickerItem &, const PhotoPickerItem &) = default;

private:
    std::optional<QString> m_itemIdentifier;
    QString m_filePath;
    quint64 m_selection = 0;
};

Q_DECLARE_METATYPE(PhotoPickerItem)
