#include "Platform/Errors/ServiceError.h"
#include "Platform/Photos/PhotoDecoder.h"

#include <QBuffer>
#include <QtEndian>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QImage fixture(QSize size = {40, 20})
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < 8; ++y) // marks the stored top-left corner
        for (int x = 0; x < 8; ++x)
            image.setPixel(x, y, qRgb(255, 0, 0));
    return image;
}

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

/// A JPEG whose EXIF data says "turn a quarter clockwise to show upright" (orientation 6), as a
/// phone camera held upright writes it. Qt's writer turns the pixels instead, so it is spliced in.
QByteArray jpegWithOrientation6(const QImage &image)
{
    const QByteArray jpeg = encoded(image, "jpeg");
    const QByteArray tiff = QByteArray("MM\0\x2a\0\0\0\x08", 8) // big-endian header, IFD at 8
        + QByteArray("\0\x01", 2)                                 // one entry
        + QByteArray("\x01\x12\0\x03\0\0\0\x01\0\x06\0\0", 12) // Orientation, SHORT, 1, value 6
        + QByteArray(4, '\0');                                      // no next IFD
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment("\xff\xe1", 2);
    segment.append(char((payload.size() + 2) >> 8)).append(char((payload.size() + 2) & 0xff)).append(payload);
    return jpeg.left(2) + segment + jpeg.mid(2);
}

quint32 crc32(const QByteArray &data)
{
    quint32 crc = 0xffffffffu;
    for (const char byte : data) {
        crc ^= quint8(byte);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray pngChunk(const QByteArray &type, const QByteArray &payload)
{
    QByteArray chunk(4, '\0');
    qToBigEndian<quint32>(quint32(payload.size()), chunk.data());
    const QByteArray body = type + payload;
    QByteArray crc(4, '\0');
    qToBigEndian<quint32>(crc32(body), crc.data());
    return chunk + body + crc;
}

/// A valid PNG header that announces a huge image, followed by a few bytes of pixel data.
QByteArray pngBomb(quint32 width, quint32 height)
{
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(width, header.data());
    qToBigEndian<quint32>(height, header.data() + 4);
    header[8] = 8; // bit depth
    header[9] = 6; // RGBA
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", QByteArray(16, '\0'))
        + pngChunk("IEND", {});
}

} // namespace

class PhotoDecoderTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decodesPhotos_data();
    void decodesPhotos();
    void keepsTheStoredBitmapAndItsOrientation();
    void refuses_data();
    void refuses();
    void decodesPhotosLargerThanQtsDefaultLimit();
    void patternsForTheFileDialog();
};

void PhotoDecoderTest::decodesPhotos_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("png") << encoded(fixture(), "png");
    QTest::newRow("jpeg") << encoded(fixture(), "jpeg");
    QTest::newRow("bmp") << encoded(fixture(), "bmp");
    QTest::newRow("ppm") << encoded(fixture(), "ppm");
}

void PhotoDecoderTest::decodesPhotos()
{
    QFETCH(QByteArray, data);
    const DecodedPhoto photo = PhotoDecoder().decode(data);
    QCOMPARE(photo.bitmap.size(), QSize(40, 20));
    QCOMPARE(photo.transformation, QImageIOHandler::TransformationNone);
    QCOMPARE(photo.oriented(), photo.bitmap);
}

void PhotoDecoderTest::keepsTheStoredBitmapAndItsOrientation()
{
    const DecodedPhoto photo = PhotoDecoder().decode(jpegWithOrientation6(fixture()));
    QCOMPARE(photo.bitmap.size(), QSize(40, 20));
    QCOMPARE(photo.transformation, QImageIOHandler::TransformationRotate90);
    const QImage upright = photo.oriented();
    QCOMPARE(upright.size(), QSize(20, 40));
    // A quarter turn clockwise takes the stored top-left corner to the top-right.
    QVERIFY(qRed(upright.pixel(17, 2)) > 200 && qGreen(upright.pixel(17, 2)) < 60);
    QVERIFY(qGreen(upright.pixel(2, 2)) > 200);
}

void PhotoDecoderTest::refuses_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<PhotoDecoder::Limits>("limits");
    QTest::addColumn<int>("code");

    const PhotoDecoder::Limits defaults;
    const QByteArray png = encoded(fixture({200, 150}), "png");
    QByteArray damaged = png;
    for (qsizetype i = damaged.size() / 2; i < damaged.size() / 2 + 40; ++i)
        damaged[i] = char(~damaged[i]);

    QTest::newRow("no bytes") << QByteArray() << defaults << 1;
    QTest::newRow("not an image") << QByteArray("these are not the pixels you are looking for") << defaults << 1;
    QTest::newRow("svg document") << QByteArray(R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"/>)")
                                  << defaults << 1;
    QTest::newRow("cut short") << png.left(png.size() / 2) << defaults << 4;
    QTest::newRow("damaged data") << damaged << defaults << 4;
    QTest::newRow("bomb: huge sides") << pngBomb(100'000, 100'000) << defaults << 3;
    QTest::newRow("bomb: too many pixels") << pngBomb(15'000, 15'000) << defaults << 3;
    QTest::newRow("zero size") << pngBomb(0, 10) << defaults << 2;
    QTest::newRow("over a tighter limit") << png << PhotoDecoder::Limits{1000, 10'000, 1 << 30} << 3;
    QTest::newRow("over a byte limit") << png << PhotoDecoder::Limits{1000, 1'000'000, 1000} << 3;
}

void PhotoDecoderTest::refuses()
{
    QFETCH(QByteArray, data);
    QFETCH(PhotoDecoder::Limits, limits);
    QFETCH(int, code);
    try {
        (void)PhotoDecoder(limits).decode(data);
        QFAIL("expected a refusal");
    } catch (const ServiceError &error) {
        QCOMPARE(error.domain(), u"photos"_s);
        QCOMPARE(error.code(), code);
        QVERIFY(!error.description().isEmpty());
    }
}

void PhotoDecoderTest::decodesPhotosLargerThanQtsDefaultLimit()
{
    // 6000 x 6000 pixels need 144 MB, above Qt's default allocation limit of 128 MB.
    QImage large(6000, 6000, QImage::Format_RGB32);
    large.fill(Qt::darkCyan);
    const QByteArray data = encoded(large, "png");
    large = QImage();
    QCOMPARE(PhotoDecoder().decode(data).bitmap.size(), QSize(6000, 6000));
}

void PhotoDecoderTest::patternsForTheFileDialog()
{
    const QStringList patterns = PhotoDecoder::fileNamePatterns();
    QVERIFY(patterns.contains(u"*.jpg"_s));
    QVERIFY(patterns.contains(u"*.png"_s));
    QVERIFY(!patterns.contains(u"*.svg"_s));
}

QTEST_GUILESS_MAIN(PhotoDecoderTest)
#include "PhotoDecoderTest.moc"
