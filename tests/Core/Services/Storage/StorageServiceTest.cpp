/*
 * Exercises StorageService's image upload against a fake storage client that records every put and
 * holds the stored objects. The tests check the object path built from the user and album ids, the
 * labels set as metadata, the refusal of ids that would leave the album folder, and that a failed
 * put leaves earlier objects in place. Each test builds its own client and service. Uploads finish
 * asynchronously, so each outcome is captured into a TaskOutcome and awaited with QTRY_VERIFY
 * before anything is asserted.
 */
#include "Core/Services/StorageService.h"
#include "tests/Support/FakeStorageClient.h"
#include "tests/Support/TaskOutcome.h"

#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;
using Cloud::StorageMetadata;

class StorageServiceTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Test mode points standard locations at test folders, so runs never touch the user's real
    // ones.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void uploadsUnderTheAlbumFolderWithTheTwoLabels()
    {
        Cloud::FakeStorageClient client;
        StorageService service(client);
        TaskOutcome<StorageMetadata> first, second;
        // Both uploads start before either finishes, so two concurrent uploads with identical
        // inputs are covered.
        capture(service.uploadImage("jpeg", u"U"_s, u"A"_s), &first);
        capture(service.uploadImage("jpeg", u"U"_s, u"A"_s), &second);
        QTRY_VERIFY(first.done && second.done);
        QCOMPARE(client.puts.size(), 2);
        // The file name must be an uppercase version-4 UUID, with the 4 and the leading 8, 9, A or
        // B digit fixed, followed by .jpeg.
        const QRegularExpression shape(
            u"^users/U/albums/A/images/[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}\\.jpeg$"_s);
        for (const auto &put : client.puts) {
            QVERIFY2(shape.match(put.path).hasMatch(), qPrintable(put.path));
            QCOMPARE(put.data, QByteArray("jpeg"));
            // Only userId and albumId are set as custom metadata, and no content type is given.
            QCOMPARE(put.metadata.customMetadata, (QMap<QString, QString>{{u"userId"_s, u"U"_s}, {u"albumId"_s, u"A"_s}}));
            QVERIFY(put.metadata.contentType.isEmpty());
        }
        // Random names keep the second upload from overwriting the first, as the count of two
        // stored objects confirms.
        QVERIFY(client.puts.at(0).path != client.puts.at(1).path);
        QCOMPARE(client.objects.size(), size_t(2));
        QCOMPARE(first.value->path, client.puts.at(0).path);
    }

    // Each row would leave users/U/albums/A if joined into the path unchecked: "U/albums/X" adds
    // folders, ".." climbs to the parent, and an empty id leaves an empty segment.
    void refusesIdsThatWouldNameAnotherFolder_data()
    {
        QTest::addColumn<QString>("userId");
        QTest::addColumn<QString>("albumId");
        QTest::newRow("slash in user id") << u"U/albums/X"_s << u"A"_s;
        QTest::newRow("parent album id") << u"U"_s << u".."_s;
        QTest::newRow("empty album id") << u"U"_s << QString();
    }
    void refusesIdsThatWouldNameAnotherFolder()
    {
        QFETCH(QString, userId);
        QFETCH(QString, albumId);
        Cloud::FakeStorageClient client;
        StorageService service(client);
        TaskOutcome<StorageMetadata> upload;
        capture(service.uploadImage("jpeg", userId, albumId), &upload);
        QTRY_VERIFY(upload.done);
        // The refusal is a ServiceError with the InvalidPath code and comes before any put reaches
        // the client.
        QCOMPARE(failureAs<ServiceError>(upload)->code(), int(Cloud::StorageErrorCode::InvalidPath));
        QVERIFY(client.puts.isEmpty());
    }

    void refusedUploadFailsAndKeepsEarlierObjects()
    {
        Cloud::FakeStorageClient client;
        // Puts are counted from 1, so only the second upload is refused with Unauthorized and
        // every other put passes.
        client.putFault = [](int number, const QString &) -> std::optional<ServiceError> {
            if (number == 2)
                return ServiceError(u"User does not have permission."_s, u"storage"_s,
                                    int(Cloud::StorageErrorCode::Unauthorized));
            return std::nullopt;
        };
        StorageService service(client);
        TaskOutcome<StorageMetadata> first, second;
        capture(service.uploadImage("1", u"U"_s, u"A"_s), &first);
        // Waiting for the first upload before starting the second fixes the order that the fault
        // hook's count relies on.
        QTRY_VERIFY(first.done);
        capture(service.uploadImage("2", u"U"_s, u"A"_s), &second);
        QTRY_VERIFY(second.done);
        QVERIFY(!first.error);
        QCOMPARE(second.error, u"User does not have permission."_s);
        // The failure leaves the first object stored and does not roll it back.
        QCOMPARE(client.objects.size(), size_t(1));
    }

    void metadataKeysMatchTheirExactText()
    {
        // The lookup is exact and case-sensitive: only "userId" and "albumId" give a key, and
        // other casings give an empty optional.
        QCOMPARE(StorageService::albumMetadataKey(u"userId"_s), StorageService::AlbumMetadataKey::userId);
        QCOMPARE(StorageService::albumMetadataKey(u"albumId"_s), StorageService::AlbumMetadataKey::albumId);
        QVERIFY(!StorageService::albumMetadataKey(u"userid"_s));
        QVERIFY(!StorageService::albumMetadataKey(u"AlbumId"_s));
    }
};

QTEST_GUILESS_MAIN(StorageServiceTest)
#include "StorageServiceTest.moc"
