/*
 * Decodes cloud-function replies from field maps. Both replies must carry a boolean "success". A
 * generation reply's "data" is checked here, in the same order and with the same failures
 * RecordReader uses: missing, null, then not a map. Only then is it decoded as
 * GenerateImagesResponseData through the caller's decoder.
 */
#include "Core/Models/FunctionResponses.h"

#include "Core/Models/RecordReader.h"

using namespace Qt::StringLiterals;

SuccessResponse SuccessResponse::fromFields(const Cloud::FieldMap &fields)
{
    return {RecordReader(fields).boolean(u"success"_s)};
}

GenerateImagesResponseData GenerateImagesResponseData::fromFields(const Cloud::FieldMap &fields)
{
    // A missing or null generationId reads as absent, but a value of any other kind than a string
    // throws.
    return {RecordReader(fields).optionalString(u"generationId"_s)};
}

GenerateImagesResponse GenerateImagesResponse::fromFields(const Cloud::FieldMap &fields,
                                                          const Cloud::DocumentDecoder &decoder)
{
    const RecordReader reader(fields);
    GenerateImagesResponse response;
    response.success = reader.boolean(u"success"_s);
    // Checked in this order so the failure matches a required read: missing key, then null, then
    // wrong kind.
    const auto it = fields.constFind(u"data"_s);
    if (it == fields.cend())
        throw RecordReadError(u"data"_s, RecordReadError::Failure::MissingKey);
    if (it->isNull())
        throw RecordReadError(u"data"_s, RecordReadError::Failure::NullValue);
    if (!it->isMap())
        throw RecordReadError(u"data"_s, RecordReadError::Failure::WrongType,
                              u"expected map, found %1"_s.arg(Cloud::Value::kindName(it->kind())));
    response.data = decoder.decode<GenerateImagesResponseData>(it->toMap());
    return response;
}
