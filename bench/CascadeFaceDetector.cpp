/*
 * Finds faces with OpenCV Haar cascades on a grey copy of the image made by GreyImage::fromImage
 * at DetectionSide, then searches each face's upper half for eyes and its lower third for a mouth,
 * keeping at most two eyes and one mouth as its landmarks. detectIn crops a part of the grey
 * image, enlarges it when narrow, searches it and maps the hits back into grey-image pixels.
 * observation turns a grey box into a box normalised against the original image. The three
 * cascades belong to the detector and are only read by detectFaces; the faces are ordered by
 * sortObservations before they are returned.
 */
#include "bench/CascadeFaceDetector.h"

#include "Platform/Vision/GreyImage.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <tuple>

using namespace Qt::StringLiterals;

namespace {

// The size handed to GreyImage::fromImage for the grey copy that all three cascades search.
constexpr int DetectionSide = 1024;
// Each search is passed again to HaarCascade::confidence with its hits, so a hit's confidence is
// judged against the settings that found it.
const HaarCascade::Search faceSearch{1.1, 8, QSize(24, 24)};
const HaarCascade::Search eyeSearch{1.1, 5, QSize(8, 8)};
const HaarCascade::Search mouthSearch{1.1, 15, QSize(12, 6)};

// Example: a face 80 px wide gives an upper half 80 px wide, so enlarge = 160 / 80 = 2; an eye
// found at x = 40 in the enlarged copy maps back to x = 20.
constexpr int LandmarkSearchWidth = 160; // small faces are enlarged to this width for their parts

/// The hits of `cascade` inside `area` of the grey image, with boxes in the grey image's pixels.
/// A small area is enlarged first: eyes and mouths of a distant face are too small to find.
std::vector<HaarCascade::Hit> detectIn(const HaarCascade &cascade, const GreyImage &grey, const QRect &area,
                                       const HaarCascade::Search &search)
{
    // An empty region yields no hits.
    const cv::Mat region = grey.region(area);
    if (region.empty())
        return {};
    // The area cut to the image bounds gives the offset that turns region-relative boxes into
    // grey-image boxes, and the bound each mapped box is kept inside.
    const QRect clipped = area.intersected(QRect(0, 0, grey.pixels.cols, grey.pixels.rows));
    double enlarge = 1;
    cv::Mat searched = region;
    // Wider regions are searched at their own size with enlarge left at 1, so mapping back is only
    // the offset.
    if (region.cols < LandmarkSearchWidth) {
        enlarge = double(LandmarkSearchWidth) / region.cols;
        cv::resize(region, searched, cv::Size(), enlarge, enlarge, cv::INTER_LINEAR);
    }
    std::vector<HaarCascade::Hit> hits = cascade.detect(searched, search);
    for (HaarCascade::Hit &hit : hits) {
        // Dividing by enlarge undoes the resize; toAlignedRect rounds outwards to whole pixels,
        // which can step past the area's edge, hence the final intersection.
        const QRectF box(hit.box.x() / enlarge, hit.box.y() / enlarge, hit.box.width() / enlarge,
                         hit.box.height() / enlarge);
        hit.box = box.toAlignedRect().translated(clipped.topLeft()).intersected(clipped);
    }
    return hits;
}

VisionObservation observation(const GreyImage &grey, const HaarCascade::Hit &hit, const QString &label,
                              const HaarCascade::Search &search)
{
    // The landmark list starts empty; detectFaces fills it for faces.
    return {normalizedBoundingBox(grey.toOriginal(hit.box), grey.originalSize), label, HaarCascade::confidence(hit, search), {}};
}

} // namespace

// Faces use the alt2 frontal-face file, eyes the eye file, mouths the smile file, all under
// cascadeFolder.
CascadeFaceDetector::CascadeFaceDetector(const QString &cascadeFolder)
    : m_faces(std::make_unique<HaarCascade>(cascadeFolder + u"/haarcascade_frontalface_alt2.xml"_s))
    , m_eyes(std::make_unique<HaarCascade>(cascadeFolder + u"/haarcascade_eye.xml"_s))
    , m_mouths(std::make_unique<HaarCascade>(cascadeFolder + u"/haarcascade_smile.xml"_s))
{
}

CascadeFaceDetector::~CascadeFaceDetector() = default;

std::vector<VisionObservation> CascadeFaceDetector::detectFaces(const QImage &image) const
{
    const GreyImage grey = GreyImage::fromImage(image, DetectionSide);
    std::vector<VisionObservation> faces;
    for (const HaarCascade::Hit &faceHit : m_faces->detect(grey.pixels, faceSearch)) {
        const QRect face = faceHit.box;
        VisionObservation result = observation(grey, faceHit, u"Face"_s, faceSearch);

        // Integer halving: a face 91 px tall gives an upper half 45 px tall.
        const QRect upperHalf(face.x(), face.y(), face.width(), face.height() / 2);
        std::vector<HaarCascade::Hit> eyes = detectIn(*m_eyes, grey, upperHalf, eyeSearch);
        // The two surest eyes, then left to right in the image.
        std::stable_sort(eyes.begin(), eyes.end(), [](const auto &a, const auto &b) {
            // Orders by more neighbours first, then higher, then further left; stable_sort keeps
            // hits tied on all three in the order detect returned them.
            return std::make_tuple(b.neighbours, a.box.y(), a.box.x()) < std::make_tuple(a.neighbours, b.box.y(), b.box.x());
        });
        if (eyes.size() > 2)
            eyes.resize(2);
        // The two kept eyes are then reordered by x, then y, so the leftmost eye is the first
        // landmark.
        std::sort(eyes.begin(), eyes.end(), [](const auto &a, const auto &b) {
            return std::make_tuple(a.box.x(), a.box.y()) < std::make_tuple(b.box.x(), b.box.y());
        });
        for (const HaarCascade::Hit &eye : eyes)
            result.landmarks.push_back(observation(grey, eye, u"Eye"_s, eyeSearch));

        // Example: a face at y = 100, 90 px tall gives mouthTop = 160 and, with bottom() = 189, a
        // lower part 30 px tall.
        const int mouthTop = face.y() + face.height() * 2 / 3;
        const QRect lowerThird(face.x(), mouthTop, face.width(), face.bottom() + 1 - mouthTop);
        std::vector<HaarCascade::Hit> mouths = detectIn(*m_mouths, grey, lowerThird, mouthSearch);
        // Same ordering as the eyes: the mouth with most neighbours wins, ties going to the
        // higher, then the leftmost; no hit adds no mouth.
        const auto surest = std::min_element(mouths.begin(), mouths.end(), [](const auto &a, const auto &b) {
            return std::make_tuple(b.neighbours, a.box.y(), a.box.x()) < std::make_tuple(a.neighbours, b.box.y(), b.box.x());
        });
        if (surest != mouths.end())
            result.landmarks.push_back(observation(grey, *surest, u"Mouth"_s, mouthSearch));

        faces.push_back(std::move(result));
    }
    sortObservations(faces);
    return faces;
}
