/*
 * Checks LinkOpener's support mail link and its open path. supportMailUrl builds a mailto URL
 * whose body ends with " | " and a line naming the signed-in user id, or "-" without one, followed
 * by " for <kind> <id>" when a record is given. open passes URLs to the shared RecordingUrlOpener
 * and emits opened.
 */
#include "Core/Managers/LinkOpener.h"
#include "Core/Services/AuthenticationService.h"
#include "tests/Support/FakeAuthClient.h"
#include "tests/Support/RecordingUrlOpener.h"

#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

class LinkOpenerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void supportMailNamesUserAndRecord_data();
    void supportMailNamesUserAndRecord();
    void opensAndReportsWhetherTaken();
};

void LinkOpenerTest::supportMailNamesUserAndRecord_data()
{
    QTest::addColumn<QString>("userId");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("userLine");
    QTest::newRow("no user, no record") << QString() << QString() << QString() << u"-"_s;
    QTest::newRow("no user, an album") << QString() << u"album"_s << u"a1"_s << u"- for album a1"_s;
    // The ampersand in the id checks that the body survives query encoding; it is compared after
    // full decoding.
    QTest::newRow("a generation") << u"u1"_s << u"generation"_s << u"g&1"_s << u"u1 for generation g&1"_s;
}

void LinkOpenerTest::supportMailNamesUserAndRecord()
{
    QFETCH(QString, userId);
    QFETCH(QString, kind);
    QFETCH(QString, id);
    QFETCH(QString, userLine);
    Cloud::FakeAuthClient client;
    if (!userId.isEmpty())
        client.setCurrentUser(Cloud::AuthUser{userId});
    AuthenticationService auth(client);
    LinkOpener opener(std::make_shared<RecordingUrlOpener>(), auth);

    const QUrl mail = opener.supportMailUrl(kind, id);
    QCOMPARE(mail.scheme(), u"mailto"_s);
    const QString body = QUrlQuery(mail).queryItemValue(u"body"_s, QUrl::FullyDecoded);
    QVERIFY2(body.endsWith(u" | "_s + userLine), qPrintable(body));
}

void LinkOpenerTest::opensAndReportsWhetherTaken()
{
    Cloud::FakeAuthClient client;
    AuthenticationService auth(client);
    auto recording = std::make_shared<RecordingUrlOpener>();
    recording->installed = true;
    LinkOpener opener(recording, auth);
    QSignalSpy opened(&opener, &LinkOpener::opened);

    // An empty URL opens nothing: only the second call reaches the log and emits opened.
    opener.open(QUrl());
    opener.open(opener.notificationSettingsUrl());
    // QTRY_COMPARE waits because opened may arrive after open returns.
    QTRY_COMPARE(opened.size(), 1);
    QCOMPARE(*recording->log, QStringList{u"open app-settings:notifications"_s});
    // The second signal argument is true here, matching the recorder set up as installed.
    QCOMPARE(opened.at(0).at(1).toBool(), true);
}

QTEST_GUILESS_MAIN(LinkOpenerTest)
#include "LinkOpenerTest.moc"
