#pragma once

#include <QJsonObject>
#include <QMutex>
#include <QString>

/// Appends one compact JSON object per line to a file; safe to call from any thread. The file is
/// owner-only; whatever stands in its place that is not a regular file of this user is set aside.
class JsonLinesSink
{
public:
    /// The file is created (with its folder, owner-only) on the first append.
    explicit JsonLinesSink(QString filePath);
    /// Writes `record` with an added "time" field (ISO 8601, UTC). Returns false when the file
    /// cannot be written.
    bool append(QJsonObject record);
    [[nodiscard]] QString filePath() const { return m_filePath; }

private:
    QString m_filePath;
    QMutex m_mutex;
};
