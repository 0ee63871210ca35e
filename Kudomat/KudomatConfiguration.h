#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>

/// What a host app tells the rate-the-app flow: its icon and name, its store id, the credits
/// offered and how they are granted, and where feedback mail goes. Made by the host; the flow
/// only reads it. QML passes it on as it is (its fields are read-only there).
class KudomatConfiguration
{
    Q_GADGET
    QML_VALUE_TYPE(kudomatConfiguration)
    /// The host app's icon (an image address), shown 60 by 60 on three steps.
    Q_PROPERTY(QUrl appIcon MEMBER appIcon CONSTANT)
    /// The host app's name, in three step texts and in the feedback mail's subject.
    Q_PROPERTY(QString appName MEMBER appName CONSTANT)
    /// The host app's store id (digits; may be empty), in the path of the store's write-review page.
    Q_PROPERTY(QString appIdentifier MEMBER appIdentifier CONSTANT)
    /// How many credits the thanks step offers; may be 0 or negative.
    Q_PROPERTY(qint64 numberOfCredits MEMBER numberOfCredits CONSTANT)
    /// What the credits are called ("coins").
    Q_PROPERTY(QString creditsName MEMBER creditsName CONSTANT)

public:
    /// Grants the offered credits; cannot fail, its end is not waited for.
    using RewardAction = std::function<QCoro::Task<>()>;

    QUrl appIcon;
    QString appName;
    QString appIdentifier;
    qint64 numberOfCredits = 0;
    QString creditsName;
    /// The recipient of the feedback mail.
    QString supportEmail;
    /// Run once per flow, when the user says they love the app; none: nothing is granted.
    RewardAction rewardAction;
};
