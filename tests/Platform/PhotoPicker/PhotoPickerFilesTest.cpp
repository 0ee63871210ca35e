// The photo picker over a folder of hostile entries: what it lists and what its thumbnails cost.
#include "Platform/Errors/ServiceError.h"
#include "Platform/Photos/PhotoDecoder.h"
#include "Platform/Photos/PhotoFolderModel.h"
#include "Platform/UI/PhotoThumbnailProvider.h"
#include "tests/Support/HostileFolder.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

// `bytesRead` is a running count shared by all tests, so each test measures only the difference
// from before its own run.
class PhotoPickerFilesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Test mode keeps standard paths away from the user's own folders. The decoder's allocation
    // limit is installed before any decoding happens.
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        PhotoDecoder::installAllocationLimit();
        QVERIFY(m_folder.made());
    }
    void listsOnlyFoldersAndRegularFiles();
    void thumbnails_data();
    void thumbnails();
    void theEngineEndsWithThumbnailsOnTheirWay();

private:
    HostileFolder m_folder;
};

void PhotoPickerFilesTest::listsOnlyFoldersAndRegularFiles()
{
    PhotoFolderModel model;
    model.setNameFilters({u"*.jpg"_s, u"*.png"_s});
    QSignalSpy status(&model, &PhotoFolderModel::statusChanged);
    model.setFolder(m_folder.url());
    // The status is Loading right after setFolder, and it becomes Ready only later.
    QCOMPARE(model.status(), PhotoFolderModel::Loading);
    QTRY_COMPARE(model.status(), PhotoFolderModel::Ready);
    // Folders come first, including a link to a folder, then files in name order. Entries that are
    // neither folders nor regular files, such as the FIFO, /dev/zero and /proc/self/mem links, are
    // not listed.
    const QStringList expected{u"sub"_s, u"sub-link"_s, u"damaged.jpg"_s, u"huge.jpg"_s, u"photo-link.jpg"_s,
                               u"photo.jpg"_s};
    QStringList names;
    for (int i = 0; i < model.count(); ++i)
        names.append(model.get(i, u"fileName"_s).toString());
    QCOMPARE(names, expected);
    // Index 1 is "sub-link", so a link to a folder counts as a folder.
    QCOMPARE(model.get(1, u"fileIsDir"_s), QVariant(true));
    QCOMPARE(model.get(5, u"fileUrl"_s), QVariant(QUrl::fromLocalFile(m_folder.filePath(u"photo.jpg"_s))));

    // Not watched: a photo added meanwhile shows on refresh.
    QFile::copy(m_folder.filePath(u"photo.jpg"_s), m_folder.filePath(u"Added.PNG"_s));
    // Upper-case "Added.PNG" matches the *.png filter, so the filter ignores case.
    model.refresh();
    QTRY_COMPARE(model.count(), 7);
    QCOMPARE(model.get(2, u"fileName"_s), QVariant(u"Added.PNG"_s));
    // The copy is removed so the other tests see the folder as it was made.
    QFile::remove(m_folder.filePath(u"Added.PNG"_s));
}

void PhotoPickerFilesTest::thumbnails_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");    // valid: the thumbnail's
    QTest::addColumn<QString>("error"); // else its error
    QTest::addColumn<qint64>("maximumRead");
    const QString notAFile = u"The photo could not be read: it is not a regular file"_s;
    // The thumbnail box is 96 x 96, larger than the 64 x 48 photo, so the result keeps 64 x 48; 64
    // << 10 is a 65,536-byte read budget.
    QTest::newRow("a photo, not enlarged") << u"photo.jpg"_s << QSize(64, 48) << QString() << qint64(64 << 10);
    QTest::newRow("a link to a photo") << u"photo-link.jpg"_s << QSize(64, 48) << QString() << qint64(64 << 10);
    QTest::newRow("a sparse 50 GiB file") << u"huge.jpg"_s << QSize() << u"The photo is too large to load."_s
                                          << qint64(4096);
    QTest::newRow("a damaged one") << u"damaged.jpg"_s << QSize() << u"The photo's size cannot be read."_s
                                   << HostileFolder::DamagedBytes + 4096;
    QTest::newRow("a link to a FIFO") << u"fifo-link.jpg"_s << QSize() << notAFile << qint64(4096);
    QTest::newRow("a link to /dev/zero") << u"zero.jpg"_s << QSize() << notAFile << qint64(4096);
    QTest::newRow("a link to /proc/self/mem") << u"mem.jpg"_s << QSize() << notAFile << qint64(4096);
}

void PhotoPickerFilesTest::thumbnails()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(QString, error);
    QFETCH(qint64, maximumRead);
    const qint64 before = HostileFolder::bytesRead();
    QImage image;
    QString failure;
    // Any refusal arrives as a ServiceError; on success `failure` stays empty, which matches an
    // empty error column.
    try {
        image = PhotoThumbnailProvider::thumbnail(m_folder.filePath(name), {96, 96});
    } catch (const ServiceError &e) {
        failure = e.description();
    }
    const qint64 read = HostileFolder::bytesRead() - before;
    QCOMPARE(failure, error);
    // A null image is compared as an invalid QSize, so the rows that expect an error expect no
    // image either.
    QCOMPARE(image.isNull() ? QSize() : image.size(), size);
    QVERIFY2(read <= maximumRead, qPrintable(QString::number(read)));
}

void PhotoPickerFilesTest::theEngineEndsWithThumbnailsOnTheirWay()
{
    // Many requests, most of them still queued or decoding as their images and then the engine
    // go: each is cancelled, and the engine's end waits only for those being decoded.
    QStringList sources;
    // 40 rounds of 4 names make 160 image requests.
    for (int i = 0; i < 40; ++i) {
        for (const QString &name : {u"photo.jpg"_s, u"damaged.jpg"_s, u"huge.jpg"_s, u"fifo-link.jpg"_s})
            sources.append(PhotoThumbnailProvider::sourceFor(QUrl::fromLocalFile(m_folder.filePath(name))).toString());
    }
    // Each refused thumbnail is a QML warning: not this test's business.
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    // Restores the previous handler on every exit, including a failing QVERIFY.
    const auto restore = qScopeGuard([previous] { qInstallMessageHandler(previous); });
    const qint64 before = HostileFolder::bytesRead();
    // Created on the heap so it can be destroyed explicitly after the images and while requests
    // are still pending.
    auto *engine = new QQmlEngine;
    PhotoThumbnailProvider::install(engine);
    engine->rootContext()->setContextProperty(u"sources"_s, sources);
    QQmlComponent component(engine);
    component.setData("import QtQuick\n"
                      "Item { Repeater { model: sources; Image { source: modelData; sourceSize: Qt.size(96, 96) } } }",
                      QUrl());
    std::unique_ptr<QObject> images(component.create());
    QVERIFY2(images, qPrintable(component.errorString()));
    // A short wait lets some of the requests begin before everything is torn down.
    QTest::qWait(20);
    // The images go first, then the engine, which must wait for any decodes still running.
    images.reset();
    delete engine;
    // At most every damaged file read once per request; the others never.
    QVERIFY(HostileFolder::bytesRead() - before <= 40 * (HostileFolder::DamagedBytes + (64 << 10)));
}

// A full application is used, since the QML Image items need one.
QTEST_MAIN(PhotoPickerFilesTest)
#include "PhotoPickerFilesTest.moc"
