#include "AlbumCreation/NewPetPicturesViewMV.h"

#include "AlbumCreation/AlbumBuilderModel.h"
#include "AlbumCreation/AlbumCreationLog.h"
#include "Platform/Errors/ServiceError.h"
#include "Platform/Photos/LocalPhotoItemLoader.h"

#include <QtConcurrent>

#include <qcoro/qcorofuture.h>

using namespace Qt::StringLiterals;

namespace {

DecodedPhoto decodePhoto(PhotoDecoder decoder, QByteArray data)
{
    return decoder.decode(data);
}

QImage scalePhoto(QImage crop)
{
    return NewPetPicturesViewMV::scaledForAlbum(crop);
}

} // namespace

NewPetPicturesViewMV::NewPetPicturesViewMV(QObject *parent)
    : QObject(parent)
    , m_loader(std::make_shared<LocalPhotoItemLoader>())
    , m_analyzer(std::make_shared<ImageAnalyzerService>())
{
}

NewPetPicturesViewMV::~NewPetPicturesViewMV()
{
    if (m_album && m_adding)
        m_album->setImporting(false);
}

void NewPetPicturesViewMV::setParts(std::shared_ptr<const PhotoItemLoader> loader,
                                    std::shared_ptr<const ImageAnalyzerService> analyzer)
{
    m_loader = std::move(loader);
    m_analyzer = std::move(analyzer);
}

void NewPetPicturesViewMV::setAlbum(AlbumBuilderModel *album)
{
    if (m_album == album)
        return;
    if (m_album)
        disconnect(m_album, nullptr, this, nullptr);
    m_album = album;
    if (m_album) {
        connect(m_album, &AlbumBuilderModel::countChanged, this, &NewPetPicturesViewMV::canAddPhotosChanged);
        connect(m_album, &AlbumBuilderModel::lockedChanged, this, &NewPetPicturesViewMV::canAddPhotosChanged);
    }
    Q_EMIT albumChanged();
    Q_EMIT canAddPhotosChanged();
}

bool NewPetPicturesViewMV::canAddPhotos() const
{
    return m_album && !m_album->locked() && m_album->count() < MaximumImages;
}

QString NewPetPicturesViewMV::addPhotosText() const
{
    return tr("Add photos");
}

void NewPetPicturesViewMV::setShowCropView(bool show)
{
    if (m_showCropView == show)
        return;
    m_showCropView = show;
    Q_EMIT showCropViewChanged();
}

void NewPetPicturesViewMV::setShowFullNotice(bool show)
{
    if (m_showFullNotice == show)
        return;
    m_showFullNotice = show;
    Q_EMIT showFullNoticeChanged();
}

void NewPetPicturesViewMV::setOptionsPresented(bool presented)
{
    if (m_optionsPresented == presented)
        return;
    m_optionsPresented = presented;
    Q_EMIT optionsChanged();
}

void NewPetPicturesViewMV::showOptions(const QString &identifier)
{
    if (m_album && m_album->locked())
        return;
    m_optionsIdentifier = identifier.isEmpty() ? std::nullopt : std::optional<QString>(identifier);
    m_optionsPresented = true;
    Q_EMIT optionsChanged();
}

void NewPetPicturesViewMV::deleteChosenPicture()
{
    const std::optional<QString> identifier = m_optionsIdentifier;
    m_optionsPresented = false;
    m_optionsIdentifier = std::nullopt;
    Q_EMIT optionsChanged();
    if (!identifier || !m_album || m_album->locked())
        return;
    m_album->deletePicture(*identifier);
}

void NewPetPicturesViewMV::choose(const PhotosPickerItem &item)
{
    if (m_adding) {
        // Imports never overlap: this one starts once the photo being added is in.
        m_waiting = item;
        return;
    }
    if (!canAddPhotos())
        return;
    m_selectedItem = item;
    const quint64 turn = ++m_turn;
    loadSelectedItem(item, turn);
}

void NewPetPicturesViewMV::loadNext()
{
    if (!m_waiting)
        return;
    const PhotosPickerItem next = *m_waiting;
    m_waiting = std::nullopt;
    choose(next);
}

QCoro::Task<> NewPetPicturesViewMV::loadSelectedItem(PhotosPickerItem item, quint64 turn)
{
    QPointer self(this);
    try {
        const std::shared_ptr<const PhotoItemLoader> loader = m_loader;
        const std::optional<QByteArray> data = co_await loader->loadData(item);
        if (!self || turn != m_turn || !data)
            co_return;
        const DecodedPhoto photo = co_await QtConcurrent::run(&decodePhoto, m_decoder, *data);
        if (!self || turn != m_turn)
            co_return;
        m_selectedPhoto = photo;
        setOriginalImage(photo.oriented());
        if (item.itemIdentifier && m_album && m_album->containsIdentifier(*item.itemIdentifier)) {
            setShowFullNotice(true);
            co_return;
        }
        setShowCropView(true);
    } catch (const std::exception &error) {
        // An unreadable or undecodable photo opens nothing; the selection stays as it is.
        qCWarning(lcAlbumCreation).noquote() << u"A chosen photo could not be loaded:"_s << describeError(error);
    }
}

void NewPetPicturesViewMV::setCroppedImage(const QImage &image)
{
    if (m_croppedImage.isNull() && image.isNull())
        return;
    m_croppedImage = image;
    Q_EMIT croppedImageChanged();
    if (image.isNull() || !m_selectedItem || !m_selectedPhoto || m_adding)
        return;
    addPicture(*m_selectedItem, m_selectedPhoto->bitmap, image);
}

QCoro::Task<> NewPetPicturesViewMV::addPicture(PhotosPickerItem item, QImage pickedImage, QImage croppedImage)
{
    QPointer self(this);
    setAdding(true);
    bool added = true;
    try {
        if (item.itemIdentifier && !pickedImage.isNull()) {
            const std::shared_ptr<const ImageAnalyzerService> analyzer = m_analyzer;
            const ImageAnalysis analysis = co_await analyzer->analyze(pickedImage);
            if (!self)
                co_return;
            const QImage kept = co_await QtConcurrent::run(&scalePhoto, croppedImage);
            if (!self)
                co_return;
            // Reading the album, measuring the distances and adding the photo happen in this one
            // step on the GUI thread: no delete can fall in between.
            if (m_album && m_album->count() < MaximumImages)
                m_album->addPhoto(AlbumPhotoItem{item, kept, analysis.featurePrint, analysis.animal});
        }
    } catch (const std::exception &error) {
        qCWarning(lcAlbumCreation).noquote() << u"A cropped photo could not be added:"_s << describeError(error);
        added = false;
    }
    if (!self)
        co_return;
    setAdding(false);
    if (added)
        resetSelection();
    loadNext();
}

void NewPetPicturesViewMV::resetSelection()
{
    m_selectedItem = std::nullopt;
    m_selectedPhoto = std::nullopt;
    setOriginalImage(QImage());
    setCroppedImage(QImage());
}

void NewPetPicturesViewMV::setOriginalImage(const QImage &image)
{
    if (m_originalImage.isNull() && image.isNull())
        return;
    m_originalImage = image;
    Q_EMIT originalImageChanged();
}

void NewPetPicturesViewMV::setAdding(bool adding)
{
    m_adding = adding;
    if (m_album)
        m_album->setImporting(adding);
}

QImage NewPetPicturesViewMV::scaledForAlbum(const QImage &crop)
{
    if (crop.isNull())
        return {};
    return crop.scaled(KeptSide, KeptSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

AlbumBuilderModel *NewPetPicturesViewMV::album() const
{
    return m_album;
}
