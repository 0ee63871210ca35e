/*
 * Tests of the album builder and two helpers of the new-pet screens. Each photo added with a
 * feature print gets distances to every earlier photo that has one, and is marked too similar when
 * it matches one of them. A failed distance leaves the model as it was. Deleting a photo also
 * drops every distance to it. Once the album is saved, its name is fixed and its stored photos
 * stay. The helper tests map page titles both ways and count a name's characters as a reader sees
 * them, so that a cut never splits one.
 */
#include "AlbumCreation/AlbumBuilderModel.h"
#include "AlbumCreation/NewPetNameViewMV.h"
#include "AlbumCreation/NewPetPage.h"
#include "Platform/Errors/ServiceError.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Prints are made of kind "test/1" unless told otherwise. A print of another kind cannot be
// measured against these, and adding one throws.
FeaturePrint print(std::vector<float> values, const QString &kind = u"test/1"_s)
{
    return FeaturePrint(kind, std::move(values), {});
}

// The picker item carries only the identifier, and the picture is a small blank bitmap.
AlbumPhotoItem photo(const QString &identifier, std::optional<FeaturePrint> featurePrint)
{
    PhotosPickerItem picker;
    picker.itemIdentifier = identifier;
    return AlbumPhotoItem{picker, QImage(4, 4, QImage::Format_RGB32), std::move(featurePrint), std::nullopt};
}

// The rows' TooSimilarRole values, in row order.
QList<bool> marks(const AlbumBuilderModel &model)
{
    QList<bool> list;
    for (int row = 0; row < model.rowCount(); ++row)
        list.append(model.data(model.index(row), AlbumBuilderModel::TooSimilarRole).toBool());
    return list;
}

} // namespace

class AlbumBuilderModelTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void distancesAreKeptByTheLaterPhoto();
    void aFailedDistanceChangesNothing();
    void deleteRemovesThePhotoAndEveryDistanceToIt();
    void aSavedAlbumKeepsItsNameAndStoredPhotos();
    void pagesFromTitles_data();
    void pagesFromTitles();
    void nameCharacters_data();
    void nameCharacters();
};

void AlbumBuilderModelTest::distancesAreKeptByTheLaterPhoto()
{
    AlbumBuilderModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // "a" and "b" have identical prints, so their distance is 0. "c" differs from both, and "none"
    // has no print at all.
    model.addPhoto(photo(u"a"_s, print({1, 2})));
    model.addPhoto(photo(u"none"_s, std::nullopt));
    model.addPhoto(photo(u"b"_s, print({1, 2})));
    model.addPhoto(photo(u"c"_s, print({3, 2})));

    const auto &distances = model.builder().fingerPrintDistances;
    // The first photo still gets an entry, empty because nothing came before it.
    QCOMPARE(distances.value(u"a"_s), (QHash<QString, float>{}));
    QVERIFY(!distances.contains(u"none"_s));
    // A photo keeps distances only to the photos added before it.
    QCOMPARE(distances.value(u"b"_s), (QHash<QString, float>{{u"a"_s, 0.0f}}));
    // "c" keeps distances to "a" and "b" only. The photo without a print is skipped.
    QCOMPARE(distances.value(u"c"_s).keys().size(), 2);
    // Only "b" is marked, for its distance of 0 to "a". Rows keep the order in which photos were
    // added.
    QCOMPARE(marks(model), (QList<bool>{false, false, true, false}));
    QCOMPARE(model.data(model.index(2), AlbumBuilderModel::ItemIdentifierRole).toString(), u"b"_s);
}

void AlbumBuilderModelTest::aFailedDistanceChangesNothing()
{
    AlbumBuilderModel model;
    model.addPhoto(photo(u"a"_s, print({1, 2})));
    QSignalSpy count(&model, &AlbumBuilderModel::countChanged);
    // Measuring a print of another kind throws, and addPhoto passes the ServiceError on.
    QVERIFY_THROWS_EXCEPTION(ServiceError, model.addPhoto(photo(u"b"_s, print({1, 2}, u"other/1"_s))));
    QCOMPARE(model.count(), 1);
    QCOMPARE(count.count(), 0);
    QVERIFY(!model.builder().fingerPrintDistances.contains(u"b"_s));
}

void AlbumBuilderModelTest::deleteRemovesThePhotoAndEveryDistanceToIt()
{
    AlbumBuilderModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.addPhoto(photo(u"a"_s, print({1, 2})));
    model.addPhoto(photo(u"b"_s, print({1, 2})));
    model.addPhoto(photo(u"c"_s, print({1, 2})));
    // "b" and "c" each match an earlier photo.
    QCOMPARE(marks(model), (QList<bool>{false, true, true}));

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // With "a" gone, "b" is first and loses its mark, while "c" still matches "b".
    model.deletePicture(u"a"_s);
    QCOMPARE(model.count(), 2);
    // "c" is still the same picture as "b", which came before it.
    QCOMPARE(marks(model), (QList<bool>{false, true}));
    // Changed marks are announced through dataChanged.
    QVERIFY(changed.count() > 0);
    for (const auto &inner : model.builder().fingerPrintDistances)
        QVERIFY(!inner.contains(u"a"_s));
    QVERIFY(!model.builder().fingerPrintDistances.contains(u"a"_s));

    // An unknown identifier is ignored.
    model.deletePicture(u"unknown"_s);
    QCOMPARE(model.count(), 2);
}

void AlbumBuilderModelTest::aSavedAlbumKeepsItsNameAndStoredPhotos()
{
    AlbumBuilderModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setName(u"Rex"_s);
    model.addPhoto(photo(u"a"_s, print({1, 2})));
    model.addPhoto(photo(u"b"_s, print({3, 2})));
    model.setSaved();
    QSignalSpy stored(&model, &QAbstractItemModel::dataChanged);
    // Marking "a" stored changes that one row, and exactly one dataChanged is sent.
    model.markStored(u"a"_s);
    QCOMPARE(stored.count(), 1);
    QCOMPARE(model.data(model.index(0), AlbumBuilderModel::StoredRole).toBool(), true);
    QCOMPARE(model.data(model.index(1), AlbumBuilderModel::StoredRole).toBool(), false);
    QCOMPARE(model.storedCount(), 1);

    // Once the album is saved, a new name is ignored.
    model.setName(u"Max"_s);
    QCOMPARE(model.name(), u"Rex"_s);
    // A stored photo is not removed.
    model.deletePicture(u"a"_s);
    QCOMPARE(model.count(), 2);
    // A photo not stored yet can still go.
    model.deletePicture(u"b"_s);
    QCOMPARE(model.count(), 1);
}

void AlbumBuilderModelTest::pagesFromTitles_data()
{
    // Rows give a title and the page it names, or -1 when no page matches. Matching is exact, so
    // "Upload Pictures" finds nothing.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("page");
    QTest::newRow("name") << u"Give a name"_s << int(NewPetPage::Name);
    QTest::newRow("pictures") << u"Upload pictures"_s << int(NewPetPage::Pictures);
    QTest::newRow("another capital") << u"Upload Pictures"_s << -1;
    QTest::newRow("empty") << QString() << -1;
}

void AlbumBuilderModelTest::pagesFromTitles()
{
    QFETCH(QString, text);
    QFETCH(int, page);
    const std::optional<NewPetPage::Page> found = NewPetPage::fromTitle(text);
    QCOMPARE(found ? int(*found) : -1, page);
    // A title that was found must be the one the page gives back.
    if (found)
        QCOMPARE(NewPetPage::title(*found), text);
}

void AlbumBuilderModelTest::nameCharacters_data()
{
    // Each row pairs a text with its count of user-perceived characters. Multi-code-point emoji,
    // flags, combining marks and jamo sequences all count as 1.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    QTest::newRow("ascii") << u"Rex"_s << 3;
    QTest::newRow("family emoji") << u"\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466"_s << 1;
    QTest::newRow("flag") << u"\U0001F1EB\U0001F1F7"_s << 1;
    QTest::newRow("skin tone") << u"\U0001F44B\U0001F3FD"_s << 1;
    QTest::newRow("combining marks") << u"e\u0301\u0323"_s << 1;
    QTest::newRow("hangul jamo") << u"\u1100\u1161\u11A8"_s << 1;
    QTest::newRow("empty") << QString() << 0;
}

void AlbumBuilderModelTest::nameCharacters()
{
    QFETCH(QString, text);
    QFETCH(int, count);
    QCOMPARE(NewPetNameViewMV::characterCount(text), count);
    // Thirty of them are kept whole; the thirty-first goes.
    const QString repeated = text.repeated(31);
    const QString kept = NewPetNameViewMV::leftCharacters(repeated, 30);
    // For example, "Rex" counts 3, so 31 copies are 93 characters, and keeping 30 gives 30 / 3 =
    // 10 copies. The empty text keeps nothing.
    QCOMPARE(kept, text.repeated(count == 0 ? 0 : 30 / count));
}

QTEST_GUILESS_MAIN(AlbumBuilderModelTest)
#include "AlbumBuilderModelTest.moc"
