// The face detector beside OpenCV's Haar cascades doing the same work (a face, then its eyes and
// mouth) on the same real photos, in the same run: one photo with the models already read, as every
// call after the first runs, and the first photo of a fresh detector, reading its models included.
// Photos from the tests' sample set (opencv-doc's messi5.jpg, python3-skimage's astronaut.png).

#include "Platform/Vision/BlazeFaceDetector.h"
#include "Platform/Vision/VisionLibrary.h"
#include "bench/BenchFigure.h"
#include "bench/CascadeFaceDetector.h"
#include "bench/TimingReporter.h"

#include <QCoreApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>

using namespace Qt::StringLiterals;

namespace {

// The name labels messages and figure names; a null image means the file could not be read.
struct Photo
{
    const char *name;
    QImage image;
};

std::vector<Photo> &photos()
{
    // Decoded once on the first call and shared by the benchmarks and main, so no decoding is
    // timed; index 0 is messi5.jpg and 1 is astronaut.png, the order that state.range(0) and the
    // figure names rely on.
    static std::vector<Photo> all = [] {
        std::vector<Photo> result;
        for (const char *name : {"messi5.jpg", "astronaut.png"})
            result.push_back({name, QImage(QStringLiteral(BRIVEL_SAMPLE_PHOTOS) + u'/' + QLatin1StringView(name))});
        return result;
    }();
    return all;
}

/// "n faces, the first with 2 eyes and a mouth".
std::string summary(const std::vector<VisionObservation> &faces)
{
    // Only the first face's landmarks are counted: two faces whose first has two eyes and a mouth
    // give "2 faces, the first with 2 eyes and a mouth".
    if (faces.empty())
        return "no face";
    const auto &parts = faces.front().landmarks;
    const auto eyes = std::count_if(parts.begin(), parts.end(), [](const auto &p) { return p.label == u"Eye"_s; });
    const auto mouths = std::count_if(parts.begin(), parts.end(), [](const auto &p) { return p.label == u"Mouth"_s; });
    return std::to_string(faces.size()) + (faces.size() == 1 ? " face" : " faces") + ", the first with "
        + std::to_string(eyes) + (eyes == 1 ? " eye" : " eyes") + (mouths ? " and a mouth" : " and no mouth");
}

// The detector is built and run once before the loop, so reading the models stays out of the timed
// calls.
template<typename Detector, typename... Arguments>
void warm(benchmark::State &state, Arguments... arguments)
{
    const QImage &photo = photos().at(std::size_t(state.range(0))).image;
    const Detector detector(arguments...);
    (void)detector.detectFaces(photo); // reads the models
    for (auto _ : state) {
        auto faces = detector.detectFaces(photo);
        benchmark::DoNotOptimize(faces);
    }
}

// Each iteration builds a fresh detector, so construction, reading the models and one detection
// are all timed.
template<typename Detector, typename... Arguments>
void cold(benchmark::State &state, Arguments... arguments)
{
    const QImage &photo = photos().at(std::size_t(state.range(0))).image;
    for (auto _ : state) {
        const Detector detector(arguments...);
        auto faces = detector.detectFaces(photo);
        benchmark::DoNotOptimize(faces);
    }
}

void blazeFace(benchmark::State &state) { warm<BlazeFaceDetector>(state); }
void cascades(benchmark::State &state) { warm<CascadeFaceDetector>(state, defaultHaarCascadeFolder()); }
void blazeFaceFirstPhoto(benchmark::State &state) { cold<BlazeFaceDetector>(state); }
void cascadesFirstPhoto(benchmark::State &state) { cold<CascadeFaceDetector>(state, defaultHaarCascadeFolder()); }

BENCHMARK(blazeFace)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(cascades)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
// The fixed iteration count also adds "/iterations:5" to the names that main looks up.
BENCHMARK(blazeFaceFirstPhoto)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(cascadesFirstPhoto)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // A single missing photo skips the whole bench, exiting with 0.
    for (const Photo &photo : photos()) {
        if (photo.image.isNull()) {
            std::printf("face detection bench skipped: sample photo %s unavailable (run ./dev)\n", photo.name);
            return 0;
        }
    }
    if (!BlazeFaceDetector::hasModels()) {
        std::printf("face detection bench skipped: the face models are not embedded (run ./dev)\n");
        return 0;
    }
    Bench::TimingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto time = [&reporter](const std::string &name) { return reporter.milliseconds(name + "/real_time"); };

    // Detectors made apart from the benchmarks, used only for the readable lines that say what
    // each one finds.
    const BlazeFaceDetector blaze;
    const CascadeFaceDetector haar(defaultHaarCascadeFolder());
    std::printf("\nface detector (BlazeFace) beside the Haar cascades (face, eyes, smile) on the same photo:\n");
    for (std::size_t i = 0; i < photos().size(); ++i) {
        const Photo &photo = photos()[i];
        std::printf("%s (%d x %d): BlazeFace finds %s; the cascades find %s\n", photo.name, photo.image.width(),
                    photo.image.height(), summary(blaze.detectFaces(photo.image)).c_str(),
                    summary(haar.detectFaces(photo.image)).c_str());
        const std::string what = std::string("face detection: one photo, ") + photo.name;
        // "/0" or "/1" matches the Arg values, giving names such as "blazeFace/0/real_time".
        const std::string arg = "/" + std::to_string(i);
        Bench::printFigure(what.c_str(), time("blazeFace" + arg), "Haar cascades", time("cascades" + arg),
                           "at most the cascades (1x)");
    }
    // The first-photo benchmarks run only on photo 0, messi5.jpg.
    Bench::printFigure("face detection: first photo, models read (messi5.jpg)", time("blazeFaceFirstPhoto/0/iterations:5"),
                       "Haar cascades", time("cascadesFirstPhoto/0/iterations:5"), "at most the cascades (1x)");
    benchmark::Shutdown();
    return 0;
}
