/*
 * Checks that SnapService sends an image as a sticker through SnapchatApi and reports only the
 * kit's first answer. The scripted kit records each content it is sent and answers later through a
 * queued call, which can be a success, an error, two answers, or no answer at all. A completion
 * that is dropped unanswered must end the task with its own "without an answer" error. An error
 * from the kit must reach the caller with its domain and code intact.
 */
#include "Core/Services/SnapService.h"
#include "tests/Platform/Share/RecordingPasteboard.h"
#include "tests/Support/RecordingUrlOpener.h"
#include "tests/Support/TaskOutcome.h"

#include <QCoreApplication>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

/// How the fake kit answers a send.
enum class Reply {
    // Completes once with no error.
    none,
    error,
    // Completes with the error and then with success; only the error should count.
    errorThenNone,
    // Completes with success and then with an error; only the success should count.
    twice,
    // Never calls the completion and simply destroys it.
    never
};

/// A kit that answers as told, later on the GUI thread, and keeps what it was sent.
class ScriptedSnapchatApi final : public SnapchatApi
{
public:
    // The base constructor needs a pasteboard and a URL opener; recording fakes fill both.
    ScriptedSnapchatApi()
        : SnapchatApi(std::make_unique<RecordingPasteboard>(), std::make_unique<RecordingUrlOpener>())
    {}

    // Records the content, then answers through a queued call on the application object, so the
    // answer comes after startSending has returned.
    void startSending(SnapContent content, Completion completion) override
    {
        sent.append(content);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [reply = reply, completion = std::move(completion)] {
                // A fixed error in the "snapchat" domain with code 3, so the test can check that
                // both reach the caller unchanged.
                const ServiceError error(u"Snapchat is not installed on this device."_s, u"snapchat"_s, 3);
                switch (reply) {
                case Reply::none: completion(std::nullopt); break;
                case Reply::error: completion(error); break;
                case Reply::errorThenNone:
                    completion(error);
                    completion(std::nullopt);
                    break;
                case Reply::twice:
                    completion(std::nullopt);
                    completion(error);
                    break;
                case Reply::never: break; // the completion is dropped
                }
            },
            Qt::QueuedConnection);
    }

    // Copied into the queued lambda when sending, so changing it later does not affect an answer
    // already scheduled.
    Reply reply = Reply::none;
    QList<SnapContent> sent;
};

} // namespace

// Lets Reply be a QTest data column.
Q_DECLARE_METATYPE(Reply)

class SnapServiceTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sendsTheImageAsASticker_data();
    void sendsTheImageAsASticker();
};

// An empty expected error means the share must succeed; the null image row still expects a sticker
// to be sent.
void SnapServiceTest::sendsTheImageAsASticker_data()
{
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<bool>("nullImage");
    QTest::addColumn<QString>("error");
    const QString absent = u"Snapchat is not installed on this device."_s;
    QTest::newRow("sent") << Reply::none << false << QString();
    QTest::newRow("kit error") << Reply::error << false << absent;
    QTest::newRow("first answer counts") << Reply::errorThenNone << false << absent;
    QTest::newRow("second answer ignored") << Reply::twice << false << QString();
    QTest::newRow("never answered") << Reply::never << false << u"The operation ended without an answer."_s;
    QTest::newRow("empty image still sent") << Reply::none << true << QString();
}

void SnapServiceTest::sendsTheImageAsASticker()
{
    QFETCH(Reply, reply);
    QFETCH(bool, nullImage);
    QFETCH(QString, error);
    auto api = std::make_unique<ScriptedSnapchatApi>();
    // Keeps a reference before ownership moves into the service, so the recorded sends can be read
    // afterwards.
    ScriptedSnapchatApi &kit = *api;
    kit.reply = reply;
    SnapService service(std::move(api));
    QImage image;
    if (!nullImage) {
        image = QImage(16, 16, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::yellow);
    }

    TaskOutcome<void> outcome;
    capture(service.shareSticker(image), &outcome);
    QTRY_VERIFY(outcome.done);
    // A missing error reads as an empty string, so success rows compare against QString().
    QCOMPARE(outcome.error.value_or(QString()), error);
    if (reply == Reply::error) {
        // The kit's error, unchanged.
        const std::optional<ServiceError> thrown = failureAs<ServiceError>(outcome);
        QVERIFY(thrown);
        QCOMPARE(thrown->domain(), u"snapchat"_s);
        QCOMPARE(thrown->code(), 3);
    }
    // Each row, including the one that is never answered, sends exactly once, with a sticker
    // holding the given image (null in the empty-image row).
    QCOMPARE(kit.sent.size(), 1);
    QVERIFY(kit.sent.constFirst().sticker());
    QCOMPARE(kit.sent.constFirst().sticker()->image(), image);
}

QTEST_GUILESS_MAIN(SnapServiceTest)
#include "SnapServiceTest.moc"
