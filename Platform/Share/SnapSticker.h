#pragma once

#include <QImage>

/// Stand-in of the Snapchat kit's sticker: an image placed over the user's snap.
class SnapSticker
{
public:
    explicit SnapSticker(QImage image)
        : m_image(std::move(image))
    {}

    /// The sticker's image; may be null (the kit then refuses to send it).
    [[nodiscard]] const QImage &image() const { return m_image; }

private:
    QImage m_image;
};
