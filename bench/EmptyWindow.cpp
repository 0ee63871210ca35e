// The start-up baseline of bench/startup.sh: an empty Qt Quick window of the phone's size, made by
// a QML engine as the app's main view is, timed the same way (BRIVEL_FIRST_FRAME: the time from
// the launch, see LaunchClock, to the first frame, then quit).
// With --draw the window also draws one rounded rectangle, one line of text and one small image:
// the least that a first frame showing anything draws, each kind of item once.

#include "FirstFrame.h"
#include "Platform/Device/LaunchClock.h"

#include <QByteArray>
#include <QColor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQuickImageProvider>
#include <QQuickWindow>

#include <cstring>

using namespace Qt::StringLiterals;

namespace {

class SwatchProvider : public QQuickImageProvider
{
public:
    SwatchProvider()
        : QQuickImageProvider(QQuickImageProvider::Image)
    {}

    QImage requestImage(const QString &, QSize *size, const QSize &) override
    {
        QImage image(24, 24, QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(218, 3, 71));
        *size = image.size();
        return image;
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QElapsedTimer started;
    started.start();
    const LaunchClock clock(started);
    const bool draw = argc > 1 && std::strcmp(argv[1], "--draw") == 0;
    QGuiApplication application(argc, argv);
    QQmlApplicationEngine engine;
    QByteArray qml = "import QtQuick\nWindow { width: 390; height: 844; visible: true; color: \"white\"\n";
    if (draw) {
        engine.addImageProvider(u"swatch"_s, new SwatchProvider);
        qml += "  Rectangle { x: 20; y: 20; width: 120; height: 40; radius: 8; color: \"red\" }\n"
               "  Text { x: 20; y: 80; text: \"Choose your theme\"; font.pixelSize: 20 }\n"
               "  Image { x: 20; y: 120; source: \"image://swatch/one\" }\n";
    }
    engine.loadData(qml + "}\n");
    if (engine.rootObjects().isEmpty())
        return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (!window)
        return 1;
    reportFirstFrame(window, clock);
    return QGuiApplication::exec();
}
