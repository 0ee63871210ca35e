#pragma once

// A hub over the fake service graph for screen tests: it records the album writes and uploads a
// screen asks for, and fails, delays or signs out on demand. Its failures are logged like the real
// hub's (alert and console), so the "Error" alert shows when the logger is wired to a queue.

#include "Core/Hub/BrivelManager.h"
#include "tests/Support/FakeServiceGraph.h"
#include "Orbanix/Logger.h"
#include "Platform/Errors/ServiceError.h"

#include <QJsonObject>
#include <QSize>
#include <QVariantList>

#include <qcoro/qcorotimer.h>

#include <chrono>

/// The hub the screens under test reach as the BrivelManager singleton.
class RecordingBrivelManager : public BrivelManager
{
    Q_OBJECT
    /// Album ids handed to setAlbum, in order.
    Q_PROPERTY(QStringList writtenAlbumIds READ writtenAlbumIds NOTIFY recorded)
    /// The builders handed to setAlbum: their names and classes.
    Q_PROPERTY(QStringList writtenNames READ writtenNames NOTIFY recorded)
    Q_PROPERTY(QStringList writtenClasses READ writtenClasses NOTIFY recorded)
    /// Every upload call: its album id, and the sizes of its images (QSize list), in order.
    Q_PROPERTY(int uploadCalls READ uploadCalls NOTIFY recorded)
    Q_PROPERTY(QStringList uploadedAlbumIds READ uploadedAlbumIds NOTIFY recorded)
    Q_PROPERTY(QVariantList uploadedSizes READ uploadedSizes NOTIFY recorded)
    /// The picker identifiers of the photos stored, in order.
    Q_PROPERTY(QStringList uploadedIdentifiers READ uploadedIdentifiers NOTIFY recorded)
    /// The next album write fails (logged).
    Q_PROPERTY(bool failWrite MEMBER failWrite)
    /// The upload call with this number (1 for the first since reset) fails (logged); 0: none.
    Q_PROPERTY(int failUploadCall MEMBER failUploadCall)
    /// Milliseconds each call waits before it answers.
    Q_PROPERTY(int delay MEMBER delay)

public:
    explicit RecordingBrivelManager(FakeServiceGraph &s)
        : BrivelManager(s.hubServices())
        , m_services(s)
    {
        reset();
    }

    /// Signed in as "u1", minimum 0, nothing recorded, nothing failing, no delay.
    Q_INVOKABLE void reset()
    {
        failWrite = false;
        failUploadCall = 0;
        delay = 0;
        m_writtenIds.clear();
        m_writtenNames.clear();
        m_writtenClasses.clear();
        m_uploadedIds.clear();
        m_uploadedSizes.clear();
        m_uploadedIdentifiers.clear();
        m_uploadCalls = 0;
        setSignedIn(true);
        setAlbumMinimumImages(0);
        Q_EMIT recorded();
    }
    Q_INVOKABLE void setSignedIn(bool signedIn)
    {
        m_services.auth.setUserId(signedIn ? std::optional<QString>(QStringLiteral("u1")) : std::nullopt);
    }
    Q_INVOKABLE void setAlbumMinimumImages(int minimum)
    {
        m_services.remoteConfigClient.setActiveValues(QJsonObject{{QStringLiteral("album_minimum_images"), minimum}});
    }

    QCoro::Task<std::optional<Album>> setAlbum(AlbumBuilder builder) override
    {
        m_writtenIds.append(builder.albumId);
        m_writtenNames.append(builder.name);
        m_writtenClasses.append(builder.albumClass);
        Q_EMIT recorded();
        co_await wait();
        const std::optional<QString> user = signedInUserId();
        if (!user)
            co_return std::nullopt;
        if (failWrite) {
            failWrite = false;
            logger().log(QStringLiteral("setAlbum(using:)"), ServiceError(QStringLiteral("The album could not be saved."), QStringLiteral("firestore")),
                         {Logger::Output::Alert, Logger::Output::Console});
            co_return std::nullopt;
        }
        co_return Album{std::nullopt, builder.albumClass, builder.albumId, builder.name, Album::Status::New, *user,
                        std::nullopt};
    }

    QCoro::Task<bool> uploadAlbum(AlbumBuilder builder) override
    {
        const int call = ++m_uploadCalls;
        Q_EMIT recorded();
        co_await wait();
        if (!signedInUserId())
            co_return false;
        if (call == failUploadCall) {
            logger().log(QStringLiteral("uploadAlbum(using:)"), ServiceError(QStringLiteral("The photo could not be stored."), QStringLiteral("storage")),
                         {Logger::Output::Alert, Logger::Output::Console});
            co_return false;
        }
        for (const AlbumPhotoItem &item : std::as_const(builder.inputImageItems)) {
            m_uploadedIds.append(builder.albumId);
            m_uploadedSizes.append(item.uiImage ? item.uiImage->size() : QSize());
            m_uploadedIdentifiers.append(item.photosPickerItem.itemIdentifierText());
        }
        Q_EMIT recorded();
        co_return true;
    }

    [[nodiscard]] QStringList writtenAlbumIds() const { return m_writtenIds; }
    [[nodiscard]] QStringList writtenNames() const { return m_writtenNames; }
    [[nodiscard]] QStringList writtenClasses() const { return m_writtenClasses; }
    [[nodiscard]] int uploadCalls() const { return m_uploadCalls; }
    [[nodiscard]] QStringList uploadedAlbumIds() const { return m_uploadedIds; }
    [[nodiscard]] QVariantList uploadedSizes() const { return m_uploadedSizes; }
    [[nodiscard]] QStringList uploadedIdentifiers() const { return m_uploadedIdentifiers; }

    bool failWrite = false;
    int failUploadCall = 0;
    int delay = 0;

Q_SIGNALS:
    void recorded();

private:
    QCoro::Task<> wait() const
    {
        if (delay > 0)
            co_await QCoro::sleepFor(std::chrono::milliseconds(delay));
    }

    FakeServiceGraph &m_services;
    QStringList m_writtenIds, m_writtenNames, m_writtenClasses, m_uploadedIds, m_uploadedIdentifiers;
    QVariantList m_uploadedSizes;
    int m_uploadCalls = 0;
};
