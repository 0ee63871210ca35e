#pragma once

#include "Core/Hub/QuotaCheck.h"
#include "Core/Presentation/ScreenViewModel.h"
#include "Platform/Reactive/Cancellable.h"
#include "Platform/Reactive/Publisher.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <optional>

class BrivelAlertState;
Q_MOC_INCLUDE("Look/BrivelAlertState.h")

/// The base of the two status screens' view models (an album's details, a generation): a record
/// followed through its document while the screen is on screen, the status it shows (badge and
/// panel texts), its photo grid, the "Enable Notifications" button and the screen's alert. Every
/// status property changes with `statusChanged`.
class StatusScreenViewModel : public ScreenViewModel
{
    Q_OBJECT
    QML_ANONYMOUS
    /// The badge's text; empty while there is no record.
    Q_PROPERTY(QString badgeText READ badgeText NOTIFY statusChanged)
    /// The status panel's emoji, title and message, shown as they are; empty where the status has none.
    Q_PROPERTY(QString panelEmoji READ panelEmoji NOTIFY statusChanged)
    Q_PROPERTY(QString panelTitle READ panelTitle NOTIFY statusChanged)
    Q_PROPERTY(QString panelMessage READ panelMessage NOTIFY statusChanged)
    /// The photo grid shows: the record has its list of images (an empty one included).
    Q_PROPERTY(bool showsPhotos READ showsPhotos NOTIFY statusChanged)
    /// The grid's images, in order; empty when there are none.
    Q_PROPERTY(QList<QUrl> images READ images NOTIFY statusChanged)
    /// "Enable Notifications" shows: the permission status is known and is not authorised.
    Q_PROPERTY(bool showsNotificationButton READ showsNotificationButton NOTIFY notificationStatusChanged)
    /// The screen's alert.
    Q_PROPERTY(BrivelAlertState *alertState READ alertState CONSTANT)
    /// True while the record's document is followed.
    Q_PROPERTY(bool following READ following NOTIFY followingChanged)

public:
    explicit StatusScreenViewModel(QObject *parent = nullptr);
    ~StatusScreenViewModel() override;

    /// What a status shows; the texts are shown as they are.
    struct StatusTexts
    {
        QString badge;
        QString emoji;
        QString title;
        QString message;
    };

    [[nodiscard]] QString badgeText() const { return statusTexts().badge; }
    [[nodiscard]] QString panelEmoji() const { return statusTexts().emoji; }
    [[nodiscard]] QString panelTitle() const { return statusTexts().title; }
    [[nodiscard]] QString panelMessage() const { return statusTexts().message; }
    [[nodiscard]] bool showsPhotos() const { return photos().has_value(); }
    [[nodiscard]] QList<QUrl> images() const { return photos().value_or(QList<QUrl>()); }
    [[nodiscard]] bool showsNotificationButton() const { return notificationsNotAuthorized(); }
    [[nodiscard]] BrivelAlertState *alertState() const { return m_alertState; }
    [[nodiscard]] bool following() const { return !m_cancellables.isEmpty(); }
    /// Live subscriptions held: 1 while followed, else 0.
    [[nodiscard]] int subscriptionCount() const { return int(m_cancellables.size()); }
    /// How long a quota check waits for the user's records to load before the quota counts as
    /// unknown (`quotaWait` unless set).
    void setQuotaWait(std::chrono::milliseconds wait) { m_quotaWait = wait; }

    /// Drops the subscription.
    void disappeared() override;
    /// "Enable Notifications": asks for permission; when it is not granted, opens the system's
    /// notification settings for the app.
    Q_INVOKABLE void enableNotifications();

Q_SIGNALS:
    void statusChanged();
    void followingChanged();

protected:
    /// The texts of the status shown.
    [[nodiscard]] virtual StatusTexts statusTexts() const = 0;
    /// The grid's images; absent when the record has no list of them.
    [[nodiscard]] virtual std::optional<QList<QUrl>> photos() const = 0;
    [[nodiscard]] std::chrono::milliseconds quotaWaitTime() const { return m_quotaWait; }

    /// Follows `document` in place of any earlier subscription: each present value goes to
    /// `show`. An absent value changes nothing; a failed listener counts as one absent value and
    /// goes to `ended` (the last record stays on screen).
    template<typename T>
    void follow(const Reactive::Publisher<std::optional<T>> &document, std::function<void(const T &)> show,
                std::function<void(const ServiceError &)> ended = {})
    {
        m_cancellables.clear();
        QPointer self(this);
        m_cancellables.insert(document.sink(
            [self, show = std::move(show)](const std::optional<T> &value) {
                if (self && value)
                    show(*value);
            },
            [self, ended = std::move(ended)](const Reactive::Completion &completion) {
                if (self && completion && ended)
                    ended(*completion);
            }));
        Q_EMIT followingChanged();
    }

private:
    BrivelAlertState *m_alertState;
    std::chrono::milliseconds m_quotaWait = quotaWait;
    Reactive::CancellableSet m_cancellables;
};
