/*
 * Checks a serialised ONNX model, without running it, against the narrow kind of network the
 * detector expects, and reports the first problem as text. A small protocol-buffer reader
 * (Message, appendIntegers, text) yields fields checked against the bounds of their enclosing
 * message; readTensor, readValueInfo and readNode turn them into small records. GraphCheck takes
 * the initializers as constants, requires one float image input of the given side, checks each
 * node in file order against a table of allowed operations and bounds, then checks that every
 * output is made. Any failure throws Damaged, which problem() catches and returns.
 */
#include "Platform/Vision/OnnxModelCheck.h"

#include <QHash>
#include <QSet>

#include <cmath>
#include <cstring>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Bounds well above what a detector's graph holds and well below what exhausts memory.
constexpr qint64 MaximumDimension = 1 << 20;
// MaximumElements is 2^24, about 16.7 million values per tensor; MaximumDimension is 2^20 per
// side; MaximumRank caps tensors at four axes.
constexpr qint64 MaximumElements = 1 << 24;
constexpr int MaximumRank = 4;
constexpr qint64 MaximumWindow = 16; // kernel sides, strides, dilations and pads of Conv and MaxPool

// The reason a check failed; thrown only through fail and caught only in OnnxModelCheck::problem,
// which returns this text.
struct Damaged
{
    QString what;
};

[[noreturn]] void fail(const QString &what)
{
    throw Damaged{what};
}

// The protocol-buffer wire types the reader accepts; the group encodings 3 and 4 are absent and
// reach the default case in next.
enum Wire {
    Varint = 0,
    Fixed64 = 1,
    Bytes = 2,
    Fixed32 = 5
};

// One decoded field; bytes points into the caller's buffer, so it is valid only while the model
// bytes live.
struct Field
{
    quint32 number = 0;
    int wire = 0;
    quint64 value = 0;    // a varint or fixed value
    QByteArrayView bytes; // a length-delimited value
};

/// The fields of one protocol-buffer message, checked against its bounds as they are read.
class Message
{
public:
    explicit Message(QByteArrayView bytes)
        : m_at(bytes.data())
        , m_end(bytes.data() + bytes.size())
    {}

    // Reads one key, then the value its wire type calls for. Example: key 0x3A is 58, which is
    // field 7 with wire type 2, a length-delimited value. Returns false only at the exact end of
    // the message.
    bool next(Field &field)
    {
        if (m_at == m_end)
            return false;
        const quint64 key = varint();
        field.number = quint32(key >> 3);
        field.wire = int(key & 7);
        // Field number 0 is invalid, and a key of 2^32 or more would carry a number above the
        // 29-bit range protocol buffers allow.
        if (key >> 3 == 0 || key >> 32)
            fail(u"a field has no valid number"_s);
        switch (field.wire) {
        case Varint:
            field.value = varint();
            break;
        case Fixed64:
            field.value = fixed(8);
            break;
        case Fixed32:
            field.value = fixed(4);
            break;
        case Bytes: {
            const quint64 length = varint();
            // The length is compared with what is left of this message, so a nested Message built
            // on field.bytes can never read past its parent.
            if (length > quint64(m_end - m_at))
                fail(u"a field runs past the end of its message"_s);
            field.bytes = QByteArrayView(m_at, qsizetype(length));
            m_at += length;
            break;
        }
        default:
            fail(u"a field has an unknown encoding"_s);
        }
        return true;
    }

private:
    // Base-128, lowest seven bits first, and a byte with a clear top bit ends the number: 0xAC
    // 0x02 is 44 + 2 x 128 = 300. At most ten bytes are read.
    quint64 varint()
    {
        quint64 result = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (m_at == m_end)
                fail(u"the data ends inside a number"_s);
            const auto byte = quint8(*m_at++);
            result |= quint64(byte & 0x7f) << shift;
            if (!(byte & 0x80))
                return result;
        }
        fail(u"a number is too long"_s);
    }

    // Reads a 4- or 8-byte value into the low bytes of a zeroed result, failing when fewer bytes
    // remain.
    quint64 fixed(int size)
    {
        if (m_end - m_at < size)
            fail(u"the data ends inside a number"_s);
        quint64 result = 0;
        std::memcpy(&result, m_at, std::size_t(size)); // little-endian, as the format and the machines are
        m_at += size;
        return result;
    }

    const char *m_at;
    const char *m_end;
};

/// The signed 64-bit values of a repeated integer field, packed or not.
void appendIntegers(const Field &field, std::vector<qint64> &values)
{
    // An unpacked entry is the varint itself. The cast to signed turns the ten-byte encoding of a
    // negative int64 back into it, so a -1 in a Reshape shape reads as -1.
    if (field.wire == Varint) {
        values.push_back(qint64(field.value));
        return;
    }
    if (field.wire != Bytes)
        fail(u"a list of integers has the wrong encoding"_s);
    // Packed: varints one after the other, read as fields of number 1 would be.
    const QByteArrayView packed = field.bytes;
    qsizetype at = 0;
    while (at < packed.size()) {
        quint64 value = 0;
        int shift = 0;
        for (;;) {
            // Checked before each byte, so a varint that runs off the end of the packed block, or
            // past ten bytes, fails instead of reading on.
            if (at == packed.size() || shift >= 64)
                fail(u"a list of integers is cut off"_s);
            const auto byte = quint8(packed[at++]);
            value |= quint64(byte & 0x7f) << shift;
            shift += 7;
            if (!(byte & 0x80))
                break;
        }
        values.push_back(qint64(value));
    }
}

// Names are length-delimited UTF-8; any other encoding means a damaged file.
QString text(const Field &field)
{
    if (field.wire != Bytes)
        fail(u"a name has the wrong encoding"_s);
    return QString::fromUtf8(field.bytes);
}

enum DataType {
    Float = 1,
    Int64 = 7
};

// An initializer as readTensor returns it: dims and type always, integers only for Int64 tensors;
// float values are checked there and not kept.
struct Tensor
{
    QString name;
    int type = 0;
    std::vector<qint64> dims;
    std::vector<qint64> integers; // the values of an Int64 tensor
};

qint64 elementCount(const std::vector<qint64> &dims, const QString &name)
{
    if (dims.size() > std::size_t(MaximumRank))
        fail(u"the tensor %1 has too many dimensions"_s.arg(name));
    // The product is checked after each side: count is then at most 2^24 and the next side at most
    // 2^20, so no step can overflow 64 bits. 1 x 256 x 256 x 3 gives 196,608; 4096 x 4096 x 2
    // fails at the last side. Empty dims give 1, a scalar.
    qint64 count = 1;
    for (const qint64 dim : dims) {
        if (dim < 1 || dim > MaximumDimension)
            fail(u"the tensor %1 has a dimension of %2"_s.arg(name).arg(dim));
        count *= dim;
        if (count > MaximumElements)
            fail(u"the tensor %1 is too large"_s.arg(name));
    }
    return count;
}

// Reads a TensorProto by ONNX's field numbers and fails on any field it does not know, so nothing
// the tensor holds goes unchecked.
Tensor readTensor(QByteArrayView bytes)
{
    Tensor tensor;
    QByteArrayView raw;
    bool hasRaw = false;
    std::vector<float> floats;
    std::vector<qint64> integers;
    Message message(bytes);
    Field field;
    while (message.next(field)) {
        switch (field.number) {
        case 1:
            appendIntegers(field, tensor.dims);
            break;
        case 2:
            if (field.wire != Varint)
                fail(u"a tensor's type has the wrong encoding"_s);
            tensor.type = int(field.value);
            break;
        case 4: // float_data
            if (field.wire == Fixed32) {
                float value;
                const auto bits = quint32(field.value);
                std::memcpy(&value, &bits, sizeof value);
                floats.push_back(value);
            } else if (field.wire == Bytes && field.bytes.size() % 4 == 0) {
                const std::size_t start = floats.size();
                floats.resize(start + std::size_t(field.bytes.size() / 4));
                std::memcpy(floats.data() + start, field.bytes.data(), std::size_t(field.bytes.size()));
            } else {
                fail(u"a tensor's values have the wrong encoding"_s);
            }
            break;
        case 7: // int64_data
            appendIntegers(field, integers);
            break;
        case 8:
            tensor.name = text(field);
            break;
        case 9:
            if (field.wire != Bytes)
                fail(u"a tensor's data has the wrong encoding"_s);
            raw = field.bytes;
            hasRaw = true;
            break;
        case 12: // doc_string
            break;
        default:
            fail(u"a tensor holds a field this detector does not use (%1)"_s.arg(field.number));
        }
    }
    if (tensor.name.isEmpty())
        fail(u"a tensor has no name"_s);
    const qint64 count = elementCount(tensor.dims, tensor.name);
    if (tensor.type != Float && tensor.type != Int64)
        fail(u"the tensor %1 has a type this detector does not use (%2)"_s.arg(tensor.name).arg(tensor.type));
    // The values must come in exactly one of float_data, int64_data or raw_data. Mixing forms
    // fails, and so does giving none, since every shape has at least one element.
    const int typed = int(!floats.empty()) + int(!integers.empty()) + int(hasRaw);
    if (typed != 1)
        fail(u"the tensor %1 does not hold its values in one form"_s.arg(tensor.name));
    if (tensor.type == Float) {
        if (hasRaw) {
            // raw_data must hold exactly count elements: a float tensor of dims {32} needs 128
            // bytes, an Int64 one 256.
            if (raw.size() != count * 4)
                fail(u"the data of the tensor %1 does not match its shape"_s.arg(tensor.name));
            floats.resize(std::size_t(count));
            std::memcpy(floats.data(), raw.data(), std::size_t(raw.size()));
        }
        // This also catches float_data whose length differs from the shape, and int64_data given
        // for a float tensor.
        if (qint64(floats.size()) != count || !integers.empty())
            fail(u"the data of the tensor %1 does not match its shape"_s.arg(tensor.name));
        for (const float value : floats) {
            if (!std::isfinite(value))
                fail(u"the tensor %1 holds a value that is not a number"_s.arg(tensor.name));
        }
    } else {
        if (hasRaw) {
            if (raw.size() != count * 8)
                fail(u"the data of the tensor %1 does not match its shape"_s.arg(tensor.name));
            integers.resize(std::size_t(count));
            std::memcpy(integers.data(), raw.data(), std::size_t(raw.size()));
        }
        if (qint64(integers.size()) != count || !floats.empty())
            fail(u"the data of the tensor %1 does not match its shape"_s.arg(tensor.name));
        tensor.integers = std::move(integers);
    }
    return tensor;
}

/// A graph input or output: its name, and for a float tensor of known dimensions, those.
struct ValueInfo
{
    QString name;
    int type = 0;
    std::vector<qint64> dims;
    bool dimsKnown = true;
};

// Walks ValueInfoProto, then its type's tensor_type for the element type and the shape. Unlike
// readTensor and readNode, it skips the fields it does not need.
ValueInfo readValueInfo(QByteArrayView bytes)
{
    ValueInfo info;
    Message message(bytes);
    Field field;
    while (message.next(field)) {
        if (field.number == 1) {
            info.name = text(field);
        } else if (field.number == 2 && field.wire == Bytes) {
            Message type(field.bytes);
            Field typeField;
            while (type.next(typeField)) {
                if (typeField.number != 1 || typeField.wire != Bytes)
                    continue;
                Message tensorType(typeField.bytes);
                Field tensorField;
                while (tensorType.next(tensorField)) {
                    if (tensorField.number == 1 && tensorField.wire == Varint) {
                        info.type = int(tensorField.value);
                    } else if (tensorField.number == 2 && tensorField.wire == Bytes) {
                        Message shape(tensorField.bytes);
                        Field dim;
                        while (shape.next(dim)) {
                            if (dim.number != 1 || dim.wire != Bytes)
                                continue;
                            Message dimension(dim.bytes);
                            Field value;
                            bool known = false;
                            while (dimension.next(value)) {
                                if (value.number == 1 && value.wire == Varint) {
                                    info.dims.push_back(qint64(value.value));
                                    known = true;
                                }
                            }
                            // A side given only by name, with no dim_value, clears dimsKnown and
                            // adds nothing to dims, so such an input fails the image check.
                            info.dimsKnown = info.dimsKnown && known;
                        }
                    }
                }
            }
        }
    }
    if (info.name.isEmpty())
        fail(u"a graph input or output has no name"_s);
    return info;
}

struct Node
{
    QStringList inputs;
    QStringList outputs;
    QString name;
    QString op;
    QString domain;
    QHash<QString, std::vector<qint64>> attributes; // integer and integer-list attributes
};

// Reads a NodeProto, keeping inputs and outputs in their order. Attributes keep only their name
// and integer or integer-list values (fields 3 and 8) besides their type; any other value fails.
Node readNode(QByteArrayView bytes)
{
    Node node;
    Message message(bytes);
    Field field;
    while (message.next(field)) {
        switch (field.number) {
        case 1:
            node.inputs.append(text(field));
            break;
        case 2:
            node.outputs.append(text(field));
            break;
        case 3:
            node.name = text(field);
            break;
        case 4:
            node.op = text(field);
            break;
        case 5: {
            if (field.wire != Bytes)
                fail(u"an attribute has the wrong encoding"_s);
            QString name;
            std::vector<qint64> values;
            Message attribute(field.bytes);
            Field part;
            while (attribute.next(part)) {
                if (part.number == 1)
                    name = text(part);
                else if (part.number == 3 || part.number == 8)
                    appendIntegers(part, values);
                else if (part.number != 20) // its type
                    fail(u"an attribute holds a value this detector does not use"_s);
            }
            // Each attribute needs a name and may appear only once per node.
            if (name.isEmpty() || node.attributes.contains(name))
                fail(u"an attribute has no name or two values"_s);
            node.attributes.insert(name, std::move(values));
            break;
        }
        case 6: // doc_string
            break;
        case 7:
            node.domain = text(field);
            break;
        default:
            fail(u"a node holds a field this detector does not use (%1)"_s.arg(field.number));
        }
    }
    if (node.op.isEmpty() || node.outputs.isEmpty())
        fail(u"a node has no operation or no output"_s);
    return node;
}

// m_defined holds every tensor name available so far: the initializers, the image input, then each
// node's output in file order. m_constants maps initializer names to their contents for the Conv,
// Reshape and ConstantOfShape checks.
class GraphCheck
{
public:
    explicit GraphCheck(int inputSide)
        : m_inputSide(inputSide)
    {}

    // The graph's fields may come in any order, so nodes are only gathered here and checked once
    // all initializers and inputs are known.
    void check(QByteArrayView graph)
    {
        std::vector<QByteArrayView> nodes;
        std::vector<ValueInfo> inputs;
        std::vector<ValueInfo> outputs;
        Message message(graph);
        Field field;
        while (message.next(field)) {
            if (field.wire != Bytes)
                continue;
            switch (field.number) {
            case 1:
                nodes.push_back(field.bytes);
                break;
            case 5: {
                Tensor tensor = readTensor(field.bytes);
                if (m_defined.contains(tensor.name))
                    fail(u"the tensor %1 is defined twice"_s.arg(tensor.name));
                m_defined.insert(tensor.name);
                m_constants.insert(tensor.name, std::move(tensor));
                break;
            }
            case 11:
                inputs.push_back(readValueInfo(field.bytes));
                break;
            case 12:
                outputs.push_back(readValueInfo(field.bytes));
                break;
            default:
                break; // the graph's name, documentation and value information
            }
        }

        int dataInputs = 0;
        for (const ValueInfo &input : inputs) {
            // An input named like an initializer is that constant, not image data, and does not
            // count as an image input.
            if (m_constants.contains(input.name))
                continue;
            ++dataInputs;
            // Float, batch 1, channels last: for an inputSide of 128 the input must be [1, 128,
            // 128, 3].
            const std::vector<qint64> expected{1, m_inputSide, m_inputSide, 3};
            if (input.type != Float || !input.dimsKnown || input.dims != expected)
                fail(u"the input %1 is not a %2 x %2 colour image"_s.arg(input.name).arg(m_inputSide));
            m_defined.insert(input.name);
        }
        if (dataInputs != 1)
            fail(u"the graph has %1 image inputs"_s.arg(dataInputs));
        if (nodes.empty())
            fail(u"the graph has no nodes"_s);
        // Each node may read only names defined before it, so the nodes must be listed in an order
        // where every input is made first, which also rules out loops.
        for (const QByteArrayView bytes : nodes)
            checkNode(readNode(bytes));
        if (outputs.empty())
            fail(u"the graph has no outputs"_s);
        for (const ValueInfo &output : outputs) {
            if (!m_defined.contains(output.name))
                fail(u"the output %1 is not made by any node"_s.arg(output.name));
        }
    }

private:
    // The order of checks matters: the inputs must already exist, the operation must be in the
    // table with its input count and attribute names, then come its own values. Its output is
    // defined last, so a node cannot read what it makes.
    void checkNode(const Node &node)
    {
        const QString label = u"%1 node %2"_s.arg(node.op, node.name);
        // An empty domain and ai.onnx both name the standard operator set.
        if (!node.domain.isEmpty() && node.domain != u"ai.onnx"_s)
            fail(u"the %1 is of another domain"_s.arg(label));
        for (const QString &input : node.inputs) {
            if (!m_defined.contains(input))
                fail(u"the %1 reads %2, which nothing before it makes"_s.arg(label, input));
        }

        struct Rule
        {
            QLatin1StringView op;
            qsizetype minimumInputs;
            qsizetype maximumInputs;
            QStringList attributes;
        };
        // For each operation, the allowed number of inputs and the attribute names it may carry;
        // Conv's 2 or 3 inputs are data, weights and an optional bias.
        static const Rule rules[] = {
            {"Conv"_L1, 2, 3, {u"dilations"_s, u"group"_s, u"kernel_shape"_s, u"pads"_s, u"strides"_s}},
            {"MaxPool"_L1, 1, 1, {u"kernel_shape"_s, u"pads"_s, u"strides"_s}},
            {"Relu"_L1, 1, 1, {}},
            {"Add"_L1, 2, 2, {}},
            {"Concat"_L1, 1, 8, {u"axis"_s}},
            {"Transpose"_L1, 1, 1, {u"perm"_s}},
            {"Reshape"_L1, 2, 2, {}},
            {"ConstantOfShape"_L1, 1, 1, {}},
        };
        const Rule *rule = nullptr;
        for (const Rule &candidate : rules) {
            if (node.op == candidate.op)
                rule = &candidate;
        }
        if (!rule)
            fail(u"the %1 is of an operation this detector does not use"_s.arg(label));
        if (node.inputs.size() < rule->minimumInputs || node.inputs.size() > rule->maximumInputs)
            fail(u"the %1 has %2 inputs"_s.arg(label).arg(node.inputs.size()));
        for (auto it = node.attributes.cbegin(); it != node.attributes.cend(); ++it) {
            if (!rule->attributes.contains(it.key()))
                fail(u"the %1 has the attribute %2, which its operation does not take"_s.arg(label, it.key()));
        }
        if (node.outputs.size() != 1)
            fail(u"the %1 has %2 outputs"_s.arg(label).arg(node.outputs.size()));

        if (node.op == u"Conv"_s)
            checkConv(node, label);
        else if (node.op == u"MaxPool"_s)
            checkWindow(node, label, {});
        else if (node.op == u"Concat"_s)
            checkConcat(node, label);
        else if (node.op == u"Transpose"_s)
            checkTranspose(node, label);
        else if (node.op == u"Reshape"_s)
            checkShape(node, label, true);
        else if (node.op == u"ConstantOfShape"_s)
            checkShape(node, label, false);

        // Each tensor name is defined once in the whole graph, whether it comes from an
        // initializer, the input or a node.
        for (const QString &output : node.outputs) {
            if (output.isEmpty() || m_defined.contains(output))
                fail(u"the %1 makes %2, which is already defined"_s.arg(label, output));
            m_defined.insert(output);
        }
    }

    // The input must name an initializer, not the output of another node, with the given element
    // type and rank.
    const Tensor &constant(const Node &node, qsizetype input, int type, std::size_t rank, const QString &label) const
    {
        const auto it = m_constants.constFind(node.inputs.at(input));
        if (it == m_constants.cend() || it->type != type || it->dims.size() != rank)
            fail(u"input %1 of the %2 is not a constant of the expected kind"_s.arg(input + 1).arg(label));
        return *it;
    }

    // An attribute's list, checked for its count and bounds. When the attribute is absent,
    // fallback is returned, and an empty fallback makes the attribute required.
    static std::vector<qint64> integers(const Node &node, const QString &name, std::size_t count,
                                        std::vector<qint64> fallback, qint64 lowest, qint64 highest,
                                        const QString &label)
    {
        const auto it = node.attributes.constFind(name);
        if (it == node.attributes.cend()) {
            if (fallback.empty())
                fail(u"the %1 lacks its %2"_s.arg(label, name));
            return fallback;
        }
        if (it->size() != count)
            fail(u"the %1 has %2 values in its %3"_s.arg(label).arg(it->size()).arg(name));
        for (const qint64 value : *it) {
            if (value < lowest || value > highest)
                fail(u"the %1 has %2 in its %3"_s.arg(label).arg(value).arg(name));
        }
        return *it;
    }

    /// The kernel, strides, dilations and pads of a two-dimensional window; a kernel is required
    /// unless `kernel` gives it.
    static void checkWindow(const Node &node, const QString &label, const std::vector<qint64> &kernel)
    {
        (void)integers(node, u"kernel_shape"_s, 2, kernel, 1, MaximumWindow, label);
        (void)integers(node, u"strides"_s, 2, {1, 1}, 1, MaximumWindow, label);
        (void)integers(node, u"pads"_s, 4, {0, 0, 0, 0}, 0, MaximumWindow, label);
        // Only Conv reaches this; MaxPool cannot carry dilations, since its table row does not
        // list them.
        if (node.op == u"Conv"_s)
            (void)integers(node, u"dilations"_s, 2, {1, 1}, 1, MaximumWindow, label);
    }

    // Weights are [M, C/group, kH, kW], and a bias must hold M values. group lies in 1..M and must
    // divide M: with M = 24, a group of 24 passes and a group of 5 fails.
    void checkConv(const Node &node, const QString &label) const
    {
        const Tensor &weights = constant(node, 1, Float, 4, label);
        if (node.inputs.size() == 3) {
            const Tensor &bias = constant(node, 2, Float, 1, label);
            if (bias.dims[0] != weights.dims[0])
                fail(u"the bias of the %1 does not match its weights"_s.arg(label));
        }
        const qint64 group = integers(node, u"group"_s, 1, {1}, 1, weights.dims[0], label).front();
        if (weights.dims[0] % group != 0)
            fail(u"the %1 cannot split its weights into %2 groups"_s.arg(label).arg(group));
        if (weights.dims[2] > MaximumWindow || weights.dims[3] > MaximumWindow)
            fail(u"the %1 has a kernel too large"_s.arg(label));
        // The kernel comes from the weights, and a kernel_shape attribute must repeat it;
        // checkWindow then bounds strides, pads and dilations by MaximumWindow.
        const std::vector<qint64> kernel{weights.dims[2], weights.dims[3]};
        const auto given = node.attributes.constFind(u"kernel_shape"_s);
        if (given != node.attributes.cend() && *given != kernel)
            fail(u"the kernel of the %1 does not match its weights"_s.arg(label));
        checkWindow(node, label, kernel);
    }

    // axis is required and lies from -4 to 3.
    static void checkConcat(const Node &node, const QString &label)
    {
        (void)integers(node, u"axis"_s, 1, {}, -MaximumRank, MaximumRank - 1, label);
    }

    static void checkTranspose(const Node &node, const QString &label)
    {
        const auto it = node.attributes.constFind(u"perm"_s);
        if (it == node.attributes.cend() || it->empty() || it->size() > std::size_t(MaximumRank))
            fail(u"the %1 has no valid permutation"_s.arg(label));
        // perm must use each of 0..n-1 exactly once, with n from 1 to 4: {0, 3, 1, 2} passes, and
        // {0, 1, 1, 2} fails at the second 1.
        std::vector<bool> seen(it->size(), false);
        for (const qint64 axis : *it) {
            if (axis < 0 || axis >= qint64(it->size()) || seen[std::size_t(axis)])
                fail(u"the %1 has no valid permutation"_s.arg(label));
            seen[std::size_t(axis)] = true;
        }
    }

    /// Reshape's target shape (one side may be -1, to be worked out) or ConstantOfShape's shape.
    void checkShape(const Node &node, const QString &label, bool reshape) const
    {
        const Tensor &shape = constant(node, reshape ? 1 : 0, Int64, 1, label);
        if (shape.integers.empty() || shape.integers.size() > std::size_t(MaximumRank))
            fail(u"the %1 has a shape of %2 sides"_s.arg(label).arg(shape.integers.size()));
        qint64 elements = 1;
        int unknown = 0;
        // Each side lies in 1..2^20, and the running product is bounded as in elementCount; only
        // Reshape may leave a side as -1, and only one. {1, -1, 16} passes; a side of 0 fails.
        for (const qint64 side : shape.integers) {
            if (reshape && side == -1) {
                ++unknown;
                continue;
            }
            if (side < 1 || side > MaximumDimension)
                fail(u"the %1 has a side of %2"_s.arg(label).arg(side));
            elements *= side;
            if (elements > MaximumElements)
                fail(u"the %1 makes a tensor too large"_s.arg(label));
        }
        if (unknown > 1)
            fail(u"the %1 leaves more than one side to be worked out"_s.arg(label));
    }

    int m_inputSide;
    QSet<QString> m_defined;
    QHash<QString, Tensor> m_constants;
};

} // namespace

// Returns an empty string when the model passes, or the first reason found otherwise. Only
// ModelProto field 7, the graph, is read and must appear exactly once; the other top-level fields
// are skipped.
QString OnnxModelCheck::problem(const QByteArray &model, int inputSide)
{
    try {
        if (model.isEmpty())
            fail(u"the file is empty"_s);
        Message message(model);
        Field field;
        int graphs = 0;
        QByteArrayView graph;
        while (message.next(field)) {
            if (field.number == 7) {
                if (field.wire != Bytes)
                    fail(u"the graph has the wrong encoding"_s);
                graph = field.bytes;
                ++graphs;
            }
        }
        if (graphs != 1)
            fail(u"the model has %1 graphs"_s.arg(graphs));
        GraphCheck(inputSide).check(graph);
        return {};
    } catch (const Damaged &damage) {
        return damage.what;
    }
}
