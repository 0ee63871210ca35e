// Decodes arbitrary bytes as a photo under the decoder's default limits, with Qt's allocation
// limit set as the app sets it at start-up: the bytes decode to a photo of the size its header
// gave, or are refused with the decoder's error. A JPEG that decodes has the pixels and colour
// profile Qt's own reader gives it, as the decoder reads JPEGs itself.

#include "FuzzSupport.h"

#include "Platform/Errors/ServiceError.h"
#include "Platform/Photos/PhotoDecoder.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageReader>

extern "C" int LLVMFuzzerInitialize(int *, char ***argv)
{
    makeFuzzApplication((*argv)[0]);
    PhotoDecoder::installAllocationLimit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const PhotoDecoder decoder;
    DecodedPhoto photo;
    try {
        photo = decoder.decode(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    } catch (const ServiceError &error) {
        FUZZ_CHECK(error.domain() == QStringLiteral("photos"));
        return 0;
    }
    const PhotoDecoder::Limits &limits = decoder.limits();
    const QSize stored = photo.bitmap.size();
    FUZZ_CHECK(!photo.bitmap.isNull() && stored.width() <= limits.maximumSide && stored.height() <= limits.maximumSide
               && qint64(stored.width()) * stored.height() <= limits.maximumPixels);
    const QImage upright = photo.oriented();
    const bool turned = photo.transformation.testFlag(QImageIOHandler::TransformationRotate90);
    FUZZ_CHECK(upright.size() == (turned ? stored.transposed() : stored));

    QBuffer buffer;
    buffer.setData(reinterpret_cast<const char *>(data), qsizetype(size));
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(false);
    if (reader.format() == "jpeg") {
        const QImage byQt = reader.read();
        FUZZ_CHECK(byQt == photo.bitmap && byQt.colorSpace() == photo.bitmap.colorSpace());
        FUZZ_CHECK(reader.transformation() == photo.transformation);
    }
    return 0;
}
