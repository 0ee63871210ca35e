/*
 * Tests CatFaceRecognizer and normalizedBoundingBox. It covers converting pixel boxes to
 * fractions, merging and ordering overlapping finds, and empty results on drawn pictures and on
 * photos without cats. It also checks errors for an empty image or a missing cascade folder, and
 * equal answers across threads. Sample photos are read from the folder named by
 * BRIVEL_SAMPLE_PHOTOS, and their tests skip when a photo does not load.
 */
#include "Platform/Errors/ServiceError.h"
#include "Platform/Vision/CatFaceRecognizer.h"
#include "Platform/Vision/GreyImage.h"
#include "Platform/Vision/VisionLibrary.h"
#include "tests/Support/DrawnPictures.h"

#include <QFileInfo>
#include <QImage>
#include <QtConcurrent>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QString samplePhoto(const QString &name)
{
    return QStringLiteral(BRIVEL_SAMPLE_PHOTOS) + u'/' + name;
}

VisionObservation cat(QRectF box, float confidence)
{
    // A Cat observation with no landmarks, for building the rows of the merge test.
    return {box, u"Cat"_s, confidence, {}};
}

} // namespace

class CascadeDetectorsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void boxesAreNormalisedFromTheLowerLeft();
    void overlappingCatsAreOne_data();
    void overlappingCatsAreOne();
    void drawnImagesHoldNothing_data();
    void drawnImagesHoldNothing();
    void badInputIsAnError();
    void samplePhotos_data();
    void samplePhotos();
    void samePhotoSameAnswerOnEveryThread();
};

void CascadeDetectorsTest::boxesAreNormalisedFromTheLowerLeft()
{
    // Pixel box (10, 20, 30, 40) in a 100 by 200 image: x 10/100 = 0.1, width 0.3, height 40/200 =
    // 0.2, and y counts from the bottom edge, (200 − 20 − 40)/200 = 0.7.
    QCOMPARE(normalizedBoundingBox(QRectF(10, 20, 30, 40), QSize(100, 200)), QRectF(0.1, 0.7, 0.3, 0.2));
    QCOMPARE(normalizedBoundingBox(QRectF(0, 0, 100, 200), QSize(100, 200)), QRectF(0, 0, 1, 1));
    // An empty image size gives the empty rect instead of a division by zero.
    QCOMPARE(normalizedBoundingBox(QRectF(1, 1, 1, 1), QSize()), QRectF());
}

void CascadeDetectorsTest::overlappingCatsAreOne_data()
{
    using List = std::vector<VisionObservation>;
    QTest::addColumn<List>("found");
    QTest::addColumn<List>("expected");
    // a and aShifted overlap almost fully; far and farSmall overlap neither of them nor each
    // other.
    const VisionObservation a = cat({0.1, 0.1, 0.4, 0.4}, 0.6f);
    const VisionObservation aShifted = cat({0.12, 0.1, 0.4, 0.4}, 0.8f);
    const VisionObservation far = cat({0.6, 0.6, 0.3, 0.3}, 0.6f);
    const VisionObservation farSmall = cat({0.0, 0.0, 0.05, 0.05}, 0.6f);
    QTest::newRow("none") << List{} << List{};
    // Of two overlapping boxes the surer one is kept; survivors come by falling confidence, and
    // equal confidence puts the larger box first.
    QTest::newRow("two cascades, one cat: surer kept") << List{a, aShifted} << List{aShifted};
    QTest::newRow("two cats, surer first") << List{far, aShifted} << List{aShifted, far};
    QTest::newRow("equal confidence: larger first") << List{farSmall, far} << List{far, farSmall};
    // a merges into aShifted, then 0.8 comes before the two 0.6 boxes, of which far is larger.
    QTest::newRow("all three") << List{farSmall, a, far, aShifted} << List{aShifted, far, farSmall};
}

void CascadeDetectorsTest::overlappingCatsAreOne()
{
    using List = std::vector<VisionObservation>;
    QFETCH(List, found);
    QFETCH(List, expected);
    QCOMPARE(CatFaceRecognizer::mergeOverlapping(found), expected);
}

void CascadeDetectorsTest::drawnImagesHoldNothing_data()
{
    addDrawnPictureRows();
}

void CascadeDetectorsTest::drawnImagesHoldNothing()
{
    QFETCH(QImage, image);
    QCOMPARE(CatFaceRecognizer(defaultHaarCascadeFolder()).recognizeAnimals(image).size(), 0u);
}

void CascadeDetectorsTest::badInputIsAnError()
{
    QVERIFY_THROWS_EXCEPTION(ServiceError, (void)CatFaceRecognizer(defaultHaarCascadeFolder()).recognizeAnimals(QImage()));

    const CatFaceRecognizer noModels(u"/nonexistent/cascades"_s);
    try {
        (void)noModels.recognizeAnimals(gradientImage({64, 64}));
        QFAIL("expected an error");
    } catch (const ServiceError &error) {
        QCOMPARE(error.description(), u"The detector model haarcascade_frontalcatface.xml is missing."_s);
    }
}

void CascadeDetectorsTest::samplePhotos_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("a footballer") << u"messi5.jpg"_s;
    QTest::newRow("fruit") << u"fruits.jpg"_s;
    QTest::newRow("a building") << u"building.jpg"_s;
    QTest::newRow("a notebook") << u"ela_original.jpg"_s;
}

void CascadeDetectorsTest::samplePhotos()
{
    QFETCH(QString, name);
    const QImage photo(samplePhoto(name));
    if (photo.isNull())
        QSKIP(qPrintable(u"sample photo %1 unavailable (Debian package opencv-doc not fetched; run ./dev)"_s.arg(name)));
    // None of these photos may yield a cat, the one of a person included.
    QCOMPARE(CatFaceRecognizer(defaultHaarCascadeFolder()).recognizeAnimals(photo).size(), 0u);
}

void CascadeDetectorsTest::samePhotoSameAnswerOnEveryThread()
{
    const QImage photo(samplePhoto(u"messi5.jpg"_s));
    if (photo.isNull())
        QSKIP("sample photo messi5.jpg unavailable (Debian package opencv-doc not fetched; run ./dev)");
    // One const recognizer is shared by three pool threads; each answer must equal the first one,
    // made on this thread.
    const CatFaceRecognizer recognizer(defaultHaarCascadeFolder());
    const std::vector<VisionObservation> first = recognizer.recognizeAnimals(photo);
    const QList<std::vector<VisionObservation>> again = QtConcurrent::blockingMapped(
        QList<QImage>{photo, photo.copy(), photo}, [&](const QImage &image) { return recognizer.recognizeAnimals(image); });
    for (const auto &answer : again)
        QCOMPARE(answer, first);
}

QTEST_GUILESS_MAIN(CascadeDetectorsTest)
#include "CascadeDetectorsTest.moc"
