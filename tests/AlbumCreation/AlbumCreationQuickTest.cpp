// The album-creation screens' Quick tests: the shared set-up, plus `photoGates`, which holds a
// chosen photo back at the two slow steps of its import (reading its file, analysing it) so that
// a test can act while it is on its way.
#include "AlbumCreation/ImageAnalyzerService.h"
#include "AlbumCreation/NewPetPicturesViewMV.h"
#include "AlbumCreation/NewPetViewMV.h"
#include "Platform/Photos/LocalPhotoItemLoader.h"
#include "Platform/Vision/PixelGridFeaturePrinter.h"
#include "tests/Support/FakeAnimalRecognizer.h"
#include "tests/Support/QuickTestSetup.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QThreadPool>
#include <QtQuickTest>

#include <QCoroSignal>

#include <condition_variable>
#include <mutex>

using namespace Qt::StringLiterals;

class PhotoGates : public QObject
{
    Q_OBJECT
    /// While true, every photo file waits to be read until release().
    Q_PROPERTY(bool holdLoads MEMBER m_holdLoads NOTIFY changed)
    /// Photos waiting to be read.
    Q_PROPERTY(int heldLoads MEMBER m_heldLoads NOTIFY changed)

public:
    /// While true, every analysis waits until release(); it runs on a worker thread.
    Q_INVOKABLE void setHoldAnalyses(bool hold)
    {
        const std::lock_guard lock(m_mutex);
        m_holdAnalyses = hold;
    }
    /// Analyses waiting.
    Q_INVOKABLE int heldAnalyses() const
    {
        const std::lock_guard lock(m_mutex);
        return m_heldAnalyses;
    }
    /// Lets every held step go on; what is held from now on is as set.
    Q_INVOKABLE void release()
    {
        {
            const std::lock_guard lock(m_mutex);
            ++m_releases;
        }
        m_released.notify_all();
        Q_EMIT released();
    }
    /// Nothing held, nothing waiting.
    Q_INVOKABLE void reset()
    {
        m_holdLoads = false;
        setHoldAnalyses(false);
        release();
        Q_EMIT changed();
    }
    /// Gives the flow's import the gated steps: its own file reading and feature print behind the
    /// gates, and no animal recognition.
    Q_INVOKABLE void install(QObject *flow);

    /// Called on a worker thread by the gated printer.
    void waitForAnalysis()
    {
        std::unique_lock lock(m_mutex);
        if (!m_holdAnalyses)
            return;
        ++m_heldAnalyses;
        const quint64 seen = m_releases;
        m_released.wait(lock, [&] { return m_releases != seen; });
        --m_heldAnalyses;
    }

    bool m_holdLoads = false;
    int m_heldLoads = 0;

Q_SIGNALS:
    void changed();
    void released();

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_holdAnalyses = false;
    int m_heldAnalyses = 0;
    quint64 m_releases = 0;
};

namespace {

QCoro::Task<std::optional<QByteArray>> gatedLoad(PhotoGates *gates, PhotosPickerItem item)
{
    if (gates->m_holdLoads) {
        ++gates->m_heldLoads;
        Q_EMIT gates->changed();
        co_await qCoro(gates, &PhotoGates::released);
        --gates->m_heldLoads;
        Q_EMIT gates->changed();
    }
    co_return co_await LocalPhotoItemLoader().loadData(std::move(item));
}

class GatedLoader final : public PhotoItemLoader
{
public:
    explicit GatedLoader(PhotoGates *gates) : m_gates(gates) {}
    QCoro::Task<std::optional<QByteArray>> loadData(PhotosPickerItem item) const override
    {
        return gatedLoad(m_gates, std::move(item));
    }

private:
    PhotoGates *m_gates;
};

class GatedPrinter final : public FeaturePrinter
{
public:
    explicit GatedPrinter(PhotoGates *gates) : m_gates(gates) {}
    [[nodiscard]] FeaturePrint featurePrint(const QImage &image) const override
    {
        m_gates->waitForAnalysis();
        return m_printer.featurePrint(image);
    }

private:
    PhotoGates *m_gates;
    PixelGridFeaturePrinter m_printer;
};

} // namespace

void PhotoGates::install(QObject *flowViewModel)
{
    auto *flow = qobject_cast<NewPetViewMV *>(flowViewModel);
    if (!flow)
        qFatal("photoGates.install needs the flow's view model");
    // A held analysis keeps a worker thread: leave enough for the rest of the import.
    QThreadPool::globalInstance()->setMaxThreadCount(std::max(8, QThread::idealThreadCount()));
    flow->pictures()->setParts(std::make_shared<GatedLoader>(this),
                               std::make_shared<ImageAnalyzerService>(std::make_shared<GatedPrinter>(this),
                                                                      std::make_shared<FakeAnimalRecognizer>()));
}

class Setup : public QuickTestSetup
{
protected:
    void prepareEngine(QQmlEngine *engine) override
    {
        engine->rootContext()->setContextProperty(u"photoGates"_s, &m_gates);
    }
    void tearDown() override { m_gates.reset(); }

private:
    PhotoGates m_gates;
};

QUICK_TEST_MAIN_WITH_SETUP(AlbumCreationQuickTest, Setup)

#include "AlbumCreationQuickTest.moc"
