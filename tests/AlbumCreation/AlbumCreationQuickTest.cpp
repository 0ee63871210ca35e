// The album-creation screens' Quick tests: the shared set-up, plus `AlbumCreationFixtures`, the
// photo gates, which hold a chosen photo back at the two slow steps of its import (reading its
// file, analysing it) so that a test can act while it is on its way.
#include "tests/AlbumCreation/AlbumCreationSingletons.h"
#include "AlbumCreation/ImageAnalyzerService.h"
#include "AlbumCreation/NewPetPicturesViewMV.h"
#include "AlbumCreation/NewPetViewMV.h"
#include "Platform/Photos/LocalPhotoItemLoader.h"
#include "Platform/Vision/PixelGridFeaturePrinter.h"
#include "tests/Support/FakeAnimalRecognizer.h"
#include "tests/Support/QuickTestSetup.h"

#include <QQmlEngine>
#include <QThreadPool>
#include <QtQuickTest>

#include <QCoroSignal>

#include <condition_variable>
#include <mutex>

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
    explicit GatedLoader(PhotoGates *gates)
        : m_gates(gates)
    {}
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
    explicit GatedPrinter(PhotoGates *gates)
        : m_gates(gates)
    {}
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
        qFatal("PhotoGates.install needs the flow's view model");
    // A held analysis keeps a worker thread: leave enough for the rest of the import.
    QThreadPool::globalInstance()->setMaxThreadCount(std::max(8, QThread::idealThreadCount()));
    flow->pictures()->setParts(std::make_shared<GatedLoader>(this),
                               std::make_shared<ImageAnalyzerService>(std::make_shared<GatedPrinter>(this),
                                                                      std::make_shared<FakeAnimalRecognizer>()));
}

class Setup : public QuickTestSetup
{
protected:
    void registerServices() override
    {
        QuickTestSetup::registerServices();
        make<PhotoGates>();
    }
};

QUICK_TEST_MAIN_WITH_SETUP(AlbumCreationQuickTest, Setup)
