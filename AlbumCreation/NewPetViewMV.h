#pragma once

#include "AlbumCreation/NewPetPage.h"
#include "Core/Models/Album.h"
#include "Core/Presentation/ScreenViewModel.h"

#include <QPointer>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <optional>

class AlbumBuilderModel;
class BrivelAlertState;
class NewPetPicturesViewMV;
Q_MOC_INCLUDE("AlbumCreation/AlbumBuilderModel.h")
Q_MOC_INCLUDE("AlbumCreation/NewPetPicturesViewMV.h")
Q_MOC_INCLUDE("Look/BrivelAlertState.h")

/// Runs the new-album flow: the pages in order (name, then pictures), Next step and Back, and
/// Done, which checks the minimum number of pictures ("album_minimum_images"), writes the album
/// document through the hub and then uploads its photos. Only when both went through does the
/// flow ask to close (`dismissRequested`) and then hand the written album over
/// (`albumCreated`). When the write or an upload fails, the flow stays as it was; Done again
/// retries, with the album already written kept, so a retry never makes a second album. Once
/// the document is written its name stays, and so do the photos already stored (the album
/// says so), so what is stored and handed back is what the screen shows.
class NewPetViewMV : public ScreenViewModel
{
    Q_OBJECT
    QML_ELEMENT
    /// The pages, as NewPetPage values, in the order they are shown; never empty (both pages by default).
    Q_PROPERTY(QVariantList pages READ pages WRITE setPages NOTIFY pagesChanged)
    /// The page on screen (a NewPetPage value).
    Q_PROPERTY(int currentPage READ currentPage NOTIFY currentPageChanged)
    /// The page's title: "Give a name" or "Upload pictures".
    Q_PROPERTY(QString title READ title NOTIFY currentPageChanged)
    /// True after a step back, false after a step forward: the direction of the page transition.
    Q_PROPERTY(bool isBack READ isBack NOTIFY currentPageChanged)
    /// True from the first tap on Done until the album is written and uploaded or a step failed.
    Q_PROPERTY(bool isUploading READ isUploading NOTIFY isUploadingChanged)
    /// True while Done can be tapped: on the pictures page, not uploading, no photo being imported.
    Q_PROPERTY(bool canFinish READ canFinish NOTIFY canFinishChanged)
    /// The album being made, shared with the pages.
    Q_PROPERTY(AlbumBuilderModel *album READ album CONSTANT)
    /// The pictures page's state and photo import, kept for the whole flow.
    Q_PROPERTY(NewPetPicturesViewMV *pictures READ pictures CONSTANT)
    /// The flow's alert ("Missing album name", "More pictures required").
    Q_PROPERTY(BrivelAlertState *alertState READ alertState CONSTANT)
    /// True while the "not signed in" alert is to be shown; the alert sets it back to false.
    Q_PROPERTY(bool signInAlertPresented READ signInAlertPresented WRITE setSignInAlertPresented NOTIFY signInAlertPresentedChanged)
    Q_PROPERTY(QString signInAlertTitle READ signInAlertTitle CONSTANT)
    Q_PROPERTY(QString signInAlertMessage READ signInAlertMessage CONSTANT)

public:
    explicit NewPetViewMV(QObject *parent = nullptr);
    ~NewPetViewMV() override;

    [[nodiscard]] QVariantList pages() const;
    void setPages(const QVariantList &pages);
    [[nodiscard]] int currentPage() const { return m_currentPage; }
    [[nodiscard]] QString title() const { return NewPetPage::title(NewPetPage::Page(m_currentPage)); }
    [[nodiscard]] bool isBack() const { return m_isBack; }
    [[nodiscard]] bool isUploading() const { return m_isUploading; }
    [[nodiscard]] bool canFinish() const;
    [[nodiscard]] AlbumBuilderModel *album() const { return m_album; }
    [[nodiscard]] NewPetPicturesViewMV *pictures() const { return m_pictures; }
    [[nodiscard]] BrivelAlertState *alertState() const { return m_alertState; }
    [[nodiscard]] bool signInAlertPresented() const { return m_signInAlertPresented; }
    void setSignInAlertPresented(bool presented);
    [[nodiscard]] QString signInAlertTitle() const;
    [[nodiscard]] QString signInAlertMessage() const;
    /// The album written, once written; absent before.
    [[nodiscard]] const std::optional<Album> &writtenAlbum() const { return m_writtenAlbum; }

    /// Shows the first page (the screen's appearance).
    Q_INVOKABLE void start();
    /// Next step: on the name page an empty name raises "Missing album name"; else the next page.
    Q_INVOKABLE void nextStep();
    /// Back: the page before, or from the first page asks to close (nothing is created).
    Q_INVOKABLE void back();
    /// Done: below the minimum raises "More pictures required"; else writes and uploads.
    Q_INVOKABLE void done();

Q_SIGNALS:
    void pagesChanged();
    void currentPageChanged();
    void isUploadingChanged();
    void canFinishChanged();
    void signInAlertPresentedChanged();
    /// The flow is to close.
    void dismissRequested();
    /// The album was written (and its photos uploaded): the hub's Album record as a QVariant;
    /// follows `dismissRequested`.
    void albumCreated(const QVariant &album);

private:
    QCoro::Task<> upload();
    void setUploading(bool uploading);
    void setPage(int page, bool back);
    [[nodiscard]] int pageIndex() const;

    AlbumBuilderModel *m_album;
    NewPetPicturesViewMV *m_pictures;
    BrivelAlertState *m_alertState;
    QList<NewPetPage::Page> m_pages{NewPetPage::Name, NewPetPage::Pictures};
    int m_currentPage = NewPetPage::Name;
    bool m_isBack = false;
    bool m_isUploading = false;
    bool m_signInAlertPresented = false;

    // Kept after a failed upload, so that Done again finishes the same album.
    std::optional<Album> m_writtenAlbum;
};
