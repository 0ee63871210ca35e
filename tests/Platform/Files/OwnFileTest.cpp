// Every state file of the app, each through the code that reads and writes it at a launch, with
// something hostile in its place: the launch ends at once, reads next to nothing, says on the
// console what it refused, starts as on a first launch and changes no file it was pointed at.
#include "Platform/Cloud/Auth/LocalAuthClient.h"
#include "Platform/Cloud/Backend/LocalCloud.h"
#include "Platform/Cloud/RemoteConfig/LocalRemoteConfigClient.h"
#include "Platform/Files/OwnFile.h"
#include "Platform/Files/OwnFolder.h"
#include "Platform/Notifications/Messaging.h"
#include "Platform/Notifications/PushRegistration.h"
#include "Platform/Settings/IniSettings.h"
#include "Platform/Settings/SettingsStores.h"
#include "Platform/Telemetry/AnalyticsClient.h"
#include "Platform/Telemetry/AttributionClient.h"
#include "Platform/Telemetry/CrashReporter.h"
#include "tests/Platform/Settings/FifoWatch.h"
#include "tests/Support/HostileFolder.h"
#include "tests/Support/TaskOutcome.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// The sparse scene sets a file's size to 1 GiB without writing data into it.
constexpr qint64 sparseBytes = 1LL << 30;
// The limit covers the whole launch, whichever kind it is.
constexpr qint64 timeLimitMs = 2000;
// A launch's own reads (its small files, the database) stay far below this.
constexpr qint64 readLimitBytes = 16LL << 20;
// Written to another user's file or a link's target, then read back to show the launch left it
// unchanged.
const QByteArray elsewhereText = "not the app's file\n";

/// Collects every warning while it lives.
class Warnings
{
public:
    // Clearing the list here limits each row to its own warnings. Because the list is static, only
    // one Warnings should be alive at a time. The previous handler is kept so the destructor can
    // put it back.
    Warnings()
    {
        s_lines.clear();
        m_previous = qInstallMessageHandler(&Warnings::handle);
    }
    ~Warnings() { qInstallMessageHandler(m_previous); }
    [[nodiscard]] static const QStringList &lines() { return s_lines; }

private:
    // Only warnings are kept, and nothing is passed on to the previous handler. So messages of
    // every type stay off the console while a Warnings lives.
    static void handle(QtMsgType type, const QMessageLogContext &, const QString &text)
    {
        if (type == QtWarningMsg)
            s_lines.append(text);
    }
    static inline QStringList s_lines;
    QtMessageHandler m_previous;
};

/// Ends the test with a message when a row is still running after `seconds`: a launch blocked
/// for good (opening a FIFO for writing, say) fails the row instead of hanging the test.
class Watchdog
{
public:
    // The thread starts in the constructor and waits on m_done. If m_finished is not set within
    // `seconds`, qFatal ends the whole process, naming the row.
    explicit Watchdog(QString row, int seconds)
        : m_thread([this, row = std::move(row), seconds] {
            std::unique_lock lock(m_mutex);
            if (!m_done.wait_for(lock, std::chrono::seconds(seconds), [this] { return m_finished; }))
                qFatal("%s: still running after %d s", qPrintable(row), seconds);
        })
    {}
    // The flag is set under the lock before notifying, so the waiting predicate cannot miss it.
    // The join keeps the thread from outliving the members it uses.
    ~Watchdog()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_one();
        m_thread.join();
    }
    // The thread captures `this`, so a copy would leave it pointing at the original.
    Watchdog(const Watchdog &) = delete;
    Watchdog &operator=(const Watchdog &) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    // Declared last so the mutex, condition variable and flag are built before the thread that
    // uses them starts.
    std::thread m_thread;
};

// Runs a coroutine task to its end by spinning the event loop, polling outcome.done for up to 5 s.
// A timeout gives nullopt. Otherwise the error text is copied when asked for and present, and the
// value is returned, which may be empty when the task failed.
template<typename T>
std::optional<T> awaited(QCoro::Task<T> task, QString *error = nullptr)
{
    TaskOutcome<T> outcome;
    capture(std::move(task), &outcome);
    if (!QTest::qWaitFor([&] { return outcome.done; }, 5000))
        return std::nullopt;
    if (error && outcome.error)
        *error = *outcome.error;
    return outcome.value;
}

class FixedTemplate : public Cloud::RemoteConfigTemplateSource
{
public:
    // Every fetch gets {"greeting": "hello"}. So "hello" shows only once a fetched template has
    // been activated.
    QCoro::Task<QJsonObject> fetchTemplate() override { co_return QJsonObject{{u"greeting"_s, u"hello"_s}}; }
};

// Returns "nothing" when the value's source is Static, meaning no configured value. Otherwise it
// returns the string, or an empty one when the value holds no string.
QString configured(const Cloud::LocalRemoteConfigClient &client)
{
    const Cloud::RemoteConfigValue value = client.configValue(u"greeting"_s);
    return value.source() == Cloud::RemoteConfigSource::Static ? u"nothing"_s : value.stringValue().value_or(QString());
}

/// The lines at the end of a JSON lines file (after the zeros of a sparse one); -1 when it cannot
/// be read.
qsizetype lineCount(const QString &path)
{
    QFile file(path);
    // Only the last 64 KiB is read. For a 1 GiB sparse file with one line appended, the seek goes
    // to size − 65536 and the tail holds one '\n', so the count is 1 without reading the zeros.
    if (!file.open(QIODevice::ReadOnly) || !file.seek(std::max<qint64>(0, file.size() - 65536)))
        return -1;
    return file.readAll().count('\n');
}

// lstat reports the entry itself, not a link's target. The 07777 mask keeps the permission bits
// and drops the file type. lstat's result is not checked, so a missing path yields 0.
unsigned modeOf(const QString &path)
{
    struct stat info = {};
    ::lstat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 07777;
}

/// Two launches of the code that keeps the file of `kind` in `data`, told as what the app had.
QString launch(const QString &kind, const QString &data)
{
    // Each branch runs the code that owns one state file, usually twice on the same folder as two
    // launches would, and describes the result. The row's firstLaunch text is what this must
    // return when the hostile entry was ignored.
    const QString system = data + u"/system"_s;
    const QString telemetry = data + u"/telemetry"_s;
    // A present token that a second instance reads back unchanged shows the first one stored it
    // and the second reloaded it.
    if (kind == u"messaging token") {
        Messaging first(system);
        first.setApnsToken("device");
        Messaging second(system);
        second.setApnsToken("device");
        return first.fcmToken() && first.fcmToken() == second.fcmToken() ? u"one token across launches"_s : u"a new token each launch"_s;
    }
    if (kind == u"device token") {
        // Each PushRegistration delivers its token through the callback. The loop waits for the
        // i-th token before building the next instance, and gives up after 5 s.
        QList<QByteArray> tokens;
        for (int i = 0; i < 2; ++i) {
            PushRegistration registration(system);
            registration.registerForRemoteNotifications([&](QByteArray token) { tokens.append(token); });
            if (!QTest::qWaitFor([&] { return tokens.size() == i + 1; }, 5000))
                return u"no token"_s;
        }
        return tokens[0].size() == 32 && tokens[0] == tokens[1] ? u"one token across launches"_s : u"a new token each launch"_s;
    }
    // The first client reports what it had at start, fetches, and for the activated kind also
    // activates. The block destroys it before a second client reopens the same folder. For the
    // fetched kind, activating before any fetch must find nothing, and the relaunch activates what
    // the first client fetched.
    if (kind == u"activated configuration" || kind == u"fetched configuration") {
        FixedTemplate source;
        QString first;
        {
            Cloud::LocalRemoteConfigClient client(data + u"/cloud/remote-config"_s, source);
            first = configured(client);
            if (kind == u"fetched configuration")
                first += awaited(client.activate()).value_or(false) ? u", activated"_s : u", nothing to activate"_s;
            awaited(client.fetch());
            if (kind == u"activated configuration")
                awaited(client.activate());
        }
        Cloud::LocalRemoteConfigClient relaunched(data + u"/cloud/remote-config"_s, source);
        if (kind == u"fetched configuration")
            awaited(relaunched.activate());
        return first + u"; then "_s + configured(relaunched);
    }
    // Reports whether a user was signed in at start, then signs in anonymously. The relaunch must
    // load the same uid.
    if (kind == u"signed-in user") {
        std::optional<QString> uid;
        bool signedOut = false;
        {
            Cloud::LocalAuthClient auth(data + u"/cloud/auth"_s);
            signedOut = !auth.currentUser();
            if (const auto user = awaited(auth.signInAnonymously()))
                uid = user->uid;
        }
        const Cloud::LocalAuthClient relaunched(data + u"/cloud/auth"_s);
        const bool same = uid && relaunched.currentUser() && relaunched.currentUser()->uid == *uid;
        return (signedOut ? u"signed out"_s : u"signed in"_s) + (same ? u"; one user across launches"_s : u"; user lost"_s);
    }
    // Reports whether recording started and whether the reporter finds a crash from the previous
    // launch.
    if (kind == u"pending crashes") {
        JsonLinesCrashReporter reporter(telemetry + u"/crashes.jsonl"_s);
        const bool recording = reporter.start();
        return (recording ? u"recording"_s : u"not recording"_s) + (reporter.didCrashOnPreviousLaunch() ? u", crashed before"_s : u", no crash before"_s);
    }
    // Records one error, then counts the lines in the file's tail.
    if (kind == u"crash reports") {
        JsonLinesCrashReporter reporter(telemetry + u"/crashes.jsonl"_s);
        reporter.recordError(u"test"_s, 1, u"a failure"_s);
        return u"%1 report"_s.arg(lineCount(telemetry + u"/crashes.jsonl"_s));
    }
    if (kind == u"analytics") {
        JsonLinesAnalyticsClient analytics(telemetry + u"/analytics.jsonl"_s);
        analytics.logEvent(u"opened"_s, std::nullopt);
        return u"%1 event"_s.arg(lineCount(telemetry + u"/analytics.jsonl"_s));
    }
    // Two clients each ask for an id, each waiting up to 5 s. The log kind counts the lines
    // written across both starts instead of comparing ids.
    if (kind == u"attribution id" || kind == u"attribution log") {
        QStringList ids;
        for (int i = 0; i < 2; ++i) {
            LocalAttributionClient attribution(telemetry);
            attribution.start({u"abcdefghijkl"_s, u"sandbox"_s, nullptr});
            attribution.requestAdid([&](std::optional<QString> id) { ids.append(id.value_or(QString())); });
            if (!QTest::qWaitFor([&] { return ids.size() == i + 1; }, 5000))
                return u"no id"_s;
        }
        if (kind == u"attribution log")
            return u"%1 sessions"_s.arg(lineCount(telemetry + u"/attribution.jsonl"_s));
        return !ids[0].isEmpty() && ids[0] == ids[1] ? u"one id across launches"_s : u"a new id each launch"_s;
    }
    // The local cloud is seeded with greeting "seeded" and no catalogue. The template is fetched,
    // with any fetch error returned as the result, then activated. "seeded" shows that a hostile
    // template file was not used.
    if (kind == u"configuration template") {
        Cloud::BackendOptions options;
        options.seedCatalogue = false;
        options.remoteConfigSeed = {{u"greeting"_s, u"seeded"_s}};
        Cloud::LocalCloud cloud(data + u"/cloud"_s, options);
        cloud.start();
        QString error;
        if (!awaited(cloud.remoteConfig().fetch(), &error))
            return u"fetch failed: "_s + error;
        awaited(cloud.remoteConfig().activate());
        return configured(cloud.remoteConfig());
    }
    // An unchanged trainingDelay of 1234 ms shows the settings file added nothing to the base
    // options.
    if (kind == u"back-end settings") {
        Cloud::BackendOptions base;
        base.trainingDelay = 1234ms;
        const Cloud::BackendOptions read = Cloud::BackendOptions::withSettingsFile(base, data + u"/cloud/backend/backend_settings.json"_s);
        return read.trainingDelay == base.trainingDelay ? u"defaults"_s : u"other values"_s;
    }
    // Reads "status" with "default" as the fallback, then reports whether storing a new value
    // succeeded.
    if (kind == u"notification settings" || kind == u"tracking settings") {
        IniSettings settings(system + (kind == u"notification settings" ? u"/notifications.ini"_s : u"/tracking.ini"_s));
        const QString value = settings.value(u"status"_s, u"default"_s).toString();
        return value + (settings.setValue(u"status"_s, u"asked"_s) ? u", kept"_s : u", not kept"_s);
    }
    if (kind == u"app settings") {
        SettingsStores stores(data + u"/config"_s);
        SettingsStore &store = stores.standard();
        store.registerDefaults({{u"tab"_s, u"default"_s}});
        const QString value = store.value(u"tab"_s).toString();
        return value + (store.setValue(u"tab"_s, u"albums"_s) ? u", kept"_s : u", not kept"_s);
    }
    // Reached only for a kind missing from the branches above; it ends the process.
    qFatal("unknown kind %s", qPrintable(kind));
}

// The back-end settings are read through BackendOptions, not through IniSettings or
// SettingsStores, so they follow the rules for ordinary state files.
bool isSettingsFile(const QString &kind)
{
    return kind.endsWith(u" settings") && kind != u"back-end settings";
}

/// What the console names as the reason for refusing what `scene` puts in place.
QString reasonFor(const QString &scene, bool settingsFile)
{
    // Returns the text the refusal warning must contain. A settings file calls a link to /dev/zero
    // "not a regular file", and the size refusal is matched by a fragment of its wording. Any
    // other scene is the other user's file.
    if (scene == u"folder")
        return u"it is a folder"_s;
    if (scene == u"FIFO")
        return u"it is a FIFO"_s;
    if (scene == u"link to /dev/zero")
        return settingsFile ? u"it is not a regular file"_s : u"it is a link to /dev/zero"_s;
    if (scene == u"1 GB sparse file")
        return u"bytes, more than the"_s;
    if (scene == u"link elsewhere")
        return u"it is a link to"_s;
    return u"it belongs to another user"_s;
}

} // namespace

class OwnFileTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Test mode sends QStandardPaths locations to test folders, away from the user's real
        // ones.
        QStandardPaths::setTestModeEnabled(true);
        // A reader that reads a device or a huge file whole fails here rather than taking the
        // machine's memory.
        rlimit memory{};
        // Caps the address space at 4 GiB, or at the hard limit when that is lower, so a whole
        // read of /dev/zero or of the sparse file fails inside this process.
        QCOMPARE(::getrlimit(RLIMIT_AS, &memory), 0);
        memory.rlim_cur = std::min<rlim_t>(memory.rlim_max, rlim_t(4) << 30);
        QCOMPARE(::setrlimit(RLIMIT_AS, &memory), 0);
    }
    void hostileEntryIsRefusedAndTheLaunchStartsAfresh_data();
    void hostileEntryIsRefusedAndTheLaunchStartsAfresh();
    void writeReplacesWholeAndOwnerOnly();
    void earlierFilesAreMadeOwnerOnly();
};

void OwnFileTest::hostileEntryIsRefusedAndTheLaunchStartsAfresh_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("file"); // under the data folder
    QTest::addColumn<QString>("scene");
    QTest::addColumn<QString>("firstLaunch"); // what the launches had, as on a first launch
    QTest::addColumn<bool>("refused");

    // Each entry holds the kind, the file's path under the data folder, and what a first launch
    // describes.
    const QList<std::array<QString, 3>> kinds{
        {u"messaging token"_s, u"system/messaging.json"_s, u"one token across launches"_s},
        {u"device token"_s, u"system/device_token"_s, u"one token across launches"_s},
        {u"activated configuration"_s, u"cloud/remote-config/activated.json"_s, u"nothing; then hello"_s},
        {u"fetched configuration"_s, u"cloud/remote-config/fetched.json"_s, u"nothing, nothing to activate; then hello"_s},
        {u"signed-in user"_s, u"cloud/auth/current_user.json"_s, u"signed out; one user across launches"_s},
        {u"pending crashes"_s, u"telemetry/crashes.jsonl.pending"_s, u"recording, no crash before"_s},
        {u"crash reports"_s, u"telemetry/crashes.jsonl"_s, u"1 report"_s},
        {u"analytics"_s, u"telemetry/analytics.jsonl"_s, u"1 event"_s},
        {u"attribution id"_s, u"telemetry/attribution.json"_s, u"one id across launches"_s},
        {u"attribution log"_s, u"telemetry/attribution.jsonl"_s, u"2 sessions"_s},
        {u"configuration template"_s, u"cloud/backend/remote_config_template.json"_s, u"seeded"_s},
        {u"back-end settings"_s, u"cloud/backend/backend_settings.json"_s, u"defaults"_s},
        // A settings file that is refused keeps nothing, as before; a link to one of this user's
        // files is followed (see IniSettingsTest).
        {u"notification settings"_s, u"system/notifications.ini"_s, u"default, not kept"_s},
        {u"tracking settings"_s, u"system/tracking.ini"_s, u"default, not kept"_s},
        {u"app settings"_s, u"config/settings.ini"_s, u"default, not kept"_s},
    };
    // Every kind is tried against each of these six scenes, except the combination skipped below.
    const QStringList scenes{u"folder"_s, u"FIFO"_s, u"link to /dev/zero"_s, u"1 GB sparse file"_s,
                             u"link elsewhere"_s, u"another user's file"_s};
    for (const auto &[kind, file, firstLaunch] : kinds) {
        for (const QString &scene : scenes) {
            // Settings files follow links to this user's own files, and the link target here is
            // one of them, so this row would not test a refusal.
            if (scene == u"link elsewhere" && isSettingsFile(kind))
                continue;
            // A large file that is only appended to is never read: the line goes at its end.
            const bool appendedOnly = file.endsWith(u".jsonl");
            // Only a .jsonl file that is appended to accepts the sparse file; every other
            // combination must be refused.
            const bool refused = !(appendedOnly && scene == u"1 GB sparse file");
            QTest::addRow("%s: %s", qPrintable(kind), qPrintable(scene)) << kind << file << scene << firstLaunch << refused;
        }
    }
}

void OwnFileTest::hostileEntryIsRefusedAndTheLaunchStartsAfresh()
{
    QFETCH(QString, kind);
    QFETCH(QString, file);
    QFETCH(QString, scene);
    QFETCH(QString, firstLaunch);
    QFETCH(bool, refused);
    // Only root can change a file's owner.
    if (scene == u"another user's file" && ::geteuid() != 0)
        QSKIP("only root can give a file to another user");

    // `data` is the app's folder. `elsewhere` holds a link target that the app must leave alone.
    QTemporaryDir data;
    QTemporaryDir elsewhere;
    const QString path = data.filePath(file);
    const QByteArray native = QFile::encodeName(path);
    const QString target = elsewhere.filePath(u"their-file"_s);
    // The parent folders are created normally, so only the final entry is hostile.
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    std::unique_ptr<FifoWatch> fifo;
    bool made = false;
    if (scene == u"folder") {
        made = QDir().mkdir(path);
    } else if (scene == u"FIFO") {
        // FifoWatch reports whether it made the FIFO and, later, whether anything opened it.
        fifo = std::make_unique<FifoWatch>(path);
        made = fifo->made;
    } else if (scene == u"link to /dev/zero") {
        made = ::symlink("/dev/zero", native.constData()) == 0;
    } else if (scene == u"1 GB sparse file") {
        QFile sparse(path);
        // resize lengthens the file without writing data, so it reports 1 GiB while its blocks
        // need not be stored.
        made = sparse.open(QIODevice::WriteOnly) && sparse.resize(sparseBytes);
    } else if (scene == u"link elsewhere") {
        QFile theirs(target);
        made = theirs.open(QIODevice::WriteOnly) && theirs.write(elsewhereText) == elsewhereText.size();
        theirs.close();
        made = made && ::symlink(QFile::encodeName(target).constData(), native.constData()) == 0;
    } else {
        QFile theirs(path);
        made = theirs.open(QIODevice::WriteOnly) && theirs.write(elsewhereText) == elsewhereText.size();
        theirs.close();
        // Gives the file to another user and group. This needs root, checked above.
        made = made && ::chown(native.constData(), 65534, 65534) == 0;
    }
    QVERIFY2(made, qPrintable(scene));
    struct stat before = {};
    // The inode of the entry itself is kept, to tell later whether the same entry was left in
    // place or set aside.
    QCOMPARE(::lstat(native.constData(), &before), 0);

    QString had;
    qint64 elapsed = 0;
    qint64 bytesRead = 0;
    {
        // Warnings and the byte counter cover only the launch. Warnings ends with this block, so
        // the later checks print through the usual handler.
        const Warnings warnings;
        // The difference in HostileFolder's counter across the launch is the number of bytes the
        // launch read.
        const qint64 readBefore = HostileFolder::bytesRead();
        QElapsedTimer clock;
        clock.start();
        {
            // A launch blocked for 20 s ends the process with the row's name. The block ends the
            // watchdog as soon as the launch returns.
            const Watchdog watchdog(QString::fromLatin1(QTest::currentDataTag()), 20);
            had = launch(kind, data.path());
        }
        elapsed = clock.elapsed();
        bytesRead = HostileFolder::bytesRead() - readBefore;
        const QString reason = reasonFor(scene, isSettingsFile(kind));
        // A warning counts only if it names both the full path and the reason.
        const bool told = std::any_of(warnings.lines().cbegin(), warnings.lines().cend(), [&](const QString &line) {
            return line.contains(path) && line.contains(reason);
        });
        // A refused entry must be reported, and an accepted one (the sparse .jsonl) must not be
        // reported as refused.
        QVERIFY2(told == refused, qPrintable(u"console lines naming %1 and \"%2\": %3\n"_s.arg(path, reason).arg(told) + warnings.lines().join(u'\n')));
    }
    QVERIFY2(elapsed < timeLimitMs, qPrintable(u"%1 ms"_s.arg(elapsed)));
    QVERIFY2(bytesRead < readLimitBytes, qPrintable(u"%1 bytes read"_s.arg(bytesRead)));
    // The FIFO must not have been opened at all; opening it for writing would block the launch.
    if (fifo)
        QVERIFY2(!fifo->opened, "the FIFO was opened");
    QCOMPARE(had, firstLaunch);

    // The target of the link must still hold exactly the text written before the launch.
    if (scene == u"link elsewhere") {
        QFile theirs(target);
        QVERIFY(theirs.open(QIODevice::ReadOnly));
        QCOMPARE(theirs.readAll(), elsewhereText);
    }

    // A settings file is refused as it stands; any other is set aside whole, and what is in its
    // place now (if anything) is a file of the app's own.
    QDir folder = QFileInfo(path).absoluteDir();
    const QStringList aside = folder.entryList({QFileInfo(path).fileName() + u".refused-*"_s}, QDir::AllEntries | QDir::System | QDir::Hidden);
    struct stat now = {};
    // Here nothing is set aside, and the entry at the path is still the same inode.
    if (isSettingsFile(kind) || !refused) {
        QVERIFY(aside.isEmpty());
        QCOMPARE(::lstat(native.constData(), &now), 0);
        QCOMPARE(now.st_ino, before.st_ino);
    } else {
        // Exactly one entry is set aside, and it is the original inode. A new file at the path, if
        // any, must be regular, owned by this user, and have no group or other permission bits.
        QCOMPARE(aside.size(), 1);
        struct stat kept = {};
        QCOMPARE(::lstat(QFile::encodeName(folder.filePath(aside.front())).constData(), &kept), 0);
        QCOMPARE(kept.st_ino, before.st_ino);
        if (::lstat(native.constData(), &now) == 0) {
            QVERIFY(S_ISREG(now.st_mode));
            QCOMPARE(now.st_uid, ::geteuid());
            QCOMPARE(now.st_mode & 077, 0u);
        }
    }
}

void OwnFileTest::writeReplacesWholeAndOwnerOnly()
{
    QTemporaryDir dir;
    // 64 is the size limit for reads. Writing creates the missing folder "new".
    const OwnFile file(dir.filePath(u"new/state.json"_s), 64);
    QVERIFY(file.write("{\"a\":1}"));
    // The created folder is owner-only.
    QCOMPARE(modeOf(dir.filePath(u"new"_s)), 0700u);
    QCOMPARE(file.read().bytes, QByteArray("{\"a\":1}"));
    QCOMPARE(modeOf(file.path()), 0600u);
    QVERIFY(file.write("{}"));
    QCOMPARE(file.read().bytes, QByteArray("{}"));
    // The temporary file is gone.
    QCOMPARE(QDir(dir.filePath(u"new"_s)).entryList(QDir::Files | QDir::Hidden), QStringList{u"state.json"_s});

    // A file larger than the limit is refused, not cut, and left as it is.
    QVERIFY(file.write(QByteArray(65, 'x')));
    // Writing 65 bytes succeeded. Reading them back past the 64-byte limit is refused with empty
    // bytes, and the file keeps its 65 bytes.
    const OwnFile::Contents large = file.read();
    QCOMPARE(large.status, OwnFile::Status::Refused);
    QVERIFY(large.bytes.isEmpty());
    QCOMPARE(QFileInfo(file.path()).size(), 65);
    // An absent file reports Missing, distinct from Refused.
    QCOMPARE(OwnFile(dir.filePath(u"nothing"_s), 64).read().status, OwnFile::Status::Missing);
}

void OwnFileTest::earlierFilesAreMadeOwnerOnly()
{
    QTemporaryDir dir;
    const QDir root(dir.path());
    QVERIFY(root.mkpath(u"telemetry/deep"_s));
    QFile report(root.filePath(u"telemetry/crashes.jsonl"_s));
    QVERIFY(report.open(QIODevice::WriteOnly));
    report.close();
    // Loose modes are set on the folders and the file first, so restrict must tighten each.
    QVERIFY(::chmod(QFile::encodeName(root.filePath(u"telemetry"_s)).constData(), 0755) == 0);
    QVERIFY(::chmod(QFile::encodeName(root.filePath(u"telemetry/deep"_s)).constData(), 0775) == 0);
    QVERIFY(::chmod(QFile::encodeName(report.fileName()).constData(), 0644) == 0);
    // A link's target is not the app's to change.
    QTemporaryDir elsewhere;
    QFile theirs(elsewhere.filePath(u"theirs"_s));
    QVERIFY(theirs.open(QIODevice::WriteOnly));
    theirs.close();
    QVERIFY(::chmod(QFile::encodeName(theirs.fileName()).constData(), 0644) == 0);
    // The link inside telemetry points at a 0644 file outside the tree.
    QVERIFY(QFile::link(theirs.fileName(), root.filePath(u"telemetry/link"_s)));

    // restrict makes the folders 0700 and the files 0600 through the tree. The link's target keeps
    // 0644.
    OwnFolder::restrict(dir.path());
    QCOMPARE(modeOf(dir.path()), 0700u);
    QCOMPARE(modeOf(root.filePath(u"telemetry"_s)), 0700u);
    QCOMPARE(modeOf(root.filePath(u"telemetry/deep"_s)), 0700u);
    QCOMPARE(modeOf(report.fileName()), 0600u);
    QCOMPARE(modeOf(theirs.fileName()), 0644u);
}

QTEST_GUILESS_MAIN(OwnFileTest)
#include "OwnFileTest.moc"
