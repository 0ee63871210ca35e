/*
 * Checks how Logger sends one error to each output a call lists: console, crash reporter and
 * alert. A process-wide message handler and RecordingCrashReporter both write into the same Trace,
 * so one list shows the order in which the outputs were reached. init() installs the handler
 * before each test and cleanup() restores the previous one. Alerts are observed through the
 * alertErrorAssigned signal and alertError(), including when logging happens on a worker thread.
 * The last test reads back the lines JsonLinesCrashReporter writes to a file.
 */
#include "Orbanix/Logger.h"
#include "Platform/Errors/ServiceError.h"
#include "Platform/Telemetry/CrashReporter.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace Qt::StringLiterals;
using Output = Logger::Output;

namespace {

// Records what reached the crash reporter and, through the message handler, the console.
struct Trace
{
    // Entries are prefixed "console:" or "crash:" so that their order across outputs shows in one
    // list.
    QStringList events;
};
// A QtMessageHandler is a plain function pointer with no context, so the handler reaches the trace
// through this global; it is null between tests, so stray messages are dropped.
Trace *currentTrace = nullptr;

void handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Only critical messages in the "orbanix" category count, so other Qt output during a test
    // stays out of the trace.
    if (currentTrace && type == QtCriticalMsg && QByteArrayView(context.category) == "orbanix")
        currentTrace->events.append(u"console:"_s + message);
}

class RecordingCrashReporter : public CrashReporter
{
public:
    explicit RecordingCrashReporter(Trace &trace)
        : m_trace(trace)
    {}
    void recordError(const QString &domain, int code, const QString &description) override
    {
        // Formats as crash:domain/code:description, so ServiceError("Quota reached.", "functions",
        // 7) becomes crash:functions/7:Quota reached.
        m_trace.events.append(u"crash:%1/%2:%3"_s.arg(domain).arg(code).arg(description));
    }

private:
    // A reference: the Trace must outlive the reporter; here it is the test's m_trace.
    Trace &m_trace;
};

} // namespace

class LoggerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_trace = {};
        currentTrace = &m_trace;
        // Saves the previous handler so that cleanup() can put it back.
        m_previous = qInstallMessageHandler(handler);
    }
    void cleanup()
    {
        qInstallMessageHandler(m_previous);
        currentTrace = nullptr;
    }

    void routesToOutputsInOrder_data();
    void routesToOutputsInOrder();
    void alertAnnouncedOnEveryAssignment();
    void alertFromWorkerThreadArrivesOnGuiThread();
    void fileCrashReporterWritesJsonLines();

private:
    Trace m_trace;
    QtMessageHandler m_previous = nullptr;
};

void LoggerTest::routesToOutputsInOrder_data()
{
    QTest::addColumn<QList<Output>>("outputs");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<int>("alerts");

    // The signature passed to log() appears in neither line; only the error's description does.
    const QString console = u"console:Quota reached."_s;
    const QString crash = u"crash:functions/7:Quota reached."_s;
    QTest::newRow("none") << QList<Output>{} << QStringList{} << 0;
    QTest::newRow("console") << QList<Output>{Output::Console} << QStringList{console} << 0;
    QTest::newRow("alert") << QList<Output>{Output::Alert} << QStringList{} << 1;
    // The crash line comes before the console line because the list names them in that order.
    QTest::newRow("crashlytics then console") << QList<Output>{Output::Crashlytics, Output::Console}
                                              << QStringList{crash, console} << 0;
    // Listing Alert twice announces it twice.
    QTest::newRow("alert twice") << QList<Output>{Output::Alert, Output::Alert} << QStringList{} << 2;
    // Alert adds no trace event, so this row yields console then crash, plus one signal.
    QTest::newRow("all three") << QList<Output>{Output::Console, Output::Alert, Output::Crashlytics}
                               << QStringList{console, crash} << 1;
}

void LoggerTest::routesToOutputsInOrder()
{
    QFETCH(QList<Output>, outputs);
    QFETCH(QStringList, events);
    QFETCH(int, alerts);

    RecordingCrashReporter reporter(m_trace);
    Logger logger(reporter);
    QSignalSpy spy(&logger, &Logger::alertErrorAssigned);
    logger.log(u"requestAlbumTraining(albumId:albumClass:)"_s, ServiceError(u"Quota reached."_s, u"functions"_s, 7),
               outputs);
    QCOMPARE(m_trace.events, events);
    QCOMPARE(spy.count(), alerts);
    // alertError() is set only when Alert is among the outputs.
    QCOMPARE(logger.alertError().has_value(), alerts > 0);
    if (alerts > 0) {
        QCOMPARE(logger.alertError()->localizedDescription, u"Quota reached."_s);
        QCOMPARE(logger.alertErrorText(), u"Quota reached."_s);
    }
}

void LoggerTest::alertAnnouncedOnEveryAssignment()
{
    RecordingCrashReporter reporter(m_trace);
    Logger logger(reporter);
    QSignalSpy spy(&logger, &Logger::alertErrorAssigned);
    const ServiceError error(u"Same"_s);
    logger.log(u"a()"_s, error, {Output::Alert});
    logger.log(u"b()"_s, error, {Output::Alert}); // differs only in the signature text
    QCOMPARE(spy.count(), 2);
    // The signal's first argument is the error's text.
    QCOMPARE(spy.at(1).at(0).toString(), u"Same"_s);
    // A plain exception shows its own text.
    logger.log(u"c()"_s, std::runtime_error("plain failure"), {Output::Alert});
    QCOMPARE(logger.alertErrorText(), u"plain failure"_s);
}

void LoggerTest::alertFromWorkerThreadArrivesOnGuiThread()
{
    RecordingCrashReporter reporter(m_trace);
    Logger logger(reporter);
    QThread *seenOn = nullptr;
    // A direct connection runs the lambda in whichever thread emits, so seenOn records the
    // emitting thread.
    connect(
        &logger, &Logger::alertErrorAssigned, this, [&] { seenOn = QThread::currentThread(); },
        Qt::DirectConnection);
    std::unique_ptr<QThread> worker(QThread::create([&logger] {
        logger.log(u"uploadAlbum(using:)"_s, ServiceError(u"Upload failed"_s), {Output::Alert});
    }));
    worker->start();
    QVERIFY(worker->wait(5000));
    QVERIFY(!logger.alertError()); // queued, not yet assigned
    // QTRY_VERIFY processes events, which delivers the posted assignment; the next check shows the
    // signal was then emitted on this thread.
    QTRY_VERIFY(logger.alertError().has_value());
    QCOMPARE(seenOn, QThread::currentThread());
}

void LoggerTest::fileCrashReporterWritesJsonLines()
{
    QTemporaryDir dir;
    // The telemetry subdirectory does not exist in the fresh temporary directory, so the reporter
    // must create it for the file to open.
    const QString path = dir.filePath(u"telemetry/crash.jsonl"_s);
    JsonLinesCrashReporter reporter(path);
    Logger logger(reporter);
    logger.log(u"x()"_s, ServiceError(u"one"_s, u"storage"_s, 2), {Output::Crashlytics});
    logger.log(u"x()"_s, ServiceError(u"two"_s), {Output::Crashlytics});
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // trimmed() drops the final newline, so the split gives one entry per record.
    const auto lines = file.readAll().trimmed().split('\n');
    QCOMPARE(lines.size(), 2);
    // Only the first record's fields are checked, since it is the one with a domain.
    QVERIFY(lines.at(0).contains("\"description\":\"one\""));
    QVERIFY(lines.at(0).contains("\"domain\":\"storage\""));
}

QTEST_GUILESS_MAIN(LoggerTest)
#include "LoggerTest.moc"
