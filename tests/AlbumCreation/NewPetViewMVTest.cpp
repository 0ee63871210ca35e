/*
 * Drives the new-pet flow's view model and its pictures page against fakes. It checks page
 * stepping, titles and dismissal from table rows. It also checks what happens when a slow step
 * (the album write, a photo's read or its analysis) ends after the album was locked or its owner
 * deleted. Photos are small PNG files chosen through the picker's own item. One test swaps in a
 * feature printer that blocks on semaphores, so the owner can be deleted while an analysis is
 * under way. Several checks call `QImage::isDetached` on the test's own copy to prove that no
 * other holder of the pixels remains.
 */
#include "AlbumCreation/AlbumBuilderModel.h"
#include "AlbumCreation/NewPetPicturesViewMV.h"
#include "AlbumCreation/NewPetViewMV.h"
#include "Look/BrivelAlertState.h"
#include "Platform/Photos/LocalPhotoItemLoader.h"
#include "tests/Support/FakeAnimalRecognizer.h"
#include "tests/Support/RecordingBrivelManager.h"

#include <QPointer>
#include <QSemaphore>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
/// How long a photo's read on the pool may take on a busy machine, in ms.
constexpr int patience = 20'000;
} // namespace

class NewPetViewMVTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void pagesAndSteps_data();
    void pagesAndSteps();
    void deletedWhileTheAlbumIsWritten();
    void thePhotoIsLetGoAsTheCropCloses_data();
    void thePhotoIsLetGoAsTheCropCloses();
    void aLockedAlbumTakesNoPhoto();
    void deletedWhileAPhotoIsAdded_data();
    void deletedWhileAPhotoIsAdded();
};

// Each row starts a fresh flow, names the album, applies the steps in order and then reads the
// title, the dismissals and the alert. An empty `pages` keeps the flow's own page list. In the
// "empty name stays" row, "next" with no name stays on "Give a name" and presents the alert. A
// single space passes, so the check is not on trimmed text.
void NewPetViewMVTest::pagesAndSteps_data()
{
    QTest::addColumn<QVariantList>("pages");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("steps"); // "next" or "back"
    QTest::addColumn<QString>("title");     // after the steps
    QTest::addColumn<int>("dismissals");
    QTest::addColumn<bool>("alert");
    QTest::newRow("empty name stays") << QVariantList{} << QString() << QStringList{u"next"_s} << u"Give a name"_s << 0 << true;
    QTest::newRow("a space passes") << QVariantList{} << u" "_s << QStringList{u"next"_s} << u"Upload pictures"_s << 0 << false;
    QTest::newRow("no page after the last") << QVariantList{} << u"Rex"_s << QStringList{u"next"_s, u"next"_s}
                                            << u"Upload pictures"_s << 0 << false;
    QTest::newRow("back from pictures") << QVariantList{} << u"Rex"_s << QStringList{u"next"_s, u"back"_s}
                                        << u"Give a name"_s << 0 << false;
    QTest::newRow("back from the first page closes") << QVariantList{} << u"Rex"_s << QStringList{u"back"_s}
                                                     << u"Give a name"_s << 1 << false;
    // With only the Pictures page, "back" is already on the first page, so it dismisses once and
    // the title stays "Upload pictures".
    QTest::newRow("pictures only") << QVariantList{int(NewPetPage::Pictures)} << QString() << QStringList{u"back"_s}
                                   << u"Upload pictures"_s << 1 << false;
}

void NewPetViewMVTest::pagesAndSteps()
{
    QFETCH(QVariantList, pages);
    QFETCH(QString, name);
    QFETCH(QStringList, steps);
    QFETCH(QString, title);
    QFETCH(int, dismissals);
    QFETCH(bool, alert);
    NewPetViewMV flow;
    // Only rows that give pages replace the flow's page list.
    if (!pages.isEmpty())
        flow.setPages(pages);
    flow.start();
    flow.album()->setName(name);
    // The spy is made after the flow is started and named, so it counts only dismissals caused by
    // the steps.
    QSignalSpy dismissed(&flow, &NewPetViewMV::dismissRequested);
    for (const QString &step : std::as_const(steps))
        step == u"next"_s ? flow.nextStep() : flow.back();
    QCOMPARE(flow.title(), title);
    QCOMPARE(dismissed.count(), dismissals);
    QCOMPARE(flow.alertState()->isPresented(), alert);
}

// The hub answers the album write 50 ms late and the flow is deleted before then. The 150 ms wait
// lets the late answer arrive, and zero upload calls show that it started nothing for the deleted
// flow.
void NewPetViewMVTest::deletedWhileTheAlbumIsWritten()
{
    FakeServiceGraph services;
    RecordingBrivelManager hub(services);
    hub.delay = 50;
    auto *flow = new NewPetViewMV;
    flow->setManager(&hub);
    flow->album()->setName(u"Rex"_s);
    flow->nextStep();
    flow->done();
    QVERIFY(flow->isUploading());
    // `done()` has already sent exactly one album write when the flow is deleted.
    QCOMPARE(hub.writtenAlbumIds().size(), 1);
    delete flow;
    QTest::qWait(150); // the write answers into a flow that is gone
    QCOMPARE(hub.uploadCalls(), 0);
}

namespace {

/// A photo file in `dir`; its item as the picker makes it.
PhotosPickerItem photoItem(const QTemporaryDir &dir, const QString &name, QColor colour)
{
    const QString path = dir.filePath(name);
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(colour);
    // The test aborts at once, because every later check relies on this file.
    if (!image.save(path))
        qFatal("the photo could not be written");
    return PhotosPickerItem::fromChosenFile(QUrl::fromLocalFile(path));
}

/// A feature printer that holds every print until the test lets it go.
class HeldFeaturePrinter final : public FeaturePrinter
{
public:
    // `started` tells the test that an analysis has begun. `gate` then blocks that worker thread
    // until the test releases it. The fixed print makes the result independent of the image.
    [[nodiscard]] FeaturePrint featurePrint(const QImage &) const override
    {
        started.release();
        gate.acquire();
        return {QStringLiteral("fake/1"), {0.5f}, {}};
    }

    // Both semaphores start at zero, so the first `acquire` waits for a matching `release`. They
    // are mutable because `featurePrint` is const.
    mutable QSemaphore started;
    mutable QSemaphore gate;
};

} // namespace

void NewPetViewMVTest::thePhotoIsLetGoAsTheCropCloses_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::newRow("cropped") << true;
    QTest::newRow("cancelled") << false;
}

// Closing the crop view drops the original and the preview at once, whether the crop was confirmed
// or cancelled. A photo is added only when a crop was set. The 48 x 48 crop is the largest
// top-left square of the 64 x 48 photo.
void NewPetViewMVTest::thePhotoIsLetGoAsTheCropCloses()
{
    QFETCH(bool, confirm);
    QTemporaryDir dir;
    NewPetViewMV flow;
    NewPetPicturesViewMV *pictures = flow.pictures();
    pictures->choose(photoItem(dir, u"photo.png"_s, Qt::darkCyan));
    QVERIFY(flow.album()->importing());
    QTRY_VERIFY_WITH_TIMEOUT(pictures->showCropView(), patience);
    QImage held = pictures->originalImage();
    QVERIFY(!held.isNull() && !pictures->previewImage().isNull());
    if (confirm)
        pictures->setCroppedImage(held.copy(0, 0, 48, 48));
    pictures->setShowCropView(false);
    // This is checked right after the view closes, while the photo's import may still be running.
    QVERIFY(pictures->originalImage().isNull());
    QVERIFY(pictures->previewImage().isNull());
    QTRY_VERIFY_WITH_TIMEOUT(!flow.album()->importing(), patience);
    QCOMPARE(flow.album()->count(), confirm ? 1 : 0);
    // Nothing else keeps the full photo once its analysis is over.
    QTRY_VERIFY_WITH_TIMEOUT(held.isDetached(), patience);
}

// The album locks while the first photo is still being read. When that read finishes, no crop view
// opens and no photo is added. A pick made while locked is refused at once and never starts an
// import.
void NewPetViewMVTest::aLockedAlbumTakesNoPhoto()
{
    QTemporaryDir dir;
    NewPetViewMV flow;
    NewPetPicturesViewMV *pictures = flow.pictures();
    pictures->choose(photoItem(dir, u"a.png"_s, Qt::darkCyan)); // read off the GUI thread
    flow.album()->setLocked(true);                              // meanwhile the album is being saved
    QTRY_VERIFY_WITH_TIMEOUT(!flow.album()->importing(), patience);
    QVERIFY(!pictures->showCropView());
    QCOMPARE(flow.album()->count(), 0);

    // A pick arriving now is refused, and says so.
    pictures->choose(photoItem(dir, u"b.png"_s, Qt::darkRed));
    QVERIFY(pictures->pickRefused());
    QVERIFY(!pictures->pickRefusedMessage().isEmpty());
    QVERIFY(!flow.album()->importing());
}

void NewPetViewMVTest::deletedWhileAPhotoIsAdded_data()
{
    QTest::addColumn<bool>("albumOutlivesThePage");
    QTest::newRow("the whole flow") << false;
    QTest::newRow("the page, its album kept") << true;
}

// In one row the flow owns the album, so deleting the flow deletes the album too. In the other row
// a standalone page uses a stack album that outlives it. Either way the owner is deleted while the
// analysis is held on the printer's gate.
void NewPetViewMVTest::deletedWhileAPhotoIsAdded()
{
    QFETCH(bool, albumOutlivesThePage);
    QTemporaryDir dir;
    AlbumBuilderModel keptAlbum;
    std::unique_ptr<QObject> owner;
    NewPetPicturesViewMV *pictures = nullptr;
    if (albumOutlivesThePage) {
        auto page = std::make_unique<NewPetPicturesViewMV>();
        pictures = page.get();
        pictures->setAlbum(&keptAlbum);
        owner = std::move(page);
    } else {
        auto flow = std::make_unique<NewPetViewMV>();
        pictures = flow->pictures();
        owner = std::move(flow);
    }
    // The `QPointer` becomes null if the album is destroyed, which is how the check after
    // `owner.reset()` tells the two rows apart.
    QPointer<AlbumBuilderModel> album(pictures->album());
    auto printer = std::make_shared<HeldFeaturePrinter>();
    pictures->setParts(std::make_shared<LocalPhotoItemLoader>(),
                       std::make_shared<ImageAnalyzerService>(printer, std::make_shared<FakeAnimalRecognizer>()));

    pictures->choose(photoItem(dir, u"photo.png"_s, Qt::darkCyan));
    QTRY_VERIFY_WITH_TIMEOUT(pictures->showCropView(), patience);
    // This waits until the worker is inside `featurePrint`, so the analysis is blocked when the
    // owner goes.
    QVERIFY2(printer->started.tryAcquire(1, 10000), "the photo is being analysed");
    QImage photo = pictures->originalImage();
    const QImage crop = photo.copy(0, 0, 48, 48);
    pictures->setCroppedImage(crop);
    pictures->setShowCropView(false);
    // The album still counts as importing, because the analysis of the cropped photo is held.
    QVERIFY(album->importing());

    owner.reset();
    QCOMPARE(bool(album), albumOutlivesThePage);
    if (album)
        QVERIFY2(!album->importing(), "the album takes photos again");

    // The analysis ends into a page that is gone: the page's work stops there and lets the photo
    // and its crop go, and adds nothing to an album that is still there.
    printer->gate.release();
    // After the gate opens, the worker finishes into a page that is gone. Once the page's work
    // lets go, the test's copies become the only holders of the photo and its crop.
    QTRY_VERIFY_WITH_TIMEOUT(photo.isDetached(), patience);
    QTRY_VERIFY_WITH_TIMEOUT(crop.isDetached(), patience);
    if (album) {
        QCOMPARE(album->count(), 0);
        QVERIFY(!album->importing());
    }
}

QTEST_MAIN(NewPetViewMVTest)
#include "NewPetViewMVTest.moc"
