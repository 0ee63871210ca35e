/*
 * Tests FaceVerificationManager, which finds a face in a decoded photo and cuts a square crop
 * around it. Each check goes through crop(). That helper runs both the callback form and the task
 * form of getFace() on the same photo. It requires the callback to answer once, before getFace()
 * returns, and both forms to agree. Most tests use FakeFaceDetector and images built by
 * coordinateImage(), whose pixels record their own position, so sourceRect() can read back exactly
 * where a crop came from. The real-photo tests use RecordingDetector and are skipped when the
 * sample photos or the face models are not on the machine.
 */
#include "Orbanix/FaceVerificationError.h"
#include "Orbanix/FaceVerificationManager.h"
#include "Platform/Photos/PhotoDecoder.h"
#include "Platform/Vision/BlazeFaceDetector.h"
#include "tests/Support/FacePhotos.h"
#include "tests/Support/FakeFaceDetector.h"
#include "tests/Support/TaskOutcome.h"
#include "tests/Support/TestPhotos.h"

#include <QBuffer>
#include <QSet>
#include <QTest>

#include <cmath>
#include <mutex>
#include <limits>

using namespace Qt::StringLiterals;

using Case = FaceVerificationError::Case;

namespace {

/// An image whose every pixel tells its own position, so a crop shows where it was taken.
QImage coordinateImage(QSize size)
{
    // Red and green hold the low eight bits of x and y, and blue packs bits 8 to 11 of x into its
    // low nibble and of y into its high nibble, so each axis can be told apart up to 4095; for
    // example, pixel (300, 5) gets red 44, green 5 and blue 1.
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x & 255, y & 255, ((x >> 8) & 15) | (((y >> 8) & 15) << 4)));
    }
    return image;
}

QPoint positionAt(const QImage &image, QPoint pixel)
{
    const QRgb rgb = image.pixel(pixel);
    // Reverses coordinateImage(): the blue nibbles restore the high bits, so the colour (44, 5, 1)
    // reads back as the point (300, 5).
    return {qRed(rgb) | ((qBlue(rgb) & 15) << 8), qGreen(rgb) | ((qBlue(rgb) >> 4) << 8)};
}

/// Where in the original image a crop made of coordinateImage() pixels was taken.
QRect sourceRect(const QImage &crop)
{
    // The first and last pixels give the corners, and QRect(QPoint, QPoint) treats the second
    // corner as inclusive, so an 80×80 crop that starts at (110, 80) reads back as QRect(110, 80,
    // 80, 80); this holds only if the crop was not rescaled.
    return QRect(positionAt(crop, {0, 0}), positionAt(crop, {crop.width() - 1, crop.height() - 1}));
}

// Builds a fake detection labelled "Face" with `eyes` eye landmarks, spaced half the box's width
// apart along its lower edge, plus a mouth landmark at the box's centre when `mouth` is set.
VisionObservation face(QRectF box, int eyes = 2, bool mouth = true)
{
    VisionObservation result{box, u"Face"_s, 0.9f, {}};
    for (int i = 0; i < eyes; ++i)
        result.landmarks.push_back({QRectF(box.x() + i * box.width() / 2, box.y(), 0.01, 0.01), u"Eye"_s, 0.8f, {}});
    if (mouth)
        result.landmarks.push_back({QRectF(box.center(), QSizeF(0.01, 0.01)), u"Mouth"_s, 0.8f, {}});
    return result;
}

/// `jpeg` with an EXIF block that asks for `orientation` (1 to 8), as a phone writes it.
QByteArray withExifOrientation(const QByteArray &jpeg, quint8 orientation)
{
    const QByteArray tiff = QByteArray("MM\0*\0\0\0\x08", 8) // big-endian, first directory at 8
        + QByteArray("\0\x01", 2)                            // one entry
        + QByteArray("\x01\x12\0\x03\0\0\0\x01\0", 9) + char(orientation) + QByteArray("\0\0", 2)
        + QByteArray("\0\0\0\0", 4); // no further directory
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    // The length field counts the payload plus its own two bytes but not the marker, and is
    // written big-endian in the next two bytes.
    const int length = int(payload.size()) + 2;
    const QByteArray segment = QByteArray("\xFF\xE1", 2) + char(length >> 8) + char(length & 0xFF) + payload;
    // The segment goes right after the two-byte start-of-image marker, ahead of every segment the
    // encoder wrote; phonePortraitIsSearchedUpright checks that PhotoDecoder reads it back as a
    // quarter turn.
    return jpeg.left(2) + segment + jpeg.mid(2);
}

/// The mean difference of two images' channels, 0 to 255.
double meanDifference(const QImage &a, const QImage &b)
{
    // Both images are converted to RGB32 so that any two formats can be compared channel by
    // channel; the loop walks the first image's size, so the second image must be at least as
    // large.
    const QImage left = a.convertToFormat(QImage::Format_RGB32);
    const QImage right = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int y = 0; y < left.height(); ++y) {
        for (int x = 0; x < left.width(); ++x) {
            const QRgb p = left.pixel(x, y);
            const QRgb q = right.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    }
    // Dividing by three channels times the pixel count gives the average per channel: a uniform
    // offset of 6 in every channel gives 6.
    return sum / (3.0 * left.width() * left.height());
}

/// The app's face detector (one for the whole test, so its models are read once), keeping what it
/// found for the test to look at.
class RecordingDetector final : public FaceDetector
{
public:
    [[nodiscard]] std::vector<VisionObservation> detectFaces(const QImage &image) const override
    {
        // A function-local static is built on the first call, and thread-safely, and is shared by
        // every RecordingDetector, so each test row reuses the models that were already read.
        static const BlazeFaceDetector detector;
        std::vector<VisionObservation> faces = detector.detectFaces(image);
        // The task form may call this from another thread, so m_found is replaced under the lock;
        // it therefore holds only the result of the latest call.
        const std::lock_guard lock(m_mutex);
        m_found = faces;
        return faces;
    }
    [[nodiscard]] std::vector<VisionObservation> found() const
    {
        const std::lock_guard lock(m_mutex);
        return m_found;
    }

private:
    // Both members are mutable because detectFaces() is const in FaceDetector's interface.
    mutable std::mutex m_mutex;
    mutable std::vector<VisionObservation> m_found;
};

/// The photo `file` of the sample set, decoded as the app decodes a picked photo, and why the test
/// cannot run (empty when it can: the photo and the face models are there).
std::pair<DecodedPhoto, QString> facePhoto(const QString &file, const QString &package)
{
    // The models are checked before the photo, so when both are absent the reason given is the
    // models; a non-empty reason becomes the test's skip message.
    if (QString missing = FacePhotos::modelsMissing(); !missing.isEmpty())
        return {{}, missing};
    QFile source(FacePhotos::path(file));
    if (!source.open(QIODevice::ReadOnly))
        return {{}, FacePhotos::unavailable(file, package)};
    return {PhotoDecoder().decode(source.readAll()), {}};
}

/// Both forms' outcomes of one crop.
struct Outcomes
{
    // The callback form's image and error, and the task form's outcome: done flag, value or
    // exception.
    FaceVerificationManager::Result completion;
    TaskOutcome<QImage> async;
};

} // namespace

class FaceVerificationManagerTest : public QObject
{
    Q_OBJECT

private:
    /// Runs both forms; checks that the completion form answered once, before returning, and
    /// that the two forms agree.
    Outcomes crop(const FaceVerificationManager &manager, const DecodedPhoto &photo, qreal yOffsetFactor, qreal margin)
    {
        Outcomes outcomes;
        int calls = 0;
        // Nothing processes events between this call and the check of `calls`, so a count of one
        // proves the callback ran synchronously and exactly once.
        manager.getFace(photo, yOffsetFactor, margin, [&](FaceVerificationManager::Result result) {
            ++calls;
            outcomes.completion = std::move(result);
        });
        // QCOMPARE and QVERIFY return from the enclosing function on failure, which cannot compile
        // in a function that returns Outcomes; an immediately invoked void lambda gives them a
        // scope, so a failure is recorded and crop() still returns.
        [&] { QCOMPARE(calls, 1); }();
        // The task is handed to capture() together with the address of `async`, which the next
        // block waits on.
        capture(manager.getFace(photo, yOffsetFactor, margin), &outcomes.async);
        [&] {
            // Spins the event loop until the task is done or QTRY_VERIFY's default timeout runs
            // out.
            QTRY_VERIFY(outcomes.async.done);
            // Only whether each form failed is compared here; the callers check which error it
            // was.
            QCOMPARE(bool(outcomes.async.exception), bool(outcomes.completion.error));
            if (outcomes.async.value)
                QCOMPARE(*outcomes.async.value, outcomes.completion.image);
        }();
        return outcomes;
    }

    // Rethrows the stored exception in order to inspect it: a FaceVerificationError yields its
    // case, while no error or any other exception type yields nullopt, which lets failures() tell
    // a detector's own error apart.
    static std::optional<Case> failureCase(const std::exception_ptr &error)
    {
        try {
            if (error)
                std::rethrow_exception(error);
        } catch (const FaceVerificationError &failure) {
            return failure.errorCase();
        } catch (...) {
        }
        return std::nullopt;
    }

private Q_SLOTS:
    void cropArithmetic_data();
    void cropArithmetic();
    void firstFaceWithBothEyesAndMouth_data();
    void firstFaceWithBothEyesAndMouth();
    void storedOrientationIsAppliedFirst();
    void failures();
    void errorsAreTheirCases();
    void realPhotos_data();
    void realPhotos();
    void twoFacesTheFirstInTheDetectorsOrder();
    void phonePortraitIsSearchedUpright();
};

void FaceVerificationManagerTest::cropArithmetic_data()
{
    QTest::addColumn<QSize>("imageSize");
    QTest::addColumn<QRectF>("box"); // normalised, lower-left origin
    QTest::addColumn<qreal>("margin");
    QTest::addColumn<qreal>("yOffsetFactor");
    QTest::addColumn<QRect>("expected"); // in the image's pixels, top-left origin

    const QSize landscape(400, 320);
    // In 400×320 the box is 100×80 pixels, and with a lower-left origin its top is (1 − 0.5 −
    // 0.25) × 320 = 80, so the face is (100, 80, 100, 80); its centred 80-pixel square starts at x
    // = 100 + (100 − 80) / 2 = 110.
    QTest::newRow("margin 0 and factor 0: the face's box, then its centred square")
        << landscape << QRectF(0.25, 0.5, 0.25, 0.25) << 0.0 << 0.0 << QRect(110, 80, 80, 80);
    // The box spans 100.4 to 200.4 across and, flipped, 500.4 to 600.4 down; rounding each edge
    // outward gives 100 to 201 and 500 to 601, a 101-pixel square.
    QTest::newRow("fractions widen outward to whole pixels")
        << QSize(1000, 1000) << QRectF(0.1004, 0.3996, 0.1, 0.1) << 0.0 << 0.0 << QRect(100, 500, 101, 101);
    // The face is (192, 192, 128, 128); a margin of 0.5 pads each side by 64, giving (128, 128,
    // 256, 256).
    QTest::newRow("margin pads every side by a share of the face's height; factor 1 centres it")
        << QSize(512, 512) << QRectF(0.375, 0.375, 0.25, 0.25) << 0.5 << 1.0 << QRect(128, 128, 256, 256);
    // In these three rows the top sits at 128 + (1 − factor) × 64, so factor 2 gives 64 and factor
    // 0 gives 192.
    QTest::newRow("factor 2 moves the crop up by one padding")
        << QSize(512, 512) << QRectF(0.375, 0.375, 0.25, 0.25) << 0.5 << 2.0 << QRect(128, 64, 256, 256);
    QTest::newRow("factor 0 moves it down by one padding; the height stays")
        << QSize(512, 512) << QRectF(0.375, 0.375, 0.25, 0.25) << 0.5 << 0.0 << QRect(128, 192, 256, 256);
    // The face (0, 80, 100, 80) padded by 80 becomes (−80, 0, 260, 240) and is clipped to (0, 0,
    // 180, 240); its centred 180-pixel square starts at y = (240 − 180) / 2 = 30.
    QTest::newRow("a face at the edge with a large margin: clipped, then the square of the smaller side")
        << landscape << QRectF(0, 0.5, 0.25, 0.25) << 1.0 << 1.0 << QRect(0, 30, 180, 180);
    // At x = 2 the box starts at 800 pixels, so the clip is empty and the crop falls back to the
    // whole 400×320 image, whose centred 320-pixel square starts at x = 40.
    QTest::newRow("a rectangle fully outside: the largest centred square of the whole image")
        << landscape << QRectF(2, 0.5, 0.25, 0.25) << 0.0 << 0.0 << QRect(40, 0, 320, 320);
    QTest::newRow("a rectangle touching the edge only holds no pixel")
        << landscape << QRectF(1, 0.5, 0.25, 0.25) << 0.0 << 0.0 << QRect(40, 0, 320, 320);
    // (401 − 320) / 2 = 40.5 is rounded down to 40.
    QTest::newRow("an odd difference across drops the remainder")
        << QSize(401, 320) << QRectF(2, 0.5, 0.25, 0.25) << 0.0 << 0.0 << QRect(40, 0, 320, 320);
    QTest::newRow("an odd difference down drops the remainder")
        << QSize(320, 401) << QRectF(2, 0.5, 0.25, 0.25) << 0.0 << 0.0 << QRect(0, 40, 320, 320);
    QTest::newRow("a square image is not cropped again")
        << QSize(320, 320) << QRectF(2, 0.5, 0.25, 0.25) << 0.0 << 0.0 << QRect(0, 0, 320, 320);
    // Like the fully outside rows, a NaN margin and a huge margin both end as the whole image's
    // centred square.
    QTest::newRow("a margin that is not a number crops nothing")
        << landscape << QRectF(0.25, 0.5, 0.25, 0.25) << std::numeric_limits<qreal>::quiet_NaN() << 1.0
        << QRect(40, 0, 320, 320);
    QTest::newRow("a huge margin keeps the whole image")
        << landscape << QRectF(0.25, 0.5, 0.25, 0.25) << 1e300 << 1.0 << QRect(40, 0, 320, 320);
}

void FaceVerificationManagerTest::cropArithmetic()
{
    QFETCH(QSize, imageSize);
    QFETCH(QRectF, box);
    QFETCH(qreal, margin);
    QFETCH(qreal, yOffsetFactor);
    QFETCH(QRect, expected);

    auto detector = std::make_shared<FakeFaceDetector>();
    detector->faces = {face(box)};
    const FaceVerificationManager manager(detector);
    // Checking the size first makes sure the crop was not scaled, which sourceRect() alone would
    // not show.
    const Outcomes outcomes = crop(manager, DecodedPhoto{coordinateImage(imageSize)}, yOffsetFactor, margin);
    QVERIFY(!outcomes.completion.error);
    QCOMPARE(outcomes.completion.image.size(), expected.size());
    QCOMPARE(sourceRect(outcomes.completion.image), expected);
}

void FaceVerificationManagerTest::firstFaceWithBothEyesAndMouth_data()
{
    using Faces = std::vector<VisionObservation>;
    QTest::addColumn<Faces>("faces");
    QTest::addColumn<QRect>("expected"); // null: no usable face

    const QRectF first(0, 0.5, 0.25, 0.25);   // (0, 100, 100, 100) in a 400 x 400 image
    const QRectF second(0.5, 0.25, 0.5, 0.5); // (200, 100, 200, 200)
    const VisionObservation cat{QRectF(0.6, 0.6, 0.2, 0.2), u"Cat"_s, 0.9f, {}};
    QTest::newRow("nothing found") << Faces{} << QRect();
    QTest::newRow("the only face lacks its mouth") << Faces{face(first, 2, false)} << QRect();
    QTest::newRow("the only face has one eye") << Faces{face(first, 1)} << QRect();
    // A face that lacks an eye is skipped rather than failing the search, and the next detection
    // is tried.
    QTest::newRow("the first lacks an eye: the second") << Faces{face(first, 1), face(second)} << QRect(200, 100, 200, 200);
    QTest::newRow("two complete faces: the first") << Faces{face(first), face(second)} << QRect(0, 100, 100, 100);
    // In this row, an observation that is not a face beside a complete face makes the whole search
    // fail with NoFace instead of being skipped.
    QTest::newRow("something besides faces") << Faces{face(first), cat} << QRect();
}

void FaceVerificationManagerTest::firstFaceWithBothEyesAndMouth()
{
    using Faces = std::vector<VisionObservation>;
    QFETCH(Faces, faces);
    QFETCH(QRect, expected);

    auto detector = std::make_shared<FakeFaceDetector>();
    detector->faces = faces;
    // With margin 0 and factor 0, a face that is square in pixels is cropped to exactly its own
    // box, so `expected` is the face's pixel rectangle.
    const Outcomes outcomes = crop(FaceVerificationManager(detector), DecodedPhoto{coordinateImage({400, 400})}, 0, 0);
    if (expected.isNull()) {
        QCOMPARE(failureCase(outcomes.completion.error), Case::NoFace);
        QCOMPARE(failureAs<FaceVerificationError>(outcomes.async), FaceVerificationError(Case::NoFace));
    } else {
        QVERIFY(!outcomes.completion.error);
        QCOMPARE(sourceRect(outcomes.completion.image), expected);
    }
}

void FaceVerificationManagerTest::storedOrientationIsAppliedFirst()
{
    // A landscape picture stored turned a quarter to the left, with an orientation that turns it
    // back, as a camera held sideways writes it. The detector sees it upright and the crop is
    // taken from the upright picture.
    const QImage upright = coordinateImage({400, 320});
    // Turning the 400×320 picture by −90 degrees stores it as 320×400; TransformationRotate90
    // turns it back, which the check on oriented() confirms before the manager runs.
    QImage stored = upright.transformed(QTransform().rotate(-90));
    // The stored bitmap's device pixel ratio must not carry over into the crop, as the last check
    // shows.
    stored.setDevicePixelRatio(2);
    const DecodedPhoto photo{stored, QImageIOHandler::TransformationRotate90};
    QCOMPARE(photo.oriented().size(), upright.size());

    auto detector = std::make_shared<FakeFaceDetector>();
    detector->faces = {face(QRectF(0.25, 0.5, 0.25, 0.25))};
    const Outcomes outcomes = crop(FaceVerificationManager(detector), photo, 0, 0);
    QVERIFY(!outcomes.completion.error);
    // Every image the fake received, from both forms, has the upright size.
    for (const QImage &seen : detector->images())
        QCOMPARE(seen.size(), upright.size());
    // The box and image size match the first cropArithmetic row, so getting the same rectangle
    // proves the crop was cut from the upright pixels.
    QCOMPARE(sourceRect(outcomes.completion.image), QRect(110, 80, 80, 80));
    QCOMPARE(outcomes.completion.image.devicePixelRatio(), 1.0);
}

void FaceVerificationManagerTest::failures()
{
    auto detector = std::make_shared<FakeFaceDetector>();
    detector->faces = {face(QRectF(0.25, 0.5, 0.25, 0.25))};
    const FaceVerificationManager manager(detector);

    // An empty DecodedPhoto fails as ImageNotFound before the detector is called, so the detector
    // records no image.
    const Outcomes noBitmap = crop(manager, DecodedPhoto{}, 1, 0.2);
    QCOMPARE(failureCase(noBitmap.completion.error), Case::ImageNotFound);
    QCOMPARE(failureAs<FaceVerificationError>(noBitmap.async), FaceVerificationError(Case::ImageNotFound));
    QVERIFY2(detector->images().isEmpty(), "no detection without a bitmap");

    // The detector's own failure comes through as it is.
    detector->failWith = u"The detector model is missing."_s;
    // The detector's error is not a FaceVerificationError: failureCase() gives nullopt, and the
    // task form carries it as a ServiceError with the detector's message.
    const Outcomes failed = crop(manager, DecodedPhoto{coordinateImage({64, 64})}, 1, 0.2);
    QCOMPARE(failureCase(failed.completion.error), std::nullopt);
    QCOMPARE(failed.async.error, u"The detector model is missing."_s);
    QVERIFY(!failureAs<FaceVerificationError>(failed.async));
    QVERIFY(failureAs<ServiceError>(failed.async));
}

void FaceVerificationManagerTest::errorsAreTheirCases()
{
    // Each case maps to its own localisation key, which both description() and describeError()
    // return.
    const QList<std::pair<Case, QString>> cases{
        {Case::ImageNotFound, u"faceVerification.error.imageNotFound"_s},
        {Case::NoFace, u"faceVerification.error.noFace"_s},
        {Case::MultipleFaces, u"faceVerification.error.multipleFaces"_s},
        {Case::DataConversionFailed, u"faceVerification.error.dataConversionFailed"_s}};
    // QSet relies on qHash and operator== for the error type; inserting each error twice must
    // still leave one entry per case, four in all.
    QSet<FaceVerificationError> distinct;
    for (const auto &[errorCase, text] : cases) {
        const FaceVerificationError error(errorCase);
        QCOMPARE(error.description(), text);
        QCOMPARE(describeError(error), text);
        QCOMPARE(error, FaceVerificationError(errorCase));
        distinct.insert(error);
        distinct.insert(FaceVerificationError(errorCase));
    }
    QCOMPARE(distinct.size(), cases.size());
}

void FaceVerificationManagerTest::realPhotos_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("package");
    QTest::addColumn<QPointF>("nose"); // null: no face
    // Rows from withFaces() carry the nose as a normalised point; the three rows without a face
    // carry a null point.
    for (const FacePhotos::Photo &photo : FacePhotos::withFaces())
        QTest::newRow(qPrintable(photo.tag)) << photo.file << photo.package << photo.nose;
    QTest::newRow("fruit, no face") << u"fruits.jpg"_s << u"opencv-doc"_s << QPointF();
    QTest::newRow("a building, no face") << u"building.jpg"_s << u"opencv-doc"_s << QPointF();
    QTest::newRow("a cat, no face") << u"chelsea.png"_s << u"python3-skimage"_s << QPointF();
}

void FaceVerificationManagerTest::realPhotos()
{
    QFETCH(QString, file);
    QFETCH(QString, package);
    QFETCH(QPointF, nose);
    const auto [photo, missing] = facePhoto(file, package);
    if (!missing.isEmpty())
        QSKIP(qPrintable(missing));

    auto detector = std::make_shared<RecordingDetector>();
    const qreal margin = 0.2;
    const Outcomes outcomes = crop(FaceVerificationManager(detector), photo, 1.5, margin);
    // Holds the detector's latest call; both forms ran on the same photo.
    const std::vector<VisionObservation> found = detector->found();
    if (nose.isNull()) {
        QVERIFY(found.empty());
        QCOMPARE(failureCase(outcomes.completion.error), Case::NoFace);
        QCOMPARE(failureAs<FaceVerificationError>(outcomes.async), FaceVerificationError(Case::NoFace));
        return;
    }
    // The face is found where it is, and the crop is a square around it: the face's height and
    // the margin above and below it, unless the photo ends first.
    QCOMPARE(found.size(), 1u);
    // The nose point is normalised like the box, so containment shows that the box lies on the
    // face.
    QVERIFY(found.front().boundingBox.contains(nose));
    QVERIFY2(!outcomes.completion.error, "a frontal face gives a crop");
    const QImage &image = outcomes.completion.image;
    QCOMPARE(image.width(), image.height());
    const QSize size = photo.oriented().size();
    const qreal faceHeight = found.front().boundingBox.height() * size.height();
    // Upper bound: the face height plus a margin of 0.2 above and below, rounded up, plus one
    // pixel for edges rounded outward; a 100-pixel face allows at most 141.
    QVERIFY(image.width() <= std::ceil(faceHeight * (1 + 2 * margin)) + 1);
    // Lower bound: the face height, unless the photo's shorter side is smaller and clipping limits
    // the square.
    QVERIFY(image.width() >= std::min<qreal>(std::floor(faceHeight), std::min(size.width(), size.height())));
}

void FaceVerificationManagerTest::twoFacesTheFirstInTheDetectorsOrder()
{
    const auto [astronaut, missingLeft] = facePhoto(u"astronaut.png"_s, u"python3-skimage"_s);
    const auto [man, missingRight] = facePhoto(u"face_swapped.jpg"_s, u"opencv-doc"_s);
    if (!missingLeft.isEmpty() || !missingRight.isEmpty())
        QSKIP(qPrintable(missingLeft.isEmpty() ? missingRight : missingLeft));
    // Both sample photos are placed in one picture, so the real detector finds two faces in a
    // single image.
    const DecodedPhoto both{FacePhotos::sideBySide(astronaut.bitmap, man.bitmap)};

    auto detector = std::make_shared<RecordingDetector>();
    const Outcomes outcomes = crop(FaceVerificationManager(detector), both, 1.5, 0.2);
    const std::vector<VisionObservation> found = detector->found();
    QCOMPARE(found.size(), 2u);
    QVERIFY(!outcomes.completion.error);

    // The same crop as around the first face alone, and not the one around the second.
    const auto cropAround = [&](const VisionObservation &face) {
        auto fake = std::make_shared<FakeFaceDetector>();
        fake->faces = {face};
        // Each call builds its own manager with the same factor and margin, so only the face
        // differs.
        return crop(FaceVerificationManager(fake), both, 1.5, 0.2).completion.image;
    };
    QCOMPARE(outcomes.completion.image, cropAround(found[0]));
    QVERIFY(outcomes.completion.image != cropAround(found[1]));
}

void FaceVerificationManagerTest::phonePortraitIsSearchedUpright()
{
    const auto [photo, missing] = facePhoto(u"messi5.jpg"_s, u"opencv-doc"_s);
    if (!missing.isEmpty())
        QSKIP(qPrintable(missing));
    // The bitmap of the decoded sample file is treated as the upright picture.
    const QImage upright = photo.bitmap;

    // Stored a quarter turn to the left with EXIF orientation 6 ("turn right to show"), as a
    // phone held upright stores its sensor's picture.
    const QByteArray phoneFile = withExifOrientation(encoded(upright.transformed(QTransform().rotate(-90)), "JPEG", 95), 6);
    const DecodedPhoto phonePhoto = PhotoDecoder().decode(phoneFile);
    // The decoder reads the tag as a quarter turn and keeps the stored, transposed bitmap as it
    // is.
    QCOMPARE(phonePhoto.transformation, QImageIOHandler::TransformationRotate90);
    QCOMPARE(phonePhoto.bitmap.size(), upright.size().transposed());

    // The real detector finds the player's face where it is in the upright picture...
    auto detector = std::make_shared<RecordingDetector>();
    const Outcomes fromPhoneFile = crop(FaceVerificationManager(detector), phonePhoto, 1.5, 0.2);
    const std::vector<VisionObservation> found = detector->found();
    QCOMPARE(found.size(), 1u);
    // A normalised point inside the face in the upright picture.
    QVERIFY(found.front().boundingBox.contains(QPointF(0.45, 0.66)));
    QVERIFY(!fromPhoneFile.completion.error);

    // ...while the stored pixels alone hold a sideways face, which is none to it.
    auto sidewaysDetector = std::make_shared<RecordingDetector>();
    // The stored bitmap alone, with no transformation, shows that applying the orientation is what
    // makes the face detectable.
    const Outcomes sideways = crop(FaceVerificationManager(sidewaysDetector), DecodedPhoto{phonePhoto.bitmap}, 1.5, 0.2);
    QVERIFY(sidewaysDetector->found().empty());
    QCOMPARE(failureCase(sideways.completion.error), Case::NoFace);

    // A face found in the upright picture is cut from the upright picture, real pixels and all.
    auto fake = std::make_shared<FakeFaceDetector>();
    // Reusing the real detector's box makes both crops cover the same region, whatever the
    // detector would find in each.
    fake->faces = {face(found.front().boundingBox)};
    const Outcomes fromPhone = crop(FaceVerificationManager(fake), phonePhoto, 1.5, 0.2);
    const Outcomes fromUpright = crop(FaceVerificationManager(fake), DecodedPhoto{upright}, 1.5, 0.2);
    QVERIFY(!fromPhone.completion.error && !fromUpright.completion.error);
    QCOMPARE(fromPhone.completion.image.size(), fromUpright.completion.image.size());
    // A mean difference under 6 out of 255 per channel leaves room for JPEG recompression only.
    QVERIFY2(meanDifference(fromPhone.completion.image, fromUpright.completion.image) < 6,
             "the same part of the picture, the same way up (the files differ by recompression only)");
}

QTEST_GUILESS_MAIN(FaceVerificationManagerTest)
#include "FaceVerificationManagerTest.moc"
