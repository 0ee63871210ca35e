#pragma once

#include <QString>

#include <optional>

/// Stand-in of the TikTok share kit's answer to a share request.
struct TikTokShareResponse
{
    /// The kit's codes; 0 is success.
    enum ErrorCode {
        success = 0,
        common = -1,
        cancelled = -2,
        sendFailed = -3,
        authDenied = -4,
        unsupported = -5
    };

    int errCode = success;
    /// The kit's message; absent when it sent none (an empty text is a message too).
    std::optional<QString> errString;

    friend bool operator==(const TikTokShareResponse &, const TikTokShareResponse &) = default;
};
