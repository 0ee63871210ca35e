#pragma once

#include <QImage>
#include <QString>

/// What the image pipeline answers for one address: the image, or why there is none.
struct ImageLoadResult
{
    /// The decoded image, upright; null on failure.
    QImage image;
    /// Why the image could not be loaded; empty on success.
    QString errorText;

    [[nodiscard]] bool succeeded() const { return !image.isNull(); }
};
