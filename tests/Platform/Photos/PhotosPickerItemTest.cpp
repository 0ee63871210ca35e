/*
 * Tests that PhotosPickerItem::fromChosenFile gives an item identified by the chosen file's
 * canonical path, with a new, larger selection value on every call. Tests also that
 * LocalPhotoItemLoader::loadData gives the file's bytes, nothing for an empty file, or an error
 * for a file over the loader's limit or one that is missing. Files are written into one temporary
 * directory shared by all rows. Loading is asynchronous: its result is captured into a TaskOutcome
 * and polled until done.
 */
#include "Platform/Errors/ServiceError.h"
#include "Platform/Photos/LocalPhotoItemLoader.h"
#include "Platform/Photos/PhotosPickerItem.h"
#include "tests/Support/TaskOutcome.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Creates or truncates the file; it is closed when QFile leaves scope, before the caller reads it
// back.
void write(const QString &path, const QByteArray &data)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
}

} // namespace

class PhotosPickerItemTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyChoiceIsANewSelection();
    void loadsData_data();
    void loadsData();

private:
    // Shared by both tests; every row uses its own file name, so rows do not see each other's
    // files.
    QTemporaryDir m_dir;
};

void PhotosPickerItemTest::everyChoiceIsANewSelection()
{
    const QString path = m_dir.filePath(u"cat.jpg"_s);
    write(path, "jpeg");
    // Makes alias.jpg a symbolic link to cat.jpg, to show that links resolve to the same identity.
    QVERIFY(QFile::link(path, m_dir.filePath(u"alias.jpg"_s)));

    const PhotosPickerItem first = PhotosPickerItem::fromChosenFile(QUrl::fromLocalFile(path));
    const PhotosPickerItem again = PhotosPickerItem::fromChosenFile(QUrl::fromLocalFile(path));
    const PhotosPickerItem viaLink = PhotosPickerItem::fromChosenFile(QUrl::fromLocalFile(m_dir.filePath(u"alias.jpg"_s)));
    // The identifier is the resolved canonical path, so the link and the real name give one value.
    QCOMPARE(first.itemIdentifier, std::optional(QFileInfo(path).canonicalFilePath()));
    QCOMPARE(again.itemIdentifier, first.itemIdentifier);
    QCOMPARE(viaLink.itemIdentifier, first.itemIdentifier); // one file, one identity
    // The two items still differ although their identifiers match, because each call gets its own
    // selection.
    QVERIFY(first != again);
    QVERIFY(again.selection > first.selection);

    // A missing file has no canonical path, so it has no identifier and its identifier text is
    // empty.
    const PhotosPickerItem gone = PhotosPickerItem::fromChosenFile(QUrl::fromLocalFile(m_dir.filePath(u"gone.jpg"_s)));
    QCOMPARE(gone.itemIdentifier, std::nullopt);
    QCOMPARE(gone.itemIdentifierText(), QString());
    // A URL that is not a local file also gets no identifier.
    QCOMPARE(PhotosPickerItem::fromChosenFile(QUrl(u"https://example.com/a.jpg"_s)).itemIdentifier, std::nullopt);
}

void PhotosPickerItemTest::loadsData_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content"); // written first unless null
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<QVariant>("expected"); // QByteArray, or null for absent
    QTest::addColumn<QString>("error");
    QTest::newRow("a photo") << u"a.jpg"_s << QByteArray("pixels") << qint64(100) << QVariant(QByteArray("pixels")) << QString();
    // A zero-length file loads as nullopt, not as an empty byte array.
    QTest::newRow("an empty file") << u"b.jpg"_s << QByteArray("") << qint64(100) << QVariant() << QString();
    // 101 bytes against a limit of 100 is refused.
    QTest::newRow("too large") << u"c.jpg"_s << QByteArray(101, 'x') << qint64(100) << QVariant()
                               << u"The photo is too large to load."_s;
    // A null QByteArray means nothing is written, so d.jpg is absent both when the item is made
    // and when it is loaded.
    QTest::newRow("deleted meanwhile") << u"d.jpg"_s << QByteArray() << qint64(100) << QVariant()
                                       << u"The photo could not be read: No such file or directory"_s;
}

void PhotosPickerItemTest::loadsData()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(qint64, limit);
    QFETCH(QVariant, expected);
    QFETCH(QString, error);
    const QString path = m_dir.filePath(name);
    // QByteArray("") is empty but not null, so the empty-file row still creates a zero-length
    // file.
    if (!content.isNull())
        write(path, content);
    const PhotosPickerItem item = PhotosPickerItem::fromChosenFile(QUrl::fromLocalFile(path));

    const LocalPhotoItemLoader loader(limit);
    TaskOutcome<std::optional<QByteArray>> outcome;
    capture(loader.loadData(item), &outcome);
    // loadData finishes asynchronously; this waits until capture has marked the outcome done.
    QTRY_VERIFY(outcome.done);
    // No error maps to an empty string, which matches the empty expected error of successful rows.
    QCOMPARE(outcome.error.value_or(QString()), error);
    if (error.isEmpty())
        QCOMPARE(*outcome.value, expected.isValid() ? std::optional(expected.toByteArray()) : std::nullopt);
}

QTEST_GUILESS_MAIN(PhotosPickerItemTest)
#include "PhotosPickerItemTest.moc"
