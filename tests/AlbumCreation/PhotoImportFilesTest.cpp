// An import of a picked file that is no photo file (a FIFO, a device, a sparse 50 GiB file):
// refused without touching the album, and the next pick goes on.
#include "AlbumCreation/AlbumBuilderModel.h"
#include "AlbumCreation/NewPetPicturesViewMV.h"
#include "AlbumCreation/NewPetViewMV.h"
#include "Platform/Photos/PhotoDecoder.h"
#include "tests/Support/HostileFolder.h"

#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

class PhotoImportFilesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        PhotoDecoder::installAllocationLimit();
        QVERIFY(m_folder.made());
    }
    void importRefusesWhatIsNoPhotoFile_data();
    void importRefusesWhatIsNoPhotoFile();

private:
    HostileFolder m_folder;
};

void PhotoImportFilesTest::importRefusesWhatIsNoPhotoFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("error");
    const QString notAFile = u"The photo could not be read: it is not a regular file"_s;
    QTest::newRow("a link to a FIFO") << u"fifo-link.jpg"_s << notAFile;
    QTest::newRow("a FIFO") << u"fifo.jpg"_s << notAFile;
    QTest::newRow("a link to /dev/zero") << u"zero.jpg"_s << notAFile;
    QTest::newRow("a link to /dev/urandom") << u"urandom.jpg"_s << notAFile;
    QTest::newRow("a link to /proc/self/mem") << u"mem.jpg"_s << notAFile;
    QTest::newRow("a sparse 50 GiB file") << u"huge.jpg"_s << u"The photo is too large to load."_s;
}

void PhotoImportFilesTest::importRefusesWhatIsNoPhotoFile()
{
    QFETCH(QString, name);
    QFETCH(QString, error);
    // An import that waits for the FIFO's writer fails here, and the release lets it end.
    const auto release = qScopeGuard([this] { m_folder.releaseFifos(); });
    NewPetViewMV flow;
    NewPetPicturesViewMV *pictures = flow.pictures();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^A chosen photo could not be loaded: "_s + QRegularExpression::escape(error) + u'$'));
    pictures->choose(PhotosPickerItem::fromChosenFile(QUrl::fromLocalFile(m_folder.filePath(name))));
    QTRY_VERIFY(!flow.album()->importing());
    QVERIFY(pictures->canPick());
    QVERIFY(!pictures->showCropView());
    QCOMPARE(flow.album()->count(), 0);

    // The next pick goes on as usual.
    pictures->choose(PhotosPickerItem::fromChosenFile(QUrl::fromLocalFile(m_folder.filePath(u"photo-link.jpg"_s))));
    QTRY_VERIFY(pictures->showCropView());
    pictures->setShowCropView(false);
    QTRY_VERIFY(!flow.album()->importing());
}

QTEST_MAIN(PhotoImportFilesTest)
#include "PhotoImportFilesTest.moc"
