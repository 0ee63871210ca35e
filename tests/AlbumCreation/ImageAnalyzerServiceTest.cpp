/*
 * Tests of the image analyzer service. It runs a feature printer and an animal recognizer over a
 * photo, and the result holds the print and the first animal given. When either part fails, the
 * result is empty and one plain "Vision error:" line goes to standard output, while Qt's message
 * handler, replaced for the whole test, catches no log messages. The analysis runs off the calling
 * thread and completes even after the service is destroyed. A service built with its default parts
 * prints with the pixel-grid printer and gives identical prints for identical photos.
 */
#include "AlbumCreation/ImageAnalyzerService.h"
#include "tests/Support/FakeAnimalRecognizer.h"
#include "tests/Support/FakeFeaturePrinter.h"
#include "Platform/Vision/PixelGridFeaturePrinter.h"
#include "tests/Support/StdoutCapture.h"
#include "tests/Support/TaskOutcome.h"

#include <QImage>
#include <QPainter>
#include <QTest>
#include <QThread>

using namespace Qt::StringLiterals;

namespace {

/// Every log message of the test: the analysis writes plain console lines, never log entries.
QStringList logMessages;
// The handler that was installed before, so messages still reach it after being recorded.
QtMessageHandler previousHandler = nullptr;

void keepMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    logMessages.append(message);
    previousHandler(type, context, message);
}

/// What an analysis of `image` writes to standard output, and its result.
std::pair<QString, ImageAnalysis> printedBy(const ImageAnalyzerService &service, const QImage &image);

QImage photo()
{
    // A green picture with a yellow square in it, so the photo is not uniform.
    QImage image(64, 48, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(image.rect(), QColor(30, 90, 60));
    painter.fillRect(10, 10, 20, 20, Qt::yellow);
    return image;
}

VisionObservation cat(qreal x, float confidence)
{
    // A cat box at horizontal position `x`, with a fixed top and size, so observations differ only
    // by position and confidence.
    return {QRectF(x, 0.2, 0.3, 0.3), u"Cat"_s, confidence, {}};
}

/// Notes the thread it runs on, and can take its time.
class SlowPrinter final : public FeaturePrinter
{
public:
    explicit SlowPrinter(int milliseconds = 0)
        : m_milliseconds(milliseconds)
    {}
    // Mutable because featurePrint is const. It is written on the thread doing the analysis and
    // read by the test after the analysis has finished.
    mutable QThread *thread = nullptr;
    FeaturePrint featurePrint(const QImage &) const override
    {
        thread = QThread::currentThread();
        QThread::msleep(m_milliseconds);
        // The print is fixed, so only the thread and the delay matter.
        return {u"slow/1"_s, {1.0f}, {}};
    }

private:
    int m_milliseconds;
};

ImageAnalysis analyzed(const ImageAnalyzerService &service, const QImage &image)
{
    TaskOutcome<ImageAnalysis> outcome;
    capture(service.analyze(image), &outcome);
    // qWaitFor runs the event loop for up to 20 seconds so the task can finish. A timeout or error
    // stops the whole test run with qFatal instead of failing one row.
    if (!QTest::qWaitFor([&] { return outcome.done; }, 20'000) || outcome.error)
        qFatal("the analysis did not return");
    return *outcome.value;
}

/// What an analysis of `image` writes to standard output, and its result.
std::pair<QString, ImageAnalysis> printedBy(const ImageAnalyzerService &service, const QImage &image)
{
    // The capture covers only the analysis, and its text is read before the capture goes out of
    // scope.
    StdoutCapture capture;
    const ImageAnalysis analysis = analyzed(service, image);
    return {capture.text(), analysis};
}

} // namespace

class ImageAnalyzerServiceTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { previousHandler = qInstallMessageHandler(keepMessage); }
    void init() { logMessages.clear(); }
    void findsThePrintAndTheFirstAnimal_data();
    void findsThePrintAndTheFirstAnimal();
    void aFailureGivesNothingAndOneConsoleLine_data();
    void aFailureGivesNothingAndOneConsoleLine();
    void runsOffTheGuiThreadAndOutlivesTheService();
    void analysesARealPhotoWithTheAppsOwnParts();
};

void ImageAnalyzerServiceTest::findsThePrintAndTheFirstAnimal_data()
{
    using List = std::vector<VisionObservation>;
    QTest::addColumn<List>("animals");
    QTest::addColumn<std::optional<VisionObservation>>("expected");
    QTest::newRow("no animal") << List{} << std::optional<VisionObservation>();
    QTest::newRow("one cat") << List{cat(0.1, 0.6f)} << std::optional(cat(0.1, 0.6f));
    // The first animal in the order given wins, not the most confident one: the 0.4 cat is kept
    // over the 0.9 one.
    QTest::newRow("several: the first as given") << List{cat(0.5, 0.4f), cat(0.1, 0.9f)} << std::optional(cat(0.5, 0.4f));
}

void ImageAnalyzerServiceTest::findsThePrintAndTheFirstAnimal()
{
    using List = std::vector<VisionObservation>;
    QFETCH(List, animals);
    QFETCH(std::optional<VisionObservation>, expected);
    auto printer = std::make_shared<FakeFeaturePrinter>();
    // The expected print is whatever the fake printer returns, passed through unchanged.
    printer->result = FeaturePrint(u"fake/1"_s, {0.25f, 0.5f}, "digest");
    auto recognizer = std::make_shared<FakeAnimalRecognizer>();
    recognizer->animals = animals;
    const ImageAnalyzerService service(printer, recognizer);

    const QImage image = photo();
    const ImageAnalysis analysis = analyzed(service, image);
    QCOMPARE(analysis.featurePrint, printer->result);
    QCOMPARE(analysis.animal, expected);
    // One pass over the photo exactly as given.
    QCOMPARE(printer->images(), QList<QImage>{image});
    QCOMPARE(recognizer->images(), QList<QImage>{image});
    // The analysis writes no log messages on success either.
    QCOMPARE(logMessages, QStringList());
}

void ImageAnalyzerServiceTest::aFailureGivesNothingAndOneConsoleLine_data()
{
    QTest::addColumn<QString>("printerFails");
    QTest::addColumn<QString>("recognizerFails");
    QTest::addColumn<QString>("line");
    QTest::newRow("feature print fails") << u"No print today."_s << QString() << u"Vision error: No print today."_s;
    QTest::newRow("animal recognition fails") << QString() << u"Model missing."_s << u"Vision error: Model missing."_s;
    // The trailing line break of the description is dropped, so the line ends with a single break.
    QTest::newRow("a description ending in a line break")
        << u"OpenCV(4.6.0) cascade.cpp:1: error: (-215:Assertion failed) !empty()\n"_s << QString()
        << u"Vision error: OpenCV(4.6.0) cascade.cpp:1: error: (-215:Assertion failed) !empty()"_s;
}

void ImageAnalyzerServiceTest::aFailureGivesNothingAndOneConsoleLine()
{
    QFETCH(QString, printerFails);
    QFETCH(QString, recognizerFails);
    QFETCH(QString, line);
    auto printer = std::make_shared<FakeFeaturePrinter>();
    // An empty text leaves that part working.
    if (!printerFails.isEmpty())
        printer->failWith = printerFails;
    auto recognizer = std::make_shared<FakeAnimalRecognizer>();
    // The recognizer would find a cat, so the empty result also shows that a printer failure
    // discards the animal found.
    recognizer->animals = {cat(0.1, 0.9f)};
    if (!recognizerFails.isEmpty())
        recognizer->failWith = recognizerFails;

    const auto [printed, analysis] = printedBy(ImageAnalyzerService(printer, recognizer), photo());
    QCOMPARE(analysis, ImageAnalysis{});
    // One plain line: no logging category, no level, no extra line break.
    QCOMPARE(printed, line + u'\n');
    QCOMPARE(logMessages, QStringList());
}

void ImageAnalyzerServiceTest::runsOffTheGuiThreadAndOutlivesTheService()
{
    // The 150 ms delay keeps the analysis running while the service is destroyed.
    auto printer = std::make_shared<SlowPrinter>(150);
    auto service = std::make_unique<ImageAnalyzerService>(printer, std::make_shared<FakeAnimalRecognizer>());
    TaskOutcome<ImageAnalysis> outcome;
    capture(service->analyze(photo()), &outcome);
    service.reset(); // the page closed while its photo was being analysed
    // Waits while processing events, since the task finishes through the event loop.
    QTRY_VERIFY(outcome.done);
    QVERIFY(outcome.value && outcome.value->featurePrint);
    // The print was made on some other thread than the test's own.
    QVERIFY(printer->thread && printer->thread != QThread::currentThread());
}

void ImageAnalyzerServiceTest::analysesARealPhotoWithTheAppsOwnParts()
{
    // Built without parts, the service uses its default printer and recognizer.
    const ImageAnalyzerService service;
    const ImageAnalysis analysis = analyzed(service, photo());
    QVERIFY(analysis.featurePrint);
    QCOMPARE(analysis.featurePrint->kind(), PixelGridFeaturePrinter::kind());
    // The painted photo holds no animal.
    QCOMPARE(analysis.animal, std::nullopt);
    // Two analyses of the same photo give prints at distance 0.
    QCOMPARE(analysis.featurePrint->distance(*analyzed(service, photo()).featurePrint), 0.0f);

    // An empty image gives an empty analysis and one error line.
    const auto [printed, empty] = printedBy(service, QImage());
    QCOMPARE(empty, ImageAnalysis{});
    QCOMPARE(printed, u"Vision error: The image is empty.\n"_s);
}

QTEST_GUILESS_MAIN(ImageAnalyzerServiceTest)
#include "ImageAnalyzerServiceTest.moc"
