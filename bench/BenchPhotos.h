#pragma once

// Photo-like pictures for the benchmarks: gradients and grain, so that JPEG has real work to do.

#include <QImage>
#include <QRandomGenerator>

namespace Bench {

inline QImage photoLikeImage(int side, quint32 seed)
{
    QImage photo(side, side, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    const int shift = int(seed % 64);
    for (int y = 0; y < photo.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x) {
            const int grain = int(random.bounded(24));
            line[x] = qRgb((x / 4 + grain + shift) % 256, (y / 4 + grain) % 256, ((x + y) / 8 + grain) % 256);
        }
    }
    return photo;
}

} // namespace Bench
