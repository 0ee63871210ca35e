/*
 * Decodes a JPEG held in memory into a QImage through libjpeg, which is loaded at run time, and
 * stops at libjpeg's first warning about the pixel data instead of accepting a partly blank image.
 * decodeJpeg drives one pass. libjpeg() supplies the resolved functions, readHeader sets up the
 * decompressor and picks the scale and output layout, and readPixels fills the QImage rows. On
 * each return after readHeader, destroy releases libjpeg's state. Errors and the warnings that end
 * a pass leave libjpeg through jpegFailed, which longjmps back to the setjmp armed by whichever of
 * readHeader or readPixels is running, with a message and whether a warning caused it. A decoded
 * image also gets its density and colour profile, and is rescaled to the exact requested size.
 */
#include "Platform/Photos/PhotoDecoderFormats.h"

#include "Platform/Photos/PhotosLog.h"

#include <QColorSpace>
#include <QLibrary>
#include <QSysInfo>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE
#include <cstring>
#include <limits>
#include <memory>

#include <jerror.h>
#include <jpeglib.h>

using namespace Qt::StringLiterals;

// libjpeg, the library under Qt's JPEG reader, is loaded when the first JPEG is decoded rather
// than linked, so that start-up does not pay for it. It warns about data that ends early or is
// corrupt and then goes on with blank pixels; here every such warning ends the pass.

namespace {

// Function pointers resolved from the loaded library, each typed from its jpeglib.h declaration so
// that every call is checked against the header; they all stay null when the library did not load.
struct Libjpeg
{
    decltype(&jpeg_std_error) stdError = nullptr;
    decltype(&jpeg_CreateDecompress) create = nullptr;
    decltype(&jpeg_destroy_decompress) destroy = nullptr;
    decltype(&jpeg_mem_src) memorySource = nullptr;
    decltype(&jpeg_save_markers) saveMarkers = nullptr;
    decltype(&jpeg_read_header) readHeader = nullptr;
    decltype(&jpeg_calc_output_dimensions) outputDimensions = nullptr;
    decltype(&jpeg_start_decompress) start = nullptr;
    decltype(&jpeg_read_scanlines) readScanlines = nullptr;
    decltype(&jpeg_finish_decompress) finish = nullptr;

    // True only when every pointer resolved; decodeJpeg checks this before any call, so a partly
    // resolved library is never used.
    [[nodiscard]] bool loaded() const
    {
        return stdError && create && destroy && memorySource && saveMarkers && readHeader && outputDimensions && start
            && readScanlines && finish;
    }
};

// Loads and resolves the library on the first call only; the function-local static is initialised
// once even under concurrent first decodes, and a failed load is not retried.
const Libjpeg &libjpeg()
{
    static const Libjpeg lib = [] {
        Libjpeg l;
        QLibrary library(u"jpeg"_s, JPEG_LIB_VERSION); // stays loaded: QLibrary unloads only on request
        if (!library.load()) {
            qCWarning(lcPhotos) << "libjpeg could not be loaded; JPEG photos are decoded by Qt and progressive ones"
                                << "are not checked for damage:" << library.errorString();
            return l;
        }
        // Casts each resolved symbol to the pointer type of the field it fills; a missing symbol
        // leaves that field null, which loaded() then reports.
        const auto resolve = [&](auto &function, const char *name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(library.resolve(name));
        };
        resolve(l.stdError, "jpeg_std_error");
        resolve(l.create, "jpeg_CreateDecompress");
        resolve(l.destroy, "jpeg_destroy_decompress");
        resolve(l.memorySource, "jpeg_mem_src");
        resolve(l.saveMarkers, "jpeg_save_markers");
        resolve(l.readHeader, "jpeg_read_header");
        resolve(l.outputDimensions, "jpeg_calc_output_dimensions");
        resolve(l.start, "jpeg_start_decompress");
        resolve(l.readScanlines, "jpeg_read_scanlines");
        resolve(l.finish, "jpeg_finish_decompress");
        if (!l.loaded())
            qCWarning(lcPhotos) << "libjpeg lacks a function; JPEG photos are decoded by Qt";
        return l;
    }();
    return lib;
}

struct JpegErrors
{
    jpeg_error_mgr manager; // first: libjpeg hands this back as the decompressor's `err`
    // Armed by setjmp in readHeader and again in readPixels; a jump to it is only valid while the
    // function that armed it is still running.
    std::jmp_buf escape;
    // Set only by jpegMessage, so that a warning turned into a failure can be told apart from a
    // plain libjpeg error.
    bool warned = false;
    // Filled by format_message just before the jump; decodeJpeg copies it into the failure it
    // returns.
    char message[JMSG_LENGTH_MAX];
};

// Installed as error_exit, which libjpeg expects never to return: it formats the current message
// into the JpegErrors that holds the manager, then jumps so that the armed setjmp returns 1.
extern "C" void jpegFailed(j_common_ptr decompressor)
{
    auto *errors = reinterpret_cast<JpegErrors *>(decompressor->err);
    decompressor->err->format_message(decompressor, errors->message);
    std::longjmp(errors->escape, 1);
}

// Installed as emit_message; libjpeg passes -1 for a warning and 0 or more for trace output.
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
    // Any other warning is marked and then handled as an error, so decoding stops instead of
    // carrying on with blank pixels.
    default:
        reinterpret_cast<JpegErrors *>(decompressor->err)->warned = true;
        jpegFailed(decompressor);
    }
}

/// libjpeg's state for one pass, on the heap: nothing here has a destructor, and the frames
/// that libjpeg jumps back into hold no object with one either.
struct JpegPass
{
    jpeg_decompress_struct decompressor;
    JpegErrors errors;
    // Tells destroy whether jpeg_CreateDecompress ran, since a jump can leave readHeader before it
    // does.
    bool created = false;
};

/// The pixel layout the output takes.
enum class Output {
    Grey,
    Rgb,
    Cmyk,
    // Any colour space that decodeJpeg does not map; it ends the pass before any pixel is read.
    Unsupported
};

/// Reads the header and sets the output up as Qt's reader does; false when libjpeg failed.
bool readHeader(JpegPass *pass, const Libjpeg &lib, const unsigned char *data, unsigned long size,
                long maximumBytes, int scaledWidth, int scaledHeight)
{
    jpeg_decompress_struct *decompressor = &pass->decompressor;
    // The error manager is installed before create because create itself can report errors through
    // it.
    decompressor->err = lib.stdError(&pass->errors.manager);
    pass->errors.manager.error_exit = jpegFailed;
    pass->errors.manager.emit_message = jpegMessage;
    // Armed before the first call that can fail; after a jump, this returns false and `created`
    // tells the caller whether cleanup is needed.
    if (setjmp(pass->errors.escape))
        return false;
    lib.create(decompressor, JPEG_LIB_VERSION, sizeof(*decompressor));
    pass->created = true;
    // Caps libjpeg's working memory at the caller's byte limit.
    decompressor->mem->max_memory_to_use = maximumBytes;
    lib.memorySource(decompressor, data, size);
    lib.saveMarkers(decompressor, JPEG_APP0 + 2, 0xffff); // the colour profile
    // With TRUE, a stream without an image is reported as an error rather than giving an empty
    // result.
    lib.readHeader(decompressor, TRUE);
    if (scaledWidth > 0 && scaledHeight > 0) {
        // libjpeg scales by eighths; the nearest larger one, as Qt's reader picks it.
        const double factor = std::min(double(decompressor->image_width) / scaledWidth,
                                       double(decompressor->image_height) / scaledHeight);
        // For a 4000×3000 image scaled to 500×500: factor = min(8, 6) = 6 and ceil(8/6) = 2, so
        // libjpeg outputs 2/8 of the size, 1000×750, which decodeJpeg then scales down to 500×500.
        decompressor->scale_num = std::clamp(int(std::ceil(8 / factor)), 1, 8);
        decompressor->scale_denom = 8;
    }
    // These layouts match QImage::Format_RGB32 in memory on each byte order, so libjpeg writes
    // straight into the image rows.
    if (decompressor->out_color_space == JCS_RGB)
        decompressor->out_color_space = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? JCS_EXT_BGRA : JCS_EXT_ARGB;
    // Fixes output_width and output_height for the chosen scale and colour space; decodeJpeg sizes
    // the QImage from them.
    lib.outputDimensions(decompressor);
    return true;
}

/// Decodes the pixels into `bits` (rows `bytesPerLine` apart) for `output`.
PhotoFormats::JpegDecoding::Outcome readPixels(JpegPass *pass, const Libjpeg &lib, unsigned char *bits,
                                               qsizetype bytesPerLine, Output output, const std::atomic_bool *stop)
{
    jpeg_decompress_struct *decompressor = &pass->decompressor;
    // readHeader's jump target went with its frame, so this pass arms its own before start.
    if (setjmp(pass->errors.escape))
        return pass->errors.warned ? PhotoFormats::JpegDecoding::Complained : PhotoFormats::JpegDecoding::Failed;
    lib.start(decompressor);
    JSAMPARRAY cmykRow = nullptr;
    if (output == Output::Cmyk)
        cmykRow = decompressor->mem->alloc_sarray(reinterpret_cast<j_common_ptr>(decompressor), JPOOL_IMAGE,
                                                  decompressor->output_width * 4, 1);
    constexpr int batch = 16;
    JSAMPROW rows[batch];
    // output_scanline is read afresh on each turn, so a call that returns fewer rows than asked
    // still puts the next rows in the right place.
    while (decompressor->output_scanline < decompressor->output_height) {
        // Checked once per batch or per CMYK row, so a stop takes effect within 16 rows.
        if (stop && stop->load(std::memory_order_relaxed))
            return PhotoFormats::JpegDecoding::Stopped;
        const JDIMENSION first = decompressor->output_scanline;
        if (output == Output::Cmyk) {
            lib.readScanlines(decompressor, cmykRow, 1);
            // As Qt's reader: inverted (Adobe) CMYK, each channel times the black one.
            const unsigned char *in = cmykRow[0];
            auto *out = reinterpret_cast<quint32 *>(bits + bytesPerLine * first);
            for (JDIMENSION x = 0; x < decompressor->output_width; ++x, in += 4) {
                const int k = in[3];
                // For in = {255, 0, 128, 200}: k = 200 gives red 200·255/255 = 200, green 0 and
                // blue 200·128/255 = 100.
                out[x] = qRgb(k * in[0] / 255, k * in[1] / 255, k * in[2] / 255);
            }
            continue;
        }
        // Up to 16 row pointers straight into the QImage, and fewer for the last batch: 40 rows
        // are read as 16, 16 and 8.
        const int count = int(std::min<JDIMENSION>(batch, decompressor->output_height - first));
        for (int i = 0; i < count; ++i)
            rows[i] = bits + bytesPerLine * (first + JDIMENSION(i));
        lib.readScanlines(decompressor, rows, JDIMENSION(count));
    }
    lib.finish(decompressor);
    return PhotoFormats::JpegDecoding::Decoded;
}

// Clears the flag, so a second call does nothing.
void destroy(JpegPass *pass, const Libjpeg &lib)
{
    if (pass->created)
        lib.destroy(&pass->decompressor);
    pass->created = false;
}

/// The colour profile as Qt's reader assembles it: every APP2 profile segment in file order.
QByteArray iccProfile(const jpeg_decompress_struct &decompressor)
{
    static constexpr char tag[] = "ICC_PROFILE"; // and its NUL
    QByteArray profile;
    for (jpeg_saved_marker_ptr marker = decompressor.marker_list; marker; marker = marker->next) {
        // Takes only APP2 segments that start with the tag and pass the length test; each loses
        // its first 14 bytes, and the rest is appended in the order libjpeg saved them.
        if (marker->marker == JPEG_APP0 + 2 && marker->data_length > 128 + 4 + 14
            && std::memcmp(marker->data, tag, sizeof tag) == 0)
            profile.append(reinterpret_cast<const char *>(marker->data) + 14, qsizetype(marker->data_length) - 14);
    }
    return profile;
}

} // namespace

// Without a usable libjpeg, returns a default-constructed JpegDecoding.
PhotoFormats::JpegDecoding PhotoFormats::decodeJpeg(const QByteArray &data, QSize scaledSize, qint64 maximumBytes,
                                                    const std::atomic_bool *stop)
{
    const Libjpeg &lib = libjpeg();
    JpegDecoding result;
    if (!lib.loaded())
        return result;
    // On the heap, as its type's comment says; unique_ptr frees it after destroy has released
    // libjpeg's own state.
    auto pass = std::make_unique<JpegPass>();
    // Builds a failed result from what jpegFailed left behind, then releases the pass; it is used
    // for failures in both readHeader and readPixels.
    const auto complaint = [&](JpegDecoding::Outcome outcome) {
        JpegDecoding failed;
        failed.outcome = outcome;
        failed.message = QString::fromLatin1(pass->errors.message);
        const int code = pass->errors.manager.msg_code;
        // Only these two warnings count as the data ending early; every other one is just
        // Complained.
        failed.endedEarly = outcome == JpegDecoding::Complained && (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER);
        destroy(pass.get(), lib);
        return failed;
    };
    if (!readHeader(pass.get(), lib, reinterpret_cast<const unsigned char *>(data.constData()),
                    static_cast<unsigned long>(data.size()),
                    long(std::min<qint64>(maximumBytes, std::numeric_limits<long>::max())),
                    scaledSize.isValid() ? scaledSize.width() : 0, scaledSize.isValid() ? scaledSize.height() : 0))
        return complaint(pass->errors.warned ? JpegDecoding::Complained : JpegDecoding::Failed);

    const jpeg_decompress_struct &decompressor = pass->decompressor;
    Output output = Output::Unsupported;
    switch (decompressor.out_color_space) {
    case JCS_GRAYSCALE: output = Output::Grey; break;
    case JCS_EXT_BGRA:
    case JCS_EXT_ARGB: output = Output::Rgb; break;
    case JCS_CMYK: output = Output::Cmyk; break;
    default: break;
    }
    if (output == Output::Unsupported) {
        JpegDecoding failed;
        failed.outcome = JpegDecoding::Failed;
        failed.message = u"unsupported colour space"_s;
        destroy(pass.get(), lib);
        return failed;
    }
    QImage image(int(decompressor.output_width), int(decompressor.output_height),
                 output == Output::Grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
    if (image.isNull()) {
        JpegDecoding failed;
        failed.outcome = JpegDecoding::Failed;
        failed.message = u"the image could not be allocated"_s;
        destroy(pass.get(), lib);
        return failed;
    }
    // Copied now because the saved markers live in libjpeg's memory, which destroy frees.
    const QByteArray profile = iccProfile(decompressor);
    const JpegDecoding::Outcome outcome = readPixels(pass.get(), lib, image.bits(), image.bytesPerLine(), output, stop);
    if (outcome != JpegDecoding::Decoded)
        return complaint(outcome);
    // Unit 1 is dots per inch and 2 is dots per centimetre: 300 dpi gives int(100·300/2.54) =
    // 11811 dots per metre.
    if (decompressor.density_unit == 1) {
        image.setDotsPerMeterX(int(100. * decompressor.X_density / 2.54));
        image.setDotsPerMeterY(int(100. * decompressor.Y_density / 2.54));
    } else if (decompressor.density_unit == 2) {
        image.setDotsPerMeterX(int(100. * decompressor.X_density));
        image.setDotsPerMeterY(int(100. * decompressor.Y_density));
    }
    destroy(pass.get(), lib);
    if (!profile.isEmpty())
        image.setColorSpace(QColorSpace::fromIccProfile(profile));
    // libjpeg only scales in eighths, so this brings the image to exactly the requested size.
    if (scaledSize.isValid() && scaledSize != image.size())
        image = image.scaled(scaledSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    result.outcome = JpegDecoding::Decoded;
    result.image = std::move(image);
    return result;
}
