#pragma once

#include <functional>

class AdjustManager;
class AnalyticsManager;
class BrivelManager;
class LinkOpener;
class NotificationManager;

/// The objects behind the singletons of the QML module Brivel.Core: the ones the app (or a test)
/// built. Any of them may be null where nothing of QML reads it.
struct CoreSingletons
{
    BrivelManager *brivelManager = nullptr;
    NotificationManager *notificationManager = nullptr;
    AdjustManager *adjustManager = nullptr;
    AnalyticsManager *analyticsManager = nullptr;
    LinkOpener *linkOpener = nullptr;
};

/// Makes `objects` the singletons of Brivel.Core in every QML engine that first reads them from
/// now on. The caller keeps them alive as long as an engine may use them; no engine deletes them.
void registerCoreSingletons(const CoreSingletons &objects);
/// The same, with the objects asked of `source` once per engine, as that engine first reads one
/// of them (a test that relaunches the app with each engine).
void registerCoreSingletons(std::function<CoreSingletons()> source);
