#pragma once

#include "Platform/Cloud/DocumentCoder.h"

#include <QString>

#include <optional>

/// A callable's reply that says whether it succeeded.
struct SuccessResponse
{
    enum class CodingKeys {
        success
    };
    bool success = false;

    friend bool operator==(const SuccessResponse &, const SuccessResponse &) = default;
    /// Reads record keys; throws RecordReadError.
    [[nodiscard]] static SuccessResponse fromFields(const Cloud::FieldMap &fields);
};

/// The "data" of a generation reply.
struct GenerateImagesResponseData
{
    enum class CodingKeys {
        generationId
    };
    /// The new generation's document id; absent when the key is missing or null.
    std::optional<QString> generationId;

    friend bool operator==(const GenerateImagesResponseData &, const GenerateImagesResponseData &) = default;
    [[nodiscard]] static GenerateImagesResponseData fromFields(const Cloud::FieldMap &fields);
};

/// The reply of "GenerateImagesFromAlbum".
struct GenerateImagesResponse
{
    enum class CodingKeys {
        success,
        data
    };
    bool success = false;
    GenerateImagesResponseData data;

    friend bool operator==(const GenerateImagesResponse &, const GenerateImagesResponse &) = default;
    /// Reads record keys; "data" must be a map, read with `decoder`'s key mapping.
    /// @throws RecordReadError.
    [[nodiscard]] static GenerateImagesResponse fromFields(const Cloud::FieldMap &fields,
                                                           const Cloud::DocumentDecoder &decoder);
};
