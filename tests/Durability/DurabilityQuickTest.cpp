// A training and a generation pending when the app is killed: a child process (DurabilityHost)
// requests both over a data folder and is killed with SIGKILL while they are pending; this
// process then starts the app over the same folder, with short back-end delays, and the QML test
// follows both to their end on the open screens.
#include "App/BrivelApp.h"
#include "App/LocalAppPlatform.h"
#include "Core/Hub/BrivelManager.h"
#include "Orbanix/Logger.h"
#include "Platform/Cloud/Database/LocalDatabase.h"
#include "Platform/Errors/ServiceError.h"
#include "tests/Support/BackendSettings.h"
#include "tests/Support/QuickTestSetup.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQuickTest>

#include <csignal>
#include <sqlite3.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

/// `PRAGMA integrity_check` of the file: "ok" for a sound database, else SQLite's findings.
QString integrity(const QString &file)
{
    if (!QFile::exists(file))
        return u"no database file"_s;
    sqlite3 *db = nullptr;
    QString answer;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK) {
            while (sqlite3_step(stmt) == SQLITE_ROW)
                answer += QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
        }
        sqlite3_finalize(stmt);
    }
    if (answer.isEmpty())
        answer = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_close(db);
    return answer;
}

QString text(const Cloud::FieldMap &fields, const QString &key)
{
    const Cloud::Value v = fields.value(key);
    return v.isString() ? v.toString() : QString();
}

/// A stored document's fields that the test checks: status, name, owner, photo or output counts
/// and how many of those files exist. Empty when the document is missing.
QVariantMap summary(Cloud::Database &db, const QString &collection, const QString &id, const QString &urlsKey)
{
    const Cloud::DocumentSnapshot doc = db.document(Cloud::DocumentPath({collection, id}));
    if (!doc.exists())
        return {};
    QVariantMap out{{u"status"_s, text(*doc.data, u"status"_s)}, {u"name"_s, text(*doc.data, u"name"_s)},
                    {u"userId"_s, text(*doc.data, u"user_id"_s)}, {u"albumId"_s, text(*doc.data, u"album_id"_s)},
                    {u"themeId"_s, text(*doc.data, u"theme_id"_s)}};
    int urls = 0, files = 0;
    const Cloud::Value list = doc.data->value(urlsKey);
    for (const Cloud::Value &url : list.isArray() ? list.toArray() : Cloud::ValueArray{}) {
        ++urls;
        if (url.isString() && QFile::exists(QUrl(url.toString()).toLocalFile()))
            ++files;
    }
    out.insert(u"urls"_s, urls);
    out.insert(u"files"_s, files);
    return out;
}

} // namespace

/// The child's run and its kill, what the folder held after it, and the restarted app's records.
/// Reached in QML as `durability`.
class DurabilityFixture : public QObject
{
    Q_OBJECT
    /// What went wrong before the restart; empty when nothing did.
    Q_PROPERTY(QString failure READ failure CONSTANT)
    /// The child's report: "userId", "trainedAlbumId", "albumId", "generationId", "themeId", "photos".
    Q_PROPERTY(QVariantMap report READ report CONSTANT)
    /// How the child ended: "SIGKILL" when the kill signal ended it, else what happened.
    Q_PROPERTY(QString childEnd READ childEnd CONSTANT)
    /// The folder after the kill, before the restart: "integrity" (the database's check), and
    /// "trainedAlbum", "album", "generation" (see summary()).
    Q_PROPERTY(QVariantMap disk READ disk CONSTANT)

public:
    [[nodiscard]] QString failure() const { return m_failure; }
    [[nodiscard]] QVariantMap report() const { return m_report; }
    [[nodiscard]] QString childEnd() const { return m_childEnd; }
    [[nodiscard]] QVariantMap disk() const { return m_disk; }

    /// Runs the child over `cloudFolder` until it reports both jobs pending, kills it, and reads
    /// the folder. Blocking.
    void crashChild(const QString &cloudFolder)
    {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QStringLiteral(DURABILITY_HOST), {cloudFolder, QuickTestSetup::flavourName()});
        if (!child.waitForStarted(10000)) {
            m_failure = u"the child did not start: "_s + child.errorString();
            return;
        }
        const QDeadlineTimer deadline(std::chrono::minutes(2));
        while (m_report.isEmpty() && m_failure.isEmpty() && !deadline.hasExpired()) {
            if (!child.canReadLine() && !child.waitForReadyRead(int(deadline.remainingTime()))) {
                m_failure = u"the child ended or hung before both jobs were pending"_s;
                break;
            }
            while (child.canReadLine()) {
                // Other lines are the app's console output.
                const QJsonObject line = QJsonDocument::fromJson(child.readLine()).object();
                if (line.contains(u"failure"_s))
                    m_failure = u"the child failed: "_s + line.value(u"failure"_s).toString();
                else if (line.value(u"state"_s).toString() == u"pending")
                    m_report = line.toVariantMap();
            }
        }
        if (m_report.isEmpty() && m_failure.isEmpty())
            m_failure = u"the child timed out"_s;
        child.kill();
        child.waitForFinished(10000);
        // On Unix a crashed child's exit code is the signal that ended it.
        m_childEnd = child.exitStatus() == QProcess::CrashExit && child.exitCode() == SIGKILL
                         ? u"SIGKILL"_s
                         : u"exit status %1, code %2"_s.arg(int(child.exitStatus())).arg(child.exitCode());
        if (m_report.isEmpty())
            return;

        m_disk.insert(u"integrity"_s, integrity(QDir(cloudFolder).filePath(u"database.sqlite"_s)));
        try {
            Cloud::LocalDatabase db(cloudFolder);
            const auto id = [this](const char *key) { return m_report.value(QString::fromLatin1(key)).toString(); };
            m_disk.insert(u"trainedAlbum"_s, summary(db, u"albums"_s, id("trainedAlbumId"), u"image_urls"_s));
            m_disk.insert(u"album"_s, summary(db, u"albums"_s, id("albumId"), u"image_urls"_s));
            m_disk.insert(u"generation"_s, summary(db, u"generations"_s, id("generationId"), u"output_image_urls"_s));
        } catch (const ServiceError &error) {
            m_failure = u"the database did not open after the kill: "_s + error.description();
        }
    }

    void setApp(BrivelApp *app) { m_app = app; }

    /// The restarted app's album `id` from the hub's list (an Album value); undefined before.
    Q_INVOKABLE QVariant album(const QString &id) const
    {
        for (const Album &a : m_app ? m_app->brivelManager()->userAlbums().value_or(QList<Album>{}) : QList<Album>{})
            if (a.id == id)
                return QVariant::fromValue(a);
        return {};
    }
    /// The restarted app's generation `id` from the hub's list (a Generation value); undefined before.
    Q_INVOKABLE QVariant generation(const QString &id) const
    {
        for (const Generation &g : m_app ? m_app->brivelManager()->userGenerations().value_or(QList<Generation>{})
                                         : QList<Generation>{})
            if (g.id == id)
                return QVariant::fromValue(g);
        return {};
    }

private:
    QString m_failure;
    QVariantMap m_report;
    QString m_childEnd;
    QVariantMap m_disk;
    BrivelApp *m_app = nullptr;
};

/// The app as it starts: its platform over the killed child's data folder.
class Setup : public QuickTestSetup
{
protected:
    void registerServices() override
    {
        const QString cloudFolder = m_folder.filePath(u"cloud"_s);
        m_fixture = std::make_unique<DurabilityFixture>();
        m_fixture->crashChild(cloudFolder);
        // The operator's settings file: short delays from this start on.
        if (!writeBackendSettings(cloudFolder, 4000ms, 6000ms, 2))
            qFatal("The back end's settings could not be written.");

        m_platform = std::make_unique<LocalAppPlatform>(Bundle::main(), m_folder.path(), m_folder.filePath(u"settings"_s));
        m_app = std::make_unique<BrivelApp>(*m_platform);
        m_app->registerQmlSingletons();
        QObject::connect(&m_app->logger(), &Logger::alertErrorAssigned, &errorQueue(), &AlertQueue::showError);
        m_app->sceneAppeared();
        m_fixture->setApp(m_app.get());
    }
    void prepareEngine(QQmlEngine *engine) override
    {
        engine->rootContext()->setContextProperty(u"durability"_s, m_fixture.get());
    }
    void tearDown() override
    {
        m_fixture.reset();
        m_app.reset();
        m_platform.reset();
    }

private:
    QTemporaryDir m_folder;
    std::unique_ptr<DurabilityFixture> m_fixture;
    std::unique_ptr<LocalAppPlatform> m_platform;
    std::unique_ptr<BrivelApp> m_app;
};

QUICK_TEST_MAIN_WITH_SETUP(DurabilityQuickTest, Setup)

#include "DurabilityQuickTest.moc"
