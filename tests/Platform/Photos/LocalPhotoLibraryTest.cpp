/*
 * Tests LocalPhotoLibrary: where its default folder lies, that each added photo gets a new file,
 * and the errors it reports. The `add` helper runs one addImage task through `capture` into a
 * TaskOutcome and waits up to ten seconds for it. It returns the new file's path or an empty
 * string, and can also hand back the error text.
 */
#include "Platform/Errors/ServiceError.h"
#include "Platform/Photos/LocalPhotoLibrary.h"
#include "tests/Support/TaskOutcome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QString add(LocalPhotoLibrary &library, const QImage &image, QString *error = nullptr)
{
    TaskOutcome<QString> outcome;
    capture(library.addImage(image), &outcome);
    // A timeout returns text that is neither a path nor empty, so comparisons against either one
    // fail visibly.
    if (!QTest::qWaitFor([&] { return outcome.done; }, 10'000))
        return u"timed out"_s;
    if (error)
        *error = outcome.error.value_or(QString());
    return outcome.value.value_or(QString());
}

} // namespace

class LocalPhotoLibraryTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void defaultFolderIsTheAppsPicturesSubfolder();
    void addsPhotosWithoutOverwriting();
    void failsClearly();
};

void LocalPhotoLibraryTest::defaultFolderIsTheAppsPicturesSubfolder()
{
    // The default folder is named after the application.
    QCoreApplication::setApplicationName(u"Brivel"_s);
    QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // Falls back to ~/Pictures when Qt gives no pictures location.
    if (pictures.isEmpty())
        pictures = QDir::homePath() + u"/Pictures"_s;
    QCOMPARE(LocalPhotoLibrary::defaultFolder(), pictures + u"/Brivel"_s);
    QCoreApplication::setApplicationName(u"../../etc/x"_s);
    // A name with path segments still yields a folder directly inside the pictures location.
    QCOMPARE(QFileInfo(LocalPhotoLibrary::defaultFolder()).path(), pictures); // one segment, never a way out
}

void LocalPhotoLibraryTest::addsPhotosWithoutOverwriting()
{
    QCoreApplication::setApplicationName(u"Brivel"_s);
    QTemporaryDir dir;
    LocalPhotoLibrary library(dir.filePath(u"Pictures/Brivel"_s));
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    QImage blue = red;
    blue.fill(Qt::blue);

    const QString first = add(library, red);
    const QString second = add(library, blue); // same second: same base name
    // The returned path uses the canonical form of the temporary folder, so the comparison
    // canonicalises it too.
    QVERIFY(first.startsWith(QDir(dir.path()).canonicalPath() + u"/Pictures/Brivel/Brivel "_s));
    QVERIFY(first.endsWith(u".png"_s));
    QVERIFY(second != first);
    QCOMPARE(QImage(first).pixel(0, 0), qRgb(255, 0, 0));
    QCOMPARE(QImage(second).pixel(0, 0), qRgb(0, 0, 255));
}

void LocalPhotoLibraryTest::failsClearly()
{
    QTemporaryDir dir;
    QFile blocker(dir.filePath(u"file"_s));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    LocalPhotoLibrary library(dir.filePath(u"file/Brivel"_s)); // a file where the folder should be
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::green);
    QString error;
    QCOMPARE(add(library, image, &error), QString());
    QCOMPARE(error, u"The photo library folder cannot be created."_s);

    LocalPhotoLibrary fine(dir.filePath(u"ok"_s));
    // A null image is refused with its own message, even in a folder that can be created.
    QCOMPARE(add(fine, QImage(), &error), QString());
    QCOMPARE(error, u"There is no image to save."_s);
}

QTEST_GUILESS_MAIN(LocalPhotoLibraryTest)
#include "LocalPhotoLibraryTest.moc"
