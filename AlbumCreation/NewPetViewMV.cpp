/*
 * Drives the new-album flow: which page is on screen, the steps between pages, and Done. The
 * constructor creates the album model, the pictures view model and the alert state as children of
 * this object, and gives the album to the pictures model. Every page move goes through setPage,
 * which also records the direction of the move. Done checks the minimum number of photos, then
 * sets the uploading state, which locks the album. It then starts the upload coroutine, which
 * writes the album document at most once and hands the photos over one at a time, skipping any
 * photo already stored.
 */
#include "AlbumCreation/NewPetViewMV.h"

#include "AlbumCreation/AlbumBuilderModel.h"
#include "AlbumCreation/AlbumCreationLog.h"
#include "AlbumCreation/NewPetPicturesViewMV.h"
#include "Core/Presentation/BrivelAlert.h"
#include "Look/BrivelAlertState.h"
#include "Core/Hub/BrivelManager.h"

#include <QQmlEngine>
#include <QTimer>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace {
constexpr int garbageCollectionDelay = 500; // ms
} // namespace

NewPetViewMV::NewPetViewMV(QObject *parent)
    : ScreenViewModel(parent)
    , m_album(new AlbumBuilderModel(this))
    , m_pictures(new NewPetPicturesViewMV(this))
    , m_alertState(new BrivelAlertState(this))
{
    m_pictures->setAlbum(m_album);
    // canFinish depends on whether the album is importing, so each change there must re-notify the
    // Done button's binding.
    connect(m_album, &AlbumBuilderModel::importingChanged, this, &NewPetViewMV::canFinishChanged);
}

NewPetViewMV::~NewPetViewMV()
{
    // The pictures grid handed the photos to QML as values, which the script engine keeps until it
    // next collects garbage; image memory alone never prompts one. Collect once the flow's items
    // (its delegates are deleted later than this) are gone, so the photos go back then.
    if (QQmlEngine *engine = qmlEngine(this))
        QTimer::singleShot(garbageCollectionDelay, engine, &QJSEngine::collectGarbage);
}

QVariantList NewPetViewMV::pages() const
{
    QVariantList list;
    // Pages reach QML as plain ints.
    for (const NewPetPage::Page page : m_pages)
        list.append(int(page));
    return list;
}

void NewPetViewMV::setPages(const QVariantList &pages)
{
    QList<NewPetPage::Page> list;
    for (const QVariant &value : pages) {
        bool ok = false;
        const int page = value.toInt(&ok);
        // A value that is not an int, or not one of the two known pages, is dropped. A list made
        // only of such values therefore ends up empty.
        if (ok && (page == NewPetPage::Name || page == NewPetPage::Pictures))
            list.append(NewPetPage::Page(page));
    }
    // An empty result keeps the old pages, so m_pages is never empty and first() in start() stays
    // valid. An unchanged list returns here without restarting the flow.
    if (list.isEmpty() || list == m_pages)
        return;
    m_pages = list;
    Q_EMIT pagesChanged();
    // A new page list restarts the flow at its first page, as a forward move.
    start();
}

bool NewPetViewMV::canFinish() const
{
    return m_currentPage == NewPetPage::Pictures && !m_isUploading && !m_album->importing();
}

void NewPetViewMV::setSignInAlertPresented(bool presented)
{
    if (m_signInAlertPresented == presented)
        return;
    m_signInAlertPresented = presented;
    Q_EMIT signInAlertPresentedChanged();
}

QString NewPetViewMV::signInAlertTitle() const
{
    return tr("Not signed in");
}

QString NewPetViewMV::signInAlertMessage() const
{
    return tr("Your account is not ready yet, so the album cannot be created. Please try again in a moment.");
}

void NewPetViewMV::start()
{
    setPage(m_pages.first(), false);
}

int NewPetViewMV::pageIndex() const
{
    // Returns -1 when the current page is not in the list, for example after setPages removed it.
    return int(m_pages.indexOf(NewPetPage::Page(m_currentPage)));
}

void NewPetViewMV::setPage(int page, bool back)
{
    // Both the page and the direction are compared, so the same page reached from the other
    // direction still emits.
    if (m_currentPage == page && m_isBack == back)
        return;
    m_isBack = back;
    m_currentPage = page;
    Q_EMIT currentPageChanged();
    // canFinish depends on the current page, so it is re-emitted with every page change.
    Q_EMIT canFinishChanged();
}

void NewPetViewMV::nextStep()
{
    if (m_isUploading)
        return;
    if (m_currentPage == NewPetPage::Name && m_album->name().isEmpty()) {
        m_alertState->raise(BrivelAlert::emptyName());
        return;
    }
    const int index = pageIndex();
    // Nothing happens on the last page, or when the current page is not in the list (index -1).
    if (index < 0 || index + 1 >= m_pages.size())
        return;
    setPage(m_pages.at(index + 1), false);
}

void NewPetViewMV::back()
{
    if (m_isUploading)
        return;
    const int index = pageIndex();
    // From the first page, or from a page missing from the list (index -1), the flow asks to close
    // instead.
    if (index > 0) {
        setPage(m_pages.at(index - 1), true);
        return;
    }
    Q_EMIT dismissRequested();
}

void NewPetViewMV::done()
{
    // canFinish already covers the page, the uploading state and any import under way; without a
    // manager, Done does nothing.
    if (!canFinish() || !manager())
        return;
    const qint64 minimum =
        manager()->albumMinimumImages();
    // For example, with a minimum of 3 and 2 photos, the alert is raised with 3 and nothing is
    // written.
    if (m_album->count() < minimum) {
        m_alertState->raise(BrivelAlert::minimumPictures(minimum));
        return;
    }
    // Set before anything is awaited: a second tap finds the flow uploading.
    setUploading(true);
    upload();
}

QCoro::Task<> NewPetViewMV::upload()
{
    // Both pointers are guarded because this object or the hub may be deleted during any co_await;
    // each resumption checks them before touching members.
    QPointer self(this);
    QPointer<BrivelManager> hub = manager();
    try {
        // With no signed-in user, the sign-in alert is shown and uploading is cleared, so Done can
        // be tapped again.
        if (!hub->signedInUserId()) {
            setSignInAlertPresented(true);
            setUploading(false);
            co_return;
        }
        AlbumBuilder builder = m_album->builder();
        // On a retry after an earlier write, the written album's id, class and name are reused, so
        // the photos go to that same album and no second document is written.
        if (m_writtenAlbum) {
            builder.albumId = m_writtenAlbum->id;
            builder.albumClass = m_writtenAlbum->albumClass.value_or(QString());
            builder.name = m_writtenAlbum->name;
        } else {
            // A new album id: a UUID without braces, in upper case.
            builder.albumId = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
            builder.albumClass = BrivelManager::flavourAlbumClass(Bundle::main());
            const std::optional<Album> written = co_await hub->setAlbum(builder);
            if (!self || !hub)
                co_return;
            if (!written) {
                // The hub has reported the failure (the "Error" alert); the flow stays as it was.
                setUploading(false);
                co_return;
            }
            m_writtenAlbum = written;
            m_album->setSaved();
        }
        // One photo a hand-over, so that after a failure only the photos not yet stored go again.
        for (const AlbumPhotoItem &item : std::as_const(builder.inputImageItems)) {
            const QString identifier = item.photosPickerItem.itemIdentifierText();
            // Photos stored in an earlier attempt are skipped. For example, if 3 of 5 were stored
            // before a failure, Done again uploads only the last 2.
            if (m_album->isStored(identifier))
                continue;
            // A copy of the builder that carries only this one photo.
            AlbumBuilder single = builder;
            single.inputImageItems = {item};
            const bool stored = co_await hub->uploadAlbum(single);
            if (!self || !hub)
                co_return;
            if (!stored) {
                setUploading(false);
                co_return;
            }
            // The photo is marked as soon as it is stored, so a later failure in the loop never
            // sends it again.
            m_album->markStored(identifier);
        }
    } catch (const std::exception &error) {
        // If this object is gone, the coroutine returns without logging or touching any member.
        if (!self)
            co_return;
        qCWarning(lcAlbumCreation).noquote() << u"Creating the album failed:"_s << describeError(error);
        setUploading(false);
        co_return;
    }
    // The album is copied before the signals, because handlers of dismissRequested may delete this
    // object; both paths that reach here have set m_writtenAlbum.
    const Album created = *m_writtenAlbum;
    setUploading(false);
    Q_EMIT dismissRequested();
    if (self)
        Q_EMIT albumCreated(QVariant::fromValue(created));
}

void NewPetViewMV::setUploading(bool uploading)
{
    if (m_isUploading == uploading)
        return;
    m_isUploading = uploading;
    // The album stays locked for the whole upload and is unlocked on every path that clears
    // uploading.
    m_album->setLocked(uploading);
    Q_EMIT isUploadingChanged();
    Q_EMIT canFinishChanged();
}
