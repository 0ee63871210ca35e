/*
 * Finds cat faces by running two Haar cascades over one shared grey copy of the photo and then
 * merging their boxes. recognizeAnimals shrinks and equalises the photo once. It turns every hit
 * of both cascades into a normalised box with a neighbour-based confidence and frees each
 * cascade's buffers after its search. It then hands the lot to mergeOverlapping, which keeps the
 * first of any boxes that overlap by more than half.
 */
#include "Platform/Vision/CatFaceRecognizer.h"

#include "Platform/Vision/GreyImage.h"

using namespace Qt::StringLiterals;

namespace {

// Longest side, in pixels, of the grey copy the cascades search; a 4000 x 3000 photo becomes 800 x
// 600.
constexpr int DetectionSide = 800;
const HaarCascade::Search catSearch{1.1, 5, QSize(32, 32)};

// Intersection over union: two 10 x 10 boxes 2 apart share 80 of 120, about 0.67, and merge; 5
// apart they share 50 of 150, about 0.33, and do not. The guard gives 0 when both boxes have no
// area.
double overlap(const QRectF &a, const QRectF &b)
{
    const QRectF common = a.intersected(b);
    const double shared = common.width() * common.height();
    const double joined = a.width() * a.height() + b.width() * b.height() - shared;
    return joined > 0 ? shared / joined : 0;
}

} // namespace

CatFaceRecognizer::CatFaceRecognizer(const QString &cascadeFolder)
    : m_frontal(std::make_unique<HaarCascade>(cascadeFolder + u"/haarcascade_frontalcatface.xml"_s))
    , m_extended(std::make_unique<HaarCascade>(cascadeFolder + u"/haarcascade_frontalcatface_extended.xml"_s))
{
}

std::vector<VisionObservation> CatFaceRecognizer::recognizeAnimals(const QImage &image) const
{
    const GreyImage grey = GreyImage::fromImage(image, DetectionSide);
    std::vector<VisionObservation> found;
    for (const HaarCascade *cascade : {m_frontal.get(), m_extended.get()}) {
        for (const HaarCascade::Hit &hit : cascade->detect(grey.pixels, catSearch)) {
            found.push_back({normalizedBoundingBox(grey.toOriginal(hit.box), grey.originalSize), u"Cat"_s, HaarCascade::confidence(hit, catSearch), {}});
        }
        // A photo is analysed once: the buffers of its search would only wait for the next one.
        cascade->releaseWork();
    }
    return mergeOverlapping(std::move(found));
}

std::vector<VisionObservation> CatFaceRecognizer::mergeOverlapping(std::vector<VisionObservation> observations)
{
    sortObservations(observations);
    std::vector<VisionObservation> kept;
    for (VisionObservation &candidate : observations) {
        const bool seen = std::any_of(kept.begin(), kept.end(), [&](const VisionObservation &k) {
            return overlap(k.boundingBox, candidate.boundingBox) > 0.5;
        });
        if (!seen)
            kept.push_back(std::move(candidate));
    }
    return kept;
}
