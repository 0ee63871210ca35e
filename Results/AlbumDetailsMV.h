#pragma once

#include "Core/Models/Album.h"
#include "Look/StatusScreenViewModel.h"

#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <optional>

/// Runs an album's details: follows the album's document while the screen is on screen, tells
/// what its status shows (badge, panel emoji, title and message, and the actions that fit),
/// requests training under the weekly quota, asks for notification permission (or opens the
/// system's notification settings) and writes the support mail.
///
/// The album is shown "pending" only after a training request that went through; the request's
/// spinner ends with the request whatever its outcome, so a later snapshot that brings "new" or
/// "failed" back shows the training button again.
class AlbumDetailsMV : public StatusScreenViewModel
{
    Q_OBJECT
    QML_ELEMENT
    /// The album shown: set by the screen, then replaced by every live update that carries the
    /// album. An empty Album while there is none (`hasAlbum` false); one without an id sets none.
    Q_PROPERTY(Album album READ album WRITE setAlbum NOTIFY albumChanged)
    Q_PROPERTY(bool hasAlbum READ hasAlbum NOTIFY albumChanged)
    /// "Request training" or "Retry training"; empty where the status offers no training.
    Q_PROPERTY(QString trainingButtonText READ trainingButtonText NOTIFY albumChanged)
    /// The training button (or its spinner) shows: status "new" or "failed".
    Q_PROPERTY(bool showsTrainingArea READ showsTrainingArea NOTIFY albumChanged)
    /// The support link shows: status "failed".
    Q_PROPERTY(bool showsSupportLink READ showsSupportLink NOTIFY albumChanged)
    /// "Browse themes" shows: status "trained".
    Q_PROPERTY(bool showsBrowseThemes READ showsBrowseThemes NOTIFY albumChanged)
    /// True from a tap on the training button until the request has ended.
    Q_PROPERTY(bool trainingRequested READ trainingRequested NOTIFY trainingRequestedChanged)

public:
    explicit AlbumDetailsMV(QObject *parent = nullptr);
    ~AlbumDetailsMV() override;

    /// What a status shows (badge "New", "In progress", "Ready", "Failed").
    [[nodiscard]] static StatusTexts statusTexts(Album::Status status);
    /// "Request training", "Retry training", or empty for the statuses that offer no training.
    [[nodiscard]] static QString trainingButtonText(Album::Status status);

    [[nodiscard]] Album album() const { return m_album.value_or(Album()); }
    void setAlbum(const Album &album);
    [[nodiscard]] bool hasAlbum() const { return m_album.has_value(); }

    [[nodiscard]] QString trainingButtonText() const;
    [[nodiscard]] bool showsTrainingArea() const;
    [[nodiscard]] bool showsSupportLink() const;
    [[nodiscard]] bool showsBrowseThemes() const;
    [[nodiscard]] bool trainingRequested() const { return m_trainingRequested; }

    /// Follows the album's document (one subscription at most). A document that is missing or
    /// does not decode, and a failed listener, change nothing.
    void appeared() override;
    /// The training button: checks the weekly quota, logs "trainingRequest" or "trainingLimit",
    /// and asks the hub to train; ignored while a request runs.
    Q_INVOKABLE void requestTraining();
    /// The support link: a mail naming the user and this album.
    Q_INVOKABLE void contactSupport();

Q_SIGNALS:
    void albumChanged();
    void trainingRequestedChanged();

protected:
    [[nodiscard]] StatusTexts statusTexts() const override;
    [[nodiscard]] std::optional<QList<QUrl>> photos() const override;

private:
    QCoro::Task<> runTrainingRequest(Album album);
    void markPending(const QString &albumId);
    void setTrainingRequested(bool requested);

    std::optional<Album> m_album;
    bool m_trainingRequested = false;
};
