/*
 * Checks BlazeFaceDetector against drawn images, sample photos and damaged model files. Most tests
 * share one detector, built on first use by detector(), so its models are read once; tests that
 * need another folder or a fresh load build their own. Each test skips when FacePhotos reports the
 * models missing, and photo tests also skip when a photo does not load. checkComplete fixes the
 * shape every found face must have: label Face, confidence from 0.75 to 1, two eyes then a mouth,
 * in normalized coordinates whose y grows upward. Errors are checked through ServiceError's
 * description and code.
 */
#include "Platform/Errors/ServiceError.h"
#include "Platform/Vision/BlazeFaceDetector.h"
#include "tests/Support/DrawnPictures.h"
#include "tests/Support/FacePhotos.h"

#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtConcurrent>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

/// One detector for the whole test, so its models are read once.
const BlazeFaceDetector &detector()
{
    // A function-local static is built on the first call, and C++ runs that initialisation once
    // even when several threads call at the same time.
    static const BlazeFaceDetector instance;
    return instance;
}

// Keeps the landmarks labelled label in the order the detector gave them, so eyes[0] is whichever
// eye came first in the list.
std::vector<VisionObservation> parts(const VisionObservation &face, const QString &label)
{
    std::vector<VisionObservation> found;
    std::copy_if(face.landmarks.begin(), face.landmarks.end(), std::back_inserter(found),
                 [&](const VisionObservation &part) { return part.label == label; });
    return found;
}

/// Fails unless `face` has both eyes, left to right and level, above its mouth, all inside it.
void checkComplete(const VisionObservation &face)
{
    QCOMPARE(face.label, u"Face"_s);
    QVERIFY(face.confidence >= 0.75f && face.confidence <= 1);
    const std::vector<VisionObservation> eyes = parts(face, u"Eye"_s);
    const std::vector<VisionObservation> mouths = parts(face, u"Mouth"_s);
    // Checking both counts and then the total of three rules out any landmark with another label;
    // requiring the last one to be the mouth puts the eyes first.
    QCOMPARE(eyes.size(), 2u);
    QCOMPARE(mouths.size(), 1u);
    QCOMPARE(face.landmarks.size(), 3u);
    QCOMPARE(face.landmarks.back().label, u"Mouth"_s);
    const QPointF left = eyes[0].boundingBox.center();
    const QPointF right = eyes[1].boundingBox.center();
    const QPointF mouth = mouths[0].boundingBox.center();
    // Only the landmark centres must lie inside the face box; the landmark boxes themselves may
    // reach past it.
    for (const QPointF &point : {left, right, mouth})
        QVERIFY2(face.boundingBox.contains(point), "a landmark lies inside its face");
    QVERIFY(left.x() < right.x());
    // Level means the eye centres differ in height by less than a quarter of the face's height,
    // e.g. under 0.05 for a face 0.2 tall.
    QVERIFY2(std::abs(left.y() - right.y()) < face.boundingBox.height() / 4, "the eyes are level");
    // Lower-left origin: the eyes are higher up, so their y is larger.
    QVERIFY(mouth.y() < std::min(left.y(), right.y()));
    // The mouth centre must lie strictly between the two eye centres across the picture.
    QVERIFY(mouth.x() > left.x() && mouth.x() < right.x());
}

const QString frontModel = u"face_detection_front_128x128_barracuda.onnx"_s;
const QString backModel = u"face_detection_back_256x256_barracuda.onnx"_s;

// Reads a model from the folder the detector embeds; a file that cannot be opened gives an empty
// array, which is then hashed and written like any other bytes.
QByteArray embeddedModel(const QString &name)
{
    QFile file(BlazeFaceDetector::embeddedModelFolder() + u'/' + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString sha256(const QByteArray &bytes)
{
    // Lower-case hex, the form the detector's error message is compared against below.
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

/// What a model's file holds in place of its bytes.
enum class Damage {
    None,
    ChangedByte, // one byte halfway through
    OtherModel,  // the other network
};

} // namespace

class BlazeFaceDetectorTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void badInputIsAnError();
    void damagedModelIsAnError_data();
    void damagedModelIsAnError();
    void drawnImagesHoldNoFace_data();
    void drawnImagesHoldNoFace();
    void frontalFaces_data();
    void frontalFaces();
    void photosWithoutAFace_data();
    void photosWithoutAFace();
    void twoFacesInAStableOrder();
    void largePhotoIsSearchedShrunk();
    void concurrentCallsAgree();
};

void BlazeFaceDetectorTest::badInputIsAnError()
{
    // This call fails for two reasons at once, an empty QImage and a folder that does not exist;
    // the test only requires that some ServiceError is thrown.
    QVERIFY_THROWS_EXCEPTION(ServiceError, (void)BlazeFaceDetector(u"/nonexistent/models"_s).detectFaces(QImage()));

    const BlazeFaceDetector noModels(u"/nonexistent/models"_s);
    QVERIFY(!BlazeFaceDetector::hasModels(u"/nonexistent/models"_s));
    // Two calls show that the missing-model error comes on every call, not only on the first
    // attempt to load; the message names the 128 model even though both models are absent.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            (void)noModels.detectFaces(gradientImage({64, 64}));
            QFAIL("expected an error");
        } catch (const ServiceError &error) {
            QCOMPARE(error.description(), u"The face model face_detection_front_128x128_barracuda.onnx is missing."_s);
        }
    }
}

void BlazeFaceDetectorTest::damagedModelIsAnError_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<Damage>("damage");

    // The intact row is the control: both files hold the embedded bytes, and detection must simply
    // succeed.
    QTest::newRow("intact copies") << frontModel << Damage::None;
    QTest::newRow("128: one changed byte") << frontModel << Damage::ChangedByte;
    QTest::newRow("256: the other network") << backModel << Damage::OtherModel;
}

void BlazeFaceDetectorTest::damagedModelIsAnError()
{
    QFETCH(QString, model);
    QFETCH(Damage, damage);
    if (const QString missing = FacePhotos::modelsMissing(); !missing.isEmpty())
        QSKIP(qPrintable(missing));

    QTemporaryDir folder;
    const QByteArray intact = embeddedModel(model);
    QByteArray bytes = intact;
    if (damage == Damage::ChangedByte)
        bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x01);
    else if (damage == Damage::OtherModel)
        bytes = embeddedModel(model == frontModel ? backModel : frontModel);
    // Both models are written into the temporary folder, the chosen one with its changed bytes and
    // the other intact, so only the chosen file can be named in the error.
    for (const QString &name : {frontModel, backModel}) {
        const QByteArray written = name == model ? bytes : embeddedModel(name);
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(written), written.size());
    }

    const BlazeFaceDetector detector(folder.path());
    const QImage image = gradientImage({200, 160});
    // Two calls: the damage must be reported on each one, not only the first time the models are
    // read.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            const std::vector<VisionObservation> faces = detector.detectFaces(image);
            // Reaching this line with damage fails the test; in the intact row a gradient holds no
            // face, so the result must be empty.
            QVERIFY2(damage == Damage::None, "expected an error");
            QCOMPARE(faces.size(), 0u);
        } catch (const ServiceError &error) {
            QVERIFY2(damage != Damage::None, qPrintable(error.description()));
            const QString expected = u"The face model %1 is damaged: its SHA-256 sum is %2, not the pinned %3."_s;
            // The message quotes the sum of the bytes actually written as the found value, and the
            // sum of the intact embedded file as the pinned one.
            QCOMPARE(error.description(), expected.arg(model, sha256(bytes), sha256(intact)));
            QCOMPARE(error.code(), 34);
        }
    }
}

void BlazeFaceDetectorTest::drawnImagesHoldNoFace_data()
{
    // Rows come from the shared drawn-picture set, each an image in the column image.
    addDrawnPictureRows();
}

void BlazeFaceDetectorTest::drawnImagesHoldNoFace()
{
    if (const QString missing = FacePhotos::modelsMissing(); !missing.isEmpty())
        QSKIP(qPrintable(missing));
    QFETCH(QImage, image);
    QCOMPARE(detector().detectFaces(image).size(), 0u);
}

void BlazeFaceDetectorTest::frontalFaces_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("package");
    QTest::addColumn<QPointF>("nose");
    for (const FacePhotos::Photo &photo : FacePhotos::withFaces())
        QTest::newRow(qPrintable(photo.tag)) << photo.file << photo.package << photo.nose;
}

void BlazeFaceDetectorTest::frontalFaces()
{
    QFETCH(QString, file);
    QFETCH(QString, package);
    QFETCH(QPointF, nose);
    if (const QString missing = FacePhotos::modelsMissing(); !missing.isEmpty())
        QSKIP(qPrintable(missing));
    const QImage photo(FacePhotos::path(file));
    if (photo.isNull())
        QSKIP(qPrintable(FacePhotos::unavailable(file, package)));

    const std::vector<VisionObservation> faces = detector().detectFaces(photo);
    QCOMPARE(faces.size(), 1u);
    const VisionObservation &face = faces.front();
    QVERIFY2(face.boundingBox.contains(nose), qPrintable(u"the face's box %1, %2 %3 x %4 holds its nose"_s.arg(face.boundingBox.x()).arg(face.boundingBox.y()).arg(face.boundingBox.width()).arg(face.boundingBox.height())));
    // The whole box lies inside the unit square, so no edge is below 0 or above 1.
    QVERIFY(QRectF(0, 0, 1, 1).contains(face.boundingBox));
    checkComplete(face);
}

void BlazeFaceDetectorTest::photosWithoutAFace_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("package");
    QTest::newRow("fruit") << u"fruits.jpg"_s << u"opencv-doc"_s;
    QTest::newRow("a building") << u"building.jpg"_s << u"opencv-doc"_s;
    QTest::newRow("a notebook") << u"ela_original.jpg"_s << u"opencv-doc"_s;
    QTest::newRow("a mandrill") << u"baboon.jpg"_s << u"opencv-doc"_s;
    // The tag records that the long-range model alone reports a face in this photo; the detector
    // must still return none.
    QTest::newRow("a cat, which the long-range model alone takes for a face") << u"chelsea.png"_s << u"python3-skimage"_s;
    QTest::newRow("a cup of coffee") << u"coffee.png"_s << u"python3-skimage"_s;
}

void BlazeFaceDetectorTest::photosWithoutAFace()
{
    QFETCH(QString, file);
    QFETCH(QString, package);
    if (const QString missing = FacePhotos::modelsMissing(); !missing.isEmpty())
        QSKIP(qPrintable(missing));
    const QImage photo(FacePhotos::path(file));
    if (photo.isNull())
        QSKIP(qPrintable(FacePhotos::unavailable(file, package)));
    QCOMPARE(detector().detectFaces(photo).size(), 0u);
}

void BlazeFaceDetectorTest::twoFacesInAStableOrder()
{
    if (const QString missing = FacePhotos::modelsMissing(); !missing.isEmpty())
        QSKIP(qPrintable(missing));
    const QImage astronaut(FacePhotos::path(u"astronaut.png"_s));
    const QImage man(FacePhotos::path(u"face_swapped.jpg"_s));
    if (astronaut.isNull() || man.isNull())
        QSKIP("sample photos astronaut.png and face_swapped.jpg unavailable (python3-skimage, opencv-doc; run ./dev)");

    // Both photos in one picture; the checks below expect exactly one face in each half.
    const QImage both = FacePhotos::sideBySide(astronaut, man);
    const std::vector<VisionObservation> faces = detector().detectFaces(both);
    QCOMPARE(faces.size(), 2u);
    for (const VisionObservation &face : faces)
        checkComplete(face);
    // One face in each half.
    QVERIFY((faces[0].boundingBox.center().x() < 0.5) != (faces[1].boundingBox.center().x() < 0.5));
    // Faces are expected in order of falling confidence.
    QVERIFY(faces[0].confidence >= faces[1].confidence);
    QCOMPARE(detector().detectFaces(both), faces);
    // A second call, and a deep copy with other pixel memory, must give equal results, so the
    // order depends only on the pixels.
    QCOMPARE(detector().detectFaces(both.copy()), faces);
}

void BlazeFaceDetectorTest::largePhotoIsSearchedShrunk()
{
    if (const QString missing = FacePhotos::modelsMissing(); !missing.isEmpty())
        QSKIP(qPrintable(missing));
    const QImage photo(FacePhotos::path(u"messi5.jpg"_s));
    if (photo.isNull())
        QSKIP(qPrintable(FacePhotos::unavailable(u"messi5.jpg"_s, u"opencv-doc"_s)));

    // Four times larger and stretched across: the same face, at the same place of the picture.
    const QImage large = photo.scaled(photo.width() * 5, photo.height() * 4, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const std::vector<VisionObservation> small = detector().detectFaces(photo);
    const std::vector<VisionObservation> found = detector().detectFaces(large);
    QCOMPARE(small.size(), 1u);
    QCOMPARE(found.size(), 1u);
    const QRectF a = small.front().boundingBox;
    const QRectF b = found.front().boundingBox;
    // The small photo's face centre must lie inside the large photo's box; the heights must differ
    // by under a quarter, e.g. for 0.30 anything between 0.225 and 0.375.
    QVERIFY2(a.center().x() > b.x() && a.center().x() < b.right() && a.center().y() > b.y() && a.center().y() < b.bottom(),
             "the same face");
    QVERIFY2(std::abs(a.height() - b.height()) < a.height() / 4, "of the same height, as a share of the picture");
    checkComplete(found.front());
}

void BlazeFaceDetectorTest::concurrentCallsAgree()
{
    if (const QString missing = FacePhotos::modelsMissing(); !missing.isEmpty())
        QSKIP(qPrintable(missing));
    const QImage photo(FacePhotos::path(u"messi5.jpg"_s));
    if (photo.isNull())
        QSKIP(qPrintable(FacePhotos::unavailable(u"messi5.jpg"_s, u"opencv-doc"_s)));

    // A fresh detector whose first calls all arrive at once: the models are read by one of them.
    const BlazeFaceDetector fresh;
    // Six images, alternating shared data and deep copies, all sent to a detector that has not
    // loaded its models yet, so several threads can reach the first load together.
    const QList<std::vector<VisionObservation>> answers = QtConcurrent::blockingMapped(
        QList<QImage>{photo, photo.copy(), photo, photo.copy(), photo, photo.copy()},
        [&](const QImage &image) { return fresh.detectFaces(image); });
    // The shared detector's answer is the reference, and every concurrent answer must equal it
    // exactly.
    const std::vector<VisionObservation> expected = detector().detectFaces(photo);
    QCOMPARE(expected.size(), 1u);
    for (const auto &answer : answers)
        QCOMPARE(answer, expected);
}

QTEST_GUILESS_MAIN(BlazeFaceDetectorTest)
#include "BlazeFaceDetectorTest.moc"
