#include "Platform/Photos/PhotoDecoderFormats.h"

#include <QList>

#include <algorithm>
#include <array>
#include <cstring>

// Sequential JPEGs with Huffman coding (what cameras and phones write) are checked exactly
// here: libjpeg resynchronises quietly after much damage to the compressed data (its fast
// Huffman decoder takes a code that no table has for a zero) and shows blank or garbled blocks.

using PhotoFormats::JpegScanCheck;

namespace {

/// Code lengths decoded by one table look-up; longer codes are read on from there.
constexpr int lookupBits = 9;

/// A Huffman table in the canonical form of the JPEG standard (F.2.2.3).
struct HuffmanTable
{
    bool defined = false;
    std::array<qint32, 17> maxCode{}; // by code length; -1 when no code has that length
    std::array<qint32, 17> offset{};  // from a code of that length to its symbol's index
    std::array<quint8, 256> symbols{};
    // By the next `lookupBits` bits: the length of the code they start with (high byte) and its
    // symbol (low byte); 0 when that code is longer (or no code).
    std::array<quint16, 1 << lookupBits> lookup{};
};

/// Reads a DHT segment's tables; false when one is malformed.
bool readHuffmanTables(const quint8 *p, qsizetype length, HuffmanTable (&tables)[2][4])
{
    qsizetype at = 0;
    while (at < length) {
        if (at + 17 > length)
            return false;
        const int tableClass = p[at] >> 4;
        const int id = p[at] & 15;
        if (tableClass > 1 || id > 3)
            return false;
        HuffmanTable &table = tables[tableClass][id];
        int total = 0;
        for (int l = 1; l <= 16; ++l)
            total += p[at + l];
        if (total > 256 || at + 17 + total > length)
            return false;
        qint32 code = 0;
        int index = 0;
        for (int l = 1; l <= 16; ++l) {
            const int count = p[at + l];
            table.maxCode[l] = -1;
            if (count > 0) {
                table.offset[l] = index - code;
                code += count;
                index += count;
                if (code > (1 << l))
                    return false; // more codes than this length holds
                table.maxCode[l] = code - 1;
            }
            code <<= 1;
        }
        std::copy_n(p + at + 17, total, table.symbols.begin());
        for (int bits = 0; bits < (1 << lookupBits); ++bits) {
            table.lookup[size_t(bits)] = 0;
            for (int l = 1; l <= lookupBits; ++l) {
                const qint32 prefix = bits >> (lookupBits - l);
                if (table.maxCode[l] >= 0 && prefix <= table.maxCode[l]) {
                    table.lookup[size_t(bits)] = quint16(l << 8 | table.symbols[size_t(prefix + table.offset[l])]);
                    break;
                }
            }
        }
        table.defined = true;
        at += 17 + total;
    }
    return true;
}

/// The bits of entropy-coded data, with stuffed zero bytes removed; stops at a marker. Holds up
/// to 64 bits read ahead; past a marker or the end it reads zeros, and counts them.
class JpegBits
{
public:
    JpegBits(const quint8 *begin, const quint8 *end)
        : m_p(begin)
        , m_end(end)
    {}

    /// The next `n` bits (0 to 16).
    int bits(int n)
    {
        if (n == 0)
            return 0;
        need();
        const int value = peek(n);
        skip(n);
        return value;
    }
    /// The next symbol of `table`; -1 for a code the table does not have.
    int symbol(const HuffmanTable &table)
    {
        need();
        const quint16 entry = table.lookup[size_t(peek(lookupBits))];
        if (entry != 0) {
            skip(entry >> 8);
            return entry & 0xff;
        }
        for (int l = lookupBits + 1; l <= 16; ++l) {
            const qint32 code = peek(l);
            if (table.maxCode[l] >= 0 && code <= table.maxCode[l]) {
                skip(l);
                return table.symbols[size_t(code + table.offset[l])];
            }
        }
        skip(16);
        return -1;
    }
    /// True once a bit was asked for beyond the data.
    [[nodiscard]] bool exhausted() const { return m_real < 0; }
    /// Ends the data before a marker: the rest of the byte must be padding (ones) and a marker
    /// must follow, after any fill bytes. Answers the marker's position; null when it does not.
    const quint8 *finish()
    {
        // Whole bytes read ahead are data before the marker.
        if (m_real < 0 || m_real >= 8 || (m_real > 0 && peek(m_real) != (1 << m_real) - 1))
            return nullptr;
        m_buffer = 0;
        m_count = m_real = 0;
        m_atMarker = false;
        while (m_p + 1 < m_end && m_p[0] == 0xff && m_p[1] == 0xff)
            ++m_p;
        if (m_p + 1 >= m_end || m_p[0] != 0xff || m_p[1] == 0)
            return nullptr;
        return m_p;
    }
    /// Skips the restart marker expected at the end of the data, after finish().
    bool restart(int number)
    {
        const quint8 *marker = finish();
        if (!marker || marker[1] != 0xd0 + number)
            return false;
        m_p = marker + 2;
        return true;
    }

private:
    /// At least 32 bits in the buffer (zeros past the data).
    void need()
    {
        if (m_count >= 32)
            return;
        while (m_count <= 56) {
            if (m_atMarker) {
                m_count = 64;
                return;
            }
            if (m_p >= m_end || (m_p[0] == 0xff && (m_p + 1 >= m_end || m_p[1] != 0))) {
                m_atMarker = true;
                continue;
            }
            const quint64 byte = *m_p;
            m_p += byte == 0xff ? 2 : 1;
            m_buffer |= byte << (56 - m_count);
            m_count += 8;
            m_real += 8;
        }
    }
    [[nodiscard]] int peek(int n) const { return int(m_buffer >> (64 - n)); }
    void skip(int n)
    {
        m_buffer <<= n;
        m_count -= n;
        m_real -= n;
    }

    const quint8 *m_p;
    const quint8 *m_end;
    quint64 m_buffer = 0; // the next bit is the highest
    int m_count = 0;      // bits in the buffer, zeros past the data included
    int m_real = 0;       // bits of the data in the buffer; negative once zeros were taken
    bool m_atMarker = false;
};

struct JpegComponent
{
    int id = 0;
    int h = 1;
    int v = 1;
};

/// Decodes one block's coefficients; false when they cannot be valid. `dc` is the component's
/// running DC value.
bool checkBlock(JpegBits &bits, const HuffmanTable &dcTable, const HuffmanTable &acTable, int &dc)
{
    const int size = bits.symbol(dcTable);
    if (size < 0 || size > 11)
        return false;
    int diff = bits.bits(size);
    if (size > 0 && diff < (1 << (size - 1)))
        diff -= (1 << size) - 1;
    dc += diff;
    if (dc < -2048 || dc > 2047)
        return false;
    for (int k = 1; k < 64;) {
        const int rs = bits.symbol(acTable);
        if (rs < 0)
            return false;
        const int run = rs >> 4;
        const int magnitude = rs & 15;
        if (magnitude == 0) {
            if (run == 0)
                break; // end of block
            if (run != 15)
                return false;
            k += 16;
            if (k > 64)
                return false;
            continue;
        }
        k += run;
        if (magnitude > 10 || k > 63)
            return false;
        (void)bits.bits(magnitude);
        ++k;
    }
    return !bits.exhausted();
}

} // namespace

PhotoFormats::JpegScanCheck PhotoFormats::checkJpegScans(const QByteArray &bytes, const std::atomic_bool *stop)
{
    const auto *data = reinterpret_cast<const quint8 *>(bytes.constData());
    const qsizetype size = bytes.size();
    if (size < 4 || data[0] != 0xff || data[1] != 0xd8)
        return JpegScanCheck::Damaged;
    const auto be16 = [&](qsizetype at) { return int(data[at]) << 8 | data[at + 1]; };

    HuffmanTable tables[2][4];
    QList<JpegComponent> components;
    int width = 0;
    int height = 0;
    int restartInterval = 0;
    bool scanned = false;
    qsizetype at = 2;
    while (at + 1 < size) {
        if (data[at] != 0xff)
            return JpegScanCheck::Damaged;
        while (at + 1 < size && data[at + 1] == 0xff)
            ++at;
        if (at + 1 >= size)
            break;
        const quint8 marker = data[at + 1];
        at += 2;
        if (marker == 0xd9)
            return scanned ? JpegScanCheck::Sound : JpegScanCheck::Damaged;
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd8) || marker == 0)
            return JpegScanCheck::Damaged;
        if (at + 2 > size)
            return JpegScanCheck::EndsEarly;
        const int length = be16(at);
        if (length < 2)
            return JpegScanCheck::Damaged;
        if (at + length > size)
            return JpegScanCheck::EndsEarly;
        const quint8 *segment = data + at + 2;
        const int payload = length - 2;
        if (marker == 0xc0 || marker == 0xc1) {
            if (payload < 6 || segment[0] != 8)
                return JpegScanCheck::NotChecked; // 12-bit samples: left to libjpeg
            height = be16(at + 3);
            width = be16(at + 5);
            const int count = segment[5];
            if (height == 0 || width == 0 || count < 1 || count > 4 || payload < 6 + 3 * count)
                return JpegScanCheck::NotChecked;
            components.clear();
            for (int c = 0; c < count; ++c) {
                const quint8 *entry = segment + 6 + 3 * c;
                if ((entry[1] >> 4) < 1 || (entry[1] >> 4) > 4 || (entry[1] & 15) < 1 || (entry[1] & 15) > 4)
                    return JpegScanCheck::Damaged;
                components.append({entry[0], entry[1] >> 4, entry[1] & 15});
            }
        } else if (marker >= 0xc2 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc) {
            return JpegScanCheck::NotChecked; // progressive, lossless or arithmetic coding: left to libjpeg
        } else if (marker == 0xc4) {
            if (!readHuffmanTables(segment, payload, tables))
                return JpegScanCheck::Damaged;
        } else if (marker == 0xdd) {
            if (payload < 2)
                return JpegScanCheck::Damaged;
            restartInterval = be16(at + 2);
        } else if (marker == 0xda) {
            if (components.isEmpty() || payload < 1)
                return JpegScanCheck::Damaged;
            const int count = segment[0];
            if (count < 1 || count > 4 || payload != 4 + 2 * count)
                return JpegScanCheck::Damaged;
            const quint8 *tail = segment + 1 + 2 * count;
            if (tail[0] != 0 || tail[1] != 63 || tail[2] != 0)
                return JpegScanCheck::Damaged; // not a sequential scan
            struct ScanComponent
            {
                JpegComponent frame;
                const HuffmanTable *dc;
                const HuffmanTable *ac;
                int value = 0;
            };
            QList<ScanComponent> scan;
            for (int c = 0; c < count; ++c) {
                const quint8 *entry = segment + 1 + 2 * c;
                const auto found = std::find_if(components.cbegin(), components.cend(),
                                                [&](const JpegComponent &f) { return f.id == entry[0]; });
                const int dcId = entry[1] >> 4;
                const int acId = entry[1] & 15;
                if (found == components.cend() || dcId > 3 || acId > 3 || !tables[0][dcId].defined
                    || !tables[1][acId].defined)
                    return JpegScanCheck::Damaged;
                scan.append({*found, &tables[0][dcId], &tables[1][acId]});
            }
            int hMax = 1;
            int vMax = 1;
            for (const JpegComponent &c : std::as_const(components)) {
                hMax = std::max(hMax, c.h);
                vMax = std::max(vMax, c.v);
            }
            // Units of the scan: whole MCUs when interleaved, single blocks otherwise.
            qint64 columns = 0;
            qint64 rows = 0;
            if (count == 1) {
                const JpegComponent &c = scan.first().frame;
                columns = ((qint64(width) * c.h + hMax - 1) / hMax + 7) / 8;
                rows = ((qint64(height) * c.v + vMax - 1) / vMax + 7) / 8;
                scan.first().frame.h = scan.first().frame.v = 1;
            } else {
                columns = (width + 8 * hMax - 1) / (8 * hMax);
                rows = (height + 8 * vMax - 1) / (8 * vMax);
            }
            JpegBits bits(data + at + length, data + size);
            const qint64 units = columns * rows;
            int nextRestart = 0;
            for (qint64 unit = 0; unit < units; ++unit) {
                if (stop && unit % columns == 0 && stop->load(std::memory_order_relaxed))
                    return JpegScanCheck::NotChecked;
                if (restartInterval > 0 && unit > 0 && unit % restartInterval == 0) {
                    if (!bits.restart(nextRestart))
                        return bits.exhausted() ? JpegScanCheck::EndsEarly : JpegScanCheck::Damaged;
                    nextRestart = (nextRestart + 1) & 7;
                    for (ScanComponent &c : scan)
                        c.value = 0;
                }
                for (ScanComponent &c : scan) {
                    for (int b = 0; b < c.frame.h * c.frame.v; ++b) {
                        if (!checkBlock(bits, *c.dc, *c.ac, c.value))
                            return bits.exhausted() ? JpegScanCheck::EndsEarly : JpegScanCheck::Damaged;
                    }
                }
            }
            const quint8 *next = bits.finish();
            if (!next)
                return JpegScanCheck::Damaged;
            scanned = true;
            at = next - data;
            continue;
        }
        at += length;
    }
    return JpegScanCheck::EndsEarly;
}

// Entropy-coded data is skipped up to the next marker that is neither a stuffed byte nor a
// restart marker.
int PhotoFormats::jpegScanCount(const QByteArray &bytes, int limit)
{
    const auto *data = reinterpret_cast<const quint8 *>(bytes.constData());
    const qsizetype size = bytes.size();
    int scans = 0;
    qsizetype at = 2;
    while (at + 3 < size && scans <= limit) {
        if (data[at] != 0xff)
            return scans; // damage: left to the checks that follow
        const quint8 marker = data[at + 1];
        if (marker == 0xff) {
            ++at; // fill byte
            continue;
        }
        if (marker == 0xd9)
            break;
        at += 2;
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7))
            continue; // no length
        at += (int(data[at]) << 8) | data[at + 1];
        if (marker != 0xda)
            continue;
        ++scans;
        while (at + 1 < size) {
            const void *found = std::memchr(data + at, 0xff, size_t(size - 1 - at));
            if (!found) {
                at = size - 1;
                break;
            }
            at = static_cast<const quint8 *>(found) - data;
            if (data[at + 1] != 0 && (data[at + 1] < 0xd0 || data[at + 1] > 0xd7))
                break;
            ++at;
        }
    }
    return scans;
}
