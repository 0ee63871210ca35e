#pragma once

#include "Core/Models/Generation.h"

#include <QDateTime>
#include <QObject>
#include <QString>

/// The texts a generation is shown with, on its card and on its screen: the status label and
/// the abbreviated creation date. QML reaches it as the `GenerationText` singleton of Brivel.Look.
class GenerationText : public QObject
{
    Q_OBJECT

public:
    explicit GenerationText(QObject *parent = nullptr);

    /// "New", "In progress", "Completed" or "Failed".
    [[nodiscard]] static QString statusLabel(Generation::Status status);
    /// The label of a status given by its text ("pending"); empty for an unknown text.
    [[nodiscard]] Q_INVOKABLE static QString statusLabel(const QString &statusText);
    /// The date of `moment` in the local time zone, in the locale's abbreviated style (month
    /// name shortened, day and year, no weekday or time: "Jan 5, 2024"); empty when invalid.
    [[nodiscard]] Q_INVOKABLE static QString abbreviatedDate(const QDateTime &moment);
};
