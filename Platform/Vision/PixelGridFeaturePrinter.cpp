#include "Platform/Vision/PixelGridFeaturePrinter.h"

#include "Platform/Errors/ServiceError.h"

#include <QHash>

#include <array>
#include <cstdint>

using namespace Qt::StringLiterals;

namespace {

constexpr int Channels = 4;
constexpr int StripRows = 64; // rows converted at a time, so a large photo is never copied whole

/// For each source coordinate, the first and last grid cell that take it. When the image is at
/// least as large as the grid each coordinate falls in exactly one cell; a smaller image has its
/// pixels repeated over several cells, so no cell is ever empty.
struct AxisCells
{
    std::vector<int> first;
    std::vector<int> last;

    AxisCells(int length, int cells)
        : first(length, cells)
        , last(length, -1)
    {
        for (int c = 0; c < cells; ++c) {
            const int begin = int(std::int64_t(c) * length / cells);
            const int end = std::max(begin + 1, int(std::int64_t(c + 1) * length / cells));
            for (int p = begin; p < end; ++p) {
                first[p] = std::min(first[p], c);
                last[p] = std::max(last[p], c);
            }
        }
    }
};

} // namespace

QString PixelGridFeaturePrinter::kind()
{
    return u"pixel-grid-32/2"_s;
}

FeaturePrint PixelGridFeaturePrinter::featurePrint(const QImage &image) const
{
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        throw ServiceError(u"The image is empty."_s, u"vision"_s, 10);

    const int width = image.width();
    const int height = image.height();
    const AxisCells columns(width, GridSize);
    const AxisCells rows(height, GridSize);

    std::vector<std::uint64_t> sums(std::size_t(GridSize) * GridSize * Channels, 0);
    std::vector<std::uint64_t> counts(std::size_t(GridSize) * GridSize, 0);

    // Two 64-bit hashes chained over the rows from seeds of their own: different pixels that give
    // the same digest by chance are vanishingly rare, and it runs at memory speed (a cryptographic
    // hash of a 48-megapixel photo's 384 MB took seconds; the digest need not resist forgery).
    std::array<std::size_t, 2> digest{std::size_t(width) * 0x9e3779b97f4a7c15ULL ^ std::size_t(height),
                                      std::size_t(height) * 0xc2b2ae3d27d4eb4fULL ^ std::size_t(width)};

    // An opaque 32-bit photo (what the import works on) is widened a row at a time into one
    // buffer, exactly as Qt converts it (each 8-bit channel v to v * 257); any other format a
    // strip of rows at a time by Qt. Either way the image is never copied whole.
    const bool rgb32 = image.format() == QImage::Format_RGB32;
    std::vector<quint16> wide(rgb32 ? std::size_t(width) * Channels : 0);
    QImage strip;
    for (int top = 0; top < height; top += StripRows) {
        const int stripHeight = std::min(StripRows, height - top);
        if (!rgb32) {
            QImage rowsView(image.constScanLine(top), width, stripHeight, image.bytesPerLine(), image.format());
            rowsView.setColorTable(image.colorTable());
            strip = rowsView.convertToFormat(QImage::Format_RGBA64);
            if (strip.isNull())
                throw ServiceError(u"The image could not be converted."_s, u"vision"_s, 11);
        }
        for (int y = 0; y < stripHeight; ++y) {
            const quint16 *line = nullptr;
            if (rgb32) {
                const auto *in = reinterpret_cast<const QRgb *>(image.constScanLine(top + y));
                for (int x = 0; x < width; ++x) {
                    quint16 *out = wide.data() + std::size_t(x) * Channels;
                    out[0] = quint16(qRed(in[x]) * 257);
                    out[1] = quint16(qGreen(in[x]) * 257);
                    out[2] = quint16(qBlue(in[x]) * 257);
                    out[3] = 65535;
                }
                line = wide.data();
            } else {
                line = reinterpret_cast<const quint16 *>(strip.constScanLine(y));
            }
            for (std::size_t &part : digest)
                part = qHashBits(line, std::size_t(width) * Channels * 2, part);
            const int sy = top + y;
            for (int cy = rows.first[sy]; cy <= rows.last[sy]; ++cy) {
                for (int x = 0; x < width; ++x) {
                    const quint16 *px = line + std::size_t(x) * Channels;
                    for (int cx = columns.first[x]; cx <= columns.last[x]; ++cx) {
                        const std::size_t cell = std::size_t(cy) * GridSize + cx;
                        std::uint64_t *sum = &sums[cell * Channels];
                        for (int c = 0; c < Channels; ++c)
                            sum[c] += px[c];
                        ++counts[cell];
                    }
                }
            }
        }
    }

    std::vector<float> values(sums.size());
    for (std::size_t cell = 0; cell < counts.size(); ++cell) {
        const double denominator = double(counts[cell]) * 65535.0;
        for (int c = 0; c < Channels; ++c)
            values[cell * Channels + c] = float(double(sums[cell * Channels + c]) / denominator);
    }
    return {kind(), std::move(values), QByteArray(reinterpret_cast<const char *>(digest.data()), sizeof digest)};
}
