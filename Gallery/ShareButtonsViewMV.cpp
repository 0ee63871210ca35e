/*
 * Holds the image and PNG data handed down from the viewer. A tap logs the share event with a type
 * mapped from its target. The sheet target then raises shareSheetPresented; each other target
 * launches an unawaited coroutine that calls the hub's service for that target. The coroutine
 * receives the hub pointer and a copy of the image rather than the view model, so it can finish
 * after the view model is gone.
 */
#include "Gallery/ShareButtonsViewMV.h"

#include "Core/Hub/BrivelManager.h"
#include "Core/Managers/AnalyticsManager.h"
#include "Core/Services/InstagramService.h"
#include "Core/Services/SnapService.h"
#include "Core/Services/TikTokService.h"

#include <QCoro/QCoroTask>

#include <exception>

namespace {

AnalyticsManager::ShareType shareType(ShareButtonsViewMV::Target target)
{
    switch (target) {
    case ShareButtonsViewMV::Snapchat: return AnalyticsManager::ShareType::snapchat;
    case ShareButtonsViewMV::TikTok: return AnalyticsManager::ShareType::tiktok;
    case ShareButtonsViewMV::Instagram: return AnalyticsManager::ShareType::instagram;
    case ShareButtonsViewMV::ShareSheet: break;
    }
    // The share sheet and any value outside the enumeration are logged as other.
    return AnalyticsManager::ShareType::other;
}

// The services live as long as the hub, past any viewer; a share keeps only its image.
QCoro::Task<> shareTo(BrivelManager *hub, ShareButtonsViewMV::Target target, QImage image)
{
    try {
        switch (target) {
        case ShareButtonsViewMV::Snapchat: co_await hub->snapService().shareSticker(std::move(image)); break;
        case ShareButtonsViewMV::TikTok: co_await hub->tikTokService().share(std::move(image)); break;
        case ShareButtonsViewMV::Instagram: co_await hub->instagramService().share(std::move(image)); break;
        case ShareButtonsViewMV::ShareSheet: break;
        }
    } catch (const std::exception &) {
        // Fire-and-forget by design: the user sees the other app or its absence, and a failed
        // share leaves no message, log line or retry behind.
    }
}

} // namespace

ShareButtonsViewMV::ShareButtonsViewMV(QObject *parent)
    : ScreenViewModel(parent)
{
}

ShareButtonsViewMV::~ShareButtonsViewMV() = default;

void ShareButtonsViewMV::setImage(const QImage &image)
{
    // Compared by cache key, so setting the same image again emits nothing, while a different
    // image object with the same pixels still emits.
    if (m_image.cacheKey() == image.cacheKey())
        return;
    m_image = image;
    Q_EMIT imageChanged();
}

void ShareButtonsViewMV::setImagePng(const QByteArray &png)
{
    // The shared-buffer check avoids a byte comparison when the same data is set again; equal
    // bytes emit nothing in either case.
    if (m_imagePng.isSharedWith(png) || m_imagePng == png)
        return;
    m_imagePng = png;
    Q_EMIT imageChanged();
}

void ShareButtonsViewMV::setShareSheetPresented(bool presented)
{
    if (m_shareSheetPresented == presented)
        return;
    m_shareSheetPresented = presented;
    Q_EMIT shareSheetPresentedChanged();
}

QVariantList ShareButtonsViewMV::shareSheetItems() const
{
    // Without PNG data the sheet gets an empty list rather than an empty item.
    if (m_imagePng.isEmpty())
        return {};
    return {QVariant(m_imagePng)};
}

void ShareButtonsViewMV::share(Target target)
{
    // Readiness depends on the target: the sheet needs PNG data and the services need the image,
    // so a tap can be ready for one target and not another.
    const bool ready = target == ShareSheet ? !m_imagePng.isEmpty() : !m_image.isNull();
    // Without analytics nothing happens, the sheet included, so every share that runs has been
    // logged; the hub is required only for the service targets.
    if (!ready || !analytics() || (target != ShareSheet && !manager()))
        return;
    analytics()->logShare(shareType(target));
    if (target == ShareSheet)
        setShareSheetPresented(true);
    else
        shareTo(manager(), target, m_image);
}
