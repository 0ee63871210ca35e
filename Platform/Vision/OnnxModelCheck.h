#pragma once

#include <QByteArray>
#include <QString>

/// Reads an ONNX model's bytes as OpenCV's importer would, before it does, and finds what would
/// make OpenCV 4.6 crash rather than fail: a node reading a tensor that no earlier node, graph
/// input or initializer defines (a grouped Conv then reads a missing weight), a weight or shape
/// of zero or negative size (a division by zero), tensor data shorter or longer than its shape,
/// attributes out of range, and a cut-off or malformed message. It accepts the operators of a
/// single-input convolutional detector (Conv, Relu, Add, MaxPool, Concat, ConstantOfShape,
/// Reshape, Transpose) with float weights and 64-bit integer shapes, all finite.
class OnnxModelCheck
{
public:
    /// What is wrong with `model`, whose one graph input must be a float tensor
    /// [1, inputSide, inputSide, 3]; empty when nothing is.
    [[nodiscard]] static QString problem(const QByteArray &model, int inputSide);
};
