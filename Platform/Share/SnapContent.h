#pragma once

#include "Platform/Share/SnapSticker.h"

#include <optional>

/// Stand-in of the Snapchat kit's content for a share that carries neither a photo nor a video
/// snap: the user takes the snap in Snapchat, with the content's sticker over it.
class SnapContent
{
public:
    /// The sticker; none until set.
    [[nodiscard]] const std::optional<SnapSticker> &sticker() const { return m_sticker; }
    void setSticker(SnapSticker sticker) { m_sticker = std::move(sticker); }

private:
    std::optional<SnapSticker> m_sticker;
};
