#pragma once

#include "Core/Hub/QuotaCheck.h"
#include "Core/Models/Album.h"
#include "Look/ScreenViewModel.h"
#include "Platform/Reactive/Cancellable.h"

#include <QList>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <chrono>
#include <optional>

class BrivelAlertState;
Q_MOC_INCLUDE("Look/BrivelAlertState.h")

/// Runs an album's details: follows the album's document while the screen is on screen, tells
/// what its status shows (badge, emoji, title, message and the actions that fit), requests
/// training under the weekly quota, asks for notification permission (or opens the system's
/// notification settings) and writes the support mail.
///
/// The album is shown "pending" only after a training request that went through; the request's
/// spinner ends with the request whatever its outcome, so a later snapshot that brings "new" or
/// "failed" back shows the training button again.
class AlbumDetailsMV : public ScreenViewModel
{
    Q_OBJECT
    QML_ELEMENT
    /// The album shown (an Album value); null while there is none. Set by the screen, then
    /// replaced by every live update that carries the album.
    Q_PROPERTY(QVariant album READ albumValue WRITE setAlbumValue NOTIFY albumChanged)
    Q_PROPERTY(bool hasAlbum READ hasAlbum NOTIFY albumChanged)
    /// The status texts: badge ("New", "In progress", "Ready", "Failed"), emoji, title, message.
    Q_PROPERTY(QString badgeText READ badgeText NOTIFY albumChanged)
    Q_PROPERTY(QString emoji READ emoji NOTIFY albumChanged)
    Q_PROPERTY(QString statusTitle READ statusTitle NOTIFY albumChanged)
    Q_PROPERTY(QString statusMessage READ statusMessage NOTIFY albumChanged)
    /// "Request training" or "Retry training"; empty where the status offers no training.
    Q_PROPERTY(QString trainingButtonText READ trainingButtonText NOTIFY albumChanged)
    /// The training button (or its spinner) shows: status "new" or "failed".
    Q_PROPERTY(bool showsTrainingArea READ showsTrainingArea NOTIFY albumChanged)
    /// The support link shows: status "failed".
    Q_PROPERTY(bool showsSupportLink READ showsSupportLink NOTIFY albumChanged)
    /// "Browse themes" shows: status "trained".
    Q_PROPERTY(bool showsBrowseThemes READ showsBrowseThemes NOTIFY albumChanged)
    /// The photo grid shows: the album has an "image_urls" field (an empty one included).
    Q_PROPERTY(bool showsPhotos READ showsPhotos NOTIFY albumChanged)
    /// The photos' addresses that parse, in order.
    Q_PROPERTY(QList<QUrl> images READ images NOTIFY albumChanged)
    /// "Enable Notifications" shows: the permission status is known and is not authorised.
    Q_PROPERTY(bool showsNotificationButton READ showsNotificationButton NOTIFY notificationStatusChanged)
    /// True from a tap on the training button until the request has ended.
    Q_PROPERTY(bool trainingRequested READ trainingRequested NOTIFY trainingRequestedChanged)
    /// The screen's alert: the weekly limit, or the catch-all when the quota cannot be told.
    Q_PROPERTY(BrivelAlertState *alertState READ alertState CONSTANT)
    /// Live subscriptions held: 1 while the screen is on screen with an album, else 0.
    Q_PROPERTY(int subscriptionCount READ subscriptionCount NOTIFY subscriptionCountChanged)

public:
    explicit AlbumDetailsMV(QObject *parent = nullptr);
    ~AlbumDetailsMV() override;

    /// What a status shows; the texts are shown as they are.
    struct StatusTexts
    {
        QString badge;
        QString emoji;
        QString title;
        QString message;
        /// Empty for the statuses that offer no training.
        QString trainingButton;
    };
    [[nodiscard]] static StatusTexts statusTexts(Album::Status status);

    [[nodiscard]] const std::optional<Album> &album() const { return m_album; }
    void setAlbum(std::optional<Album> album);
    [[nodiscard]] QVariant albumValue() const;
    /// Takes an Album value; anything else (null included) clears the album.
    void setAlbumValue(const QVariant &value);
    [[nodiscard]] bool hasAlbum() const { return m_album.has_value(); }

    [[nodiscard]] QString badgeText() const;
    [[nodiscard]] QString emoji() const;
    [[nodiscard]] QString statusTitle() const;
    [[nodiscard]] QString statusMessage() const;
    [[nodiscard]] QString trainingButtonText() const;
    [[nodiscard]] bool showsTrainingArea() const;
    [[nodiscard]] bool showsSupportLink() const;
    [[nodiscard]] bool showsBrowseThemes() const;
    [[nodiscard]] bool showsPhotos() const;
    [[nodiscard]] QList<QUrl> images() const;
    [[nodiscard]] bool showsNotificationButton() const;
    [[nodiscard]] bool trainingRequested() const { return m_trainingRequested; }
    [[nodiscard]] BrivelAlertState *alertState() const { return m_alertState; }
    [[nodiscard]] int subscriptionCount() const { return int(m_cancellables.size()); }
    /// How long a training request waits for the user's albums to load before the quota counts
    /// as unknown (`quotaWait` unless set).
    void setQuotaWait(std::chrono::milliseconds wait) { m_quotaWait = wait; }

    /// Follows the album's document (one subscription at most). A document that is missing or
    /// does not decode, and a failed listener, change nothing.
    void appeared() override;
    /// Drops the subscription.
    void disappeared() override;
    /// The training button: checks the weekly quota, logs "trainingRequest" or "trainingLimit",
    /// and asks the hub to train; ignored while a request runs.
    Q_INVOKABLE void requestTraining();
    /// "Enable Notifications": asks for permission; when it is not granted, opens the system's
    /// notification settings for the app.
    Q_INVOKABLE void enableNotifications();
    /// The support link: a mail naming the user and this album.
    Q_INVOKABLE void contactSupport();

Q_SIGNALS:
    void albumChanged();
    void trainingRequestedChanged();
    void subscriptionCountChanged();

private:
    QCoro::Task<> runTrainingRequest(Album album);
    void markPending(const QString &albumId);
    void setTrainingRequested(bool requested);
    [[nodiscard]] std::optional<StatusTexts> currentTexts() const;

    BrivelAlertState *m_alertState;
    std::optional<Album> m_album;
    bool m_trainingRequested = false;
    std::chrono::milliseconds m_quotaWait = quotaWait;
    Reactive::CancellableSet m_cancellables;
};
