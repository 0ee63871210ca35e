#include "Platform/Errors/ServiceError.h"
#include "Platform/Photos/PhotoDecoder.h"
#include "tests/Support/TestPhotos.h"

#include <QBuffer>
#include <QColorSpace>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QtConcurrent>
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

/// A photo with detail everywhere, so that its compressed data is most of a JPEG file.
QImage detailed(QSize size = {320, 240})
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
    return image;
}

/// A JPEG whose EXIF data says "turn a quarter clockwise to show upright" (orientation 6), as a
/// phone camera held upright writes it. Qt's writer turns the pixels instead, so it is spliced in.
QByteArray jpegWithOrientation6(const QImage &image)
{
    const QByteArray jpeg = encoded(image, "jpeg");
    const QByteArray tiff = QByteArray("MM\0\x2a\0\0\0\x08", 8) // big-endian header, IFD at 8
        + QByteArray("\0\x01", 2)                               // one entry
        + QByteArray("\x01\x12\0\x03\0\0\0\x01\0\x06\0\0", 12)  // Orientation, SHORT, 1, value 6
        + QByteArray(4, '\0');                                  // no next IFD
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment("\xff\xe1", 2);
    segment.append(char((payload.size() + 2) >> 8)).append(char((payload.size() + 2) & 0xff)).append(payload);
    return jpeg.left(2) + segment + jpeg.mid(2);
}

QByteArray progressiveJpeg(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    writer.write(image);
    return bytes;
}

/// A GIF of `image` in two colours (red where it is reddish, else white), its frame filling the
/// screen. The pixels are coded one by one, with a clear code after every two, as the plainest
/// LZW coder does.
QByteArray gifOf(const QImage &image)
{
    const auto le16 = [](int n) { return QByteArray(1, char(n & 0xff)) + char(n >> 8); };
    QByteArray gif = "GIF89a" + le16(image.width()) + le16(image.height()) + QByteArray("\x80\0\0", 3)
        + QByteArray("\xff\xff\xff\xff\0\0", 6) // colour 0 white, 1 red
        + ',' + le16(0) + le16(0) + le16(image.width()) + le16(image.height()) + '\0';
    // Minimum code size 2: codes of 3 bits, clear 4, end 5.
    QByteArray codes;
    quint32 bits = 0;
    int count = 0;
    const auto put = [&](int code) {
        bits |= quint32(code) << count;
        count += 3;
        while (count >= 8) {
            codes.append(char(bits & 0xff));
            bits >>= 8;
            count -= 8;
        }
    };
    for (int i = 0; i < image.width() * image.height(); ++i) {
        if (i % 2 == 0)
            put(4);
        put(qRed(image.pixel(i % image.width(), i / image.width())) > 200 && qGreen(image.pixel(i % image.width(), i / image.width())) < 100 ? 1 : 0);
    }
    put(5);
    if (count > 0)
        codes.append(char(bits & 0xff));
    gif += '\x02';
    for (qsizetype at = 0; at < codes.size(); at += 255) {
        const QByteArray block = codes.mid(at, 255);
        gif += char(block.size()) + block;
    }
    return gif + '\0' + ';';
}

/// A GIF whose screen and frame are `side` pixels square and whose picture is two bytes of LZW.
QByteArray gifBomb(int side)
{
    const auto le16 = [](int n) { return QByteArray(1, char(n & 0xff)) + char(n >> 8); };
    return "GIF89a" + le16(side) + le16(side) + QByteArray("\x80\0\0", 3) + QByteArray(6, '\0') + ','
        + le16(0) + le16(0) + le16(side) + le16(side) + '\0' + QByteArray("\x02\x02\x44\x01\0;", 6);
}

/// A GIF whose logical screen is `screen` and whose one frame is 1 x 1 pixel at `at`: 35 bytes.
QByteArray gifWithScreen(QSize screen, QPoint at = {})
{
    const auto le16 = [](int n) { return QByteArray(1, char(n & 0xff)) + char(n >> 8); };
    return "GIF89a" + le16(screen.width()) + le16(screen.height()) + QByteArray("\x80\0\0", 3) + QByteArray(6, '\0')
        + ',' + le16(at.x()) + le16(at.y()) + le16(1) + le16(1) + '\0' + QByteArray("\x02\x02\x4c\x01\0;", 6);
}

/// `image` as a JPEG that carries `colourSpace`'s ICC profile, as Qt's writer embeds it.
QByteArray jpegWithProfile(QImage image, const QColorSpace &colourSpace)
{
    image.setColorSpace(colourSpace);
    return encoded(image, "jpeg");
}

/// `image` as a JPEG whose JFIF header gives its density in dots per inch.
QByteArray jpegWithDensity(QImage image, int dotsPerInch)
{
    image.setDotsPerMeterX(qRound(dotsPerInch / 0.0254));
    image.setDotsPerMeterY(qRound(dotsPerInch / 0.0254));
    return encoded(image, "jpeg");
}

/// A fixture file of the test's resources.
QByteArray resource(const QString &name)
{
    QFile file(u":/"_s + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// What Qt's reader makes of `data`, scaled to `scaledSize` when that is valid.
QImage readByQt(const QByteArray &data, QSize scaledSize = {})
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(false);
    if (scaledSize.isValid())
        reader.setScaledSize(scaledSize);
    return reader.read();
}

/// A 16 x 16 grey progressive JPEG of 694 scans (libjpeg with a scan script: the DC scan, then
/// for each AC coefficient a first scan at point transform 10 and ten refinement scans), which
/// libjpeg decodes without a warning.
QByteArray manyScansJpeg()
{
    return resource(u"many-scans.jpg"_s);
}

/// A BMP header for `width` x `height` pixels of 24 bits with no pixel data after it.
QByteArray bmpHeaderOnly(int width, int height)
{
    QByteArray bmp(70, '\0');
    bmp[0] = 'B';
    bmp[1] = 'M';
    qToLittleEndian<quint32>(70, bmp.data() + 2);
    qToLittleEndian<quint32>(54, bmp.data() + 10);
    qToLittleEndian<quint32>(40, bmp.data() + 14);
    qToLittleEndian<qint32>(width, bmp.data() + 18);
    qToLittleEndian<qint32>(height, bmp.data() + 22);
    qToLittleEndian<quint16>(1, bmp.data() + 26);
    qToLittleEndian<quint16>(24, bmp.data() + 28);
    return bmp;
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
    void initTestCase() { PhotoDecoder::installAllocationLimit(); }
    void decodesPhotos_data();
    void decodesPhotos();
    void keepsTheStoredBitmapAndItsOrientation();
    void decodesJpegsAsQtsReader_data();
    void decodesJpegsAsQtsReader();
    void decodesOnManyThreadsAtOnce();
    void refuses_data();
    void refuses();
    void refusesMostDamagedJpegs();
    void limitsForAnOutputSize();
    void decodesScaledForAnOutput_data();
    void decodesScaledForAnOutput();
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
    QTest::newRow("gif") << gifOf(fixture());
    QTest::newRow("progressive jpeg") << progressiveJpeg(fixture());
    QTest::newRow("greyscale jpeg") << encoded(fixture().convertToFormat(QImage::Format_Grayscale8), "jpeg");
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

void PhotoDecoderTest::decodesJpegsAsQtsReader_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("shortestSide");
    QTest::addColumn<bool>("profiled");
    const QImage small = fixture();
    const QImage photo = detailed();
    QTest::newRow("small") << encoded(small, "jpeg") << 0 << false;
    QTest::newRow("photo") << encoded(photo, "jpeg", 90) << 0 << false;
    QTest::newRow("greyscale") << encoded(photo.convertToFormat(QImage::Format_Grayscale8), "jpeg") << 0 << false;
    QTest::newRow("progressive") << progressiveJpeg(photo) << 0 << false;
    QTest::newRow("cmyk") << resource(u"cmyk.jpg"_s) << 0 << false;
    QTest::newRow("ycck") << resource(u"ycck.jpg"_s) << 0 << false;
    QTest::newRow("display p3 profile") << jpegWithProfile(photo, QColorSpace(QColorSpace::DisplayP3)) << 0 << true;
    QTest::newRow("srgb profile, small") << jpegWithProfile(small, QColorSpace(QColorSpace::SRgb)) << 0 << true;
    QTest::newRow("300 dpi") << jpegWithDensity(small, 300) << 0 << false;
    QTest::newRow("scaled by an eighth") << encoded(photo, "jpeg") << 30 << false;
    QTest::newRow("scaled between eighths") << encoded(photo, "jpeg") << 100 << false;
    QTest::newRow("progressive, scaled") << progressiveJpeg(photo) << 150 << false;
    QTest::newRow("profile, scaled") << jpegWithProfile(photo, QColorSpace(QColorSpace::AdobeRgb)) << 120 << true;
}

void PhotoDecoderTest::decodesJpegsAsQtsReader()
{
    // The pixels, format, colour profile and density that Qt's own reader gives, as the rest of
    // the app saw them before the decoder read JPEGs itself.
    QFETCH(QByteArray, data);
    QFETCH(int, shortestSide);
    QFETCH(bool, profiled);
    QVERIFY(!data.isEmpty());
    const DecodedPhoto photo = shortestSide > 0 ? PhotoDecoder().decode(data, shortestSide) : PhotoDecoder().decode(data);
    const QImage expected = readByQt(data, shortestSide > 0 ? photo.bitmap.size() : QSize());
    QVERIFY(!expected.isNull());
    if (shortestSide > 0)
        QCOMPARE(std::min(photo.bitmap.width(), photo.bitmap.height()), shortestSide);
    QCOMPARE(photo.bitmap.format(), expected.format());
    QCOMPARE(photo.bitmap.size(), expected.size());
    QVERIFY(photo.bitmap == expected);
    QCOMPARE(photo.bitmap.colorSpace().isValid(), profiled);
    QCOMPARE(photo.bitmap.colorSpace(), expected.colorSpace());
    QCOMPARE(photo.bitmap.dotsPerMeterX(), expected.dotsPerMeterX());
    QCOMPARE(photo.bitmap.dotsPerMeterY(), expected.dotsPerMeterY());
}

void PhotoDecoderTest::decodesOnManyThreadsAtOnce()
{
    // More decodings than the pool has threads, each of whose checks asks the same pool for a
    // thread: every one ends, with the outcome it has alone.
    const QByteArray sound = encoded(detailed({400, 300}), "jpeg");
    QByteArray damaged = sound;
    for (qsizetype i = sound.size() / 2; i < sound.size() / 2 + 16; ++i)
        damaged[i] = char(~damaged[i]);
    QList<QByteArray> inputs;
    for (int i = 0; i < 4 * QThreadPool::globalInstance()->maxThreadCount(); ++i)
        inputs.append(i % 2 ? damaged : sound);
    const QList<int> outcomes = QtConcurrent::blockingMapped(inputs, [](const QByteArray &data) {
        try {
            return PhotoDecoder().decode(data).bitmap.size() == QSize(400, 300) ? 0 : -1;
        } catch (const ServiceError &error) {
            return error.code();
        }
    });
    for (int i = 0; i < outcomes.size(); ++i)
        QCOMPARE(outcomes.at(i), i % 2 ? 4 : 0);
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

    // Data that ends before its pixels do.
    const QImage photo = detailed();
    const QByteArray jpeg = encoded(photo, "jpeg");
    const QByteArray bmp = encoded(photo, "bmp");
    const QByteArray gif = gifOf(photo);
    QTest::newRow("jpeg cut in half") << jpeg.left(jpeg.size() / 2) << defaults << 4;
    const QByteArray small = encoded(fixture(), "jpeg");
    QTest::newRow("small jpeg cut short") << small.left(small.size() - 40) << defaults << 4;
    const QByteArray smallProgressive = progressiveJpeg(fixture());
    QTest::newRow("small progressive jpeg cut short") << smallProgressive.left(smallProgressive.size() - 20) << defaults << 4;
    QTest::newRow("jpeg without its end marker") << jpeg.left(jpeg.size() - 2) << defaults << 4;
    QTest::newRow("progressive jpeg cut short") << progressiveJpeg(photo).left(progressiveJpeg(photo).size() * 3 / 4) << defaults << 4;
    QTest::newRow("70-byte bmp of 10,900 x 10,900") << bmpHeaderOnly(10'900, 10'900) << defaults << 4;
    QTest::newRow("bmp cut short") << bmp.left(bmp.size() - 1) << defaults << 4;
    QTest::newRow("35-byte gif of 7,000 x 7,000") << gifBomb(7'000) << defaults << 4;
    QTest::newRow("gif cut short") << gif.left(gif.size() / 2) << defaults << 4;
    QTest::newRow("gif without its frame") << gif.left(32) << defaults << 4;

    // Qt's reader allocates a GIF's logical screen (10,900 x 10,900: 475 MB) for any frame.
    const PhotoDecoder::Limits backend = PhotoDecoder::limitsFor(1024);
    QTest::newRow("35-byte gif, screen over the limits") << gifWithScreen({10'900, 10'900}) << defaults << 3;
    QTest::newRow("35-byte gif, screen over the output's limits") << gifWithScreen({5'000, 5'000}) << backend << 3;
    QTest::newRow("35-byte gif, screen far beyond its frame") << gifWithScreen({7'000, 7'000}) << defaults << 4;
    QTest::newRow("35-byte gif, frame far out on no screen") << gifWithScreen({0, 0}, {10'899, 10'899}) << backend << 3;
    QTest::newRow("35-byte gif, frame out on a small screen") << gifWithScreen({10, 10}, {5, 5}) << defaults << 4;
    QTest::newRow("jpeg of 694 scans") << manyScansJpeg() << defaults << 3;
    QTest::newRow("jpeg over a scan limit") << progressiveJpeg(photo) << PhotoDecoder::Limits{1000, 1'000'000, 1 << 30, 4} << 3;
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

void PhotoDecoderTest::refusesMostDamagedJpegs()
{
    // One byte inverted at 200 places spread over a photo of one colour, as the app uploads
    // them. What still decodes to a valid stream cannot be told from a photo: a changed
    // quantisation table, a table entry the photo never uses, a coefficient's own bits.
    QImage photo(320, 320, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    const QByteArray jpeg = encoded(photo, "jpeg");
    int refused = 0;
    for (int i = 0; i < 200; ++i) {
        QByteArray damaged = jpeg;
        const qsizetype at = 2 + (damaged.size() - 4) * i / 200;
        damaged[at] = char(~damaged[at]);
        try {
            (void)PhotoDecoder().decode(damaged);
        } catch (const ServiceError &) {
            ++refused;
        }
    }
    QVERIFY2(refused >= 140, qPrintable(u"only %1 of 200 refused"_s.arg(refused)));
}

void PhotoDecoderTest::limitsForAnOutputSize()
{
    const PhotoDecoder::Limits limits = PhotoDecoder::limitsFor(1024);
    QCOMPARE(limits.maximumSide, 4096);
    QCOMPARE(limits.maximumPixels, 4096LL * 4096);
    QVERIFY(limits.maximumBytes <= PhotoDecoder::Limits{}.maximumBytes);
    QCOMPARE(PhotoDecoder::limitsFor(100'000).maximumSide, PhotoDecoder::Limits{}.maximumSide);
}

void PhotoDecoderTest::decodesScaledForAnOutput_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("shortestSide");
    QTest::addColumn<QSize>("expected");
    const QImage photo = detailed({400, 300});
    QTest::newRow("jpeg") << encoded(photo, "jpeg") << 150 << QSize(200, 150);
    QTest::newRow("progressive jpeg") << progressiveJpeg(photo) << 100 << QSize(133, 100);
    QTest::newRow("png") << encoded(photo, "png") << 150 << QSize(200, 150);
    QTest::newRow("already small enough") << encoded(photo, "jpeg") << 300 << QSize(400, 300);
    QTest::newRow("smaller than asked") << encoded(photo, "png") << 1024 << QSize(400, 300);
}

void PhotoDecoderTest::decodesScaledForAnOutput()
{
    QFETCH(QByteArray, data);
    QFETCH(int, shortestSide);
    QFETCH(QSize, expected);
    QCOMPARE(PhotoDecoder().decode(data, shortestSide).bitmap.size(), expected);
    // The orientation travels as it does at full size.
    const DecodedPhoto turned = PhotoDecoder().decode(jpegWithOrientation6(fixture({400, 200})), 100);
    QCOMPARE(turned.bitmap.size(), QSize(200, 100));
    QCOMPARE(turned.transformation, QImageIOHandler::TransformationRotate90);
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
