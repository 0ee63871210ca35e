#pragma once

// Objects of the platform that QML reaches through the app's properties (the window's settings
// store, notification centre and store review) or makes itself (the photo picker's folder listing
// and picked items), and the values the alert queue hands its host, declared for the engine and
// for qmllint.

#include "Platform/Notifications/NotificationCenter.h"
#include "Platform/Photos/PhotoFolderModel.h"
#include "Platform/Photos/PhotosPickerItem.h"
#include "Platform/Settings/SettingsStore.h"
#include "Platform/Store/StoreReview.h"
#include "Platform/UI/AlertButton.h"
#include "Platform/UI/AlertRequest.h"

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

/// The photo picker's listing of a folder.
struct PhotoFolderModelForeign
{
    Q_GADGET
    QML_FOREIGN(PhotoFolderModel)
    QML_NAMED_ELEMENT(PhotoFolderModel)
};

/// Makes the picker's items readable in QML (`item.itemIdentifier`, `item.filePath`).
struct PhotosPickerItemForeign
{
    Q_GADGET
    QML_FOREIGN(PhotosPickerItem)
    QML_VALUE_TYPE(photosPickerItem)
};

/// The alert queue's requests and their buttons as the values QML reads (`request.title`,
/// `request.buttons[0].role`).
struct AlertRequestForeign
{
    Q_GADGET
    QML_FOREIGN(AlertRequest)
    QML_VALUE_TYPE(alertRequest)
    QML_UNCREATABLE("A request of an AlertQueue")
};
struct AlertButtonForeign
{
    Q_GADGET
    QML_FOREIGN(AlertButton)
    QML_VALUE_TYPE(alertButton)
    QML_UNCREATABLE("A button of an alert request")
};
