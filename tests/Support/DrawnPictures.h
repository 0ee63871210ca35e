#pragma once

// Drawn pictures that hold nothing for a detector to find.

#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTest>

/// A smooth gradient from black to a warm tone.
inline QImage gradientImage(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient fill(0, 0, size.width(), size.height());
    fill.setColorAt(0, Qt::black);
    fill.setColorAt(1, QColor(250, 200, 120));
    painter.fillRect(image.rect(), fill);
    return image;
}

/// Adds the column "image" and rows of drawn pictures in the sizes and formats a detector must
/// cope with: uniform, gradients, one pixel, a long strip, indexed and grey-scale formats.
inline void addDrawnPictureRows()
{
    QTest::addColumn<QImage>("image");
    QImage grey(320, 240, QImage::Format_RGB32);
    grey.fill(QColor(128, 128, 128));
    QImage pixel(1, 1, QImage::Format_ARGB32);
    pixel.fill(Qt::transparent);
    QTest::newRow("uniform") << grey;
    QTest::newRow("gradient") << gradientImage({640, 480});
    QTest::newRow("one pixel") << pixel;
    QTest::newRow("long strip, shrunk") << gradientImage({3000, 12});
    QTest::newRow("indexed") << gradientImage({200, 200}).convertToFormat(QImage::Format_Indexed8);
    QTest::newRow("grey scale") << gradientImage({200, 100}).convertToFormat(QImage::Format_Grayscale8);
}
