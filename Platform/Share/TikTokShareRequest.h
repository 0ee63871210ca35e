#pragma once

#include <QStringList>

/// Stand-in of the TikTok share kit's request: which library photos to hand over, and how.
class TikTokShareRequest
{
public:
    enum class MediaType { image, video };

    /// Library identifiers of the photos to share.
    QStringList localIdentifiers;
    MediaType mediaType = MediaType::image;
};
