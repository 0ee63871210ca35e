#pragma once

#include "Platform/Share/TikTokShareRequest.h"

#include <QImage>

#include <QCoroTask>

#include <memory>

class PhotoLibrary;

/// Shares images to TikTok: saves the image to the photo library, then sends the share kit a
/// request naming the saved photo. Each share sends a request of its own, made from the one
/// given at start-up, so two shares at once never change each other's request.
class TikTokService
{
public:
    /// @param request the pattern of every share's request (its app and opener).
    /// @param library where the image is saved; the user's local photo library when null.
    explicit TikTokService(std::unique_ptr<TikTokShareRequest> request, std::shared_ptr<PhotoLibrary> library = {});
    virtual ~TikTokService();

    /// The pattern of every share's request; never sent itself.
    [[nodiscard]] const TikTokShareRequest &request() const { return *m_request; }

    /// Saves `image` to the library and hands it to TikTok. Returns at once, doing nothing, when
    /// the image has no PNG representation. The saved photo stays whatever happens next.
    /// @throws ServiceError the library's error, unchanged (nothing is sent to TikTok then);
    /// BrivelError::tikTok(errCode, errString) when the kit's answer carries a message (an empty
    /// one included).
    virtual QCoro::Task<> share(QImage image);

private:
    const std::unique_ptr<TikTokShareRequest> m_request;
    // Shared with running shares, so a share may outlive the service.
    std::shared_ptr<PhotoLibrary> m_library;
};
