#pragma once

#include "Platform/Errors/ServiceError.h"
#include "Platform/Photos/PhotoLibrary.h"

#include <QList>

#include <optional>

/// A photo library for tests: keeps the added images and answers "fake-photo-<n>", or throws
/// `failWith`. GUI thread only.
class FakePhotoLibrary final : public PhotoLibrary
{
public:
    std::optional<QString> failWith;
    QList<QImage> added;

    QCoro::Task<QString> addImage(QImage image) override
    {
        if (failWith)
            throw ServiceError(*failWith, QStringLiteral("photos"));
        added.append(image);
        co_return QStringLiteral("fake-photo-%1").arg(added.size());
    }
};
