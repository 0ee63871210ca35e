/*
 * Checks AlbumBuilder's duplicate test and AlbumPhotoItem equality. threePhotos lists A, B and C
 * in order, with fingerprint distances only from each photo to those before it. A photo is marked
 * as already used when its distance to an earlier one is zero, -0.0 included, and not for tiny,
 * subnormal or NaN distances.
 */
#include "Core/Models/AlbumBuilder.h"

#include <QTest>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

AlbumPhotoItem item(std::optional<QString> id)
{
    // Only the identifier is set; the image and other fields stay empty.
    PhotosPickerItem picker;
    picker.itemIdentifier = id;
    return AlbumPhotoItem{picker, std::nullopt, std::nullopt, std::nullopt};
}

// A then B then C: B's distance to A, C's distances to A and B.
AlbumBuilder threePhotos(float ba, float ca, float cb)
{
    AlbumBuilder builder;
    builder.inputImageItems = {item(u"A"_s), item(u"B"_s), item(u"C"_s)};
    builder.fingerPrintDistances = {{u"A"_s, {}}, {u"B"_s, {{u"A"_s, ba}}}, {u"C"_s, {{u"A"_s, ca}, {u"B"_s, cb}}}};
    return builder;
}

} // namespace

class AlbumBuilderTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tooSimilar_data();
    void tooSimilar();
    void itemsEqualByIdentifier();
};

void AlbumBuilderTest::tooSimilar_data()
{
    QTest::addColumn<float>("distance");
    QTest::addColumn<bool>("marked");
    QTest::newRow("zero") << 0.0f << true;
    // -0.0 compares equal to 0.0, so it marks the photo as well.
    QTest::newRow("negative zero") << -0.0f << true;
    QTest::newRow("tiny") << 0.0001f << false;
    QTest::newRow("smallest positive") << std::numeric_limits<float>::denorm_min() << false;
    // NaN compares unequal to everything, zero included, so the photo is not marked.
    QTest::newRow("NaN") << std::nanf("") << false;
}

void AlbumBuilderTest::tooSimilar()
{
    QFETCH(float, distance);
    QFETCH(bool, marked);
    const AlbumBuilder builder = threePhotos(distance, 1.0f, 1.0f);
    QCOMPARE(builder.isPictureAlreadyUsed(item(u"B"_s)), marked);
    QVERIFY(!builder.isPictureAlreadyUsed(item(u"A"_s))); // the first photo never is
    // A photo without an entry (no print) is never marked, nor is no photo.
    QVERIFY(!builder.isPictureAlreadyUsed(item(u"Z"_s)));
    QVERIFY(!builder.isPictureAlreadyUsed(std::nullopt));
}

void AlbumBuilderTest::itemsEqualByIdentifier()
{
    AlbumPhotoItem a = item(u"/p/a.jpg"_s);
    AlbumPhotoItem b = item(u"/p/a.jpg"_s);
    b.uiImage = QImage(2, 2, QImage::Format_RGB32);
    // Equality and hashing go by identifier alone, so b's image is ignored.
    QCOMPARE(a, b);
    QCOMPARE(qHash(a), qHash(b));
    QCOMPARE(item(std::nullopt), item(std::nullopt));
    QCOMPARE(qHash(item(std::nullopt)), qHash(item(std::nullopt)));
    // An absent identifier differs from an empty one.
    QVERIFY(!(item(std::nullopt) == item(u""_s)));
    AlbumBuilder builder;
    // An entry under the empty string is not used for an item with no identifier.
    builder.fingerPrintDistances.insert(QString(), {{u"x"_s, 0.0f}});
    QVERIFY(!builder.isPictureAlreadyUsed(item(std::nullopt)));
}

QTEST_GUILESS_MAIN(AlbumBuilderTest)
#include "AlbumBuilderTest.moc"
