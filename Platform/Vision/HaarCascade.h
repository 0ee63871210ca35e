#pragma once

#include <QRect>
#include <QSize>
#include <QString>

#include <memory>
#include <vector>

namespace cv {
class Mat;
}

/// One of OpenCV's Haar cascade classifiers, loaded from its XML file on first use.
/// Detection is serialised: an OpenCV classifier must not run on two threads at once.
class HaarCascade
{
public:
    /// A hit: the box in pixels of the searched image and the number of raw detections merged
    /// into it (more means surer).
    struct Hit
    {
        QRect box;
        int neighbours = 0;
    };

    /// Settings of one search.
    struct Search
    {
        double scaleFactor = 1.1;
        int minNeighbours = 3;
        QSize minimumSize;
    };

    explicit HaarCascade(QString path);
    ~HaarCascade();
    HaarCascade(const HaarCascade &) = delete;
    HaarCascade &operator=(const HaarCascade &) = delete;

    /// The XML file's path.
    [[nodiscard]] const QString &path() const { return m_path; }

    /// Runs the classifier over an 8-bit grey image.
    /// @throws ServiceError when the file cannot be loaded or OpenCV fails.
    [[nodiscard]] std::vector<Hit> detect(const cv::Mat &grey, const Search &search) const;

    /// Lets go of the work buffers OpenCV keeps in the classifier after a search (tens of MB after
    /// one over an 800-pixel image); the next search loads the file again (a few milliseconds).
    void releaseWork() const;

    /// A confidence from 0 to 1 for a hit: half at the search's own threshold, nearing 1 as
    /// more detections agree.
    [[nodiscard]] static float confidence(const Hit &hit, const Search &search);

private:
    struct State;
    QString m_path;
    std::unique_ptr<State> m_state;
};
