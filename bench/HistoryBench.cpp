// The History tab and the generation screen on the offscreen platform, over the fake service
// graph (a real database in a temporary folder):
// - frame times of a scripted fling through 300 generation cards, beside the same fling over an
//   empty list in the same run (each frame is polished, synchronised and rendered at once, so a
//   figure is the frame's work, not the wait for the next tick);
// - the time from a generation's status change in the database to the first frame of the open
//   generation screen that shows it, beside the bare database listener's delivery of the same
//   change.
// Targets: 99th percentile frame under 16 ms; status change to screen under 50 ms.

#include "bench/BenchFigure.h"
#include "tests/Support/QuickTestSetup.h"
#include "tests/Themes/Generation/GenerationFixtures.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

struct Figures
{
    std::vector<double> values; // milliseconds

    [[nodiscard]] double percentile(double p) const
    {
        if (values.empty())
            return 0;
        std::vector<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        const auto at = std::min(sorted.size() - 1, std::size_t(p / 100.0 * double(sorted.size())));
        return sorted.at(at);
    }
};

QQuickWindow *load(QQmlEngine &engine, const QByteArray &qml, const QVariantMap &properties = {})
{
    QQmlComponent component(&engine);
    component.setData(qml, QUrl(u"qrc:/bench/Window.qml"_s));
    QObject *object = component.createWithInitialProperties(properties);
    if (!object) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return nullptr;
    }
    return qobject_cast<QQuickWindow *>(object);
}

template<typename Predicate>
bool waitUntil(Predicate done, int timeoutMs = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

/// Flings the History list from its top to its end, 64 points a frame; one figure a frame.
Figures fling(QQuickWindow *window, QQuickItem *list)
{
    Figures frames;
    window->grabWindow(); // lays the list out, so its content height is known
    const qreal top = list->property("originY").toReal() - list->property("topMargin").toReal();
    const qreal end = std::max(top, list->property("contentHeight").toReal() + list->property("bottomMargin").toReal() - list->height() + top);
    list->setProperty("contentY", top);
    window->grabWindow();
    const int steps = std::max(600, int((end - top) / 64));
    for (int i = 1; i <= steps; ++i) {
        QElapsedTimer timer;
        timer.start();
        list->setProperty("contentY", top + (end - top) * i / steps);
        window->grabWindow(); // polish (cards made and reused), sync and render, now
        frames.values.push_back(double(timer.nsecsElapsed()) / 1e6);
        QCoreApplication::processEvents(); // thumbnails decoded meanwhile arrive between frames
    }
    return frames;
}

constexpr char historyWindow[] = R"(
import QtQuick
import Brivel.UI
import Brivel.Results
AppWindow {
    width: 390; height: 844; visible: true
    property alias stack: stack
    NavigationStack { id: stack; anchors.fill: parent; rootComponent: Component { HistoryView {} } }
}
)";

constexpr char generationWindow[] = R"(
import QtQuick
import Brivel.UI
import Brivel.Themes
AppWindow {
    width: 390; height: 844; visible: true
    property alias stack: stack
    required property var generation
    NavigationStack {
        id: stack; anchors.fill: parent
        rootComponent: Component { GenerationView {} }
        rootProperties: ({ generation: generation })
    }
}
)";

int fail(const char *what)
{
    std::fprintf(stderr, "history_bench: %s\n", what);
    return 1;
}

/// The History tests' set-up: the fake graph and fresh generation fixtures for the engine.
class HistorySetup : public QuickTestSetup
{
protected:
    void prepareEngine(QQmlEngine *) override { make<GenerationFixtures>(*services(), *hub()); }
};

QQuickItem *child(QObject *root, const char *name)
{
    return root->findChild<QQuickItem *>(QString::fromLatin1(name));
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QUICK_CONTROLS_STYLE", "Basic");
    QGuiApplication app(argc, argv);
    HistorySetup setup;
    setup.applicationAvailable();
    QQmlEngine engine;
    setup.qmlEngineAvailable(&engine);
    GenerationFixtures *fixtures = madeBySetup<GenerationFixtures>();
    QTest::qWait(50); // the auth client's first report (nobody signed in) comes before the test's user
    fixtures->reset();

    QTemporaryDir folder;
    QImage photo(512, 512, QImage::Format_RGB32);
    photo.fill(QColor(200, 120, 60));
    const QString photoPath = folder.filePath(u"output.jpg"_s);
    photo.save(photoPath, "JPEG", 85);

    // --- History fling: an empty list, then 300 cards ---
    QQuickWindow *history = load(engine, historyWindow);
    if (!history)
        return fail("the History window could not be made");
    QQuickItem *screen = qvariant_cast<QQuickItem *>(history->property("stack").value<QObject *>()->property("currentItem"));
    QQuickItem *list = qvariant_cast<QQuickItem *>(screen->property("list"));
    QObject *model = qvariant_cast<QObject *>(list->property("model"));
    if (!waitUntil([&] { return model->property("loaded").toBool(); }))
        return fail("the list did not load");
    const Figures empty = fling(history, list);
    fixtures->writeMany(300, QUrl::fromLocalFile(photoPath));
    if (!waitUntil([&] { return list->property("count").toInt() == 300; }))
        return fail("the 300 generations did not arrive");
    const Figures cards = fling(history, list);
    const Figures warm = fling(history, list);
    delete history;

    // --- status change to screen ---
    QVariantMap first{{u"id"_s, u"live"_s}, {u"status"_s, u"pending"_s}, {u"themeName"_s, u"Live"_s}, {u"createdAt"_s, QDateTime::currentDateTimeUtc()}};
    fixtures->write(first);
    QQuickWindow *generation = load(engine, generationWindow, {{u"generation"_s, QVariant::fromValue(fixtures->make(first))}});
    if (!generation)
        return fail("the generation window could not be made");
    QObject *stack = generation->property("stack").value<QObject *>();
    QQuickItem *view = qvariant_cast<QQuickItem *>(stack->property("currentItem"));
    QQuickItem *label = child(view, "statusBadgeLabel");
    if (!waitUntil([&] { return label->property("text").toString() == u"In progress"; }))
        return fail("the generation screen did not show its generation");
    int swaps = 0;
    QObject::connect(generation, &QQuickWindow::frameSwapped, [&swaps] { ++swaps; });
    Figures toScreen;
    Figures bare;
    const QStringList statuses{u"success"_s, u"failed"_s, u"pending"_s};
    const QStringList labels{u"Completed"_s, u"Failed"_s, u"In progress"_s};
    for (int i = 0; i < 60; ++i) {
        QTest::qWait(20);
        QVariantMap next = first;
        next.insert(u"status"_s, statuses.at(i % 3));
        if (i % 3 == 0)
            next.insert(u"outputImageUrls"_s, QVariantList{QUrl::fromLocalFile(photoPath)});
        QElapsedTimer timer;
        timer.start();
        fixtures->write(next);
        if (!waitUntil([&] { return label->property("text").toString() == labels.at(i % 3); }))
            return fail("a status change was not shown");
        const int before = swaps;
        if (!waitUntil([&] { return swaps > before; }))
            return fail("no frame followed a status change");
        toScreen.values.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    delete generation;

    // The bare listener of the same database, for the same kind of write.
    {
        Cloud::Database &database = fixtures->database();
        bool seen = false;
        Reactive::Cancellable listening =
            database.listen(Cloud::CollectionPath(u"generations"_s).document(u"bare"_s))
                .sink([&seen](const Cloud::DocumentSnapshot &) { seen = true; });
        waitUntil([&] { return seen; });
        for (int i = 0; i < 60; ++i) {
            QTest::qWait(20);
            seen = false;
            QVariantMap next = first;
            next.insert(u"id"_s, u"bare"_s);
            next.insert(u"status"_s, statuses.at(i % 3));
            QElapsedTimer timer;
            timer.start();
            fixtures->write(next);
            if (!waitUntil([&] { return seen; }))
                return fail("the bare listener saw no change");
            bare.values.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
    }

    std::printf("history fling, 300 cards, first pass (%zu frames): p50 %.2f ms, p99 %.2f ms, max %.2f ms\n",
                cards.values.size(), cards.percentile(50), cards.percentile(99), cards.percentile(100));
    std::printf("history fling, 300 cards, second pass (%zu frames): p50 %.2f ms, p99 %.2f ms, max %.2f ms\n",
                warm.values.size(), warm.percentile(50), warm.percentile(99), warm.percentile(100));
    std::printf("history fling, empty list (%zu frames): p50 %.2f ms, p99 %.2f ms\n", empty.values.size(),
                empty.percentile(50), empty.percentile(99));
    std::printf("status change to screen (%zu changes): median %.2f ms, p95 %.2f ms; bare listener median %.3f ms\n",
                toScreen.values.size(), toScreen.percentile(50), toScreen.percentile(95), bare.percentile(50));
    Bench::printFigure("History fling through 300 cards: 99th-percentile frame", cards.percentile(99),
                       "the same fling over an empty list", empty.percentile(99), "under 16 ms");
    Bench::printFigure("generation status change until the open screen shows it (median)", toScreen.percentile(50),
                       "bare database listener", bare.percentile(50), "under 50 ms");
    if (cards.percentile(99) >= 16 || toScreen.percentile(50) >= 50)
        std::printf("history_bench: a target was missed\n");
    setup.cleanupTestCase();
    return 0;
}
