#pragma once

#include <QDateTime>

#include <optional>

/// How long and how far the pasteboard offers its items.
struct PasteboardOptions
{
    /// When the items are removed; never when absent.
    std::optional<QDateTime> expirationDate;
    /// Kept to this device, never offered to the user's other devices.
    bool localOnly = false;

    /// For an item another app reads at once: local to this device, removed after five minutes.
    [[nodiscard]] static PasteboardOptions handOver()
    {
        return {QDateTime::currentDateTimeUtc().addSecs(5 * 60), true};
    }

    friend bool operator==(const PasteboardOptions &, const PasteboardOptions &) = default;
};
