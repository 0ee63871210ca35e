/*
 * Data-driven tests check that PhotoFile::kindOf sorts each entry of a prepared folder (photos,
 * links, folders, FIFOs, links to devices, broken links, missing names) into File, Folder or
 * Other. They also check that PhotoFile::read returns a file's bytes only for regular files within
 * a byte limit, and otherwise throws a ServiceError whose description is compared. Each read runs
 * on a pool thread through QtConcurrent, so a read that blocks on a FIFO fails the row instead of
 * hanging it. The folder's byte counter is sampled around each read to show that refused entries
 * are not read.
 */
#include "Platform/Errors/ServiceError.h"
#include "Platform/Photos/PhotoFile.h"
#include "tests/Support/HostileFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QtConcurrent>

using namespace Qt::StringLiterals;

// Needed so Kind can be a QTest column and be taken back out with QFETCH.
Q_DECLARE_METATYPE(PhotoFile::Kind)

class PhotoFileTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The folder is built once and shared by every row of both tests, so a failed build stops the
    // run before any row looks up a name.
    void initTestCase() { QVERIFY(m_folder.made()); }
    void kindOf_data();
    void kindOf();
    void read_data();
    void read();

private:
    HostileFolder m_folder;
};

void PhotoFileTest::kindOf_data()
{
    using Kind = PhotoFile::Kind;
    QTest::addColumn<QString>("name");
    QTest::addColumn<Kind>("kind");
    QTest::newRow("a photo") << u"photo.jpg"_s << Kind::File;
    QTest::newRow("a link to a photo") << u"photo-link.jpg"_s << Kind::File;
    // A 50 GiB size still counts as a File: kindOf applies no limit, only read does.
    QTest::newRow("a sparse 50 GiB file") << u"huge.jpg"_s << Kind::File;
    QTest::newRow("a folder") << u"sub"_s << Kind::Folder;
    QTest::newRow("a link to a folder") << u"sub-link"_s << Kind::Folder;
    QTest::newRow("a FIFO") << u"fifo.jpg"_s << Kind::Other;
    QTest::newRow("a link to a FIFO") << u"fifo-link.jpg"_s << Kind::Other;
    QTest::newRow("a link to /dev/zero") << u"zero.jpg"_s << Kind::Other;
    QTest::newRow("a link to /dev/urandom") << u"urandom.jpg"_s << Kind::Other;
    QTest::newRow("a link to /dev/tty") << u"tty.jpg"_s << Kind::Other;
    QTest::newRow("a link to /proc/self/mem") << u"mem.jpg"_s << Kind::Other;
    // Neither a broken link nor a missing name raises an error here; both come back as Other.
    QTest::newRow("a broken link") << u"dangling.jpg"_s << Kind::Other;
    QTest::newRow("nothing") << u"gone.jpg"_s << Kind::Other;
}

void PhotoFileTest::kindOf()
{
    QFETCH(QString, name);
    QFETCH(PhotoFile::Kind, kind);
    QCOMPARE(PhotoFile::kindOf(m_folder.filePath(name)), kind);
}

void PhotoFileTest::read_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<QString>("error"); // empty: the file's bytes
    const QString notAFile = u"The photo could not be read: it is not a regular file"_s;
    const QString tooLarge = u"The photo is too large to load."_s;
    // 200 << 20 is 200 MiB, 209715200 bytes, far above the sample photo and far below the sparse
    // file.
    const qint64 limit = 200LL << 20;
    QTest::newRow("a photo") << u"photo.jpg"_s << limit << QString();
    QTest::newRow("a link to a photo") << u"photo-link.jpg"_s << limit << QString();
    // A limit equal to the file's size is accepted and one byte less is refused, so the bound is
    // inclusive: a 1000-byte photo loads at 1000 and fails at 999.
    QTest::newRow("a photo at the limit") << u"photo.jpg"_s << QFileInfo(m_folder.filePath(u"photo.jpg"_s)).size()
                                          << QString();
    QTest::newRow("a photo a byte over") << u"photo.jpg"_s << QFileInfo(m_folder.filePath(u"photo.jpg"_s)).size() - 1
                                         << tooLarge;
    QTest::newRow("damaged, under the limit") << u"damaged.jpg"_s << limit << QString();
    // The byte check below allows nothing but slack for refused rows, so the size must be refused
    // before the 50 GiB are read.
    QTest::newRow("a sparse 50 GiB file") << u"huge.jpg"_s << limit << tooLarge;
    QTest::newRow("a FIFO") << u"fifo.jpg"_s << limit << notAFile;
    QTest::newRow("a link to a FIFO") << u"fifo-link.jpg"_s << limit << notAFile;
    QTest::newRow("a link to /dev/zero") << u"zero.jpg"_s << limit << notAFile;
    QTest::newRow("a link to /dev/urandom") << u"urandom.jpg"_s << limit << notAFile;
    QTest::newRow("a link to /dev/tty") << u"tty.jpg"_s << limit << notAFile;
    QTest::newRow("a link to /proc/self/mem") << u"mem.jpg"_s << limit << notAFile;
    QTest::newRow("a folder") << u"sub"_s << limit << notAFile;
    // The text after the colon is the system's message for the failed open, not the "not a regular
    // file" wording.
    QTest::newRow("a broken link") << u"dangling.jpg"_s << limit
                                   << u"The photo could not be read: No such file or directory"_s;
}

namespace {

// Carries either the bytes or the error text, so a thrown ServiceError comes back as a plain value
// through the QFuture.
struct Outcome
{
    QByteArray bytes;
    QString error;
};

// Only ServiceError is turned into text; any other exception is not caught here.
Outcome readOutcome(const QString &path, qint64 limit)
{
    try {
        return {PhotoFile::read(path, limit), {}};
    } catch (const ServiceError &error) {
        return {{}, error.description()};
    }
}

} // namespace

void PhotoFileTest::read()
{
    QFETCH(QString, name);
    QFETCH(qint64, limit);
    QFETCH(QString, error);
    const QString path = m_folder.filePath(name);
    // The counter is process-wide, so only the difference across this one read is used.
    const qint64 before = HostileFolder::bytesRead();
    // Runs on a pool thread, so a read stuck opening a FIFO blocks that thread and not the test.
    QFuture<Outcome> outcome = QtConcurrent::run(&readOutcome, path, limit);
    // A read that waits for a writer fails here, and the FIFO's release lets it end.
    const auto release = qScopeGuard([&] {
        // FIFOs are released before waiting; waiting first would block for good on a reader still
        // stuck in open.
        m_folder.releaseFifos();
        outcome.waitForFinished();
    });
    // Polls for up to QTRY's default timeout; a read still blocked when it runs out fails here.
    QTRY_VERIFY(outcome.isFinished());
    // Sampled before the test reopens the file below, so the test's own readAll is not counted.
    const qint64 read = HostileFolder::bytesRead() - before;
    QCOMPARE(outcome.result().error, error);
    if (error.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The returned bytes must match an independent read of the same path.
        QCOMPARE(outcome.result().bytes, file.readAll());
    }
    // Nothing is read of what is refused, and no more than the file of what is not (the slack
    // is this process's own reading of its I/O counters).
    const qint64 slack = 4096;
    // For a 1000-byte photo up to 1000 + 4096 bytes may be counted; for a refused entry at most
    // 4096.
    QVERIFY2(read <= (error.isEmpty() ? QFileInfo(path).size() : 0) + slack, qPrintable(QString::number(read)));
}

QTEST_GUILESS_MAIN(PhotoFileTest)
#include "PhotoFileTest.moc"
