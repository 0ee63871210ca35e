/*
 * Runs picked photos into the album one at a time. choose queues them and startNext refuses or
 * starts each one. loadSelectedItem loads and decodes the photo and opens the crop view, and
 * setCroppedImage hands the square to addPicture, which waits for the photo's analysis, scales the
 * square and adds it. Each import bumps m_import, and after every suspension each coroutine checks
 * that the page still exists and its import is still current. endImport clears the selection and
 * starts the next queued photo, and m_running is mirrored into the album's importing flag.
 */
#include "AlbumCreation/NewPetPicturesViewMV.h"

#include "AlbumCreation/AlbumBuilderModel.h"
#include "AlbumCreation/AlbumCreationLog.h"
#include "AlbumCreation/PickedPhoto.h"
#include "Platform/Errors/ServiceError.h"
#include "Platform/Photos/LocalPhotoItemLoader.h"

#include <QtConcurrent>

#include <QCoroFuture>

using namespace Qt::StringLiterals;

namespace {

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
    // The preparing indicator appears only if a load outlasts PreparingDelay, so quick loads never
    // flash it.
    m_preparingDelay.setSingleShot(true);
    m_preparingDelay.setInterval(PreparingDelay);
    connect(&m_preparingDelay, &QTimer::timeout, this, [this] { setPreparingPhoto(true); });
}

NewPetPicturesViewMV::~NewPetPicturesViewMV()
{
    // A page destroyed mid-import would otherwise leave the album importing and block further
    // picks.
    if (m_album && m_running)
        m_album->setImporting(false);
}

void NewPetPicturesViewMV::setParts(std::shared_ptr<const PhotoItemLoader> loader,
                                    std::shared_ptr<const ImageAnalyzerService> analyzer)
{
    // Replaces the loader and analyzer for later imports; a running load keeps its own reference
    // to the loader.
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
        connect(m_album, &AlbumBuilderModel::importingChanged, this, &NewPetPicturesViewMV::canAddPhotosChanged);
    }
    Q_EMIT albumChanged();
    Q_EMIT canAddPhotosChanged();
}

bool NewPetPicturesViewMV::canAddPhotos() const
{
    return m_album && !m_album->locked() && m_album->count() < MaximumImages;
}

bool NewPetPicturesViewMV::canPick() const
{
    return canAddPhotos() && !m_album->importing();
}

QString NewPetPicturesViewMV::addPhotosText() const
{
    return tr("Add photos");
}

void NewPetPicturesViewMV::setPickRefused(bool refused)
{
    if (m_pickRefused == refused)
        return;
    m_pickRefused = refused;
    Q_EMIT pickRefusedChanged();
}

QString NewPetPicturesViewMV::pickRefusedTitle() const
{
    return tr("Photo not added");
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
    // Locked albums and stored photos open no options, since neither can be deleted then.
    if (!m_album || m_album->locked() || m_album->isStored(identifier))
        return;
    // An empty identifier becomes none, so deleteChosenPicture then deletes nothing.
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
    if (!m_album)
        return;
    // Picks made during an import wait in order; only an idle page starts the next one here.
    m_waiting.append(item);
    if (!m_running)
        startNext();
}

void NewPetPicturesViewMV::startNext()
{
    while (!m_waiting.isEmpty() && m_album) {
        const PhotosPickerItem item = m_waiting.takeFirst();
        // A refused photo is dropped and the loop tries the next queued one, raising an alert for
        // each refusal.
        if (m_album->locked()) {
            refuse(tr("The album is being saved, so no photo can be added now."));
            continue;
        }
        if (m_album->count() >= MaximumImages) {
            refuse(tr("An album holds at most %1 photos.").arg(MaximumImages));
            continue;
        }
        m_running = true;
        m_selectedItem = item;
        setPreparing(true);
        // The photo before may still be analysed; this one is decoded only once it is done, so
        // that no two photos are held at full resolution at once.
        loadSelectedItem(item, ++m_import, m_analysis);
        // The first acceptable photo starts and the loop stops; the rest wait for endImport.
        break;
    }
    // Runs even when the queue held only refused photos, so the importing flag stays accurate.
    updateImporting();
}

void NewPetPicturesViewMV::endImport()
{
    setPreparing(false);
    m_running = false;
    m_awaitingCrop = false;
    m_selectedItem = std::nullopt;
    releasePhoto();
    // Calling startNext last chains the queue: each finished, refused or cancelled import starts
    // the next waiting photo.
    startNext();
}

void NewPetPicturesViewMV::refuse(const QString &message)
{
    // The message first: the alert takes its texts when it is presented.
    m_pickRefusedMessage = message;
    Q_EMIT pickRefusedMessageChanged();
    m_pickRefused = true;
    Q_EMIT pickRefusedChanged();
}

void NewPetPicturesViewMV::updateImporting()
{
    if (m_album)
        m_album->setImporting(m_running);
}

QCoro::Task<> NewPetPicturesViewMV::loadSelectedItem(PhotosPickerItem item, quint64 import,
                                                     QFuture<ImageAnalysis> previous)
{
    QPointer self(this);
    try {
        // A default-constructed future is not valid and is not waited on.
        if (previous.isValid() && !previous.isFinished()) {
            co_await previous;
            if (!self)
                co_return;
        }
        // A local copy keeps the loader alive through the await even if setParts replaces it.
        const std::shared_ptr<const PhotoItemLoader> loader = m_loader;
        std::optional<QByteArray> data = co_await loader->loadData(item);
        // Stops when the page is gone or another import has begun since this one.
        if (!self || import != m_import)
            co_return;
        // With no data, the import ends quietly and the queue moves on.
        if (!data) {
            endImport();
            co_return;
        }
        PickedPhoto picked = co_await QtConcurrent::run(&PickedPhoto::decode, m_decoder, std::move(*data));
        // The encoded bytes are released as soon as the decode is done.
        data.reset();
        if (!self || import != m_import)
            co_return;
        if (!m_album || m_album->locked()) {
            endImport();
            co_return;
        }
        // A photo already in the album is not added twice: showFullNotice is set and the import
        // ends.
        if (item.itemIdentifier && m_album->containsIdentifier(*item.itemIdentifier)) {
            setShowFullNotice(true);
            endImport();
            co_return;
        }
        m_photo = std::move(picked.photo);
        m_preview = std::move(picked.preview);
        Q_EMIT originalImageChanged();
        // The photo as picked is analysed while the user crops it.
        m_analysis = m_analyzer->start(m_photo.bitmap);
        m_awaitingCrop = true;
        setPreparing(false);
        // The import now waits on the crop view: a square goes to setCroppedImage, and closing
        // without one goes to setShowCropView.
        setShowCropView(true);
    } catch (const std::exception &error) {
        // An unreadable or undecodable photo opens nothing.
        qCWarning(lcAlbumCreation).noquote() << u"A chosen photo could not be loaded:"_s << describeError(error);
        // Only the current import ends here; a stale failure leaves the newer one running.
        if (self && import == m_import)
            endImport();
    }
}

void NewPetPicturesViewMV::setPreparing(bool preparing)
{
    // true only arms the timer, and preparingPhoto turns on when it fires; false stops the timer
    // and clears the flag at once.
    if (preparing) {
        m_preparingDelay.start();
        return;
    }
    m_preparingDelay.stop();
    setPreparingPhoto(false);
}

void NewPetPicturesViewMV::setPreparingPhoto(bool preparing)
{
    if (m_preparingPhoto == preparing)
        return;
    m_preparingPhoto = preparing;
    Q_EMIT preparingPhotoChanged();
}

void NewPetPicturesViewMV::setShowCropView(bool show)
{
    if (m_showCropView == show)
        return;
    m_showCropView = show;
    Q_EMIT showCropViewChanged();
    if (!show && m_awaitingCrop)
        endImport(); // closed without a crop: cancelled
}

void NewPetPicturesViewMV::setCroppedImage(const QImage &image)
{
    // A null image over a null one changes nothing and emits nothing.
    if (m_croppedImage.isNull() && image.isNull())
        return;
    m_croppedImage = image;
    Q_EMIT croppedImageChanged();
    // A null square from a failed crop is recorded but adds nothing, and the import keeps waiting
    // on the crop view.
    if (image.isNull() || !m_awaitingCrop || !m_selectedItem)
        return;
    m_awaitingCrop = false;
    // The crop screen is closing: the page keeps no full-resolution copy of the photo beyond it.
    releasePhoto();
    addPicture(*m_selectedItem, m_analysis, image, m_import);
}

QCoro::Task<> NewPetPicturesViewMV::addPicture(PhotosPickerItem item, QFuture<ImageAnalysis> analysis,
                                               QImage croppedImage, quint64 import)
{
    QPointer self(this);
    try {
        // A photo without an identifier is not added, but its import still ends below.
        if (item.itemIdentifier) {
            // Waits for the analysis started when the photo opened; that future never holds an
            // error.
            const ImageAnalysis found = co_await analysis;
            if (!self)
                co_return;
            // Scaling runs on a worker thread so that a full-resolution square never stalls the
            // GUI.
            const QImage kept = co_await QtConcurrent::run(&scalePhoto, std::move(croppedImage));
            if (!self)
                co_return;
            // Reading the album, measuring the distances and adding the photo happen in this one
            // step on the GUI thread: no delete can fall in between.
            if (m_album && !m_album->locked() && m_album->count() < MaximumImages)
                m_album->addPhoto(AlbumPhotoItem{item, kept, found.featurePrint, found.animal});
        }
    } catch (const std::exception &error) {
        // addPhoto throws when a distance cannot be computed; the photo is then not added, and the
        // import still ends.
        qCWarning(lcAlbumCreation).noquote() << u"A cropped photo could not be added:"_s << describeError(error);
    }
    if (!self || import != m_import)
        co_return;
    resetSelection();
    endImport();
}

void NewPetPicturesViewMV::resetSelection()
{
    m_selectedItem = std::nullopt;
    releasePhoto();
    if (m_croppedImage.isNull())
        return;
    PickedPhoto::releaseOffThread(m_croppedImage);
    Q_EMIT croppedImageChanged();
}

void NewPetPicturesViewMV::releasePhoto()
{
    if (m_photo.bitmap.isNull() && m_preview.isNull())
        return;
    PickedPhoto::releaseOffThread(m_photo.bitmap);
    m_photo = {};
    m_preview = {};
    Q_EMIT originalImageChanged();
}

QImage NewPetPicturesViewMV::scaledForAlbum(const QImage &crop)
{
    if (crop.isNull())
        return {};
    // IgnoreAspectRatio keeps a square crop undistorted; any other shape is stretched to a
    // KeptSide square.
    return crop.scaled(KeptSide, KeptSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

AlbumBuilderModel *NewPetPicturesViewMV::album() const
{
    return m_album;
}
