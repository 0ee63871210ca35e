#pragma once

#include "Core/Presentation/ScreenViewModel.h"

#include <QByteArray>
#include <QImage>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

/// The share row under the viewer: each tap logs "share" with its target's "type", then hands
/// the image to Snapchat, TikTok or Instagram through the hub's share services, or opens the
/// share sheet with the image's PNG data. Shares are fire-and-forget: each runs to its end on its
/// own, even when the viewer closes, and a failure is dropped without a message. Without an image
/// a tap does nothing at all. The taps use the hub's share services and analytics.
class ShareButtonsViewMV : public ScreenViewModel
{
    Q_OBJECT
    QML_ELEMENT
    /// The image to share (the viewer's share image); null while there is none.
    Q_PROPERTY(QImage image READ image WRITE setImage NOTIFY imageChanged)
    /// The image as PNG data, for the share sheet; empty while there is none.
    Q_PROPERTY(QByteArray imagePng READ imagePng WRITE setImagePng NOTIFY imageChanged)
    /// True while the share sheet is shown: from a tap on its button until it closes.
    Q_PROPERTY(bool shareSheetPresented READ shareSheetPresented WRITE setShareSheetPresented NOTIFY shareSheetPresentedChanged)
    /// What the share sheet hands on: the PNG data alone, or nothing without an image.
    Q_PROPERTY(QVariantList shareSheetItems READ shareSheetItems NOTIFY imageChanged)

public:
    /// The four buttons, in their order.
    enum Target {
        Snapchat,
        TikTok,
        Instagram,
        ShareSheet
    };
    Q_ENUM(Target)

    explicit ShareButtonsViewMV(QObject *parent = nullptr);
    ~ShareButtonsViewMV() override;

    [[nodiscard]] QImage image() const { return m_image; }
    void setImage(const QImage &image);
    [[nodiscard]] QByteArray imagePng() const { return m_imagePng; }
    void setImagePng(const QByteArray &png);
    [[nodiscard]] bool shareSheetPresented() const { return m_shareSheetPresented; }
    void setShareSheetPresented(bool presented);
    [[nodiscard]] QVariantList shareSheetItems() const;

    /// A tap on `target`'s button: the "share" event, then the share or the sheet.
    Q_INVOKABLE void share(ShareButtonsViewMV::Target target);

Q_SIGNALS:
    void imageChanged();
    void shareSheetPresentedChanged();

private:
    QImage m_image;
    QByteArray m_imagePng;
    bool m_shareSheetPresented = false;
};
