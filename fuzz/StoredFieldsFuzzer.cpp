// Reads arbitrary bytes as a stored document, the way the local database reads its rows: the
// bytes either read as fields or are refused as damaged, and whatever reads is a document the
// database can keep: it indexes, stores again and reads back unchanged.

#include "FuzzSupport.h"

#include "Platform/Cloud/Database/IndexValue.h"
#include "Platform/Cloud/Database/StoredFields.h"
#include "Platform/Errors/ServiceError.h"

#include <QJsonObject>

extern "C" int LLVMFuzzerInitialize(int *, char ***argv)
{
    makeFuzzApplication((*argv)[0]);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Cloud::FieldMap fields;
    try {
        fields = Cloud::decodeStoredFields(reinterpret_cast<const char *>(data), qsizetype(size));
    } catch (const ServiceError &) {
        return 0;
    }
    // An index rebuild computes every top-level field's index value.
    for (const Cloud::Value &value : std::as_const(fields))
        (void)Cloud::IndexValue::of(value);
    const QByteArray stored = Cloud::encodeStoredFields(fields);
    const Cloud::FieldMap again = Cloud::decodeStoredFields(stored.constData(), stored.size());
    FUZZ_CHECK(Cloud::encodeStoredFields(again) == stored);
    // The tagged-JSON form (older rows, index keys of arrays and maps) keeps the values too.
    FUZZ_CHECK(Cloud::encodeStoredFields(Cloud::fieldsFromTaggedJson(Cloud::fieldsToTaggedJson(again))) == stored);
    return 0;
}
