#include "AlbumCreation/AlbumBuilderModel.h"
#include "AlbumCreation/NewPetPicturesViewMV.h"
#include "AlbumCreation/NewPetViewMV.h"
#include "Look/BrivelAlertState.h"
#include "tests/Support/RecordingBrivelManager.h"

#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class NewPetViewMVTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void pagesAndSteps_data();
    void pagesAndSteps();
    void deletedWhileTheAlbumIsWritten();
    void deletedWhileAPhotoIsAdded();
};

void NewPetViewMVTest::pagesAndSteps_data()
{
    QTest::addColumn<QVariantList>("pages");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("steps");     // "next" or "back"
    QTest::addColumn<QString>("title");         // after the steps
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
    if (!pages.isEmpty())
        flow.setPages(pages);
    flow.start();
    flow.album()->setName(name);
    QSignalSpy dismissed(&flow, &NewPetViewMV::dismissRequested);
    for (const QString &step : std::as_const(steps))
        step == u"next"_s ? flow.nextStep() : flow.back();
    QCOMPARE(flow.title(), title);
    QCOMPARE(dismissed.count(), dismissals);
    QCOMPARE(flow.alertState()->isPresented(), alert);
}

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
    QCOMPARE(hub.writtenAlbumIds().size(), 1);
    delete flow;
    QTest::qWait(150); // the write answers into a flow that is gone
    QCOMPARE(hub.uploadCalls(), 0);
}

void NewPetViewMVTest::deletedWhileAPhotoIsAdded()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"photo.png"_s);
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QVERIFY(image.save(path));

    AlbumBuilderModel album;
    auto *page = new NewPetPicturesViewMV;
    page->setAlbum(&album);
    page->choose(PhotosPickerItem::fromChosenFile(QUrl::fromLocalFile(path)));
    QTRY_VERIFY(page->showCropView());
    page->setCroppedImage(page->originalImage().copy(0, 0, 48, 48));
    QVERIFY(album.importing());
    delete page;
    QVERIFY(!album.importing());
    QTest::qWait(200);
    QCOMPARE(album.count(), 0);
}

QTEST_MAIN(NewPetViewMVTest)
#include "NewPetViewMVTest.moc"
