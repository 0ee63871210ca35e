/*
 * Runs ImagePipeline end to end against temporary files and a LocalImageServer. The tests check
 * that concurrent loads of one address share one request, and that images move between the memory
 * cache, the disk cache and a relaunch. They also check that every refusal gives an error text and
 * leaves nothing cached, that memory stays within its byte bound, and that destroying the pipeline
 * answers callers still waiting. Callers either register a callback through loadImage, recorded in
 * an Answer, or await the task returned by image(). initTestCase must run first: it builds the
 * sample JPEG and the server routes every test shares.
 */
#include "Platform/Errors/ServiceError.h"
#include "Platform/Images/ImageAddress.h"
#include "Platform/Images/ImageDiskCache.h"
#include "Platform/Images/ImagePipeline.h"
#include "tests/Platform/Images/LocalImageServer.h"
#include "tests/Support/TaskOutcome.h"
#include "tests/Support/TestPhotos.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace Qt::StringLiterals;

namespace {

// This is the encoded-byte cap given to each pipeline here. huge.jpg and the "too many bytes" file
// are exactly one byte over it.
constexpr qint64 encodedLimit = 64 * 1024;

// The default size is the 64x48 that coalescesLoadsOfOneAddress expects back after decoding.
QImage picture(QColor colour, QSize size = {64, 48})
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

/// What one caller got: how often it was answered, the last answer, and where.
struct Answer
{
    // A count above 1 reveals a caller answered twice.
    int calls = 0;
    ImageLoadResult result;
    bool onGuiThread = true;
};

// The lambda keeps a raw pointer, so the Answer must outlive the load. Otherwise a context is
// passed, and the "gone" caller relies on its destruction leaving the callback uncalled.
void ask(ImagePipeline &pipeline, const QUrl &url, Answer *answer, QObject *context = nullptr)
{
    pipeline.loadImage(
        url,
        [answer](const ImageLoadResult &result) {
            ++answer->calls;
            answer->result = result;
            answer->onGuiThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        },
        context);
}

// Spins the event loop for up to 10 s. On timeout it returns a null image with "timed out", which
// refuses() does not accept as a real refusal.
ImageLoadResult loadNow(ImagePipeline &pipeline, const QUrl &url)
{
    Answer answer;
    ask(pipeline, url, &answer);
    if (!QTest::qWaitFor([&] { return answer.calls > 0; }, 10'000))
        return {{}, u"timed out"_s};
    return answer.result;
}

} // namespace

class ImagePipelineTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void coalescesLoadsOfOneAddress();
    void readsFromDiskOnceMemoryIsDropped();
    void fetchesAgainWhenTheKeptCopyIsCorrupt();
    void refuses_data();
    void refuses();
    void boundsTheMemoryCacheByBytes();
    void answersWaitingCallersWhenClosed();

private:
    [[nodiscard]] ImagePipeline::Options options(const QString &folder = {}) const;
    [[nodiscard]] QUrl writeFile(const QString &name, const QByteArray &bytes) const;

    QTemporaryDir m_dir;
    LocalImageServer m_server;
    QByteArray m_jpeg;
};

void ImagePipelineTest::initTestCase()
{
    // Test mode sends QStandardPaths lookups to test-only locations, so the suite leaves the
    // user's own folders alone.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    m_jpeg = encoded(picture(Qt::darkCyan), "JPEG");
    m_server.serve(u"/cat.jpg"_s, {200, m_jpeg, {}});
    // The body is a short byte string that is not a decodable image, so the download succeeds but
    // decoding fails.
    m_server.serve(u"/garbage.jpg"_s, {200, QByteArray("\xFF\xD8\xFF garbage", 12), {}});
    m_server.serve(u"/huge.jpg"_s, {200, QByteArray(encodedLimit + 1, 'x'), {}});
    // This redirects off the loopback, so the pipeline must refuse to follow it.
    m_server.serve(u"/away"_s, {302, {}, "http://example.com/cat.jpg"});
}

ImagePipeline::Options ImagePipelineTest::options(const QString &folder) const
{
    ImagePipeline::Options options;
    // An empty folder falls back to a "cache" folder shared under m_dir, which
    // boundsTheMemoryCacheByBytes uses.
    options.diskCacheFolder = folder.isEmpty() ? m_dir.filePath(u"cache"_s) : folder;
    options.maximumEncodedBytes = encodedLimit;
    return options;
}

QUrl ImagePipelineTest::writeFile(const QString &name, const QByteArray &bytes) const
{
    QFile file(m_dir.filePath(name));
    // A failed open or short write returns an empty QUrl, so that row then fails on its expected
    // error text.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return QUrl::fromLocalFile(file.fileName());
}

void ImagePipelineTest::coalescesLoadsOfOneAddress()
{
    QTemporaryDir cache;
    ImagePipeline pipeline(options(cache.path()));
    const QUrl url = m_server.url(u"/cat.jpg"_s);
    const int before = m_server.requests(u"/cat.jpg"_s);
    // The delay keeps the first request in flight while the other three callers join it.
    m_server.delayMs = 150;

    // Two views, a C++ caller, and a view that goes away while the image loads.
    Answer first, second, gone;
    auto view = std::make_unique<QObject>();
    ask(pipeline, url, &first);
    ask(pipeline, url, &second);
    ask(pipeline, url, &gone, view.get());
    TaskOutcome<QImage> task;
    capture(pipeline.image(url), &task);
    // Four callers share a single load.
    QCOMPARE(pipeline.loadsInFlight(), 1);
    // The context is destroyed mid-load, so "gone" must never be answered.
    view.reset();

    QTRY_VERIFY(first.calls > 0 && second.calls > 0 && task.done);
    m_server.delayMs = 0;
    // Exactly one request reached the server despite four callers.
    QCOMPARE(m_server.requests(u"/cat.jpg"_s) - before, 1);
    QVERIFY(first.result.succeeded());
    QCOMPARE(first.result.image.size(), QSize(64, 48));
    QCOMPARE(second.result.image, first.result.image);
    QCOMPARE(task.value.value_or(QImage()), first.result.image);
    QVERIFY(first.onGuiThread && second.onGuiThread);

    // A memory hit is answered too, but never inside the call.
    Answer later;
    ask(pipeline, url, &later);
    // Even a memory hit is answered later, never while loadImage is running.
    QCOMPARE(later.calls, 0);
    QTRY_COMPARE(later.calls, 1);
    QVERIFY(later.result.succeeded());

    // The wait lets any duplicate or late answer show up in the counts below.
    QTest::qWait(50);
    QCOMPARE(first.calls, 1);
    QCOMPARE(second.calls, 1);
    QCOMPARE(gone.calls, 0);
    QCOMPARE(m_server.requests(u"/cat.jpg"_s) - before, 1);
    QCOMPARE(pipeline.loadsInFlight(), 0);
}

void ImagePipelineTest::readsFromDiskOnceMemoryIsDropped()
{
    QTemporaryDir cache;
    const QUrl url = m_server.url(u"/cat.jpg"_s);
    const int before = m_server.requests(u"/cat.jpg"_s);
    QImage loaded;
    {
        ImagePipeline pipeline(options(cache.path()));
        loaded = loadNow(pipeline, url).image;
        QVERIFY(!loaded.isNull());
        // This clears memory only, so the next load must come from the disk copy. The request
        // count at the end proves three loads, relaunch included, cost one fetch.
        pipeline.removeAllFromMemory();
        QVERIFY(!pipeline.cachedImage(url));
        QCOMPARE(pipeline.memoryCacheCost(), 0);
        QCOMPARE(loadNow(pipeline, url).image, loaded);
        QVERIFY(pipeline.cachedImage(url));
    }
    // A later launch finds it on disk as well.
    ImagePipeline relaunched(options(cache.path()));
    QCOMPARE(loadNow(relaunched, url).image, loaded);
    QCOMPARE(m_server.requests(u"/cat.jpg"_s) - before, 1);
}

void ImagePipelineTest::fetchesAgainWhenTheKeptCopyIsCorrupt()
{
    QTemporaryDir cache;
    const QUrl url = m_server.url(u"/cat.jpg"_s);
    const int before = m_server.requests(u"/cat.jpg"_s);
    {
        ImagePipeline pipeline(options(cache.path()));
        QVERIFY(loadNow(pipeline, url).succeeded());
    }
    // Opens the pipeline's folder with a 1 MiB bound just to find the kept file by the address's
    // cache key.
    const ImageDiskCache disk(cache.path(), 1 << 20);
    const QString kept = disk.filePath(ImageAddress(url).cacheKey());
    QFile file(kept);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The kept copy now fails to decode. The next pipeline must fetch again, making two requests,
    // and replace the copy with the served JPEG.
    file.write("\xFF\xD8\xFF damaged");
    file.close();

    ImagePipeline pipeline(options(cache.path()));
    QVERIFY(loadNow(pipeline, url).succeeded());
    QCOMPARE(m_server.requests(u"/cat.jpg"_s) - before, 2);
    QCOMPARE(disk.read(ImageAddress(url).cacheKey()).value_or(QByteArray()), m_jpeg);
}

void ImagePipelineTest::refuses_data()
{
    QTest::addColumn<QUrl>("url");
    // Empty: any refusal of the photo decoder.
    QTest::addColumn<QString>("error");
    const QString notAllowed = u"The image address is not allowed."_s;
    const QString tooLarge = u"The image is too large to load."_s;

    QTest::newRow("ftp") << QUrl(u"ftp://127.0.0.1/cat.jpg"_s) << notAllowed;
    QTest::newRow("http elsewhere") << QUrl(u"http://example.com/cat.jpg"_s) << notAllowed;
    QTest::newRow("data") << QUrl(u"data:image/png;base64,iVBORw0KGgo="_s) << notAllowed;
    QTest::newRow("file on another host") << QUrl(u"file://server/share/cat.jpg"_s) << notAllowed;
    QTest::newRow("relative") << QUrl(u"photos/cat.jpg"_s) << notAllowed;
    QTest::newRow("corrupt file") << writeFile(u"corrupt.jpg"_s, QByteArray("\xFF\xD8\xFF not a photo", 16)) << QString();
    QTest::newRow("not an image") << writeFile(u"notes.jpg"_s, "plain words") << QString();
    // A picture 20,001 pixels wide must be refused by decoding, with any error text.
    QTest::newRow("oversized") << writeFile(u"wide.png"_s, encoded(picture(Qt::red, {20'001, 1}), "PNG")) << QString();
    // 35 bytes whose logical screen (10,900 x 10,900, 475 MB) Qt's reader would allocate.
    const QByteArray screenGif = QByteArray("GIF89a\x94\x2a\x94\x2a\x80\0\0", 13) + QByteArray(6, '\0')
        + QByteArray(",\0\0\0\0\x01\0\x01\0\0\x02\x02\x4c\x01\0;", 16);
    QTest::newRow("gif with a huge screen") << writeFile(u"screen.gif"_s, screenGif) << QString();
    QTest::newRow("too many bytes") << writeFile(u"big.jpg"_s, QByteArray(encodedLimit + 1, 'x')) << tooLarge;
    QTest::newRow("missing file") << QUrl::fromLocalFile(m_dir.filePath(u"none.jpg"_s))
                                  << u"The image file does not exist."_s;
    QTest::newRow("folder") << QUrl::fromLocalFile(m_dir.path()) << u"The image address is not a file."_s;
    // A device counts as "not a file", just like a folder.
    QTest::newRow("device") << QUrl(u"file:///dev/zero"_s) << u"The image address is not a file."_s;
    QTest::newRow("http not found") << m_server.url(u"/none.jpg"_s) << u"The image could not be loaded (HTTP 404)."_s;
    QTest::newRow("http corrupt") << m_server.url(u"/garbage.jpg"_s) << QString();
    QTest::newRow("http too many bytes") << m_server.url(u"/huge.jpg"_s) << tooLarge;
    // The 302 target is off the loopback, so the redirect itself is refused.
    QTest::newRow("redirect elsewhere") << m_server.url(u"/away"_s)
                                        << u"The image address redirects to an address that is not allowed."_s;
}

void ImagePipelineTest::refuses()
{
    QFETCH(QUrl, url);
    QFETCH(QString, error);
    QTemporaryDir cache;
    ImagePipeline pipeline(options(cache.path()));

    const ImageLoadResult result = loadNow(pipeline, url);
    QVERIFY(result.image.isNull());
    // An empty expected text accepts any error except the loadNow timeout, which would otherwise
    // pass as a refusal.
    if (error.isEmpty())
        QVERIFY2(!result.errorText.isEmpty() && result.errorText != u"timed out"_s, qPrintable(result.errorText));
    else
        QCOMPARE(result.errorText, error);
    QVERIFY(!pipeline.cachedImage(url));
    // Nothing that failed is kept for next time.
    QCOMPARE(ImageDiskCache(cache.path(), 1 << 20).totalBytes(), 0);

    TaskOutcome<QImage> task;
    // The task interface must fail with the same text, and the failure must be a ServiceError.
    capture(pipeline.image(url), &task);
    QTRY_VERIFY(task.done);
    QCOMPARE(task.error.value_or(QString()), result.errorText);
    QVERIFY(failureAs<ServiceError>(task));
}

void ImagePipelineTest::boundsTheMemoryCacheByBytes()
{
    const QUrl red = writeFile(u"red.png"_s, encoded(picture(Qt::red), "PNG"));
    const QUrl blue = writeFile(u"blue.png"_s, encoded(picture(Qt::blue), "PNG"));
    ImagePipeline::Options bounded = options();
    // 64x48 RGB32 takes 12,288 bytes, so a bound of 12,388 holds one picture and loading blue must
    // evict red.
    bounded.memoryCacheBytes = picture(Qt::red).sizeInBytes() + 100; // one picture
    ImagePipeline pipeline(bounded);

    QVERIFY(loadNow(pipeline, red).succeeded());
    QVERIFY(pipeline.cachedImage(red));
    QVERIFY(loadNow(pipeline, blue).succeeded());
    QVERIFY(pipeline.cachedImage(blue));
    QVERIFY(!pipeline.cachedImage(red));
    QVERIFY(pipeline.memoryCacheCost() <= bounded.memoryCacheBytes);
}

void ImagePipelineTest::answersWaitingCallersWhenClosed()
{
    QTemporaryDir cache;
    auto pipeline = std::make_unique<ImagePipeline>(options(cache.path()));
    // A 300 ms delay outlasts the 20 ms wait, so the pipeline is destroyed while its request is
    // still pending.
    m_server.delayMs = 300;
    Answer waiting;
    ask(*pipeline, m_server.url(u"/cat.jpg"_s), &waiting);
    QTest::qWait(20);
    // Destroying the pipeline must answer the waiting caller with the "closed" text.
    pipeline.reset();

    QTRY_COMPARE(waiting.calls, 1);
    QCOMPARE(waiting.result.errorText, u"The image pipeline was closed."_s);
    QTest::qWait(400); // the server's late answer reaches no one
    m_server.delayMs = 0;
    QCOMPARE(waiting.calls, 1);
}

// Runs under a QGuiApplication, not the GUI-less test main the other image tests use.
int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    ImagePipelineTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ImagePipelineTest.moc"
