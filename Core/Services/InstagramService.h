#pragma once

/// Shares images to Instagram Stories through the pasteboard and Stories' URL scheme. No state.
class InstagramService
{
public:
    InstagramService() = default;
    virtual ~InstagramService() = default;
};
