#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

/// A fingerprint of an image's content, for telling how alike two images are.
/// Prints of one kind from identical pixels are identical; comparing prints is cheap.
class FeaturePrint
{
public:
    FeaturePrint() = default;
    /// @param kind names the method that made the print; only prints of one kind compare.
    /// @param values the feature vector.
    /// @param pixelDigest a digest of the exact pixels (empty when unknown).
    FeaturePrint(QString kind, std::vector<float> values, QByteArray pixelDigest);

    /// The method that made the print, with its version ("pixel-grid-32/2").
    [[nodiscard]] const QString &kind() const { return m_kind; }
    /// The feature vector: one value a dimension.
    [[nodiscard]] const std::vector<float> &values() const { return m_values; }
    /// A digest of the exact pixels the print was made from.
    [[nodiscard]] const QByteArray &pixelDigest() const { return m_pixelDigest; }

    /// How different the two images are: exactly 0 for identical pixels, otherwise more than 0
    /// (at least the smallest positive normal float, even where the feature vectors agree), never
    /// NaN; the same either way round. The root-mean-square difference of the feature vectors.
    /// @throws ServiceError when the prints are of different kinds or lengths, or either is empty.
    [[nodiscard]] float distance(const FeaturePrint &other) const;

    friend bool operator==(const FeaturePrint &, const FeaturePrint &) = default;

private:
    QString m_kind;
    std::vector<float> m_values;
    QByteArray m_pixelDigest;
};
