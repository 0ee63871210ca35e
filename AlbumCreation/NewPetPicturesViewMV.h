#pragma once

#include "AlbumCreation/ImageAnalyzerService.h"
#include "Platform/Photos/PhotoDecoder.h"
#include "Platform/Photos/PhotosPickerItem.h"

#include <QFuture>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <memory>
#include <optional>

class AlbumBuilderModel;
class PhotoItemLoader;
Q_MOC_INCLUDE("AlbumCreation/AlbumBuilderModel.h")

/// The pictures page's state and the import of chosen photos into the album. It belongs to the
/// flow, not to the page on screen, so an import that is under way when the user steps back
/// still ends in the album.
///
/// An import runs from the pick until its photo is in the album, is refused or its crop is
/// cancelled; the add button and Done are off all that time. A photo already in the album (same
/// picker identifier) opens the notice instead of the crop. Any other is decoded and made ready
/// for the crop screen off the GUI thread (one full-resolution copy, as stored, with an upright
/// preview); its analysis starts beside the crop; once cropped, the square is scaled to
/// 1024 x 1024 off the GUI thread, and then its similarity distances and the photo itself join
/// the album in one step. The full photo is let go as the crop closes, whichever way. Photos
/// picked meanwhile wait in order behind it; one that no longer fits (the album is full or being
/// saved) is refused with the "Photo not added" alert. Also the delete of a photo through the
/// options.
class NewPetPicturesViewMV : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by NewPetViewMV")
    /// The album the photos go into.
    Q_PROPERTY(AlbumBuilderModel *album READ album WRITE setAlbum NOTIFY albumChanged)
    /// The photo being imported, as stored in its file at full resolution, for the crop screen;
    /// a null image before the crop opens and once it has closed.
    Q_PROPERTY(QImage originalImage READ originalImage NOTIFY originalImageChanged)
    /// The QImageIOHandler::Transformations that show `originalImage` upright.
    Q_PROPERTY(int originalTransformation READ originalTransformation NOTIFY originalImageChanged)
    /// `originalImage` upright, at most 2048 pixels a side: what the crop screen draws.
    Q_PROPERTY(QImage previewImage READ previewImage NOTIFY originalImageChanged)
    /// The square crop; the crop screen sets it, which starts adding the photo.
    Q_PROPERTY(QImage croppedImage READ croppedImage WRITE setCroppedImage NOTIFY croppedImageChanged)
    /// True while the crop screen is to be shown; it sets it back to false when it closes, and a
    /// close without a crop cancels the import.
    Q_PROPERTY(bool showCropView READ showCropView WRITE setShowCropView NOTIFY showCropViewChanged)
    /// True while the notice panel is to be shown; its sheet sets it back to false on closing.
    Q_PROPERTY(bool showFullNotice READ showFullNotice WRITE setShowFullNotice NOTIFY showFullNoticeChanged)
    /// True while the options of a photo are to be shown.
    Q_PROPERTY(bool isOptionsPresented READ isOptionsPresented WRITE setOptionsPresented NOTIFY optionsChanged)
    /// True while the album holds fewer than `MaximumImages` photos and is not locked: the add
    /// button is shown.
    Q_PROPERTY(bool canAddPhotos READ canAddPhotos NOTIFY canAddPhotosChanged)
    /// True while the add button can be tapped: photos can be added and none is being imported.
    Q_PROPERTY(bool canPick READ canPick NOTIFY canAddPhotosChanged)
    /// The add button's label (the English text of "add_photos").
    Q_PROPERTY(QString addPhotosText READ addPhotosText CONSTANT)
    /// True while the "Photo not added" alert is to be shown; the alert sets it back to false.
    Q_PROPERTY(bool pickRefused READ pickRefused WRITE setPickRefused NOTIFY pickRefusedChanged)
    Q_PROPERTY(QString pickRefusedTitle READ pickRefusedTitle CONSTANT)
    /// Why the last refused photo was not added.
    Q_PROPERTY(QString pickRefusedMessage READ pickRefusedMessage NOTIFY pickRefusedMessageChanged)
    /// True while a picked photo is still on its way to its crop (read, decoded, waiting for the
    /// photo before it), once that has taken `PreparingDelay` milliseconds; false again as the
    /// crop opens or the pick is dropped (unreadable, not a picture, already in the album). The
    /// page shows its busy indicator meanwhile; a quick pick never sets it.
    Q_PROPERTY(bool preparingPhoto READ preparingPhoto NOTIFY preparingPhotoChanged)

public:
    static constexpr int MaximumImages = 8;
    /// The side of the kept image, in pixels.
    static constexpr int KeptSide = 1024;
    /// How long a pick is on its way before `preparingPhoto` turns true, in milliseconds.
    static constexpr int PreparingDelay = 300;

    /// Reads photos from their files and analyses them with the app's own analyser.
    explicit NewPetPicturesViewMV(QObject *parent = nullptr);
    ~NewPetPicturesViewMV() override;

    /// Replaces the photo loader and the analyser (tests).
    void setParts(std::shared_ptr<const PhotoItemLoader> loader, std::shared_ptr<const ImageAnalyzerService> analyzer);

    [[nodiscard]] AlbumBuilderModel *album() const;
    void setAlbum(AlbumBuilderModel *album);
    [[nodiscard]] QImage originalImage() const { return m_photo.bitmap; }
    [[nodiscard]] int originalTransformation() const { return int(m_photo.transformation); }
    [[nodiscard]] QImage previewImage() const { return m_preview; }
    [[nodiscard]] QImage croppedImage() const { return m_croppedImage; }
    void setCroppedImage(const QImage &image);
    [[nodiscard]] bool showCropView() const { return m_showCropView; }
    void setShowCropView(bool show);
    [[nodiscard]] bool showFullNotice() const { return m_showFullNotice; }
    void setShowFullNotice(bool show);
    [[nodiscard]] bool isOptionsPresented() const { return m_optionsPresented; }
    void setOptionsPresented(bool presented);
    [[nodiscard]] bool canAddPhotos() const;
    [[nodiscard]] bool canPick() const;
    [[nodiscard]] QString addPhotosText() const;
    [[nodiscard]] bool pickRefused() const { return m_pickRefused; }
    void setPickRefused(bool refused);
    [[nodiscard]] QString pickRefusedTitle() const;
    [[nodiscard]] QString pickRefusedMessage() const { return m_pickRefusedMessage; }
    [[nodiscard]] bool preparingPhoto() const { return m_preparingPhoto; }

    /// The picker's choice of a photo (a new selection): imported now, or after those before it.
    Q_INVOKABLE void choose(const PhotosPickerItem &item);
    /// Toggles the notice panel (the notice link).
    Q_INVOKABLE void toggleNotice() { setShowFullNotice(!m_showFullNotice); }
    /// Opens the options for the photo with this picker identifier (empty: none); a stored
    /// photo has none.
    Q_INVOKABLE void showOptions(const QString &identifier);
    /// The options' "Delete picture": deletes the photo the options were opened for.
    Q_INVOKABLE void deleteChosenPicture();

    /// The crop as kept in the album: stretched over 1024 x 1024 pixels.
    [[nodiscard]] static QImage scaledForAlbum(const QImage &crop);

Q_SIGNALS:
    void albumChanged();
    void originalImageChanged();
    void croppedImageChanged();
    void showCropViewChanged();
    void showFullNoticeChanged();
    void optionsChanged();
    void canAddPhotosChanged();
    void pickRefusedChanged();
    void pickRefusedMessageChanged();
    void preparingPhotoChanged();

private:
    void startNext();
    void endImport();
    void refuse(const QString &message);
    QCoro::Task<> loadSelectedItem(PhotosPickerItem item, quint64 import, QFuture<ImageAnalysis> previous);
    QCoro::Task<> addPicture(PhotosPickerItem item, QFuture<ImageAnalysis> analysis, QImage croppedImage,
                             quint64 import);
    void resetSelection();
    void releasePhoto();
    void updateImporting();
    void setPreparing(bool preparing);
    void setPreparingPhoto(bool preparing);

    QPointer<AlbumBuilderModel> m_album;
    std::shared_ptr<const PhotoItemLoader> m_loader;
    std::shared_ptr<const ImageAnalyzerService> m_analyzer;
    PhotoDecoder m_decoder;

    QList<PhotosPickerItem> m_waiting; // picked while another photo was being imported, in order
    bool m_running = false;            // an import is under way
    quint64 m_import = 0;              // the import under way
    bool m_awaitingCrop = false;       // its crop screen is open
    std::optional<PhotosPickerItem> m_selectedItem;
    DecodedPhoto m_photo; // as picked, the bitmap as stored: the one full-resolution copy
    QImage m_preview;
    QFuture<ImageAnalysis> m_analysis; // of the photo being imported (or the last one)
    QImage m_croppedImage;

    bool m_showCropView = false;
    bool m_showFullNotice = false;
    bool m_optionsPresented = false;
    std::optional<QString> m_optionsIdentifier;
    bool m_pickRefused = false;
    QString m_pickRefusedMessage;
    QTimer m_preparingDelay; // from a pick's start; its time-out sets `preparingPhoto`
    bool m_preparingPhoto = false;
};
