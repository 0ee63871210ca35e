#pragma once

/// Stand-in of the Snapchat sticker kit's API object, made once the kit is initialised.
class SnapchatApi
{
public:
    /// Initialises the kit; an API object may be made afterwards.
    static void initializeKit() { s_initialized = true; }
    [[nodiscard]] static bool isKitInitialized() { return s_initialized; }

private:
    static inline bool s_initialized = false;
};
