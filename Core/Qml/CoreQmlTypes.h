#pragma once

// The C++ types of the QML module Brivel.Core, declared for the engine and for qmllint without
// touching the classes themselves: the hub, the three managers and the link opener as singletons
// (their objects come from registerCoreSingletons()), and the types their properties and the
// screens' view models hand to QML.

#include "Core/Hub/BrivelManager.h"
#include "Core/Lists/AlbumListModel.h"
#include "Core/Lists/CollectionListModel.h"
#include "Core/Lists/GenerationListModel.h"
#include "Core/Lists/RecordListModel.h"
#include "Core/Lists/ThemeListModel.h"
#include "Core/Managers/AdjustManager.h"
#include "Core/Managers/AnalyticsManager.h"
#include "Core/Managers/LinkOpener.h"
#include "Core/Managers/NotificationManager.h"
#include "Core/Presentation/BrivelAlert.h"
#include "Core/Presentation/ViewContext.h"
#include "Core/Services/UserDefaultsService.h"

#include <QtQml/qqml.h>

class QJSEngine;
class QQmlEngine;

/// `BrivelManager` in QML: the hub the app built.
struct BrivelManagerSingleton
{
    Q_GADGET
    QML_FOREIGN(BrivelManager)
    QML_NAMED_ELEMENT(BrivelManager)
    QML_SINGLETON
public:
    static BrivelManager *create(QQmlEngine *, QJSEngine *);
};

/// `NotificationManager` in QML: the app's notification permission and opened notifications.
struct NotificationManagerSingleton
{
    Q_GADGET
    QML_FOREIGN(NotificationManager)
    QML_NAMED_ELEMENT(NotificationManager)
    QML_SINGLETON
public:
    static NotificationManager *create(QQmlEngine *, QJSEngine *);
};

/// `AdjustManager` in QML: install attribution and the tracking prompt.
struct AdjustManagerSingleton
{
    Q_GADGET
    QML_FOREIGN(AdjustManager)
    QML_NAMED_ELEMENT(AdjustManager)
    QML_SINGLETON
public:
    static AdjustManager *create(QQmlEngine *, QJSEngine *);
};

/// `AnalyticsManager` in QML: the screens' analytics events.
struct AnalyticsManagerSingleton
{
    Q_GADGET
    QML_FOREIGN(AnalyticsManager)
    QML_NAMED_ELEMENT(AnalyticsManager)
    QML_SINGLETON
public:
    static AnalyticsManager *create(QQmlEngine *, QJSEngine *);
};

/// `LinkOpener` in QML: opens pages, the support mail and the notification settings.
struct LinkOpenerSingleton
{
    Q_GADGET
    QML_FOREIGN(LinkOpener)
    QML_NAMED_ELEMENT(LinkOpener)
    QML_SINGLETON
public:
    static LinkOpener *create(QQmlEngine *, QJSEngine *);
};

/// The services the hub hands to screens, read through its properties only.
struct UserDefaultsServiceForeign
{
    Q_GADGET
    QML_FOREIGN(UserDefaultsService)
    QML_NAMED_ELEMENT(UserDefaultsService)
    QML_UNCREATABLE("Read through BrivelManager.userDefaultsService")
};

/// The list models, made by the screens' view models.
struct RecordListModelForeign
{
    Q_GADGET
    QML_FOREIGN(RecordListModel)
    QML_NAMED_ELEMENT(RecordListModel)
    QML_UNCREATABLE("Made by a view model")
};
struct AlbumListModelForeign
{
    Q_GADGET
    QML_FOREIGN(AlbumListModel)
    QML_NAMED_ELEMENT(AlbumListModel)
    QML_UNCREATABLE("Made by a view model")
};
struct CollectionListModelForeign
{
    Q_GADGET
    QML_FOREIGN(CollectionListModel)
    QML_NAMED_ELEMENT(CollectionListModel)
    QML_UNCREATABLE("Made by a view model")
};
struct GenerationListModelForeign
{
    Q_GADGET
    QML_FOREIGN(GenerationListModel)
    QML_NAMED_ELEMENT(GenerationListModel)
    QML_UNCREATABLE("Made by a view model")
};
struct ThemeListModelForeign
{
    Q_GADGET
    QML_FOREIGN(ThemeListModel)
    QML_NAMED_ELEMENT(ThemeListModel)
    QML_UNCREATABLE("Made by a view model")
};

/// The records and the alert as the values QML reads (`album.name`, `alert.title`).
struct AlbumForeign
{
    Q_GADGET
    QML_FOREIGN(Album)
    QML_VALUE_TYPE(album)
    QML_UNCREATABLE("A record of the hub")
};
struct CollectionForeign
{
    Q_GADGET
    QML_FOREIGN(Collection)
    QML_VALUE_TYPE(collection)
    QML_UNCREATABLE("A record of the hub")
};
struct GenerationForeign
{
    Q_GADGET
    QML_FOREIGN(Generation)
    QML_VALUE_TYPE(generation)
    QML_UNCREATABLE("A record of the hub")
};
struct ThemeForeign
{
    Q_GADGET
    QML_FOREIGN(Theme)
    QML_VALUE_TYPE(theme)
    QML_UNCREATABLE("A record of the hub")
};
struct BrivelAlertForeign
{
    Q_GADGET
    QML_FOREIGN(BrivelAlert)
    QML_VALUE_TYPE(brivelAlert)
    QML_UNCREATABLE("An alert of a view model")
};
struct ViewContextForeign
{
    Q_GADGET
    QML_FOREIGN(ViewContext)
    QML_VALUE_TYPE(viewContext)
    QML_UNCREATABLE("Where an album card is shown, from its screen's view model")
};
