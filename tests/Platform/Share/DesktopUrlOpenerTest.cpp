/*
 * Checks, row by row, which addresses DesktopUrlOpener accepts. Mail, https pages, readable files
 * and folders pass. Files with owner execute permission, .desktop launchers, missing files, plain
 * http, app share schemes and an empty URL are refused. The opener's launch callback records its
 * target and reports success, so only the opener's own judgement decides each answer. Each row
 * asks canOpenURL and then open, and expects both to agree with the row, the callback to run only
 * for accepted URLs, and requests() to hold both queries in that order.
 */
#include "Platform/Share/DesktopUrlOpener.h"
#include "tests/Support/TaskOutcome.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class DesktopUrlOpenerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void opensWhatTheDesktopOpens_data();
    void opensWhatTheDesktopOpens();

private:
    // Writes a one-byte file in the temporary folder, then sets its permissions. Setting them last
    // means a mode without WriteOwner, as the "program" row uses, never blocks the write. Returns
    // the file as a local file URL.
    QUrl file(const QString &name, QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QTemporaryDir m_dir;
};

void DesktopUrlOpenerTest::initTestCase()
{
    // Every row builds its files in m_dir, so a folder that could not be made stops the whole test
    // here.
    QVERIFY(m_dir.isValid());
}

QUrl DesktopUrlOpenerTest::file(const QString &name, QFileDevice::Permissions permissions)
{
    QFile file(m_dir.filePath(name));
    file.open(QIODevice::WriteOnly);
    file.write("x");
    file.close();
    file.setPermissions(permissions);
    return QUrl::fromLocalFile(file.fileName());
}

void DesktopUrlOpenerTest::opensWhatTheDesktopOpens_data()
{
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<bool>("opens");
    QTest::newRow("mail") << QUrl(u"mailto:support@example.com?subject=Help"_s) << true;
    QTest::newRow("web page") << QUrl(u"https://example.com/terms"_s) << true;
    QTest::newRow("picture") << file(u"photo.png"_s) << true;
    QTest::newRow("folder") << QUrl::fromLocalFile(m_dir.path()) << true;
    QTest::newRow("program") << file(u"run.sh"_s, QFileDevice::ReadOwner | QFileDevice::ExeOwner) << false;
    QTest::newRow("launcher") << file(u"app.desktop"_s) << false;
    QTest::newRow("missing file") << QUrl::fromLocalFile(m_dir.filePath(u"none.png"_s)) << false;
    QTest::newRow("plain http") << QUrl(u"http://example.com/"_s) << false;
    QTest::newRow("instagram stories") << QUrl(u"instagram-stories://share?source_application=1"_s) << false;
    QTest::newRow("snapchat") << QUrl(u"snapchat://creativekit/share"_s) << false;
    QTest::newRow("tiktok") << QUrl(u"tiktoksharesdk://share?client_key=k"_s) << false;
    QTest::newRow("empty") << QUrl() << false;
}

void DesktopUrlOpenerTest::opensWhatTheDesktopOpens()
{
    QFETCH(QUrl, url);
    QFETCH(bool, opens);
    QList<QUrl> launched;
    DesktopUrlOpener opener([&launched](const QUrl &target) {
        launched.append(target);
        return true;
    });

    QCOMPARE(opener.canOpenURL(url), opens);
    TaskOutcome<bool> outcome;
    capture(opener.open(url, {}), &outcome);
    QTRY_VERIFY(outcome.done);
    QCOMPARE(outcome.value, std::optional(opens));
    QCOMPARE(launched, opens ? QList<QUrl>{url} : QList<QUrl>{});
    using Kind = DesktopUrlOpener::Request::Kind;
    const QList<DesktopUrlOpener::Request> asked{{Kind::canOpen, url, opens}, {Kind::open, url, opens}};
    QCOMPARE(opener.requests(), asked);
}

QTEST_GUILESS_MAIN(DesktopUrlOpenerTest)
#include "DesktopUrlOpenerTest.moc"
