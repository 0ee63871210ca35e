#include "Platform/Photos/PhotoDecoder.h"

#include "Platform/Errors/ServiceError.h"

#include <QBuffer>
#include <QImageReader>
#include <QLibrary>
#include <QLoggingCategory>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE
#include <memory>

#include <jerror.h>
#include <jpeglib.h>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcPhotos, "brivel.photos")

namespace {

/// Raster photo formats only: vector formats (SVG) render documents that may refer to other files.
const QList<QByteArray> photoFormats{"jpeg", "jpg", "png", "gif", "bmp", "webp", "heic", "heif",
                                     "avif", "tif", "tiff", "pbm", "pgm", "ppm"};

ServiceError refusal(const QString &description, int code)
{
    return ServiceError(description, u"photos"_s, code);
}

const QString endsEarly = u"The photo's data ends before its pixels do."_s;
const QString damaged = u"The photo's data is damaged."_s;

quint32 le16(const QByteArray &data, qsizetype at) { return qFromLittleEndian<quint16>(data.constData() + at); }
quint32 le32(const QByteArray &data, qsizetype at) { return qFromLittleEndian<quint32>(data.constData() + at); }

// The decoders of Qt's BMP and GIF readers fill what the data does not hold with blank pixels,
// and its JPEG reader takes libjpeg's warnings as success; these checks refuse such data first.

/// Why the pixel data of a BMP cannot all be there; empty when it can.
QString bmpProblem(const QByteArray &data)
{
    // A 14-byte file header, then an info header of 12 (OS/2) or at least 40 bytes.
    if (data.size() < 26)
        return endsEarly;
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
            return endsEarly;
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
    return qint64(data.size()) - pixelsStart < needed ? endsEarly : QString();
}

/// At most how many pixels `codes` LZW codes can stand for: the k-th code of a table that is
/// never cleared stands for at most k pixels, and no entry is longer than the table's 4096.
qint64 lzwPixelBound(qint64 codes)
{
    constexpr qint64 longest = 4096;
    if (codes <= longest)
        return codes * (codes + 1) / 2;
    return longest * (longest + 1) / 2 + (codes - longest) * longest;
}

/// The logical screen of a GIF, which Qt's reader allocates before it reads any frame; invalid
/// when the header is short.
QSize gifScreen(const QByteArray &data)
{
    if (data.size() < 10)
        return {};
    return {int(le16(data, 6)), int(le16(data, 8))};
}

/// Why the first frame of a GIF cannot fill itself from its data; empty when it can. Read before
/// Qt's reader allocates the whole logical screen.
QString gifProblem(const QByteArray &data)
{
    const auto size = qsizetype(data.size());
    if (size < 13)
        return endsEarly;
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
                return endsEarly;
            continue;
        }
        if (introducer != 0x2c) // not an image descriptor: a trailer or damage before any frame
            return u"The photo holds no image."_s;
        if (at + 10 >= size)
            return endsEarly;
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
            return endsEarly;
        const int codeSize = byte(at++);
        if (codeSize < 1 || codeSize > 11)
            return damaged;
        const qint64 bytes = subBlocks(at);
        // Every code takes at least codeSize + 1 bits.
        if (bytes < 0 || lzwPixelBound(bytes * 8 / (codeSize + 1)) < pixels)
            return endsEarly;
        return {};
    }
    return endsEarly;
}

// Sequential JPEGs with Huffman coding (what cameras and phones write) are checked exactly
// here: libjpeg resynchronises quietly after most damage to the compressed data and shows blank
// or garbled blocks instead.

/// How a check of the compressed data ended.
struct JpegScanCheck
{
    enum Outcome { Sound, Damaged, EndsEarly, NotChecked };
    Outcome outcome = NotChecked;
    static JpegScanCheck damaged() { return {Damaged}; }
    static JpegScanCheck endsEarly() { return {EndsEarly}; }
};

/// A Huffman table in the canonical form of the JPEG standard (F.2.2.3).
struct HuffmanTable
{
    bool defined = false;
    std::array<qint32, 17> maxCode{}; // by code length; -1 when no code has that length
    std::array<qint32, 17> offset{};  // from a code of that length to its symbol's index
    std::array<quint8, 256> symbols{};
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
        table.defined = true;
        at += 17 + total;
    }
    return true;
}

/// The bits of entropy-coded data, with stuffed zero bytes removed; stops at a marker.
class JpegBits
{
public:
    JpegBits(const quint8 *begin, const quint8 *end) : m_p(begin), m_end(end) {}

    /// One bit; 0 once the data has reached a marker or its end (see exhausted()).
    int bit()
    {
        if (m_count == 0 && !fill())
            return 0;
        --m_count;
        return (m_byte >> m_count) & 1;
    }
    int bits(int n)
    {
        int value = 0;
        for (int i = 0; i < n; ++i)
            value = (value << 1) | bit();
        return value;
    }
    /// The next symbol of `table`; -1 for a code the table does not have.
    int symbol(const HuffmanTable &table)
    {
        qint32 code = 0;
        for (int l = 1; l <= 16; ++l) {
            code = (code << 1) | bit();
            if (table.maxCode[l] >= 0 && code <= table.maxCode[l])
                return table.symbols[size_t(code + table.offset[l])];
        }
        return -1;
    }
    /// True once a bit was asked for beyond the data.
    [[nodiscard]] bool exhausted() const { return m_exhausted; }
    /// Ends the data before a marker: the rest of the byte must be padding (ones) and a marker
    /// must follow, after any fill bytes. Answers the marker's position; null when it does not.
    const quint8 *finish()
    {
        if ((m_byte & ((1u << m_count) - 1)) != (1u << m_count) - 1)
            return nullptr;
        m_count = 0;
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
    bool fill()
    {
        if (m_p >= m_end || (m_p[0] == 0xff && (m_p + 1 >= m_end || m_p[1] != 0))) {
            m_exhausted = true;
            return false;
        }
        m_byte = *m_p;
        m_p += m_byte == 0xff ? 2 : 1;
        m_count = 8;
        return true;
    }

    const quint8 *m_p;
    const quint8 *m_end;
    quint32 m_byte = 0;
    int m_count = 0;
    bool m_exhausted = false;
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

JpegScanCheck checkJpegScans(const QByteArray &bytes)
{
    const auto *data = reinterpret_cast<const quint8 *>(bytes.constData());
    const qsizetype size = bytes.size();
    if (size < 4 || data[0] != 0xff || data[1] != 0xd8)
        return JpegScanCheck::damaged();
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
            return JpegScanCheck::damaged();
        while (at + 1 < size && data[at + 1] == 0xff)
            ++at;
        if (at + 1 >= size)
            break;
        const quint8 marker = data[at + 1];
        at += 2;
        if (marker == 0xd9)
            return scanned ? JpegScanCheck{JpegScanCheck::Sound} : JpegScanCheck::damaged();
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd8) || marker == 0)
            return JpegScanCheck::damaged();
        if (at + 2 > size)
            return JpegScanCheck::endsEarly();
        const int length = be16(at);
        if (length < 2)
            return JpegScanCheck::damaged();
        if (at + length > size)
            return JpegScanCheck::endsEarly();
        const quint8 *segment = data + at + 2;
        const int payload = length - 2;
        if (marker == 0xc0 || marker == 0xc1) {
            if (payload < 6 || segment[0] != 8)
                return {}; // 12-bit samples: left to libjpeg
            height = be16(at + 3);
            width = be16(at + 5);
            const int count = segment[5];
            if (height == 0 || width == 0 || count < 1 || count > 4 || payload < 6 + 3 * count)
                return {};
            components.clear();
            for (int c = 0; c < count; ++c) {
                const quint8 *entry = segment + 6 + 3 * c;
                if ((entry[1] >> 4) < 1 || (entry[1] >> 4) > 4 || (entry[1] & 15) < 1 || (entry[1] & 15) > 4)
                    return JpegScanCheck::damaged();
                components.append({entry[0], entry[1] >> 4, entry[1] & 15});
            }
        } else if (marker >= 0xc2 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc) {
            return {}; // progressive, lossless or arithmetic coding: left to libjpeg
        } else if (marker == 0xc4) {
            if (!readHuffmanTables(segment, payload, tables))
                return JpegScanCheck::damaged();
        } else if (marker == 0xdd) {
            if (payload < 2)
                return JpegScanCheck::damaged();
            restartInterval = be16(at + 2);
        } else if (marker == 0xda) {
            if (components.isEmpty() || payload < 1)
                return JpegScanCheck::damaged();
            const int count = segment[0];
            if (count < 1 || count > 4 || payload != 4 + 2 * count)
                return JpegScanCheck::damaged();
            const quint8 *tail = segment + 1 + 2 * count;
            if (tail[0] != 0 || tail[1] != 63 || tail[2] != 0)
                return JpegScanCheck::damaged(); // not a sequential scan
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
                    return JpegScanCheck::damaged();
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
                if (restartInterval > 0 && unit > 0 && unit % restartInterval == 0) {
                    if (!bits.restart(nextRestart))
                        return bits.exhausted() ? JpegScanCheck::endsEarly() : JpegScanCheck::damaged();
                    nextRestart = (nextRestart + 1) & 7;
                    for (ScanComponent &c : scan)
                        c.value = 0;
                }
                for (ScanComponent &c : scan) {
                    for (int b = 0; b < c.frame.h * c.frame.v; ++b) {
                        if (!checkBlock(bits, *c.dc, *c.ac, c.value))
                            return bits.exhausted() ? JpegScanCheck::endsEarly() : JpegScanCheck::damaged();
                    }
                }
            }
            const quint8 *next = bits.finish();
            if (!next)
                return JpegScanCheck::damaged();
            scanned = true;
            at = next - data;
            continue;
        }
        at += length;
    }
    return JpegScanCheck::endsEarly();
}

/// How many scans (start-of-scan markers) a JPEG holds, counted up to `limit + 1`. Entropy-coded
/// data is skipped up to the next marker that is neither a stuffed byte nor a restart marker.
int jpegScanCount(const QByteArray &bytes, int limit)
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
        while (at + 1 < size && !(data[at] == 0xff && data[at + 1] != 0 && (data[at + 1] < 0xd0 || data[at + 1] > 0xd7)))
            ++at;
    }
    return scans;
}

// Other JPEGs (progressive, arithmetic-coded, 12-bit) are read to their end by libjpeg, the
// library under Qt's JPEG reader, loaded at run time: it warns about data that ends early or is
// corrupt and then goes on with blank pixels, so here every warning about the data ends the reading.

struct Libjpeg
{
    decltype(&jpeg_std_error) stdError = nullptr;
    decltype(&jpeg_CreateDecompress) create = nullptr;
    decltype(&jpeg_destroy_decompress) destroy = nullptr;
    decltype(&jpeg_mem_src) memorySource = nullptr;
    decltype(&jpeg_read_header) readHeader = nullptr;
    decltype(&jpeg_start_decompress) start = nullptr;
    decltype(&jpeg_read_scanlines) readScanlines = nullptr;
    decltype(&jpeg_finish_decompress) finish = nullptr;

    [[nodiscard]] bool loaded() const
    {
        return stdError && create && destroy && memorySource && readHeader && start && readScanlines && finish;
    }
};

const Libjpeg &libjpeg()
{
    static const Libjpeg lib = [] {
        Libjpeg l;
        QLibrary library(u"jpeg"_s, JPEG_LIB_VERSION); // stays loaded: QLibrary unloads only on request
        if (!library.load()) {
            qCWarning(lcPhotos) << "libjpeg could not be loaded; damaged JPEG photos are not detected:"
                                << library.errorString();
            return l;
        }
        const auto resolve = [&](auto &function, const char *name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(library.resolve(name));
        };
        resolve(l.stdError, "jpeg_std_error");
        resolve(l.create, "jpeg_CreateDecompress");
        resolve(l.destroy, "jpeg_destroy_decompress");
        resolve(l.memorySource, "jpeg_mem_src");
        resolve(l.readHeader, "jpeg_read_header");
        resolve(l.start, "jpeg_start_decompress");
        resolve(l.readScanlines, "jpeg_read_scanlines");
        resolve(l.finish, "jpeg_finish_decompress");
        if (!l.loaded())
            qCWarning(lcPhotos) << "libjpeg lacks a function; damaged JPEG photos are not detected";
        return l;
    }();
    return lib;
}

struct JpegErrors
{
    jpeg_error_mgr manager; // first: libjpeg hands this back as the decompressor's `err`
    std::jmp_buf escape;
    char message[JMSG_LENGTH_MAX];
};

extern "C" void jpegFailed(j_common_ptr decompressor)
{
    auto *errors = reinterpret_cast<JpegErrors *>(decompressor->err);
    decompressor->err->format_message(decompressor, errors->message);
    std::longjmp(errors->escape, 1);
}

extern "C" void jpegMessage(j_common_ptr decompressor, int level)
{
    if (level >= 0)
        return; // trace output
    // Warnings about what the file says of itself leave its pixels intact.
    switch (decompressor->err->msg_code) {
    case JWRN_ADOBE_XFORM:
    case JWRN_JFIF_MAJOR:
    case JWRN_BOGUS_ICC:
    case JWRN_TOO_MUCH_DATA: return;
    default: jpegFailed(decompressor);
    }
}

struct JpegComplaint
{
    bool complained = false;
    bool endedEarly = false;
    QString message;
};

/// libjpeg's state for one reading, kept outside the frame that libjpeg may jump back into.
struct JpegReading
{
    jpeg_decompress_struct decompressor;
    JpegErrors errors;
};

/// Reads a JPEG to its end with libjpeg, at an eighth of its size to be quick, using at most
/// `maximumBytes` of memory. No object with a destructor lives here while libjpeg may jump out.
JpegComplaint checkJpeg(JpegReading *reading, const QByteArray &data, qint64 maximumBytes)
{
    const Libjpeg &lib = libjpeg();
    if (!lib.loaded())
        return {};
    jpeg_decompress_struct *decompressor = &reading->decompressor;
    JpegErrors *errors = &reading->errors;
    decompressor->err = lib.stdError(&errors->manager);
    errors->manager.error_exit = jpegFailed;
    errors->manager.emit_message = jpegMessage;
    if (setjmp(errors->escape)) {
        lib.destroy(decompressor);
        const int code = errors->manager.msg_code;
        return {true, code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER, QString::fromLatin1(errors->message)};
    }
    lib.create(decompressor, JPEG_LIB_VERSION, sizeof(*decompressor));
    decompressor->mem->max_memory_to_use = long(std::min<qint64>(maximumBytes, std::numeric_limits<long>::max()));
    lib.memorySource(decompressor, reinterpret_cast<const unsigned char *>(data.constData()),
                     static_cast<unsigned long>(data.size()));
    lib.readHeader(decompressor, TRUE);
    decompressor->scale_num = 1;
    decompressor->scale_denom = 8;
    decompressor->dct_method = JDCT_IFAST;
    decompressor->do_fancy_upsampling = FALSE;
    decompressor->do_block_smoothing = FALSE;
    lib.start(decompressor);
    JSAMPARRAY row = decompressor->mem->alloc_sarray(reinterpret_cast<j_common_ptr>(decompressor), JPOOL_IMAGE,
                                                     decompressor->output_width * decompressor->output_components, 1);
    while (decompressor->output_scanline < decompressor->output_height)
        lib.readScanlines(decompressor, row, 1);
    lib.finish(decompressor);
    lib.destroy(decompressor);
    return {};
}

} // namespace

QImage DecodedPhoto::oriented() const
{
    if (transformation == QImageIOHandler::TransformationNone)
        return bitmap;
    // The order QImageReader uses: mirror and flip first, then the quarter turn clockwise.
    QImage upright = bitmap.mirrored(transformation.testFlag(QImageIOHandler::TransformationMirror),
                                     transformation.testFlag(QImageIOHandler::TransformationFlip));
    if (transformation.testFlag(QImageIOHandler::TransformationRotate90))
        upright = upright.transformed(QTransform().rotate(90));
    return upright;
}

PhotoDecoder::PhotoDecoder() : PhotoDecoder(Limits{}) {}

PhotoDecoder::PhotoDecoder(Limits limits) : m_limits(limits) {}

PhotoDecoder::Limits PhotoDecoder::limitsFor(int outputSide)
{
    const qint64 side = qint64(outputSide) * 4;
    const Limits defaults;
    return {int(std::min<qint64>(side, defaults.maximumSide)), std::min(side * side, defaults.maximumPixels),
            std::min(side * side * 8, defaults.maximumBytes), defaults.maximumJpegScans};
}

void PhotoDecoder::installAllocationLimit()
{
    QImageReader::setAllocationLimit(int((Limits{}.maximumBytes + (1 << 20) - 1) >> 20));
}

DecodedPhoto PhotoDecoder::decode(const QByteArray &data) const
{
    return read(data, 0);
}

DecodedPhoto PhotoDecoder::decode(const QByteArray &data, int shortestSide) const
{
    return read(data, std::max(1, shortestSide));
}

DecodedPhoto PhotoDecoder::read(const QByteArray &data, int shortestSide) const
{
    QByteArray bytes = data; // shared, never detached: the buffer only reads
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(false);

    const QByteArray format = reader.format().toLower();
    if (format.isEmpty() || !photoFormats.contains(format))
        throw refusal(u"The file is not a photo of a supported format."_s, 1);

    QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        throw refusal(u"The photo's size cannot be read."_s, 2);
    // Qt's reader answers a GIF's first frame, but allocates the whole logical screen.
    if (format == "gif")
        size = size.expandedTo(gifScreen(data));
    const qint64 pixels = qint64(size.width()) * size.height();
    const QImage::Format pixelFormat = reader.imageFormat();
    const int depth = pixelFormat == QImage::Format_Invalid ? 64 : std::max(32, int(QImage::toPixelFormat(pixelFormat).bitsPerPixel()));
    const qint64 bytesNeeded = pixels * (depth / 8);
    if (size.width() > m_limits.maximumSide || size.height() > m_limits.maximumSide || pixels > m_limits.maximumPixels
        || bytesNeeded > m_limits.maximumBytes) {
        throw refusal(u"The photo is too large (%1 × %2 pixels)."_s.arg(size.width()).arg(size.height()), 3);
    }

    QString problem;
    if (format == "bmp") {
        problem = bmpProblem(data);
    } else if (format == "gif") {
        problem = gifProblem(data);
    } else if (format == "jpeg" || format == "jpg") {
        if (const int scans = jpegScanCount(data, m_limits.maximumJpegScans); scans > m_limits.maximumJpegScans)
            throw refusal(u"The photo has too many scans (more than %1)."_s.arg(m_limits.maximumJpegScans), 3);
        switch (checkJpegScans(data).outcome) {
        case JpegScanCheck::Sound: break;
        case JpegScanCheck::Damaged: problem = damaged; break;
        case JpegScanCheck::EndsEarly: problem = endsEarly; break;
        case JpegScanCheck::NotChecked: {
            auto reading = std::make_unique<JpegReading>();
            const JpegComplaint complaint = checkJpeg(reading.get(), data, m_limits.maximumBytes);
            if (complaint.complained)
                problem = complaint.endedEarly ? endsEarly : u"%1 (%2)"_s.arg(damaged, complaint.message);
            break;
        }
        }
    }
    if (!problem.isEmpty())
        throw refusal(problem, 4);

    QSize expected = size;
    if (shortestSide > 0 && std::min(size.width(), size.height()) > shortestSide) {
        expected = size.scaled(shortestSide, shortestSide, Qt::KeepAspectRatioByExpanding);
        reader.setScaledSize(expected);
    }
    QImage image;
    if (!reader.read(&image) || image.isNull())
        throw refusal(u"The photo could not be decoded: %1"_s.arg(reader.errorString()), 4);
    if (image.size() != expected)
        throw refusal(u"The photo's data does not match its size."_s, 5);
    return {image, reader.transformation()};
}

QList<QByteArray> PhotoDecoder::supportedFormats()
{
    const QList<QByteArray> available = QImageReader::supportedImageFormats();
    QList<QByteArray> result;
    for (const QByteArray &format : photoFormats) {
        if (available.contains(format))
            result.append(format);
    }
    return result;
}

QStringList PhotoDecoder::fileNamePatterns()
{
    QStringList patterns;
    for (const QByteArray &format : supportedFormats())
        patterns.append(u"*."_s + QString::fromLatin1(format));
    return patterns;
}
