#pragma once

#include "Platform/Share/SnapchatApi.h"

#include <QImage>

#include <QCoroTask>

#include <memory>

/// Shares images to Snapchat as stickers through the sticker kit. Made once at start-up, after
/// the kit is initialised.
class SnapService
{
public:
    /// @param snapAPI the kit's API object, made after the kit was initialised.
    explicit SnapService(std::unique_ptr<SnapchatApi> snapAPI);
    virtual ~SnapService();

    /// The kit's API object every share goes through.
    [[nodiscard]] SnapchatApi &snapAPI() const { return *m_snapAPI; }

    /// Sends `image` as a sticker of a snap the user takes in Snapchat; an image without a PNG
    /// representation is sent too (the kit decides).
    /// @throws ServiceError the kit's error, unchanged.
    virtual QCoro::Task<> shareSticker(QImage image);

private:
    const std::unique_ptr<SnapchatApi> m_snapAPI;
};
