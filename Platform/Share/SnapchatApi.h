#pragma once

#include "Platform/Errors/ServiceError.h"
#include "Platform/Share/SnapContent.h"

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class Pasteboard;
class UrlOpener;

/// Stand-in of the Snapchat sticker kit's API object, made once the kit is initialised. Sending
/// does what this device can: the sticker goes on the pasteboard as PNG data (local to this
/// device, removed after five minutes), then the kit asks to open Snapchat's share address, and
/// since Snapchat does not run here the send fails with the kit's error.
class SnapchatApi
{
public:
    /// Called once, later, on the GUI thread: no error, or the kit's error.
    using Completion = std::function<void(std::optional<ServiceError> error)>;

    /// The pasteboard type of the sticker's PNG data.
    static constexpr const char16_t *stickerType = u"com.snapchat.kit.sticker";
    /// The address the kit opens to hand the content to Snapchat.
    static constexpr const char16_t *shareAddress = u"snapchat://creativekit/share";

    /// Error codes of the kit (domain "snapchat").
    enum ErrorCode {
        kitNotInitialized = 1,
        noStickerImage = 2,
        snapchatNotInstalled = 3,
        openFailed = 4
    };

    /// Initialises the kit; an API object may be made afterwards.
    static void initializeKit() { s_initialized = true; }
    [[nodiscard]] static bool isKitInitialized() { return s_initialized; }

    /// Over the system pasteboard and the desktop's opener.
    SnapchatApi();
    /// Over `pasteboard` (where the sticker goes) and `opener` (which is asked for Snapchat).
    SnapchatApi(std::unique_ptr<Pasteboard> pasteboard, std::unique_ptr<UrlOpener> opener);
    virtual ~SnapchatApi();

    /// Starts sending `content` to Snapchat; `completion` is called exactly once.
    virtual void startSending(SnapContent content, Completion completion);

    /// Where the kit puts stickers.
    [[nodiscard]] Pasteboard &pasteboard() const { return *m_pasteboard; }
    /// What the kit asks whether Snapchat is there.
    [[nodiscard]] UrlOpener &opener() const { return *m_opener; }

private:
    QCoro::Task<> send(SnapContent content, Completion completion);

    static inline bool s_initialized = false;
    std::unique_ptr<Pasteboard> m_pasteboard;
    std::unique_ptr<UrlOpener> m_opener;
};
