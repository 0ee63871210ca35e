#pragma once

#include "AlbumCreation/ImageAnalyzerService.h"
#include "Platform/Photos/PhotoDecoder.h"
#include "Platform/Photos/PhotosPickerItem.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class AlbumBuilderModel;
class PhotoItemLoader;
Q_MOC_INCLUDE("AlbumCreation/AlbumBuilderModel.h")

/// The pictures page: brings a photo chosen in the picker into the album. A photo already in the
/// album (same picker identifier) opens the notice instead; any other goes to the square crop;
/// once cropped, the photo as picked is analysed and the crop scaled to 1024 x 1024 off the GUI
/// thread, and then its similarity distances and the photo itself join the album in one step.
/// One photo is imported at a time: a photo chosen while another is being added waits for it,
/// and is dropped when the album is full by then. Also the delete of a photo through the options.
class NewPetPicturesViewMV : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    /// The album the photos go into.
    Q_PROPERTY(AlbumBuilderModel *album READ album WRITE setAlbum NOTIFY albumChanged)
    /// The chosen photo, upright, for the crop screen; a null image when none is chosen.
    Q_PROPERTY(QImage originalImage READ originalImage NOTIFY originalImageChanged)
    /// The square crop; the crop screen sets it, which starts adding the photo.
    Q_PROPERTY(QImage croppedImage READ croppedImage WRITE setCroppedImage NOTIFY croppedImageChanged)
    /// True while the crop screen is to be shown; it sets it back to false when it closes.
    Q_PROPERTY(bool showCropView READ showCropView WRITE setShowCropView NOTIFY showCropViewChanged)
    /// True while the notice panel is to be shown; its sheet sets it back to false on closing.
    Q_PROPERTY(bool showFullNotice READ showFullNotice WRITE setShowFullNotice NOTIFY showFullNoticeChanged)
    /// True while the options of a photo are to be shown.
    Q_PROPERTY(bool isOptionsPresented READ isOptionsPresented WRITE setOptionsPresented NOTIFY optionsChanged)
    /// The picker identifier of the photo the options act on; empty when none.
    Q_PROPERTY(QString optionsIdentifier READ optionsIdentifier NOTIFY optionsChanged)
    /// The photo count at which no more photos are offered (8).
    Q_PROPERTY(int maximumImages READ maximumImages CONSTANT)
    /// True while the album holds fewer than `maximumImages` photos and is not locked.
    Q_PROPERTY(bool canAddPhotos READ canAddPhotos NOTIFY canAddPhotosChanged)
    /// The add button's label (the English text of "add_photos").
    Q_PROPERTY(QString addPhotosText READ addPhotosText CONSTANT)

public:
    static constexpr int MaximumImages = 8;
    /// The side of the kept image, in pixels.
    static constexpr int KeptSide = 1024;

    /// Reads photos from their files and analyses them with the app's own analyser.
    explicit NewPetPicturesViewMV(QObject *parent = nullptr);
    ~NewPetPicturesViewMV() override;

    /// Replaces the photo loader and the analyser (tests).
    void setParts(std::shared_ptr<const PhotoItemLoader> loader, std::shared_ptr<const ImageAnalyzerService> analyzer);

    [[nodiscard]] AlbumBuilderModel *album() const;
    void setAlbum(AlbumBuilderModel *album);
    [[nodiscard]] QImage originalImage() const { return m_originalImage; }
    [[nodiscard]] QImage croppedImage() const { return m_croppedImage; }
    void setCroppedImage(const QImage &image);
    [[nodiscard]] bool showCropView() const { return m_showCropView; }
    void setShowCropView(bool show);
    [[nodiscard]] bool showFullNotice() const { return m_showFullNotice; }
    void setShowFullNotice(bool show);
    [[nodiscard]] bool isOptionsPresented() const { return m_optionsPresented; }
    void setOptionsPresented(bool presented);
    [[nodiscard]] QString optionsIdentifier() const { return m_optionsIdentifier.value_or(QString()); }
    [[nodiscard]] int maximumImages() const { return MaximumImages; }
    [[nodiscard]] bool canAddPhotos() const;
    [[nodiscard]] QString addPhotosText() const;
    /// True from a crop's arrival until its photo is in the album (or refused).
    [[nodiscard]] bool isAdding() const { return m_adding; }

    /// The picker's choice of a photo (a new selection).
    Q_INVOKABLE void choose(const PhotosPickerItem &item);
    /// Toggles the notice panel (the notice link).
    Q_INVOKABLE void toggleNotice() { setShowFullNotice(!m_showFullNotice); }
    /// Opens the options for the photo with this picker identifier (empty: none).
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

private:
    void loadNext();
    QCoro::Task<> loadSelectedItem(PhotosPickerItem item, quint64 turn);
    QCoro::Task<> addPicture(PhotosPickerItem item, QImage pickedImage, QImage croppedImage);
    void resetSelection();
    void setOriginalImage(const QImage &image);
    void setAdding(bool adding);

    QPointer<AlbumBuilderModel> m_album;
    std::shared_ptr<const PhotoItemLoader> m_loader;
    std::shared_ptr<const ImageAnalyzerService> m_analyzer;
    PhotoDecoder m_decoder;

    std::optional<PhotosPickerItem> m_selectedItem;
    std::optional<DecodedPhoto> m_selectedPhoto; // as picked: the bitmap as stored
    QImage m_originalImage;                      // the same photo upright, for the crop
    QImage m_croppedImage;
    bool m_showCropView = false;
    bool m_showFullNotice = false;
    bool m_optionsPresented = false;
    std::optional<QString> m_optionsIdentifier;

    bool m_adding = false;
    std::optional<PhotosPickerItem> m_waiting; // chosen while a photo was being added
    quint64 m_turn = 0;                        // the latest choice being loaded
};
