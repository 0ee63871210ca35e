/*
 * Turns a JSON configuration object into the byte values that remote-configuration values are kept
 * as. Each key with a non-null value yields exactly one entry, so a null key stays absent and its
 * lookup falls through to the defaults.
 */
#include "Platform/Cloud/RemoteConfig/RemoteConfigClient.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>

using namespace Qt::StringLiterals;

namespace Cloud {

QHash<QString, QByteArray> configurationEntries(const QJsonObject &object)
{
    QHash<QString, QByteArray> entries;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QJsonValue value = it.value();
        switch (value.type()) {
        case QJsonValue::String:
            entries.insert(it.key(), value.toString().toUtf8());
            break;
        case QJsonValue::Double:
            // 'g' with FloatingPointShortest gives the fewest digits that read back as the same
            // double, so 3.9 stays "3.9" rather than a long expansion.
            entries.insert(it.key(), QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest).toUtf8());
            break;
        case QJsonValue::Bool:
            entries.insert(it.key(), value.toBool() ? "true" : "false");
            break;
        case QJsonValue::Array:
            // Nested arrays and objects keep their compact JSON text, e.g. [1, 2] becomes "[1,2]".
            entries.insert(it.key(), QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
            break;
        case QJsonValue::Object:
            entries.insert(it.key(), QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
            break;
        case QJsonValue::Null:
        case QJsonValue::Undefined:
            break;
        }
    }
    return entries;
}

} // namespace Cloud
