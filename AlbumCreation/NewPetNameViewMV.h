#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class AlbumBuilderModel;
Q_MOC_INCLUDE("AlbumCreation/AlbumBuilderModel.h")

/// The name page: keeps the typed name to at most `MaxCharacters` user-perceived characters
/// (grapheme clusters: an emoji or a letter with its marks is one), copies it into the album and
/// counts it. The name is not trimmed: spaces count. Once the album is saved its name stays.
class NewPetNameViewMV : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    /// The album whose name this page writes; the page starts from its name when set.
    Q_PROPERTY(AlbumBuilderModel *album READ album WRITE setAlbum NOTIFY albumChanged)
    /// The text of the name field: always at most `MaxCharacters` characters.
    Q_PROPERTY(QString petName READ petName WRITE setPetName NOTIFY petNameChanged)
    /// "12/30 characters".
    Q_PROPERTY(QString counterText READ counterText NOTIFY petNameChanged)
    /// True once the name holds `MaxCharacters` characters (the counter turns red).
    Q_PROPERTY(bool atLimit READ atLimit NOTIFY petNameChanged)
    /// The field's placeholder (the English text of "new_album_placeholder").
    Q_PROPERTY(QString placeholder READ placeholder CONSTANT)
    /// False once the album is saved: the name is fixed then.
    Q_PROPERTY(bool editable READ editable NOTIFY editableChanged)
    /// Why the name cannot change; shown while it is not editable.
    Q_PROPERTY(QString lockedReason READ lockedReason CONSTANT)

public:
    static constexpr int MaxCharacters = 30;

    explicit NewPetNameViewMV(QObject *parent = nullptr);

    [[nodiscard]] AlbumBuilderModel *album() const;
    void setAlbum(AlbumBuilderModel *album);
    [[nodiscard]] QString petName() const { return m_petName; }
    /// Keeps the first `MaxCharacters` characters of `text` and writes them into the album; once
    /// the album is saved it keeps the saved name instead.
    void setPetName(const QString &text);
    [[nodiscard]] QString counterText() const;
    [[nodiscard]] bool atLimit() const { return m_count >= MaxCharacters; }
    [[nodiscard]] QString placeholder() const;
    [[nodiscard]] bool editable() const;
    [[nodiscard]] QString lockedReason() const;

    /// The number of user-perceived characters of `text`.
    [[nodiscard]] static int characterCount(const QString &text);
    /// The first `count` user-perceived characters of `text` (all of it when it is not longer).
    [[nodiscard]] static QString leftCharacters(const QString &text, int count);

Q_SIGNALS:
    void albumChanged();
    void petNameChanged();
    void editableChanged();

private:
    QPointer<AlbumBuilderModel> m_album;
    QString m_petName;
    int m_count = 0;
};
