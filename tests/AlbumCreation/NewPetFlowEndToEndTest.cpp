// The new-album flow over the real local cloud, services and hub: a name, three photos through
// the import (load, crop, analysis, scaling), Done; then the album document, its photos in
// storage and their addresses in the album's "image_urls".
#include "AlbumCreation/AlbumBuilderModel.h"
#include "AlbumCreation/NewPetNameViewMV.h"
#include "AlbumCreation/NewPetPage.h"
#include "AlbumCreation/NewPetPicturesViewMV.h"
#include "AlbumCreation/NewPetViewMV.h"
#include "Core/Flavour/Flavour.h"
#include "tests/Support/LocalCoreGraph.h"
#include "tests/Support/TaskOutcome.h"

#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QJsonObject>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

Cloud::BackendOptions backendOptions()
{
    Cloud::BackendOptions options;
    options.seedCatalogue = false;
    options.remoteConfigSeed = QJsonObject{{u"model_flavor"_s, u"flux"_s}, {u"album_minimum_images"_s, 3}};
    return options;
}

/// The app's core over the local cloud kept in `folder`.
struct App : LocalCoreGraph
{
    explicit App(const QString &folder)
        : LocalCoreGraph(folder, backendOptions(), Bundle(bundlePrefix(Flavour::Brivel) + u".tests"_s))
    {
    }
};

/// A photo file: `width` x `height`, a diagonal gradient in the hue `hue`.
QString writePhoto(const QTemporaryDir &dir, const QString &name, int width, int height, int hue)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelColor(x, y, QColor::fromHsv(hue, 200, 55 + (x + y) * 200 / (width + height)));
    const QString path = dir.filePath(name);
    return image.save(path, "JPEG", 90) ? path : QString();
}

} // namespace

class NewPetFlowEndToEndTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        Bundle::setMain(Bundle(bundlePrefix(Flavour::Brivel) + u".tests"_s));
    }
    void nameThreePhotosDone();
};

void NewPetFlowEndToEndTest::nameThreePhotosDone()
{
    QTemporaryDir dir;
    App app(dir.filePath(u"cloud"_s));
    QTRY_VERIFY_WITH_TIMEOUT(app.configFetched, 20000);
    TaskOutcome<bool> signedIn;
    capture(app.hub.prepareUser(), &signedIn);
    QTRY_VERIFY(signedIn.done);
    QVERIFY(*signedIn.value);
    QTRY_VERIFY(app.auth.userId() && app.hub.userAlbums());
    const QString userId = *app.auth.userId();

    NewPetViewMV flow;
    flow.setManager(&app.hub);
    QSignalSpy dismissed(&flow, &NewPetViewMV::dismissRequested);
    QSignalSpy created(&flow, &NewPetViewMV::albumCreated);

    // The name page.
    NewPetNameViewMV namePage;
    namePage.setAlbum(flow.album());
    namePage.setPetName(u"Biscuit"_s);
    flow.nextStep();
    QCOMPARE(flow.currentPage(), int(NewPetPage::Pictures));

    // The pictures page: each photo is chosen, cropped to its centred square and added.
    NewPetPicturesViewMV &picturesPage = *flow.pictures();
    const QList<QSize> sizes{{640, 480}, {480, 720}, {500, 500}};
    for (int i = 0; i < sizes.size(); ++i) {
        const QString path = writePhoto(dir, u"photo%1.jpg"_s.arg(i), sizes[i].width(), sizes[i].height(), i * 110);
        QVERIFY(!path.isEmpty());
        picturesPage.choose(PhotosPickerItem::fromChosenFile(QUrl::fromLocalFile(path)));
        QTRY_VERIFY(picturesPage.showCropView());
        const QImage photo = picturesPage.originalImage();
        const int side = qMin(photo.width(), photo.height());
        picturesPage.setCroppedImage(photo.copy((photo.width() - side) / 2, (photo.height() - side) / 2, side, side));
        picturesPage.setShowCropView(false);
        QTRY_COMPARE_WITH_TIMEOUT(flow.album()->count(), i + 1, 10000);
        QTRY_VERIFY(!flow.album()->importing());
    }

    flow.done();
    QVERIFY(flow.isUploading());
    QTRY_COMPARE_WITH_TIMEOUT(created.count(), 1, 20000);
    QCOMPARE(dismissed.count(), 1);
    const Album handedBack = created.first().first().value<Album>();
    const QString albumId = handedBack.id;
    QCOMPARE(handedBack.name, u"Biscuit"_s);
    QCOMPARE(albumId.size(), 36);

    // The document, as the hub's feed reads it back, gains the three addresses.
    auto findAlbum = [&app, &albumId]() -> std::optional<Album> {
        for (const Album &album : app.hub.userAlbums().value_or(QList<Album>{}))
            if (album.id == albumId)
                return album;
        return std::nullopt;
    };
    QTRY_VERIFY_WITH_TIMEOUT(findAlbum() && findAlbum()->imageURLs().size() == 3, 20000);
    const Album album = *findAlbum();
    QCOMPARE(album.name, u"Biscuit"_s);
    QCOMPARE(album.albumClass, std::optional(u"animal"_s));
    QVERIFY(album.status == Album::Status::New);
    QCOMPARE(album.userId, userId);
    QVERIFY(album.createdAt);

    // Three JPEGs of 1024 x 1024 in the album's folder, the same files as the addresses.
    QStringList stored;
    QDirIterator files(dir.filePath(u"cloud"_s), {u"*.jpeg"_s}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        if (path.contains(u"/users/"_s + userId + u"/albums/"_s + albumId + u"/images/"_s))
            stored.append(QFileInfo(path).canonicalFilePath());
    }
    QCOMPARE(stored.size(), 3);
    QStringList addressed;
    for (const QUrl &url : album.imageURLs())
        addressed.append(QFileInfo(url.toLocalFile()).canonicalFilePath());
    stored.sort();
    addressed.sort();
    QCOMPARE(addressed, stored);
    for (const QString &path : std::as_const(stored)) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.read(2) == QByteArray("\xFF\xD8"));
        QCOMPARE(QImage(path).size(), QSize(1024, 1024));
    }
}

QTEST_MAIN(NewPetFlowEndToEndTest)
#include "NewPetFlowEndToEndTest.moc"
