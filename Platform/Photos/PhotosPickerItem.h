#pragma once

#include <QMetaType>
#include <QString>
#include <QUrl>

#include <optional>

/// One photo as chosen in the photo picker. Its identifier is the photo's identity: the
/// canonical path of the chosen file; absent when the picker could not tell.
/// Every confirmed choice is a new item, even of a file chosen before: the items of two choices
/// compare unequal (their `selection` differs) while their identifiers are equal.
struct PhotosPickerItem
{
    Q_GADGET
    /// The identifier as text; empty when absent.
    Q_PROPERTY(QString itemIdentifier READ itemIdentifierText CONSTANT)
    /// The chosen file as the picker gave it.
    Q_PROPERTY(QString filePath MEMBER filePath CONSTANT)
    /// The number of the choice.
    Q_PROPERTY(quint64 selection MEMBER selection CONSTANT)

public:
    std::optional<QString> itemIdentifier;
    /// Where the photo's data is read from.
    QString filePath;
    /// Tells choices apart: a new number for every choice made in this process; 0 for none.
    quint64 selection = 0;

    /// A new choice of the local file at `fileUrl`: identified by its canonical path (links
    /// resolved), or without identifier when the file does not exist.
    [[nodiscard]] static PhotosPickerItem fromChosenFile(const QUrl &fileUrl);

    [[nodiscard]] QString itemIdentifierText() const { return itemIdentifier.value_or(QString()); }

    friend bool operator==(const PhotosPickerItem &, const PhotosPickerItem &) = default;
};

Q_DECLARE_METATYPE(PhotosPickerItem)
