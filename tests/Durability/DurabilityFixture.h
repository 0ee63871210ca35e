#pragma once

// The fixture of the durability test: a child app killed while its requests are pending, and
// what its store holds after.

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
#include <QTemporaryDir>

#include <csignal>
#include <sqlite3.h>

/// `PRAGMA integrity_check` of the file: "ok" for a sound database, else SQLite's findings.
inline QString integrity(const QString &file)
{
    if (!QFile::exists(file))
        return QStringLiteral("no database file");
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

inline QString text(const Cloud::FieldMap &fields, const QString &key)
{
    const Cloud::Value v = fields.value(key);
    return v.isString() ? v.toString() : QString();
}

/// A stored document's fields that the test checks: status, name, owner, photo or output counts
/// and how many of those files exist. Empty when the document is missing.
inline QVariantMap summary(Cloud::Database &db, const QString &collection, const QString &id, const QString &urlsKey)
{
    const Cloud::DocumentSnapshot doc = db.document(Cloud::DocumentPath({collection, id}));
    if (!doc.exists())
        return {};
    QVariantMap out{{QStringLiteral("status"), text(*doc.data, QStringLiteral("status"))}, {QStringLiteral("name"), text(*doc.data, QStringLiteral("name"))}, {QStringLiteral("userId"), text(*doc.data, QStringLiteral("user_id"))}, {QStringLiteral("albumId"), text(*doc.data, QStringLiteral("album_id"))}, {QStringLiteral("themeId"), text(*doc.data, QStringLiteral("theme_id"))}};
    int urls = 0, files = 0;
    const Cloud::Value list = doc.data->value(urlsKey);
    for (const Cloud::Value &url : list.isArray() ? list.toArray() : Cloud::ValueArray{}) {
        ++urls;
        if (url.isString() && QFile::exists(QUrl(url.toString()).toLocalFile()))
            ++files;
    }
    out.insert(QStringLiteral("urls"), urls);
    out.insert(QStringLiteral("files"), files);
    return out;
}

/// The child's run and its kill, what the folder held after it, and the restarted app's records.
/// Reached in QML as the `DurabilityFixtures` singleton of Brivel.DurabilityTests.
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
            m_failure = QStringLiteral("the child did not start: ") + child.errorString();
            return;
        }
        const QDeadlineTimer deadline(std::chrono::minutes(2));
        while (m_report.isEmpty() && m_failure.isEmpty() && !deadline.hasExpired()) {
            if (!child.canReadLine() && !child.waitForReadyRead(int(deadline.remainingTime()))) {
                m_failure = QStringLiteral("the child ended or hung before both jobs were pending");
                break;
            }
            while (child.canReadLine()) {
                // Other lines are the app's console output.
                const QJsonObject line = QJsonDocument::fromJson(child.readLine()).object();
                if (line.contains(QStringLiteral("failure")))
                    m_failure = QStringLiteral("the child failed: ") + line.value(QStringLiteral("failure")).toString();
                else if (line.value(QStringLiteral("state")).toString() == u"pending")
                    m_report = line.toVariantMap();
            }
        }
        if (m_report.isEmpty() && m_failure.isEmpty())
            m_failure = QStringLiteral("the child timed out");
        child.kill();
        child.waitForFinished(10000);
        // On Unix a crashed child's exit code is the signal that ended it.
        m_childEnd = child.exitStatus() == QProcess::CrashExit && child.exitCode() == SIGKILL
            ? QStringLiteral("SIGKILL")
            : QStringLiteral("exit status %1, code %2").arg(int(child.exitStatus())).arg(child.exitCode());
        if (m_report.isEmpty())
            return;

        m_disk.insert(QStringLiteral("integrity"), integrity(QDir(cloudFolder).filePath(QStringLiteral("database.sqlite"))));
        try {
            Cloud::LocalDatabase db(cloudFolder);
            const auto id = [this](const char *key) { return m_report.value(QString::fromLatin1(key)).toString(); };
            m_disk.insert(QStringLiteral("trainedAlbum"), summary(db, QStringLiteral("albums"), id("trainedAlbumId"), QStringLiteral("image_urls")));
            m_disk.insert(QStringLiteral("album"), summary(db, QStringLiteral("albums"), id("albumId"), QStringLiteral("image_urls")));
            m_disk.insert(QStringLiteral("generation"), summary(db, QStringLiteral("generations"), id("generationId"), QStringLiteral("output_image_urls")));
        } catch (const ServiceError &error) {
            m_failure = QStringLiteral("the database did not open after the kill: ") + error.description();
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
