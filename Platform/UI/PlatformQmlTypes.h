#pragma once

// Objects of the platform that QML reaches through the app's properties (the window's settings
// store, notification centre and store review), declared for the engine and for qmllint.

#include "Platform/Notifications/NotificationCenter.h"
#include "Platform/Settings/SettingsStore.h"
#include "Platform/Store/StoreReview.h"

#include <QtQml/qqml.h>

/// A settings store, read and written through its methods.
struct SettingsStoreForeign
{
    Q_GADGET
    QML_FOREIGN(SettingsStore)
    QML_NAMED_ELEMENT(SettingsStore)
    QML_UNCREATABLE("Made by the app")
};

/// The notification centre behind the banners and the settings page.
struct NotificationCenterForeign
{
    Q_GADGET
    QML_FOREIGN(NotificationCenter)
    QML_NAMED_ELEMENT(NotificationCenter)
    QML_UNCREATABLE("Made by the app")
};

/// The store's rating prompt.
struct StoreReviewForeign
{
    Q_GADGET
    QML_FOREIGN(StoreReview)
    QML_NAMED_ELEMENT(StoreReview)
    QML_UNCREATABLE("Made by the app")
};
