#pragma once

#include "Platform/Images/ImagePipeline.h"
#include "Platform/UI/RemoteImageProvider.h"
#include "tests/Platform/Images/LocalImageServer.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QObject>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QUrl>

/// Image files and addresses the RemoteImage tests need that QML cannot make: reached as the
/// `RemoteImageFixtures` singleton of Brivel.RemoteImageTests.
class RemoteImageFixtures : public QObject
{
    Q_OBJECT

public:
    RemoteImageFixtures() { m_server.delayMs = 10 * 60 * 1000; }

    /// A file that claims to be a JPEG and is not one.
    Q_INVOKABLE QUrl corruptPhoto() const { return write(u"corrupt.jpg", QByteArray("\xFF\xD8\xFF not a photo", 16)); }
    /// A small file of a photo wider than the decoder allows.
    Q_INVOKABLE QUrl oversizedPhoto() const
    {
        QImage wide(20'001, 1, QImage::Format_RGB32);
        wide.fill(Qt::red);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        wide.save(&buffer, "PNG");
        return write(u"wide.png", bytes);
    }
    /// An address on this machine that answers only after the test has ended.
    Q_INVOKABLE QUrl slowAddress() const { return m_server.url(QStringLiteral("/slow.jpg")); }
    /// The image provider's address of `address`.
    Q_INVOKABLE QUrl providerSource(const QUrl &address) const { return RemoteImageProvider::sourceFor(address); }
    /// Empties the memory cache of the pipeline that `item`'s engine shares.
    Q_INVOKABLE void dropMemoryCache(QObject *item) const
    {
        if (ImagePipeline *pipeline = RemoteImageProvider::pipeline(qmlEngine(item)))
            pipeline->removeAllFromMemory();
    }

private:
    QUrl write(QStringView name, const QByteArray &bytes) const
    {
        QFile file(m_dir.filePath(name.toString()));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return {};
        return QUrl::fromLocalFile(file.fileName());
    }

    QTemporaryDir m_dir;
    LocalImageServer m_server;
};
