/*
 * Adapts one ActivityController to a QML share sheet. make() builds it once from the items, the
 * excluded types and the services kept for the sheet's engine, and takes the first PNG item as a
 * data-address preview. perform() starts the run() coroutine, which publishes the running type,
 * then the error text and finished(). Services live per engine in a named direct child of the
 * engine, so setServices() affects only sheets made after it.
 */
#include "Platform/UI/ShareSheetMV.h"

#include "Platform/Errors/ServiceError.h"
#include "Platform/Images/PngData.h"

#include <QPointer>
#include <QQmlEngine>

#include <exception>

using namespace Qt::StringLiterals;

namespace {

/// The services of one engine's sheets, kept as a child of the engine.
class EngineShareServices : public QObject
{
public:
    static constexpr const char16_t *name = u"brivelShareSheetServices";

    EngineShareServices(QObject *engine, ActivityController::Services services)
        : QObject(engine)
        , services(std::move(services))
    {
        setObjectName(QString::fromUtf16(name));
    }

    ActivityController::Services services;
};

EngineShareServices *servicesOf(QQmlEngine *engine)
{
    if (!engine)
        return nullptr;
    // The cast rejects any other direct child that happens to carry the same name.
    return dynamic_cast<EngineShareServices *>(
        engine->findChild<QObject *>(QString::fromUtf16(EngineShareServices::name), Qt::FindDirectChildrenOnly));
}

} // namespace

ShareSheetMV::ShareSheetMV(QObject *parent)
    : QObject(parent)
{
}

ShareSheetMV::~ShareSheetMV() = default;

QVariantList ShareSheetMV::activities() const
{
    QVariantList list;
    if (!m_controller)
        return list;
    for (const ActivityController::Activity &activity : m_controller->activities())
        list.append(QVariantMap{{u"type"_s, activity.type}, {u"title"_s, activity.title}});
    return list;
}

void ShareSheetMV::make(const QVariantList &activityItems, const QVariant &excludedActivityTypes)
{
    if (m_controller)
        return;
    std::optional<QStringList> excluded;
    // An undefined or null value leaves excluded unset rather than making it an empty list.
    if (excludedActivityTypes.isValid() && !excludedActivityTypes.isNull())
        excluded = excludedActivityTypes.toStringList();
    m_controller.emplace(activityItems, excluded, services(qmlEngine(this)));
    for (const QVariant &item : activityItems) {
        // Only byte-array items whose bytes are PNG count, and the first one wins.
        if (item.typeId() == QMetaType::QByteArray && isPngData(item.toByteArray())) {
            m_preview = QUrl(u"data:image/png;base64,"_s + QString::fromLatin1(item.toByteArray().toBase64()));
            break;
        }
    }
    Q_EMIT madeChanged();
}

void ShareSheetMV::perform(const QString &type)
{
    // A non-empty m_running means an activity is still in flight.
    if (!m_controller || !m_running.isEmpty())
        return;
    run(type);
}

void ShareSheetMV::setServices(QQmlEngine *engine, ActivityController::Services services)
{
    if (!engine)
        return;
    if (EngineShareServices *kept = servicesOf(engine))
        kept->services = std::move(services);
    else
        new EngineShareServices(engine, std::move(services));
}

ActivityController::Services ShareSheetMV::services(QQmlEngine *engine)
{
    if (const EngineShareServices *kept = servicesOf(engine))
        return kept->services;
    return ActivityController::Services::system();
}

QCoro::Task<> ShareSheetMV::run(QString type)
{
    // The sheet may be destroyed while perform() is awaited, so self is checked before any member
    // is touched again.
    QPointer self(this);
    setErrorText({});
    setRunning(type);
    QString failure;
    try {
        co_await m_controller->perform(type);
    } catch (const std::exception &error) {
        failure = describeError(error);
    }
    if (!self)
        co_return;
    setRunning({});
    // An empty failure clears the error text and reports the activity as completed.
    setErrorText(failure);
    Q_EMIT finished(type, failure.isEmpty(), failure);
}

void ShareSheetMV::setRunning(const QString &type)
{
    if (m_running == type)
        return;
    m_running = type;
    Q_EMIT runningActivityChanged();
}

void ShareSheetMV::setErrorText(const QString &text)
{
    if (m_errorText == text)
        return;
    m_errorText = text;
    Q_EMIT errorTextChanged();
}
