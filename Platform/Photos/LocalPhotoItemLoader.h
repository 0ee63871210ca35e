#pragma once

#include "Platform/Photos/PhotoItemLoader.h"

/// Reads chosen photos from local files, off the GUI thread, refusing files above a size limit.
class LocalPhotoItemLoader final : public PhotoItemLoader
{
public:
    /// Larger files are refused rather than read whole into memory (bytes).
    static constexpr qint64 DefaultMaximumBytes = 200LL * 1024 * 1024;

    explicit LocalPhotoItemLoader(qint64 maximumBytes = DefaultMaximumBytes);

    QCoro::Task<std::optional<QByteArray>> loadData(PhotosPickerItem item) const override;

    /// The read behind loadData(), for any thread: PhotoFile::read(), an empty file absent.
    /// @throws ServiceError when the file is missing, unreadable, not a regular file or larger
    /// than `maximumBytes`.
    [[nodiscard]] static std::optional<QByteArray> readFile(const QString &path, qint64 maximumBytes);

private:
    qint64 m_maximumBytes;
};
