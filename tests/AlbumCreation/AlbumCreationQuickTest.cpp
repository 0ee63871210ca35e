#include "App/Look/FontBook.h"
#include "App/Look/NavigationBarTheme.h"
#include "Platform/UI/AlertQueue.h"
#include "RecordingBrivelManager.h"
#include "Core/Flavour/Flavour.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QImage>
#include <QQmlEngine>
#include <QtQml/QQmlExtensionPlugin>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(Brivel_AlbumCreationPlugin)
Q_IMPORT_QML_PLUGIN(Brivel_LookPlugin)
Q_IMPORT_QML_PLUGIN(Brivel_UIPlugin)

using namespace Qt::StringLiterals;

/// Images for the screens under test, made in C++ (QML cannot make a QImage).
class Fixtures : public QObject
{
    Q_OBJECT

public:
    /// An image whose pixel (x, y) has red = x and green = y (both modulo 256).
    Q_INVOKABLE QImage coordinates(int width, int height) const
    {
        QImage image(width, height, QImage::Format_RGB32);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.setPixel(x, y, qRgb(x % 256, y % 256, 0));
        return image;
    }
    /// A uniform image.
    Q_INVOKABLE QImage filled(int width, int height, const QColor &colour) const
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(colour);
        return image;
    }
    /// Three equal bands, red, green and blue: side by side when `across`, else stacked.
    Q_INVOKABLE QImage bands(int width, int height, bool across) const
    {
        QImage image(width, height, QImage::Format_RGB32);
        const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.setPixel(x, y, colours[across ? x * 3 / width : y * 3 / height]);
        return image;
    }
    /// Four quadrants: red, green (top), blue, white (bottom).
    Q_INVOKABLE QImage quadrants(int side) const
    {
        QImage image(side, side, QImage::Format_RGB32);
        const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 255)};
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                image.setPixel(x, y, colours[(y * 2 / side) * 2 + x * 2 / side]);
        return image;
    }
    /// The red and green of pixel (x, y) of `image`, as a point.
    Q_INVOKABLE QPoint origin(const QVariant &image, int x, int y) const
    {
        const QRgb pixel = image.value<QImage>().pixel(x, y);
        return {qRed(pixel), qGreen(pixel)};
    }
    Q_INVOKABLE QSize size(const QVariant &image) const { return image.value<QImage>().size(); }
    Q_INVOKABLE bool isImage(const QVariant &value) const
    {
        return value.metaType() == QMetaType::fromType<QImage>() && !value.value<QImage>().isNull();
    }
    /// The colour of pixel (x, y) of a grabbed item image.
    Q_INVOKABLE QColor pixel(const QVariant &image, int x, int y) const { return image.value<QImage>().pixelColor(x, y); }
    /// Writes `image` as a photo file `name` ("a.png", "b.jpg") in a folder of this run; its URL.
    Q_INVOKABLE QUrl writePhoto(const QVariant &image, const QString &name) const
    {
        const QString path = m_photos.filePath(name);
        if (!image.value<QImage>().save(path))
            return {};
        return QUrl::fromLocalFile(path);
    }
    /// Saves a screenshot (QML's grabToImage result) where the developer can look at it.
    Q_INVOKABLE bool save(const QVariant &image, const QString &name) const
    {
        const QString folder = qEnvironmentVariable("BRIVEL_SCREENSHOT_DIR", QDir::currentPath());
        QDir().mkpath(folder);
        return image.value<QImage>().save(folder + u'/' + name);
    }

private:
    QTemporaryDir m_photos;
};

class Setup : public QObject
{
    Q_OBJECT

public Q_SLOTS:
    void applicationAvailable()
    {
        // The flavour comes from the environment of the CTest entry (default quovix).
        const QString flavour = qEnvironmentVariable("BRIVEL_TEST_FLAVOUR", u"quovix"_s);
        Bundle::setMain(Bundle(bundlePrefix(flavour == u"brivel"_s ? Flavour::Brivel : Flavour::Quovix) + u".tests"_s));
        FontBook::registerFaces();
        NavigationBarTheme::applyAppearance(); // as at the app's start-up
        QStandardPaths::setTestModeEnabled(true);
        qmlRegisterSingletonInstance("Brivel.Tests", 1, 0, "Fixtures", &m_fixtures);
        m_services = std::make_unique<HubServices>();
        m_hub = std::make_unique<RecordingBrivelManager>(*m_services);
        qmlRegisterSingletonInstance("Brivel.Core", 1, 0, "BrivelManager", m_hub.get());
        // The app's scene shows what the logger sends to its alert channel as the "Error" alert.
        qmlRegisterSingletonInstance("Brivel.Tests", 1, 0, "ErrorQueue", &m_errors);
        QObject::connect(&m_services->logger, &Logger::alertErrorAssigned, &m_errors, &AlertQueue::showError);
    }
    void qmlEngineAvailable(QQmlEngine *engine) { engine->addImportPath(u"qrc:/qt/qml"_s); }

private:
    Fixtures m_fixtures;
    AlertQueue m_errors;
    std::unique_ptr<HubServices> m_services;
    std::unique_ptr<RecordingBrivelManager> m_hub;
};

QUICK_TEST_MAIN_WITH_SETUP(AlbumCreationQuickTest, Setup)
#include "AlbumCreationQuickTest.moc"
