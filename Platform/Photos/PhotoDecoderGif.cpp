#include "Platform/Photos/PhotoDecoderFormats.h"

#include <QtEndian>

#include <algorithm>

using namespace Qt::StringLiterals;

// Qt's GIF reader fills what a frame's data does not cover with blank pixels: the first frame is
// checked against the bytes there before anything is allocated.

namespace {

quint32 le16(const QByteArray &data, qsizetype at) { return qFromLittleEndian<quint16>(data.constData() + at); }

/// At most how many pixels `codes` LZW codes can stand for: the k-th code of a table that is
/// never cleared stands for at most k pixels, and no entry is longer than the table's 4096.
qint64 lzwPixelBound(qint64 codes)
{
    constexpr qint64 longest = 4096;
    if (codes <= longest)
        return codes * (codes + 1) / 2;
    return longest * (longest + 1) / 2 + (codes - longest) * longest;
}

} // namespace

QSize PhotoFormats::gifScreen(const QByteArray &data)
{
    if (data.size() < 10)
        return {};
    return {int(le16(data, 6)), int(le16(data, 8))};
}

// Read before Qt's reader allocates the whole logical screen.
QString PhotoFormats::gifProblem(const QByteArray &data)
{
    const auto size = qsizetype(data.size());
    if (size < 13)
        return endsEarly();
    const auto byte = [&](qsizetype at) { return quint8(data.at(at)); };
    const auto colourTable = [&](quint8 flags) { return flags & 0x80 ? qsizetype(3) << ((flags & 7) + 1) : 0; };
    // Sub-blocks: a length byte and that many bytes, up to a length of 0. Answers the bytes they
    // hold and moves `at` behind them; -1 when the data ends first.
    const auto subBlocks = [&](qsizetype &at) -> qint64 {
        qint64 bytes = 0;
        while (at < size) {
            const quint8 length = byte(at++);
            if (length == 0)
                return bytes;
            at += length;
            bytes += length;
        }
        return -1;
    };
    qsizetype at = 13 + colourTable(byte(10));
    while (at < size) {
        const quint8 introducer = byte(at);
        if (introducer == 0x21) { // extension
            at += 2;
            if (subBlocks(at) < 0)
                return endsEarly();
            continue;
        }
        if (introducer != 0x2c) // not an image descriptor: a trailer or damage before any frame
            return u"The photo holds no image."_s;
        if (at + 10 >= size)
            return endsEarly();
        // Qt's reader shows the logical screen (or, without one, what the frame reaches), so
        // pixels outside the first frame would be blank: no data stands for them.
        const qint64 left = le16(data, at + 1);
        const qint64 top = le16(data, at + 3);
        const qint64 width = le16(data, at + 5);
        const qint64 height = le16(data, at + 7);
        const qint64 screenWidth = le16(data, 6) ? le16(data, 6) : left + width;
        const qint64 screenHeight = le16(data, 8) ? le16(data, 8) : top + height;
        if (left != 0 || top != 0 || width < screenWidth || height < screenHeight)
            return u"The photo's first frame does not cover its picture."_s;
        const qint64 pixels = width * height;
        at += 10 + colourTable(byte(at + 9));
        if (at >= size)
            return endsEarly();
        const int codeSize = byte(at++);
        if (codeSize < 1 || codeSize > 11)
            return damaged();
        const qint64 bytes = subBlocks(at);
        // Every code takes at least codeSize + 1 bits.
        if (bytes < 0 || lzwPixelBound(bytes * 8 / (codeSize + 1)) < pixels)
            return endsEarly();
        return {};
    }
    return endsEarly();
}
