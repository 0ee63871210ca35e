/*
 * start() loads the install's id from attribution.json or makes and stores one, logs a session
 * line with the partner parameters added so far to attribution.jsonl, and queues the answering of
 * requestAdid() callers. Callers that arrive before start() wait for that queued call; later ones
 * are answered on a call of their own, never inside requestAdid().
 */
#include "Platform/Telemetry/AttributionClient.h"

#include "Platform/Files/OwnFile.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>
#include <QUuid>

using namespace Qt::StringLiterals;

LocalAttributionClient::LocalAttributionClient(QString folder, QObject *parent)
    : QObject(parent)
    , m_folder(std::move(folder))
    , m_sink(m_folder + u"/attribution.jsonl"_s)
{
}

QString LocalAttributionClient::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + u"/telemetry"_s;
}

void LocalAttributionClient::addGlobalPartnerParameter(const QString &key, const QString &value)
{
    m_partnerParameters.insert(key, value);
}

void LocalAttributionClient::start(const AttributionConfig &config)
{
    if (m_started)
        return;
    m_started = true;
    m_config = config;

    // What cannot be read is set aside: this install then starts over with a new id.
    const OwnFile file(m_folder + u"/attribution.json"_s, 4096);
    bool firstSession = false;
    if (const std::optional<QByteArray> bytes = file.load()) {
        const QString stored = QJsonDocument::fromJson(*bytes).object().value(u"adid"_s).toString();
        if (!stored.isEmpty())
            m_adid = stored;
    }
    // Also taken when the file exists but holds no non-empty "adid" value.
    if (!m_adid) {
        m_adid = QUuid::createUuid().toString(QUuid::Id128);
        firstSession = true;
        file.write(QJsonDocument(QJsonObject{{u"adid"_s, *m_adid}}).toJson(QJsonDocument::Compact));
    }

    // Only the first 16 hex digits of the token's SHA-256 are logged, and validity is judged by
    // length alone: 12 characters.
    const QByteArray digest = QCryptographicHash::hash(config.appToken.toUtf8(), QCryptographicHash::Sha256).toHex();
    m_sink.append({{u"kind"_s, u"session"_s},
                   {u"environment"_s, config.environment},
                   {u"appTokenDigest"_s, QString::fromLatin1(digest.left(16))},
                   {u"appTokenValid"_s, config.appToken.size() == 12},
                   {u"partnerParameters"_s, QJsonObject::fromVariantMap(m_partnerParameters)}});

    QPointer self(this);
    // Deferred to the event loop so that callbacks never run inside start(); the QPointer skips
    // the call if the client was destroyed meanwhile. Only a newly made id reports an organic
    // attribution.
    QTimer::singleShot(0, this, [self, firstSession] {
        if (!self)
            return;
        self->answerPending();
        if (firstSession && self->m_config.delegate)
            self->m_config.delegate->attributionChanged({{u"network"_s, u"Organic"_s}});
    });
}

void LocalAttributionClient::requestAdid(std::function<void(std::optional<QString>)> answer)
{
    m_pending.push_back(std::move(answer));
    if (m_started) {
        QPointer self(this);
        QTimer::singleShot(0, this, [self] {
            if (self)
                self->answerPending();
        });
    }
}

void LocalAttributionClient::answerPending()
{
    // Swapped out first, so a callback that calls requestAdid() adds to a fresh list served by the
    // next queued call rather than to the list being walked.
    auto pending = std::exchange(m_pending, {});
    for (auto &answer : pending)
        answer(m_adid);
}
