// Reads arbitrary bytes the three ways remote configuration meets outside text: as one value's
// bytes (text, number, count, flag), as a defaults file or template (a JSON object flattened into
// values), and as the client's kept values across launches. Every value a configuration object
// holds must read back as what it said.

#include "FuzzSupport.h"

#include "Platform/Cloud/RemoteConfig/LocalRemoteConfigClient.h"
#include "Platform/Errors/ServiceError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cmath>

using namespace Qt::StringLiterals;
using Cloud::RemoteConfigValue;

namespace {

class NoTemplate : public Cloud::RemoteConfigTemplateSource
{
public:
    QCoro::Task<QJsonObject> fetchTemplate() override
    {
        throw ServiceError(u"No template here."_s, u"remoteconfig"_s);
        co_return {};
    }
};

NoTemplate source;

/// A folder for one input's kept values, in memory where the system has it, as the values are
/// written for every input; removed with the input (libFuzzer ends without running destructors).
QString folderTemplate()
{
    return (QFileInfo(u"/dev/shm"_s).isDir() ? u"/dev/shm"_s : QDir::tempPath()) + u"/brivel-fuzz-XXXXXX"_s;
}

void readValue(const RemoteConfigValue &value)
{
    const auto text = value.stringValue();
    const double number = value.numberValue();
    const qint64 count = value.integerValue();
    const bool flag = value.boolValue();
    if (!text) {
        FUZZ_CHECK(number == 0 && count == 0 && !flag);
        return;
    }
    if (std::isnan(number))
        FUZZ_CHECK(count == 0);
}

/// The value of `key` as a defaults file or template gave it.
void checkConfigured(const RemoteConfigValue &value, const QJsonValue &json)
{
    readValue(value);
    switch (json.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined: FUZZ_CHECK(value.source() == Cloud::RemoteConfigSource::Static); return;
    case QJsonValue::Bool: FUZZ_CHECK(value.boolValue() == json.toBool()); break;
    case QJsonValue::Double: {
        const double expected = json.toDouble();
        const double number = value.numberValue();
        FUZZ_CHECK(number == expected || (std::isnan(number) && std::isnan(expected)));
        break;
    }
    case QJsonValue::String:
        // A lone surrogate ("\ud800") has no UTF-8 form; the stored text has a replacement there.
        if (json.toString().isValidUtf16())
            FUZZ_CHECK(value.stringValue() == json.toString());
        break;
    case QJsonValue::Array:
    case QJsonValue::Object: {
        const QJsonDocument again = QJsonDocument::fromJson(value.dataValue());
        FUZZ_CHECK(json.isArray() ? again.array() == json.toArray() : again.object() == json.toObject());
        break;
    }
    }
    FUZZ_CHECK(value.source() == Cloud::RemoteConfigSource::Default);
}

const QStringList appKeys = {u"model_flavor"_s, u"request_training_per_week"_s, u"request_generation_per_week"_s,
                             u"album_minimum_images"_s, u"version_number_in_review"_s};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***argv)
{
    makeFuzzApplication((*argv)[0]);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QTemporaryDir stateFolder(folderTemplate());
    FUZZ_CHECK(stateFolder.isValid());
    readValue(RemoteConfigValue(bytes, Cloud::RemoteConfigSource::Remote));

    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (document.isObject()) {
        const QJsonObject object = document.object();
        // The client reads from its state folder when made; nothing is kept there here.
        Cloud::LocalRemoteConfigClient client(stateFolder.filePath(u"none"_s), source, u":/none"_s);
        client.setDefaults(object);
        for (auto it = object.begin(); it != object.end(); ++it)
            checkConfigured(client.configValue(it.key()), it.value());
        for (const QString &key : appKeys)
            checkConfigured(client.configValue(key), object.value(key));
    }

    // The same bytes as the values kept from an earlier launch.
    const QString kept = stateFolder.path();
    {
        QFile file(QDir(kept).filePath(u"activated.json"_s));
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size());
    }
    const Cloud::LocalRemoteConfigClient client(kept, source, u":/none"_s);
    for (const QString &key : appKeys)
        readValue(client.configValue(key));
    if (document.isObject()) {
        for (const QString &key : document.object().keys())
            readValue(client.configValue(key));
    }
    return 0;
}
