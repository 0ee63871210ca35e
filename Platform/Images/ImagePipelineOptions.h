#pragma once

#include "Platform/Photos/PhotoDecoder.h"

#include <QString>

/// The bounds and places of an ImagePipeline.
struct ImagePipelineOptions
{
    /// Where the encoded bytes of network images are kept; the default folder when empty
    /// ("<QStandardPaths::CacheLocation>/images").
    QString diskCacheFolder;
    /// Bound of the decoded images kept in memory (bytes): a few screens of full-size pictures. The
    /// views keep only their drawn copies, so this bounds what the full-size images cost.
    qint64 memoryCacheBytes = 32LL << 20;
    /// Bound of the disk cache (bytes).
    qint64 diskCacheBytes = 256LL << 20;
    /// Largest encoded image read from a file or the network (bytes).
    qint64 maximumEncodedBytes = 32LL << 20;
    /// The decoder's limits; those of the photo path by default.
    PhotoDecoder::Limits decoderLimits{};
};
