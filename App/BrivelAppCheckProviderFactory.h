#pragma once

#include "Platform/AppCheck/AppCheck.h"

/// Makes the device-attestation provider of a cloud app, or none when it cannot be made.
class BrivelAppCheckProviderFactory : public AppCheckProviderFactory
{
public:
    [[nodiscard]] std::unique_ptr<AppCheckProvider> createProvider(const CloudApp &app) override
    {
        return AppAttestProvider::create(app);
    }
};
