#pragma once

#include "Core/Models/FunctionResponses.h"
#include "Platform/Cloud/DocumentCoder.h"
#include "Platform/Cloud/Functions/FunctionsClient.h"

#include <chrono>
#include <map>

/// The app's door to its two callable functions: "TrainAlbum" and "GenerateImagesFromAlbum".
/// Checks no quota itself; the hub does before calling.
class FunctionsService
{
public:
    /// The payload keys.
    enum class Parameter {
        userId,
        albumId,
        themeId,
        albumClass
    };
    [[nodiscard]] static QString parameterText(Parameter parameter);
    using Parameters = std::map<Parameter, Cloud::Value>;

    static inline const QString trainAlbumName = QStringLiteral("TrainAlbum");
    static inline const QString generateImagesName = QStringLiteral("GenerateImagesFromAlbum");
    /// Every call waits at most this long, answer included.
    static constexpr std::chrono::seconds timeout{180};

    /// `functions` must outlive the service. Replies are read with `decoder` (snake_case keys
    /// by default, so "generation_id" and "generationId" both read as generationId).
    explicit FunctionsService(Cloud::FunctionsClient &functions,
                              Cloud::DocumentDecoder decoder = Cloud::DocumentDecoder(Cloud::KeyStrategy::ConvertSnakeCase));
    virtual ~FunctionsService() = default;

    [[nodiscard]] Cloud::FunctionsClient &functions() const { return m_functions; }
    [[nodiscard]] const Cloud::DocumentDecoder &decoder() const { return m_decoder; }

    /// Calls `callable` with the payload {text of each parameter: its value}.
    /// @throws ServiceError, the call's, unchanged.
    [[nodiscard]] static QCoro::Task<Cloud::Value> call(Cloud::Callable callable, Parameters parameters);

    /// Asks for training of an album: payload "albumId", "albumClass".
    /// @throws ServiceError when the call fails; BrivelError::cloudFunctionFailed when the reply
    /// says "success": false. Any other reply completes the request.
    virtual QCoro::Task<> trainAlbum(QString albumId, QString albumClass);

    /// Asks for images of a theme from a trained album: payload "userId", "albumId", "themeId".
    /// Answers the reply, whose success is true (its generation id may be absent).
    /// @throws ServiceError when the call fails, RecordReadError (or ServiceError "decoding")
    /// when the reply cannot be read, BrivelError::cloudFunctionFailed when it says no success.
    virtual QCoro::Task<GenerateImagesResponse> generateImages(QString userId, QString albumId, QString themeId);

private:
    [[nodiscard]] Cloud::Callable callable(const QString &name) const;

    Cloud::FunctionsClient &m_functions;
    Cloud::DocumentDecoder m_decoder;
};
