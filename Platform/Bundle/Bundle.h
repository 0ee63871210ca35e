#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

/// The app's bundle: its identifier and its information dictionary (the embedded Info resource).
/// Cheap to copy; copies share one set of once-computed values.
class Bundle
{
public:
    /// A bundle with the given identifier (absent: none) and information dictionary.
    Bundle(std::optional<QString> identifier = std::nullopt, QVariantMap info = {});

    /// Reads an Info resource (a JSON object; "CFBundleIdentifier" gives the identifier).
    /// A missing or unreadable file gives a bundle without identifier and with no dictionary.
    [[nodiscard]] static Bundle fromInfoFile(const QString &path);

    /// The running app's bundle. Defaults to the embedded ":/Info.json"; the entry point of a
    /// process (the app, a test) may install another with setMain() before anything reads it.
    [[nodiscard]] static Bundle main();
    static void setMain(Bundle bundle);

    /// The bundle identifier; absent when the bundle has none.
    [[nodiscard]] const std::optional<QString> &identifier() const { return m_identifier; }
    /// The information dictionary; absent when the bundle has none.
    [[nodiscard]] const std::optional<QVariantMap> &info() const { return m_info; }

    /// The text value of `key` in the information dictionary; empty when there is no dictionary,
    /// the key is missing or its value is not a text.
    [[nodiscard]] QString infoString(const QString &key) const;

    /// Computes `make()` once per bundle (shared by copies) and keeps it; thread-safe.
    [[nodiscard]] QVariant computedOnce(const QString &name, const std::function<QVariant()> &make) const;

private:
    struct Cache;
    std::optional<QString> m_identifier;
    std::optional<QVariantMap> m_info;
    std::shared_ptr<Cache> m_cache;
};
