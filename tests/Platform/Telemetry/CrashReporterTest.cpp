/*
 * Runs a separate crashing program against a temporary report file and checks the crash-reporting
 * round trip across launches. A fatal signal ends the program with that signal after
 * FatalSignalHandler writes a record to the report path plus ".pending". The report file stays
 * empty until the next launch, which prints "crashed before", turns each pending record into one
 * JSON line of kind fatal, and empties or removes the pending file. A further launch sees a clean
 * start and adds nothing. Parsing of cut-off pending text and two copies running at once are
 * tested separately.
 */
#include "Platform/Telemetry/CrashReporter.h"
#include "Platform/Telemetry/FatalSignalHandler.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace Qt::StringLiterals;

namespace {

// The result of one run. When the program does not finish in time, code stays -1 and said stays
// empty, so the callers' comparisons fail rather than hang.
struct Launch
{
    QProcess::ExitStatus status = QProcess::NormalExit;
    int code = -1;
    QString said;
};

/// Runs the stand-in app on `reports` and waits for it to end.
Launch launch(const QString &reports, const QString &how)
{
    QProcess app;
    app.start(QStringLiteral(BRIVEL_CRASHING_APP), {reports, how});
    Launch result;
    // waitForFinished returns false on a timeout or when the program could not start; both cases
    // leave result at its defaults.
    if (!app.waitForFinished(60000))
        return result;
    result.status = app.exitStatus();
    result.code = app.exitCode();
    // Output is trimmed so the newline after the program's status line does not affect the
    // comparison.
    result.said = QString::fromLocal8Bit(app.readAllStandardOutput()).trimmed();
    return result;
}

// Reads the report file as JSON Lines, one object per non-empty line. An unreadable or missing
// file gives an empty list, which the tests take to mean nothing was sent.
QList<QJsonObject> lines(const QString &path)
{
    QList<QJsonObject> result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return result;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (!line.isEmpty())
            result.append(QJsonDocument::fromJson(line).object());
    }
    return result;
}

} // namespace

class CrashReporterTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fatalSignalIsSentOnTheNextLaunch_data();
    void fatalSignalIsSentOnTheNextLaunch();
    void cutOffRecordsKeepWhatTheyHave_data();
    void cutOffRecordsKeepWhatTheyHave();
    void twoCopiesLoseNoRecord_data();
    void twoCopiesLoseNoRecord();
};

void CrashReporterTest::fatalSignalIsSentOnTheNextLaunch_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("signal");
    QTest::addColumn<QString>("signalName");
    QTest::addColumn<QString>("frame"); // a function the backtrace passes through

    // The overflow and worker-thread rows also end in SIGSEGV, so the frame column is what tells
    // them apart, through the backtrace.
    QTest::newRow("a write through a null pointer") << u"segv"_s << SIGSEGV << u"SIGSEGV"_s << u"writeThroughNull"_s;
    QTest::newRow("abort") << u"abort"_s << SIGABRT << u"SIGABRT"_s << u"abort"_s;
    QTest::newRow("a stack overflow") << u"overflow"_s << SIGSEGV << u"SIGSEGV"_s << u"overflowStack"_s;
    QTest::newRow("a fault on another thread") << u"thread"_s << SIGSEGV << u"SIGSEGV"_s << u"writeThroughNull"_s;
    QTest::newRow("a fault on a pool worker") << u"pool segv"_s << SIGSEGV << u"SIGSEGV"_s << u"writeThroughNull"_s;
    QTest::newRow("a stack overflow on a pool worker") << u"pool overflow"_s << SIGSEGV << u"SIGSEGV"_s
                                                       << u"overflowStack"_s;
    QTest::newRow("a stack overflow on a QThread") << u"qthread overflow"_s << SIGSEGV << u"SIGSEGV"_s
                                                   << u"overflowStack"_s;
}

void CrashReporterTest::fatalSignalIsSentOnTheNextLaunch()
{
    QFETCH(QString, how);
    QFETCH(int, signal);
    QFETCH(QString, signalName);
    QFETCH(QString, frame);

    QTemporaryDir dir;
    const QString reports = dir.filePath(u"telemetry/crash-reports.jsonl"_s);
    const QString pending = reports + u".pending"_s;

    // A clean launch leaves nothing to send.
    Launch clean = launch(reports, u"exit"_s);
    QCOMPARE(clean.status, QProcess::NormalExit);
    QCOMPARE(clean.said, u"clean before"_s);
    QVERIFY(lines(reports).isEmpty());

    // The crash ends the app with its own signal, after the record is written.
    const QDateTime before = QDateTime::currentDateTimeUtc().addMSecs(-1);
    const Launch crashed = launch(reports, how);
    const QDateTime after = QDateTime::currentDateTimeUtc().addMSecs(1);
    QCOMPARE(crashed.status, QProcess::CrashExit);
    // The exit code is expected to carry the signal number, showing that the process ended by the
    // very signal it received.
    QCOMPARE(crashed.code, signal);
    QFile file(pending);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const std::vector<FatalSignalHandler::Record> records = FatalSignalHandler::parse(file.readAll());
    file.close();
    QCOMPARE(records.size(), 1u);
    const FatalSignalHandler::Record &record = records.front();
    QCOMPARE(record.signal, signal);
    QCOMPARE(record.signalName, signalName);
    QVERIFY2(record.time >= before && record.time <= after, qPrintable(record.time.toString(Qt::ISODateWithMs)));
    // At least three frames, with the named function among them, show that the backtrace was taken
    // inside the faulting call chain.
    QVERIFY2(record.backtrace.size() >= 3, qPrintable(record.backtrace.join(u'\n')));
    QVERIFY2(record.backtrace.join(u'\n').contains(frame), qPrintable(record.backtrace.join(u'\n')));
    // Nothing reaches the report file until the next launch.
    QVERIFY(lines(reports).isEmpty());

    // The next launch sends it, once.
    const Launch next = launch(reports, u"exit"_s);
    QCOMPARE(next.status, QProcess::NormalExit);
    QCOMPARE(next.said, u"crashed before"_s);
    QList<QJsonObject> sent = lines(reports);
    QCOMPARE(sent.size(), 1);
    const QJsonObject report = sent.front();
    QCOMPARE(report.value(u"kind"_s).toString(), u"fatal"_s);
    QCOMPARE(report.value(u"signal"_s).toString(), signalName);
    QCOMPARE(report.value(u"signalNumber"_s).toInt(), signal);
    // crashedAt must round-trip to the record's time at millisecond precision.
    QCOMPARE(QDateTime::fromString(report.value(u"crashedAt"_s).toString(), Qt::ISODateWithMs), record.time);
    QCOMPARE(report.value(u"backtrace"_s).toArray().toVariantList(), QVariant(record.backtrace).toList());
    QVERIFY(report.contains(u"time"_s));
    // The pending file is either gone or emptied, so the third launch below finds nothing left to
    // send.
    QVERIFY(!QFile::exists(pending) || QFileInfo(pending).size() == 0);

    const Launch third = launch(reports, u"exit"_s);
    QCOMPARE(third.said, u"clean before"_s);
    // Still one line: the earlier report is not sent a second time.
    QCOMPARE(lines(reports).size(), 1);
}

void CrashReporterTest::cutOffRecordsKeepWhatTheyHave_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QList<int>>("numbers");
    QTest::addColumn<QList<bool>>("timed");
    QTest::addColumn<QList<int>>("frames");

    QTest::newRow("nothing") << QByteArray() << QList<int>{} << QList<bool>{} << QList<int>{};
    // Text cut inside a record still yields that record. A partial time line gives a valid time, a
    // cut before the number gives none, and a missing backtrace gives zero frames.
    QTest::newRow("cut off in its time") << QByteArray("signal 6 SIGABRT\ntime 17") << QList<int>{6}
                                         << QList<bool>{true} << QList<int>{0};
    QTest::newRow("cut off before its time") << QByteArray("signal 11 SIGSEGV\nti") << QList<int>{11}
                                             << QList<bool>{false} << QList<int>{0};
    QTest::newRow("two, the first whole")
        << QByteArray("signal 11 SIGSEGV\ntime 1700000000.000000001\nbacktrace\na [0x1]\nb [0x2]\n"
                      "signal 7 SIGBUS\ntime 1700000001.5\nbacktrace\nc [0x3]")
        << QList<int>{11, 7} << QList<bool>{true, true} << QList<int>{2, 1};
    // Lines before the first signal line belong to no record and are dropped.
    QTest::newRow("noise before a record is skipped") << QByteArray("x\nbacktrace\nframe\nsignal 4 SIGILL\n")
                                                      << QList<int>{4} << QList<bool>{false} << QList<int>{0};
}

void CrashReporterTest::cutOffRecordsKeepWhatTheyHave()
{
    QFETCH(QByteArray, text);
    QFETCH(QList<int>, numbers);
    QFETCH(QList<bool>, timed);
    QFETCH(QList<int>, frames);
    const std::vector<FatalSignalHandler::Record> records = FatalSignalHandler::parse(text);
    // Counts are compared first, so the indexed reads below stay within numbers, timed and frames.
    QCOMPARE(int(records.size()), numbers.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        QCOMPARE(records[i].signal, numbers.at(int(i)));
        QCOMPARE(records[i].time.isValid(), timed.at(int(i)));
        QCOMPARE(records[i].backtrace.size(), frames.at(int(i)));
    }
}

void CrashReporterTest::twoCopiesLoseNoRecord_data()
{
    QTest::addColumn<QStringList>("ends"); // how the first copy, then the second, ends
    QTest::newRow("the first copy crashes after the second started") << QStringList{u"segv"_s, u"exit"_s};
    QTest::newRow("the second copy crashes") << QStringList{u"exit"_s, u"segv"_s};
    QTest::newRow("both crash") << QStringList{u"segv"_s, u"segv"_s};
}

// Two copies of the app run at once: each records its crash to the pending file the next start
// reads, whichever of them started last, and that start sends each crash once.
void CrashReporterTest::twoCopiesLoseNoRecord()
{
    QFETCH(QStringList, ends);
    QTemporaryDir dir;
    const QString reports = dir.filePath(u"telemetry/crash-reports.jsonl"_s);
    // Both copies start with "hold" and wait on their input. Each has therefore started, and
    // printed its clean start, before either is told how to end.
    QProcess copies[2];
    for (QProcess &copy : copies) {
        copy.start(QStringLiteral(BRIVEL_CRASHING_APP), {reports, u"hold"_s});
        QVERIFY(copy.waitForReadyRead(60000));
        QCOMPARE(copy.readLine().trimmed(), QByteArray("clean before"));
    }
    int crashes = 0;
    for (int i = 0; i < 2; ++i) {
        // The copies end in order, first then second; each gets its instruction and then end of
        // input.
        copies[i].write(ends.at(i).toLatin1() + '\n');
        copies[i].closeWriteChannel();
        QVERIFY(copies[i].waitForFinished(60000));
        const bool crashed = ends.at(i) == u"segv";
        QCOMPARE(copies[i].exitStatus(), crashed ? QProcess::CrashExit : QProcess::NormalExit);
        // crashes counts the expected reports; each crash must yield exactly one line after the
        // next launch.
        crashes += crashed ? 1 : 0;
    }
    QVERIFY(lines(reports).isEmpty());

    const Launch next = launch(reports, u"exit"_s);
    QCOMPARE(next.said, u"crashed before"_s);
    const QList<QJsonObject> sent = lines(reports);
    QCOMPARE(sent.size(), crashes);
    for (const QJsonObject &report : sent)
        QCOMPARE(report.value(u"signal"_s).toString(), u"SIGSEGV"_s);
    QCOMPARE(launch(reports, u"exit"_s).said, u"clean before"_s);
    // A further clean launch adds no duplicates.
    QCOMPARE(lines(reports).size(), crashes);
}

QTEST_GUILESS_MAIN(CrashReporterTest)
#include "CrashReporterTest.moc"
