#pragma once

#include <QAbstractItemModel>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QObject>
#include <QPoint>
#include <QSize>
#include <QTemporaryDir>
#include <QUrl>
#include <QVariant>

class QQuickItem;

/// What QML tests cannot make themselves: images, photo files, pixel reads, and screenshots.
/// Reached as the `Fixtures` singleton of Brivel.Testing.
class TestFixtures : public QObject
{
    Q_OBJECT
    /// "quovix" or "brivel": the flavour this run plays.
    Q_PROPERTY(QString flavour READ flavour CONSTANT)
    /// True when screenshots are kept (`./dev screenshots` sets BRIVEL_SCREENSHOT_DIR).
    Q_PROPERTY(bool keepsScreenshots READ keepsScreenshots CONSTANT)
    /// True while something besides the copy keepImage() kept still holds the kept image's pixels.
    Q_PROPERTY(bool keptImageIsShared READ keptImageIsShared)

public:
    explicit TestFixtures(QString flavour, QObject *parent = nullptr);

    [[nodiscard]] QString flavour() const { return m_flavour; }
    [[nodiscard]] static bool keepsScreenshots();
    /// The folder screenshots go to; empty when they are not kept.
    [[nodiscard]] static QString screenshotFolder();

    /// An image whose pixel (x, y) has red = x and green = y (both modulo 256).
    Q_INVOKABLE QImage coordinates(int width, int height) const;
    /// A uniform image.
    Q_INVOKABLE QImage filled(int width, int height, const QColor &colour) const;
    /// Three equal bands, red, green and blue: side by side when `across`, else stacked.
    Q_INVOKABLE QImage bands(int width, int height, bool across) const;
    /// Four quadrants: red, green (top), blue, white (bottom).
    Q_INVOKABLE QImage quadrants(int side) const;
    /// The red and green of pixel (x, y) of `image`, as a point.
    Q_INVOKABLE QPoint origin(const QVariant &image, int x, int y) const;
    Q_INVOKABLE QSize size(const QVariant &image) const;
    Q_INVOKABLE bool isImage(const QVariant &value) const;
    /// The colour of pixel (x, y) of an image (a grabbed item's, say).
    Q_INVOKABLE QColor pixel(const QVariant &image, int x, int y) const;
    /// Writes `image` as a photo file `name` ("a.png", "b.jpg", "trip/c.png") in a folder of this
    /// run; its URL.
    Q_INVOKABLE QUrl writePhoto(const QVariant &image, const QString &name) const;
    /// `image` encoded as PNG, as a share sheet is handed it.
    Q_INVOKABLE QByteArray pngData(const QVariant &image) const;
    /// Keeps `image` as the screenshot `name` ("crop-view-quovix.png") when screenshots are kept;
    /// false only when keeping it failed.
    Q_INVOKABLE bool save(const QVariant &image, const QString &name) const;
    /// The whole window of `item` (popups and covers included) as an image.
    Q_INVOKABLE QImage grabWindow(QQuickItem *item) const;
    /// True when a press at the centre of `item`'s visible part reaches it (or an item inside it,
    /// or one holding it): nothing drawn above it takes the press.
    Q_INVOKABLE bool receivesInput(QQuickItem *item) const;
    /// What a press at the centre of `item` reaches, described ("Class#name < parent < ...").
    Q_INVOKABLE QString pressTarget(QQuickItem *item) const;
    /// The item that a press at the window point (x, y) of `item`'s window reaches first.
    Q_INVOKABLE QQuickItem *topInputItemAt(QQuickItem *item, qreal x, qreal y) const;
    /// A folder of this run named `name` holding empty files `files` ("a.jpg", "sub/b.png");
    /// its URL.
    Q_INVOKABLE QUrl makeFolder(const QString &name, const QStringList &files) const;
    /// Keeps a copy of the image that `model` gives for `row` under `role`, read in C++ so that no
    /// script value holds it.
    Q_INVOKABLE void keepImage(const QAbstractItemModel *model, int row, const QString &role);
    [[nodiscard]] bool keptImageIsShared() const { return !m_kept.isNull() && !m_kept.isDetached(); }

private:
    QImage m_kept;
    QString m_flavour;
    QTemporaryDir m_photos;
};
