/*
 * Tests a local storage client that keeps each object as a file under a root folder, with its
 * metadata in a separate tree, and maps object paths to file URLs and back. A put must return the
 * path, name, size and custom metadata with an empty content type, and emit objectFinalized once.
 * A second client on the same root must read identical metadata. Paths must be plain segments
 * within file system length limits, or they are refused with InvalidPath before anything is
 * written. A put whose metadata write fails leaves no object file. An optional write rule decides
 * from the caller's identity and the path segments.
 */
#include "tests/Support/FakeAuthClient.h"
#include "Platform/Cloud/Storage/LocalStorageClient.h"
#include "tests/Support/TaskOutcome.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using Cloud::LocalStorageClient;
using Cloud::StorageErrorCode;
using Cloud::StorageMetadata;

namespace {
// Counts regular files, hidden ones included, in every subfolder. The refusal tests use it to show
// that a refused put wrote nothing.
int filesUnder(const QString &folder)
{
    int count = 0;
    for (QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext(); it.next())
        ++count;
    return count;
}
} // namespace

class LocalStorageClientTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void storesBytesWithMetadataAtAReadableAddress()
    {
        QTemporaryDir dir;
        LocalStorageClient storage(dir.filePath(u"storage"_s));
        QSignalSpy finalized(&storage, &LocalStorageClient::objectFinalized);
        StorageMetadata labels;
        labels.customMetadata = {{u"userId"_s, u"u1"_s}, {u"albumId"_s, u"a1"_s}};
        // The literal holds 19 written bytes. The explicit length 20 also takes the literal's
        // closing zero byte, so the data carries two zero bytes and size() is 20.
        const QByteArray bytes("\xFF\xD8 jpeg bytes \x00 end", 20);
        TaskOutcome<StorageMetadata> put;
        capture(storage.putData(u"users/u1/albums/a1/images/P.jpeg"_s, bytes, labels), &put);
        QTRY_VERIFY(put.done);
        QVERIFY2(!put.error, qPrintable(put.error.value_or(QString())));
        QCOMPARE(put.value->path, u"users/u1/albums/a1/images/P.jpeg"_s);
        QCOMPARE(put.value->name, u"P.jpeg"_s);
        QCOMPARE(put.value->size, bytes.size());
        QCOMPARE(put.value->customMetadata, labels.customMetadata);
        // The labels set no content type, and the client must not infer one from the ".jpeg" name.
        QVERIFY(put.value->contentType.isEmpty());
        QCOMPARE(finalized.size(), 1);

        TaskOutcome<QUrl> url;
        capture(storage.downloadURL(u"users/u1/albums/a1/images/P.jpeg"_s), &url);
        QTRY_VERIFY(url.done);
        // The download address must be a local file under the temporary root that holds exactly
        // the stored bytes.
        QVERIFY(url.value->isLocalFile());
        QFile file(url.value->toLocalFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), bytes);
        QVERIFY(file.fileName().startsWith(dir.path()));

        // A fresh client on the same root has no memory of the put, so equal metadata proves it
        // was read back from disk.
        LocalStorageClient reopened(dir.filePath(u"storage"_s));
        TaskOutcome<StorageMetadata> read;
        capture(reopened.metadata(u"users/u1/albums/a1/images/P.jpeg"_s), &read);
        QTRY_VERIFY(read.done);
        QCOMPARE(*read.value, *put.value);
    }

    void refusesPathsThatAreNotPlainSegments_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("parent segment") << u"users/../../outside.jpeg"_s;
        QTest::newRow("only parent") << u".."_s;
        QTest::newRow("current segment") << u"users/./a.jpeg"_s;
        QTest::newRow("empty segment") << u"users//a.jpeg"_s;
        QTest::newRow("leading slash") << u"/etc/passwd"_s;
        QTest::newRow("trailing slash") << u"users/"_s;
        QTest::newRow("empty") << QString();
        QTest::newRow("NUL") << u"users/a\u0000b.jpeg"_s;
        QTest::newRow("line feed") << u"users/a\nb.jpeg"_s;
        // One segment of 256 letters exceeds the usual 255-byte name limit.
        QTest::newRow("long segment") << u"users/"_s + QString(256, u'x');
        // The metadata file's name adds ".json", beyond the file system's 255 bytes.
        QTest::newRow("name of 251 bytes") << u"users/"_s + QString(246, u'x') + u".jpeg"_s;
        QTest::newRow("name of 255 bytes") << u"users/"_s + QString(250, u'x') + u".jpeg"_s;
        // Each é takes two bytes in UTF-8, so 127 letters make 254 bytes. The limit therefore
        // counts encoded bytes, not characters, and adding ".json" passes 255.
        QTest::newRow("name of 254 bytes in 127 letters") << u"users/"_s + QString(127, QChar(0xe9));
        // There are 200 six-letter segments joined by 199 slashes, 1399 characters in all: too
        // long a path even though each segment is short.
        QTest::newRow("long path") << QStringList(200, u"abcdef"_s).join(u'/');
    }
    void refusesPathsThatAreNotPlainSegments()
    {
        QFETCH(QString, path);
        QTemporaryDir dir;
        LocalStorageClient storage(dir.path());
        TaskOutcome<StorageMetadata> put;
        capture(storage.putData(path, "x", {}), &put);
        QTRY_VERIFY(put.done);
        QVERIFY(put.error);
        QCOMPARE(failureAs<ServiceError>(put)->code(), int(StorageErrorCode::InvalidPath));
        // Even a refused put must leave no file behind.
        QCOMPARE(filesUnder(dir.path()), 0);
    }

    void acceptsDotsInsideASegment()
    {
        QTemporaryDir dir;
        LocalStorageClient storage(dir.path());
        TaskOutcome<StorageMetadata> put;
        // ".." inside a segment is not a parent reference, so this path is accepted.
        capture(storage.putData(u"a/b..c.jpeg"_s, "x", {}), &put);
        QTRY_VERIFY(put.done);
        QVERIFY(!put.error);
    }

    void storesTheLongestName()
    {
        QTemporaryDir dir;
        LocalStorageClient storage(dir.path());
        // With ".json" added, the metadata file's name is 255 bytes, exactly at the limit.
        const QString path = u"users/"_s + QString(245, u'x') + u".jpeg"_s; // 250 bytes
        TaskOutcome<StorageMetadata> put;
        capture(storage.putData(path, "x", {}), &put);
        QTRY_VERIFY(put.done);
        QVERIFY2(!put.error, qPrintable(put.error.value_or(QString())));
        TaskOutcome<StorageMetadata> read;
        capture(storage.metadata(path), &read);
        QTRY_VERIFY(read.done);
        QCOMPARE(read.value->name.size(), 250);
    }

    void aPutWhoseMetadataFailsStoresNothing()
    {
        QTemporaryDir dir;
        LocalStorageClient storage(dir.path());
        // A file where the object's metadata folder would go.
        QVERIFY(QDir().mkpath(dir.filePath(u"metadata"_s)));
        // A plain file named "users" where the metadata folder for "users/u1" must be created
        // makes the metadata write fail. The test then expects no object file either.
        QFile blocker(dir.filePath(u"metadata/users"_s));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        TaskOutcome<StorageMetadata> put;
        capture(storage.putData(u"users/u1/p.jpeg"_s, "x", {}), &put);
        QTRY_VERIFY(put.done);
        QVERIFY(put.error);
        QVERIFY(!QFile::exists(storage.filePath(u"users/u1/p.jpeg"_s)));
        QCOMPARE(filesUnder(dir.filePath(u"objects"_s)), 0);
    }

    void addressesMapBackOnlyInsideTheStore()
    {
        QTemporaryDir dir;
        LocalStorageClient storage(dir.path());
        const QString path = u"users/u1/albums/a1/images/P.jpeg"_s;
        // Both the URL as returned and its fully encoded string form must map back to the same
        // object path.
        QCOMPARE(storage.objectPath(storage.fileUrl(path)), path);
        QCOMPARE(storage.objectPath(QUrl(storage.fileUrl(path).toString(QUrl::FullyEncoded))), path);
        QVERIFY(!storage.objectPath(QUrl::fromLocalFile(u"/etc/passwd"_s)));
        // This path starts under the objects folder but climbs into the metadata tree through
        // "..", so it must not map back.
        QVERIFY(!storage.objectPath(QUrl::fromLocalFile(dir.filePath(u"objects/../metadata/x.json"_s))));
        QVERIFY(!storage.objectPath(QUrl(u"https://example.com/users/u1/p.jpeg"_s)));
    }

    void writeRuleSeesTheCallerAndCanRefuse()
    {
        QTemporaryDir dir;
        Cloud::FakeAuthClient auth;
        auth.setCurrentUser(Cloud::AuthUser{u"u1"_s});
        LocalStorageClient storage(dir.path(), &auth);
        // The rule receives the caller and the split path. Segment 1 is the uid in
        // "users/<uid>/…". QStringList::value returns an empty string for a missing index, so
        // paths that are too short are refused.
        storage.setWriteRule([](const Cloud::CallerIdentity &caller, const QStringList &segments) {
            return caller.uid && segments.value(1) == *caller.uid;
        });
        TaskOutcome<StorageMetadata> own, other;
        capture(storage.putData(u"users/u1/p.jpeg"_s, "x", {}), &own);
        capture(storage.putData(u"users/u2/p.jpeg"_s, "x", {}), &other);
        QTRY_VERIFY(own.done && other.done);
        QVERIFY(!own.error);
        QCOMPARE(failureAs<ServiceError>(other)->code(), int(StorageErrorCode::Unauthorized));
        TaskOutcome<QUrl> missing;
        capture(storage.downloadURL(u"users/u2/p.jpeg"_s), &missing);
        QTRY_VERIFY(missing.done);
        // The refused put stored nothing, so the other user's object is then not found.
        QCOMPARE(failureAs<ServiceError>(missing)->code(), int(StorageErrorCode::ObjectNotFound));
    }
};

QTEST_GUILESS_MAIN(LocalStorageClientTest)
#include "LocalStorageClientTest.moc"
