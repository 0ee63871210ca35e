#include "Platform/Vision/BlazeFaceDetector.h"

#include "FaceModelSums.h"
#include "Platform/Errors/ServiceError.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSysInfo>

#include <opencv2/dnn.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <string_view>

using namespace Qt::StringLiterals;

namespace {

constexpr auto FrontModel = u"face_detection_front_128x128_barracuda.onnx";
constexpr auto BackModel = u"face_detection_back_256x256_barracuda.onnx";

/// The SHA-256 sum, in hex, the build pins for the model `name`; empty for another name.
constexpr std::string_view pinnedSum(std::u16string_view name)
{
    for (const FaceModelSums::Pinned &model : FaceModelSums::pinned) {
        if (model.model == name)
            return model.sha256;
    }
    return {};
}
static_assert(!pinnedSum(FrontModel).empty() && !pinnedSum(BackModel).empty(), "both models have a pinned sum");

constexpr int WorkingSide = 1024;            // the photo is searched with its longer side at most this
constexpr float ProposalScore = 0.5f;        // either model's score for a place worth a closer look
constexpr float AcceptScore = 0.75f;         // the short-range model's score on that closer look
constexpr float SameFaceOverlap = 0.3f;      // intersection over union above which two boxes are one face
constexpr float CloserLookWindow = 3.0f;     // the closer look's side, in face sides
constexpr std::size_t MaximumProposals = 20; // bounds the work on a crowd

// Both models share their anchors: a 16 x 16 grid with two anchors a cell, then an 8 x 8 grid with
// six, row by row; each output comes in these two parts.
constexpr int FineCells = 16;
constexpr int FinePerCell = 2;
constexpr int CoarseCells = 8;
constexpr int CoarsePerCell = 6;
constexpr int FineAnchors = FineCells * FineCells * FinePerCell;
constexpr int CoarseAnchors = CoarseCells * CoarseCells * CoarsePerCell;
constexpr int BoxValues = 16; // centre x, centre y, width, height, then six key points (x, y)
constexpr int KeyPoints = 6;  // the eyes, the nose tip, the mouth's centre, the ears
constexpr int FirstEye = 0;
constexpr int SecondEye = 1;
constexpr int MouthCentre = 3;

/// Anchor centres normalised to the model's input, in output order.
const std::vector<cv::Point2f> &anchors()
{
    static const std::vector<cv::Point2f> all = [] {
        std::vector<cv::Point2f> result;
        result.reserve(FineAnchors + CoarseAnchors);
        for (const auto &[cells, perCell] : {std::pair{FineCells, FinePerCell}, std::pair{CoarseCells, CoarsePerCell}}) {
            for (int y = 0; y < cells; ++y) {
                for (int x = 0; x < cells; ++x) {
                    for (int k = 0; k < perCell; ++k)
                        result.emplace_back((x + 0.5f) / cells, (y + 0.5f) / cells);
                }
            }
        }
        return result;
    }();
    return all;
}

/// One face as a model sees it, in pixels of the working image.
struct Detection
{
    cv::Rect2f box;
    float score = 0;
    std::array<cv::Point2f, KeyPoints> points{};
};

float overlap(const cv::Rect2f &a, const cv::Rect2f &b)
{
    const float shared = (a & b).area();
    const float joined = a.area() + b.area() - shared;
    return joined > 0 ? shared / joined : 0.0f;
}

/// Weighted non-maximum suppression: the surest detection and every one overlapping it are one
/// face, whose box and key points are their score-weighted mean and whose score is the surest one.
std::vector<Detection> merged(std::vector<Detection> found)
{
    std::stable_sort(found.begin(), found.end(), [](const Detection &a, const Detection &b) { return a.score > b.score; });
    std::vector<Detection> faces;
    std::vector<bool> taken(found.size(), false);
    for (std::size_t i = 0; i < found.size(); ++i) {
        if (taken[i])
            continue;
        float weight = 0;
        float x = 0, y = 0, width = 0, height = 0;
        std::array<cv::Point2f, KeyPoints> points{};
        for (std::size_t j = i; j < found.size(); ++j) {
            if (taken[j] || (j != i && overlap(found[i].box, found[j].box) <= SameFaceOverlap))
                continue;
            taken[j] = true;
            const Detection &d = found[j];
            weight += d.score;
            x += d.score * d.box.x;
            y += d.score * d.box.y;
            width += d.score * d.box.width;
            height += d.score * d.box.height;
            for (int k = 0; k < KeyPoints; ++k)
                points[k] += d.score * d.points[k];
        }
        Detection face{{x / weight, y / weight, width / weight, height / weight}, found[i].score, {}};
        for (int k = 0; k < KeyPoints; ++k)
            face.points[k] = points[k] / weight;
        faces.push_back(face);
    }
    return faces;
}

/// The square of `sides` face sides centred on `box`.
cv::Rect2f around(const cv::Rect2f &box, float sides)
{
    const float side = std::max(box.width, box.height) * sides;
    return {box.x + box.width / 2 - side / 2, box.y + box.height / 2 - side / 2, side, side};
}

/// The photo in RGB with its longer side at most WorkingSide, and the original's pixels per pixel.
struct WorkingImage
{
    cv::Mat rgb;
    double scaleX = 1;
    double scaleY = 1;
};

WorkingImage workingImage(const QImage &image)
{
    // RGB32 is what decoded photos already are; as bytes it is BGRA on little-endian machines.
    const bool littleEndian = QSysInfo::ByteOrder == QSysInfo::LittleEndian;
    const QImage pixels = image.convertToFormat(littleEndian ? QImage::Format_RGB32 : QImage::Format_RGBX8888);
    const cv::Mat view(pixels.height(), pixels.width(), CV_8UC4, const_cast<uchar *>(pixels.constBits()),
                       std::size_t(pixels.bytesPerLine()));
    WorkingImage result;
    cv::Mat small = view;
    const int longer = std::max(pixels.width(), pixels.height());
    if (longer > WorkingSide) {
        const double shrink = double(longer) / WorkingSide;
        const cv::Size size(std::max(1, int(std::lround(pixels.width() / shrink))),
                            std::max(1, int(std::lround(pixels.height() / shrink))));
        cv::resize(view, small, size, 0, 0, cv::INTER_AREA);
        result.scaleX = double(pixels.width()) / size.width;
        result.scaleY = double(pixels.height()) / size.height;
    }
    cv::cvtColor(small, result.rgb, littleEndian ? cv::COLOR_BGRA2RGB : cv::COLOR_RGBA2RGB);
    return result;
}

/// One of the two networks, with the side of its square input.
struct Network
{
    int side = 0;
    cv::dnn::Net net;
    std::vector<cv::String> outputs;

    /// Loads the model at `path`, whose bytes must have the SHA-256 sum `sha256` (in hex).
    void load(const QString &path, std::string_view sha256)
    {
        QFile file(path);
        const QString name = path.section(u'/', -1);
        if (!file.exists())
            throw ServiceError(u"The face model %1 is missing."_s.arg(name), u"vision"_s, 30);
        if (!file.open(QIODevice::ReadOnly))
            throw ServiceError(u"The face model %1 could not be read."_s.arg(name), u"vision"_s, 31);
        const QByteArray bytes = file.readAll();
        // OpenCV's importer trusts the graph it reads (some damage makes it crash, not fail), so
        // only the bytes the build pinned reach it.
        const QByteArray sum = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
        const QByteArrayView pinned(sha256.data(), qsizetype(sha256.size()));
        if (sum != pinned) {
            throw ServiceError(u"The face model %1 is damaged: its SHA-256 sum is %2, not the pinned %3."_s.arg(
                                   name, QString::fromLatin1(sum), QString::fromLatin1(pinned)),
                               u"vision"_s, 34);
        }
        try {
            net = cv::dnn::readNetFromONNX(bytes.constData(), std::size_t(bytes.size()));
            if (!net.empty())
                outputs = net.getUnconnectedOutLayersNames();
        } catch (const cv::Exception &error) {
            throw ServiceError(u"The face model %1 could not be loaded: %2"_s.arg(name, QString::fromStdString(error.msg)),
                               u"vision"_s, 31);
        }
        if (net.empty())
            throw ServiceError(u"The face model %1 could not be loaded."_s.arg(name), u"vision"_s, 31);
    }

    /// The faces scoring at least `minimumScore` in `window` (a square in pixels of `rgb`, which
    /// may reach past its edges: the rest is black), in pixels of `rgb`.
    std::vector<Detection> detect(const cv::Mat &rgb, const cv::Rect2f &window, float minimumScore)
    {
        const float scale = side / window.width; // input pixels per image pixel
        cv::Mat canvas(side, side, CV_8UC3, cv::Scalar::all(0));
        const cv::Rect source = cv::Rect(cv::Point(int(std::floor(window.x)), int(std::floor(window.y))),
                                         cv::Point(int(std::ceil(window.br().x)), int(std::ceil(window.br().y))))
            & cv::Rect(0, 0, rgb.cols, rgb.rows);
        if (!source.empty()) {
            const cv::Rect target = cv::Rect(cv::Point(int(std::lround((source.x - window.x) * scale)), int(std::lround((source.y - window.y) * scale))),
                                             cv::Point(int(std::lround((source.br().x - window.x) * scale)),
                                                       int(std::lround((source.br().y - window.y) * scale))))
                & cv::Rect(0, 0, side, side);
            if (!target.empty()) {
                cv::Mat part = canvas(target);
                const bool shrinking = target.width < source.width;
                cv::resize(rgb(source), part, target.size(), 0, 0, shrinking ? cv::INTER_AREA : cv::INTER_LINEAR);
            }
        }
        // NHWC, RGB from -1 to 1.
        cv::Mat input;
        canvas.convertTo(input, CV_32F, 1.0 / 127.5, -1.0);
        const int shape[] = {1, side, side, 3};
        net.setInput(cv::Mat(4, shape, CV_32F, input.data));
        std::vector<cv::Mat> results;
        net.forward(results, outputs);

        // Outputs told apart by shape: [1, anchors, 1] scores and [1, anchors, 16] boxes, per part.
        const float *scores[2] = {nullptr, nullptr};
        const float *boxes[2] = {nullptr, nullptr};
        for (const cv::Mat &result : results) {
            if (result.dims != 3 || result.size[0] != 1 || result.type() != CV_32F || !result.isContinuous())
                continue;
            const int part = result.size[1] == FineAnchors ? 0 : result.size[1] == CoarseAnchors ? 1
                                                                                                 : -1;
            if (part < 0)
                continue;
            if (result.size[2] == 1)
                scores[part] = result.ptr<float>();
            else if (result.size[2] == BoxValues)
                boxes[part] = result.ptr<float>();
        }
        if (!scores[0] || !scores[1] || !boxes[0] || !boxes[1])
            throw ServiceError(u"The face model gave outputs of an unexpected shape."_s, u"vision"_s, 32);

        const float pixels = window.width / side; // image pixels per input pixel
        std::vector<Detection> found;
        for (int i = 0; i < FineAnchors + CoarseAnchors; ++i) {
            const int part = i < FineAnchors ? 0 : 1;
            const int index = part == 0 ? i : i - FineAnchors;
            const float logit = std::clamp(scores[part][index], -100.0f, 100.0f);
            const float score = 1.0f / (1.0f + std::exp(-logit));
            if (!(score >= minimumScore)) // NaN too
                continue;
            const float *values = boxes[part] + std::size_t(index) * BoxValues;
            if (!std::all_of(values, values + BoxValues, [](float value) { return std::isfinite(value); }))
                continue;
            const cv::Point2f anchor = anchors()[std::size_t(i)] * float(side);
            const auto at = [&](float dx, float dy) {
                return cv::Point2f(window.x + (anchor.x + dx) * pixels, window.y + (anchor.y + dy) * pixels);
            };
            const cv::Point2f centre = at(values[0], values[1]);
            const float width = values[2] * pixels;
            const float height = values[3] * pixels;
            Detection detection{{centre.x - width / 2, centre.y - height / 2, width, height}, score, {}};
            for (int k = 0; k < KeyPoints; ++k)
                detection.points[k] = at(values[4 + 2 * k], values[5 + 2 * k]);
            found.push_back(detection);
        }
        return found;
    }
};

/// A landmark's box, `width` x `height` face widths centred on `point`, cut to the image.
QRectF landmarkBox(const cv::Point2f &point, const cv::Rect2f &face, float width, float height, const cv::Size &image)
{
    const QRectF box(point.x - face.width * width / 2, point.y - face.width * height / 2, face.width * width,
                     face.width * height);
    return box.intersected(QRectF(0, 0, image.width, image.height));
}

} // namespace

struct BlazeFaceDetector::State
{
    QString folder;
    std::mutex mutex; // a network must not run on two threads at once
    bool loaded = false;
    Network front{128, {}, {}};
    Network back{256, {}, {}};
};

BlazeFaceDetector::BlazeFaceDetector(QString modelFolder)
    : m_state(std::make_unique<State>())
{
    m_state->folder = std::move(modelFolder);
}

BlazeFaceDetector::~BlazeFaceDetector() = default;

QString BlazeFaceDetector::embeddedModelFolder()
{
    return u":/models/blazeface"_s;
}

bool BlazeFaceDetector::hasModels(const QString &folder)
{
    return QFile::exists(folder + u'/' + QString::fromUtf16(FrontModel))
        && QFile::exists(folder + u'/' + QString::fromUtf16(BackModel));
}

std::vector<VisionObservation> BlazeFaceDetector::detectFaces(const QImage &image) const
{
    if (image.isNull())
        throw ServiceError(u"The image is empty."_s, u"vision"_s, 10);
    try {
        const WorkingImage working = workingImage(image);
        const cv::Mat &rgb = working.rgb;
        const float longer = float(std::max(rgb.cols, rgb.rows));
        const cv::Rect2f whole((rgb.cols - longer) / 2, (rgb.rows - longer) / 2, longer, longer);

        std::vector<Detection> faces;
        {
            const std::lock_guard lock(m_state->mutex);
            if (!m_state->loaded) {
                m_state->front.load(m_state->folder + u'/' + QString::fromUtf16(FrontModel), pinnedSum(FrontModel));
                m_state->back.load(m_state->folder + u'/' + QString::fromUtf16(BackModel), pinnedSum(BackModel));
                m_state->loaded = true;
            }
            std::vector<Detection> proposed = m_state->back.detect(rgb, whole, ProposalScore);
            const std::vector<Detection> large = m_state->front.detect(rgb, whole, ProposalScore);
            proposed.insert(proposed.end(), large.begin(), large.end());
            proposed = merged(std::move(proposed));
            if (proposed.size() > MaximumProposals)
                proposed.resize(MaximumProposals);
            std::vector<Detection> confirmed;
            for (const Detection &proposal : proposed) {
                const std::vector<Detection> seen = m_state->front.detect(rgb, around(proposal.box, CloserLookWindow), AcceptScore);
                confirmed.insert(confirmed.end(), seen.begin(), seen.end());
            }
            faces = merged(std::move(confirmed));
        }

        const cv::Rect2f inside(0, 0, float(rgb.cols), float(rgb.rows));
        const auto original = [&](const QRectF &box) {
            return QRectF(box.x() * working.scaleX, box.y() * working.scaleY, box.width() * working.scaleX,
                          box.height() * working.scaleY);
        };
        std::vector<VisionObservation> result;
        for (const Detection &face : faces) {
            VisionObservation observation{
                normalizedBoundingBox(original(QRectF(face.box.x, face.box.y, face.box.width, face.box.height)), image.size()),
                u"Face"_s,
                face.score,
                {}};
            // Eyes left to right in the image, then the mouth; a key point off the image is not found.
            std::array<cv::Point2f, 2> eyes{face.points[FirstEye], face.points[SecondEye]};
            std::sort(eyes.begin(), eyes.end(), [](const auto &a, const auto &b) { return a.x < b.x; });
            for (const cv::Point2f &eye : eyes) {
                if (inside.contains(eye)) {
                    observation.landmarks.push_back(
                        {normalizedBoundingBox(original(landmarkBox(eye, face.box, 0.2f, 0.2f, rgb.size())), image.size()),
                         u"Eye"_s,
                         face.score,
                         {}});
                }
            }
            if (inside.contains(face.points[MouthCentre])) {
                observation.landmarks.push_back(
                    {normalizedBoundingBox(original(landmarkBox(face.points[MouthCentre], face.box, 0.4f, 0.15f, rgb.size())),
                                           image.size()),
                     u"Mouth"_s,
                     face.score,
                     {}});
            }
            result.push_back(std::move(observation));
        }
        sortObservations(result);
        return result;
    } catch (const cv::Exception &error) {
        throw ServiceError(u"The face detector failed: %1"_s.arg(QString::fromStdString(error.msg)), u"vision"_s, 33);
    }
}
