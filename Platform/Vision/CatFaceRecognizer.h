#pragma once

#include "Platform/Vision/AnimalRecognizer.h"
#include "Platform/Vision/HaarCascade.h"

#include <QString>

#include <memory>

/// Recognises cats by their faces with OpenCV's two frontal cat-face cascades; each observation
/// is labelled "Cat". The models are loaded on first use.
class CatFaceRecognizer final : public AnimalRecognizer
{
public:
    /// @param cascadeFolder the folder holding haarcascade_frontalcatface*.xml.
    explicit CatFaceRecognizer(const QString &cascadeFolder);

    [[nodiscard]] std::vector<VisionObservation> recognizeAnimals(const QImage &image) const override;

    /// Joins the hits of several cascades: boxes overlapping by more than half of their union are
    /// one animal (the surer hit is kept). The result is sorted with sortObservations().
    [[nodiscard]] static std::vector<VisionObservation> mergeOverlapping(std::vector<VisionObservation> observations);

private:
    std::unique_ptr<HaarCascade> m_frontal;
    std::unique_ptr<HaarCascade> m_extended;
};
