#pragma once

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <chrono>

/// Writes the local back end's settings file under `cloudFolder` (its "backend" folder): how long
/// a training and a generation stay pending, and how many images a generation makes. The back end
/// reads it when it starts. False when the file could not be written.
inline bool writeBackendSettings(const QString &cloudFolder, std::chrono::milliseconds trainingDelay,
                                 std::chrono::milliseconds generationDelay, int imagesPerGeneration)
{
    using namespace Qt::StringLiterals;
    const QString folder = cloudFolder + u"/backend"_s;
    if (!QDir().mkpath(folder))
        return false;
    QFile settings(folder + u"/backend_settings.json"_s);
    if (!settings.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QJsonObject values{{u"training_delay_ms"_s, qint64(trainingDelay.count())},
                             {u"generation_delay_ms"_s, qint64(generationDelay.count())},
                             {u"images_per_generation"_s, imagesPerGeneration}};
    return settings.write(QJsonDocument(values).toJson()) > 0 && settings.flush();
}
