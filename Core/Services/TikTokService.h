#pragma once

#include "Platform/Share/TikTokShareRequest.h"

#include <memory>

/// Shares images to TikTok through the share kit's request. Made once at start-up; the hub
/// keeps it for the image viewer's share buttons.
class TikTokService
{
public:
    explicit TikTokService(std::unique_ptr<TikTokShareRequest> request) : m_request(std::move(request)) {}
    virtual ~TikTokService() = default;

    [[nodiscard]] TikTokShareRequest &request() const { return *m_request; }

private:
    const std::unique_ptr<TikTokShareRequest> m_request;
};
