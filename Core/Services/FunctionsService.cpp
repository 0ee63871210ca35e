/*
 * Wraps the app's callable cloud functions. Each request builds a payload map from typed parameter
 * keys and calls a named Callable that carries the fixed timeout, then reads the reply through the
 * stored decoder. trainAlbum rejects only an explicit false success, while generateImages requires
 * a map reply with a true success before it decodes the response.
 */
#include "Core/Services/FunctionsService.h"

#include "Core/Models/BrivelError.h"

using namespace Qt::StringLiterals;

namespace {

const Cloud::FieldMap &replyFields(const Cloud::Value &data)
{
    // A reply that is not a map throws a "decoding" ServiceError that names the kind found.
    if (!data.isMap())
        throw ServiceError(u"The reply could not be read: expected a map, found %1."_s.arg(Cloud::Value::kindName(data.kind())),
                           u"decoding"_s);
    return data.toMap();
}

} // namespace

QString FunctionsService::parameterText(Parameter parameter)
{
    switch (parameter) {
    case Parameter::userId: return u"userId"_s;
    case Parameter::albumId: return u"albumId"_s;
    case Parameter::themeId: return u"themeId"_s;
    case Parameter::albumClass: return u"albumClass"_s;
    }
    // Reached only for a value outside the enumerators; it gives an empty key.
    return {};
}

FunctionsService::FunctionsService(Cloud::FunctionsClient &functions, Cloud::DocumentDecoder decoder)
    : m_functions(functions)
    , m_decoder(decoder)
{
}

Cloud::Callable FunctionsService::callable(const QString &name) const
{
    Cloud::Callable callable(m_functions, name);
    // Every Callable made here gets the same timeout constant, 180 seconds.
    callable.setTimeout(timeout);
    return callable;
}

QCoro::Task<Cloud::Value> FunctionsService::call(Cloud::Callable callable, Parameters parameters)
{
    Cloud::FieldMap payload;
    // std::map iterates in enumerator order, so keys are inserted as userId, albumId, themeId,
    // albumClass, skipping absent ones.
    for (const auto &[parameter, value] : parameters)
        payload.insert(parameterText(parameter), value);
    co_return co_await callable.call(Cloud::Value(std::move(payload)));
}

QCoro::Task<> FunctionsService::trainAlbum(QString albumId, QString albumClass)
{
    // The decoder is copied into the coroutine frame before the call suspends.
    const Cloud::DocumentDecoder decoder = m_decoder;
    Parameters parameters;
    parameters.emplace(Parameter::albumId, albumId);
    parameters.emplace(Parameter::albumClass, albumClass);
    const Cloud::Value reply = co_await call(callable(trainAlbumName), std::move(parameters));
    // Only an explicit "success": false is a failure; any other reply is taken as accepted.
    if (reply.isMap()) {
        const Cloud::FieldMap fields = decoder.recordFields(reply.toMap());
        const auto success = fields.constFind(u"success"_s);
        if (success != fields.cend() && success->isBool() && !success->toBool())
            throw BrivelError::cloudFunctionFailed();
    }
}

QCoro::Task<GenerateImagesResponse> FunctionsService::generateImages(QString userId, QString albumId, QString themeId)
{
    const Cloud::DocumentDecoder decoder = m_decoder;
    Parameters parameters;
    parameters.emplace(Parameter::userId, userId);
    parameters.emplace(Parameter::albumId, albumId);
    parameters.emplace(Parameter::themeId, themeId);
    const Cloud::Value reply = co_await call(callable(generateImagesName), std::move(parameters));
    const Cloud::FieldMap fields = decoder.recordFields(replyFields(reply));
    // A reply without a true success fails here, before the response itself is decoded.
    if (!SuccessResponse::fromFields(fields).success)
        throw BrivelError::cloudFunctionFailed();
    co_return GenerateImagesResponse::fromFields(fields, decoder);
}
