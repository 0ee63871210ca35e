/*
 * Tests that IniSettings and SettingsStores keep values only where the settings path is a regular
 * file, a link to one, or absent and creatable. Anywhere else they refuse writes, answer no unkept
 * value, log a "brivel.settings" warning naming the path, and leave what stood there unchanged.
 * make builds each scene in a fresh temporary directory, and FifoWatch shows that no FIFO is ever
 * opened. SettingsWarnings swaps in a Qt message handler to collect warnings. Other tests check
 * that a file read with a format error still writes where the folder allows it, and that a store
 * over an unusable file announces the value it actually keeps and hands out no suite backed by a
 * FIFO.
 */
#include "Platform/Settings/IniSettings.h"
#include "Platform/Settings/SettingsStores.h"
#include "tests/Platform/Settings/FifoWatch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

/// Collects the warnings of the settings category while it lives.
class SettingsWarnings
{
public:
    // s_lines is static, so lines left by an earlier collector are cleared; the handler that was
    // active before is saved for the destructor.
    SettingsWarnings()
    {
        s_lines.clear();
        m_previous = qInstallMessageHandler(&SettingsWarnings::handle);
    }
    // Puts back the earlier handler, so warnings after this scope reach the usual output again.
    ~SettingsWarnings() { qInstallMessageHandler(m_previous); }
    [[nodiscard]] static const QStringList &lines() { return s_lines; }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        // Messages of other types or categories are dropped and not passed on to the earlier
        // handler.
        if (type == QtWarningMsg && qstrcmp(context.category, "brivel.settings") == 0)
            s_lines.append(text);
    }
    // Static because a Qt message handler is a plain function and has no object to store into.
    static inline QStringList s_lines;
    QtMessageHandler m_previous;
};

/// What stands at the settings path (and beside it) before the store opens it.
struct Scene
{
    QString path;
    // Owned here so its watching thread runs until the Scene is destroyed at the end of the row.
    std::unique_ptr<FifoWatch> fifo;
    // Kept alive so the socket stays listening at the settings path for the whole row.
    std::unique_ptr<QLocalServer> socket;
};

} // namespace

class IniSettingsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Redirects standard locations to test folders, so the user's real settings are not touched.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void keepsOnlyInARegularFile_data()
    {
        QTest::addColumn<QString>("scene");
        QTest::addColumn<bool>("kept");
        QTest::newRow("missing file") << u"missing"_s << true;
        QTest::newRow("regular file") << u"file"_s << true;
        QTest::newRow("link to a file") << u"link to file"_s << true;
        QTest::newRow("folder") << u"folder"_s << false;
        QTest::newRow("FIFO") << u"fifo"_s << false;
        QTest::newRow("link to a FIFO") << u"link to fifo"_s << false;
        QTest::newRow("socket") << u"socket"_s << false;
        QTest::newRow("link to nothing") << u"dangling"_s << false;
        // The parent "system" is a regular file, so no folder can be made under it.
        QTest::newRow("its folder is a file") << u"parent file"_s << false;
        // settings.ini itself is absent; only its ".lock" sibling is a FIFO.
        QTest::newRow("FIFO as its lock file") << u"lock fifo"_s << false;
        QTest::newRow("folder that cannot be made") << u"unmakeable"_s << false;
    }

    void keepsOnlyInARegularFile()
    {
        QFETCH(QString, scene);
        QFETCH(bool, kept);
        QTemporaryDir dir;
        const Scene s = make(dir, scene);
        // Made before the store, so warnings raised while opening the path are collected too.
        const SettingsWarnings warnings;
        {
            IniSettings settings(s.path);
            // Only the file scenes were written with old=1 by make.
            QCOMPARE(settings.value(u"old"_s, u"none"_s), scene == u"file" || scene == u"link to file" ? u"1"_s : u"none"_s);
            // setValue reports whether the value was actually kept.
            QCOMPARE(settings.setValue(u"a/b"_s, 7), kept);
            // What the store answers is what the file holds: an unkept value is not answered.
            QCOMPARE(settings.value(u"a/b"_s, -1).toInt(), kept ? 7 : -1);
            QCOMPARE(settings.contains(u"a/b"_s), kept);
            QCOMPARE(settings.isWritable(), kept);
        }
        // A new store over the same path shows whether the value reached disk.
        QCOMPARE(IniSettings(s.path).value(u"a/b"_s, -1).toInt(), kept ? 7 : -1);
        if (s.fifo)
            QVERIFY2(!s.fifo->opened, "the FIFO was opened");
        // Kept rows must log nothing; refused rows must log, with the first warning naming the
        // path.
        QCOMPARE(warnings.lines().isEmpty(), kept);
        if (!kept)
            QVERIFY2(warnings.lines().constFirst().contains(s.path), qPrintable(warnings.lines().join(u'\n')));
        // Whatever stood there is left as it was.
        if (scene == u"folder")
            QVERIFY(QFileInfo(s.path).isDir() && QDir(s.path).isEmpty());
        if (scene == u"socket")
            QVERIFY(QFileInfo::exists(s.path));
    }

    void writeSaysItFailedOnlyWhenItDid_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<bool>("writable");
        QTest::newRow("well formed") << QByteArray("[General]\nold=1\n") << true;
        QTest::newRow("a section without its end") << QByteArray("[General\nold=1\n") << true;
        QTest::newRow("a line without a value") << QByteArray("[General]\nold=1\nnonsense\n") << true;
        QTest::newRow("malformed, in a folder it cannot write") << QByteArray("[General\nold=1\n") << false;
    }

    // A file QSettings reads with a format error keeps that error as its status for good.
    void writeSaysItFailedOnlyWhenItDid()
    {
        QFETCH(QByteArray, contents);
        QFETCH(bool, writable);
        // Root ignores folder permissions, so the read-only row would not fail to write and could
        // not test refusal.
        if (!writable && ::geteuid() == 0)
            QSKIP("root writes into any folder");
        QTemporaryDir dir;
        const QString folder = dir.filePath(u"system"_s);
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + u"/notifications.ini"_s;
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size());
        file.close();
        if (!writable)
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        {
            const SettingsWarnings warnings;
            IniSettings settings(path);
            QCOMPARE(settings.setValue(u"a"_s, 7), writable);
            QCOMPARE(settings.setValue(u"b"_s, 8), writable);
            QCOMPARE(settings.remove(u"a"_s), writable);
            QCOMPARE(warnings.lines().isEmpty(), writable);
        }
        const IniSettings relaunched(path);
        QCOMPARE(relaunched.value(u"b"_s, -1).toInt(), writable ? 8 : -1);
        // a was removed in writable rows and never saved in the others.
        QCOMPARE(relaunched.contains(u"a"_s), false);
        // Write permission is restored so QTemporaryDir can delete the folder.
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    void storeAnnouncesTheValueItKeeps()
    {
        QTemporaryDir dir;
        // settings.ini is made a folder, so the standard store can keep nothing.
        QVERIFY(QDir(dir.path()).mkdir(u"settings.ini"_s));
        const SettingsWarnings warnings;
        SettingsStores stores(dir.path());
        SettingsStore &store = stores.standard();
        store.registerDefaults({{u"flag"_s, false}});
        QSignalSpy changed(&store, &SettingsStore::valueChanged);
        // The write is refused, yet valueChanged fires once, carrying the kept value false rather
        // than true.
        QVERIFY(!store.setValue(u"flag"_s, true));
        QVERIFY(!store.boolValue(u"flag"_s));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(1), QVariant(false));
        QVERIFY(!store.isWritable());
        QVERIFY(!store.remove(u"flag"_s));

        // A suite that cannot hold settings is not handed out (its users fall back).
        QVERIFY(QDir().mkpath(dir.filePath(u"suites"_s)));
        // suites/shared.ini is a FIFO, so that suite has nowhere to keep settings.
        FifoWatch fifo(dir.filePath(u"suites/shared.ini"_s));
        QVERIFY(fifo.made);
        QVERIFY(!stores.suite(u"shared"_s));
        // The suite was refused without the FIFO ever being opened.
        QVERIFY(!fifo.opened);
    }

private:
    static Scene make(const QTemporaryDir &dir, const QString &scene)
    {
        // Starts at settings.ini; the parent file and unmakeable scenes replace the path.
        Scene s{dir.filePath(u"settings.ini"_s), {}, {}};
        const QByteArray native = QFile::encodeName(s.path);
        const auto writeFile = [](const QString &path) {
            QFile file(path);
            return file.open(QIODevice::WriteOnly) && file.write("[General]\nold=1\n") > 0;
        };
        // Makes the settings path a symbolic link to target; the target may not exist, which gives
        // the dangling scene.
        const auto link = [&](const QString &target) {
            return ::symlink(QFile::encodeName(target).constData(), native.constData()) == 0;
        };
        bool made = true;
        if (scene == u"file") {
            made = writeFile(s.path);
        } else if (scene == u"link to file") {
            made = writeFile(dir.filePath(u"real.ini"_s)) && link(dir.filePath(u"real.ini"_s));
        } else if (scene == u"folder") {
            made = QDir(dir.path()).mkdir(u"settings.ini"_s);
        } else if (scene == u"fifo") {
            s.fifo = std::make_unique<FifoWatch>(s.path);
            made = s.fifo->made;
        } else if (scene == u"link to fifo") {
            s.fifo = std::make_unique<FifoWatch>(dir.filePath(u"pipe"_s));
            made = s.fifo->made && link(dir.filePath(u"pipe"_s));
        } else if (scene == u"socket") {
            s.socket = std::make_unique<QLocalServer>();
            // Listening on an absolute path creates a local socket file at that path.
            made = s.socket->listen(s.path);
        } else if (scene == u"dangling") {
            made = link(dir.filePath(u"nothing.ini"_s));
        } else if (scene == u"parent file") {
            made = writeFile(dir.filePath(u"system"_s));
            s.path = dir.filePath(u"system/settings.ini"_s);
        } else if (scene == u"lock fifo") {
            s.fifo = std::make_unique<FifoWatch>(s.path + u".lock"_s);
            made = s.fifo->made;
        } else if (scene == u"unmakeable") {
            // Nothing is there, and not even root can make the folder.
            s.path = u"/proc/self/brivel-settings/settings.ini"_s;
            // The scene needs /proc/self; without it the row cannot be built.
            made = QFileInfo::exists(u"/proc/self"_s);
        }
        // Ends the whole run rather than let a row pass over a scene that was never built.
        if (!made)
            qFatal("cannot set up the scene %s", qPrintable(scene));
        return s;
    }
};

QTEST_GUILESS_MAIN(IniSettingsTest)
#include "IniSettingsTest.moc"
