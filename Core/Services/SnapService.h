#pragma once

#include "Platform/Share/SnapchatApi.h"

#include <memory>

/// Shares images to Snapchat as stickers. Made once at start-up, after the kit is initialised.
class SnapService
{
public:
    explicit SnapService(std::unique_ptr<SnapchatApi> snapAPI) : m_snapAPI(std::move(snapAPI)) {}
    virtual ~SnapService() = default;

    [[nodiscard]] SnapchatApi &snapAPI() const { return *m_snapAPI; }

private:
    const std::unique_ptr<SnapchatApi> m_snapAPI;
};
