#pragma once

#include <QString>

/// Facts about the device the app runs on, read from the running system.
struct DeviceInfo
{
    /// The kind of device ("Desktop" on a computer).
    QString model;
    /// The machine's name as its owner set it.
    QString name;
    /// The operating system's name ("Debian GNU/Linux").
    QString systemName;
    /// The operating system's version ("12").
    QString systemVersion;

    /// Reads the facts now.
    [[nodiscard]] static DeviceInfo current();
};
