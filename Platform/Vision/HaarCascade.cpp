/*
 * Wraps an OpenCV cascade classifier so that loading, searching and unloading all happen under the
 * one mutex in State. detect loads the XML file on its first call, or again after releaseWork,
 * runs detectMultiScale and pairs each box with its neighbour count. OpenCV exceptions become
 * ServiceError. confidence turns a count into a score.
 */
#include "Platform/Vision/HaarCascade.h"

#include "Platform/Errors/ServiceError.h"

#include <QFileInfo>

#include <opencv2/objdetect.hpp>

#include <mutex>

using namespace Qt::StringLiterals;

struct HaarCascade::State
{
    std::mutex mutex;
    // False until a load succeeds, and again after releaseWork; a failed load leaves it false, so
    // the next detect tries again. The ServiceErrors thrown below pass through, since the catch
    // takes only cv::Exception.
    bool loaded = false;
    cv::CascadeClassifier classifier;
};

HaarCascade::HaarCascade(QString path)
    : m_path(std::move(path))
    , m_state(std::make_unique<State>())
{
}

HaarCascade::~HaarCascade() = default;

std::vector<HaarCascade::Hit> HaarCascade::detect(const cv::Mat &grey, const Search &search) const
{
    const std::lock_guard lock(m_state->mutex);
    try {
        if (!m_state->loaded) {
            if (!QFileInfo(m_path).isFile())
                throw ServiceError(u"The detector model %1 is missing."_s.arg(QFileInfo(m_path).fileName()), u"vision"_s, 20);
            if (!m_state->classifier.load(QFile::encodeName(m_path).toStdString()))
                throw ServiceError(u"The detector model %1 could not be loaded."_s.arg(QFileInfo(m_path).fileName()), u"vision"_s, 21);
            m_state->loaded = true;
        }
        std::vector<cv::Rect> boxes;
        std::vector<int> neighbours;
        const cv::Size minimum(search.minimumSize.width(), search.minimumSize.height());
        m_state->classifier.detectMultiScale(grey, boxes, neighbours, search.scaleFactor, search.minNeighbours, 0, minimum);
        std::vector<Hit> hits;
        hits.reserve(boxes.size());
        for (std::size_t i = 0; i < boxes.size(); ++i)
            hits.push_back({QRect(boxes[i].x, boxes[i].y, boxes[i].width, boxes[i].height), neighbours.at(i)});
        return hits;
    } catch (const cv::Exception &error) {
        throw ServiceError(u"The detector failed: %1"_s.arg(QString::fromStdString(error.msg)), u"vision"_s, 22);
    }
}

void HaarCascade::releaseWork() const
{
    const std::lock_guard lock(m_state->mutex);
    m_state->classifier = cv::CascadeClassifier();
    m_state->loaded = false;
}

float HaarCascade::confidence(const Hit &hit, const Search &search)
{
    // With catSearch's threshold of 5, 5 neighbours give 5/10 = 0.5 and 15 give 15/20 = 0.75. A
    // threshold below 1 counts as 1, so the denominator stays positive.
    const double n = std::max(0, hit.neighbours);
    const double threshold = std::max(1, search.minNeighbours);
    return float(n / (n + threshold));
}
