#include "Platform/Photos/PhotoDecoderFormats.h"

#include <QtEndian>

#include <algorithm>
#include <cstdlib>

using namespace Qt::StringLiterals;

// Qt's BMP reader fills rows that the data does not hold with blank pixels: the header's promise
// is checked against the bytes there first.

namespace {

quint32 le16(const QByteArray &data, qsizetype at) { return qFromLittleEndian<quint16>(data.constData() + at); }
quint32 le32(const QByteArray &data, qsizetype at) { return qFromLittleEndian<quint32>(data.constData() + at); }

} // namespace

QString PhotoFormats::bmpProblem(const QByteArray &data)
{
    // A 14-byte file header, then an info header of 12 (OS/2) or at least 40 bytes.
    if (data.size() < 26)
        return endsEarly();
    const quint32 infoSize = le32(data, 14);
    qint64 width = 0;
    qint64 height = 0;
    qint64 bits = 0;
    quint32 compression = 0;
    if (infoSize == 12) {
        width = le16(data, 18);
        height = le16(data, 20);
        bits = le16(data, 24);
    } else {
        if (infoSize < 40 || data.size() < 14 + 40)
            return endsEarly();
        width = qint32(le32(data, 18));
        height = std::abs(qint64(qint32(le32(data, 22))));
        bits = le16(data, 28);
        compression = le32(data, 30);
    }
    const qint64 pixelsStart = std::max<qint64>(le32(data, 10), 14 + infoSize);
    qint64 needed = 0;
    switch (compression) {
    case 0: // uncompressed
    case 3: // bit fields
    case 6: // bit fields with alpha
        needed = (width * bits + 31) / 32 * 4 * height;
        break;
    case 1: // run-length, 8 bits
    case 2: // run-length, 4 bits
        // A run covers at most 255 pixels in two bytes, and every row ends with two bytes.
        needed = ((width + 254) / 255 + 1) * 2 * height;
        break;
    default: return {}; // not read by Qt at all
    }
    return qint64(data.size()) - pixelsStart < needed ? endsEarly() : QString();
}
