#include "Platform/Cloud/Database/DocumentStore.h"

#include "Platform/Cloud/CloudLog.h"
#include "Platform/Cloud/Database/IndexValue.h"
#include "Platform/Cloud/Database/StoredFields.h"
#include "Platform/Errors/ServiceError.h"

#include <limits>

namespace Cloud::detail {

namespace {

// Server timestamps become `replacement` at any depth.
Value resolved(const Value &value, const Value &replacement)
{
    switch (value.kind()) {
    case Value::Kind::ServerTimestamp: return replacement;
    case Value::Kind::Array: {
        ValueArray items;
        items.reserve(value.toArray().size());
        for (const auto &item : value.toArray())
            items.append(resolved(item, replacement));
        return items;
    }
    case Value::Kind::Map: {
        FieldMap fields;
        for (auto it = value.toMap().cbegin(); it != value.toMap().cend(); ++it)
            fields.insert(it.key(), resolved(it.value(), replacement));
        return fields;
    }
    default: return value;
    }
}

constexpr const char *schema[] = {
    "CREATE TABLE IF NOT EXISTS documents ("
    " collection TEXT NOT NULL, id TEXT NOT NULL, data BLOB NOT NULL,"
    " PRIMARY KEY (collection, id)) WITHOUT ROWID",
    // One row per top-level field; `value` has no affinity, so each key keeps its storage class
    // and SQLite compares it as queries order (numbers numerically, text and blobs by bytes).
    "CREATE TABLE IF NOT EXISTS field_index ("
    // (Key columns first: SQLite 3.40's integrity check misreads other layouts.)
    " collection TEXT NOT NULL, field TEXT NOT NULL, rank INTEGER NOT NULL, value NOT NULL,"
    " id TEXT NOT NULL, kind INTEGER NOT NULL,"
    " PRIMARY KEY (collection, field, rank, value, id)) WITHOUT ROWID",
    "CREATE UNIQUE INDEX IF NOT EXISTS field_index_by_document ON field_index (collection, id, field)",
};

void indexFields(SqliteConnection &c, const QString &collection, const QString &id, const FieldMap &fields)
{
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        auto stmt = c.prepare(
            "INSERT INTO field_index (collection, field, rank, value, kind, id) VALUES (?, ?, ?, ?, ?, ?)");
        stmt.bind(collection);
        stmt.bind(it.key());
        stmt.bind(IndexValue::of(it.value()));
        stmt.bind(id);
        stmt.run();
    }
}

/// The number of top-level fields that the head of a document's stored form announces; absent
/// for the older JSON form or a head that cannot be read.
std::optional<qint64> announcedFieldCount(const QByteArray &head)
{
    if (head.size() < 2 || head.at(0) != '\x01')
        return std::nullopt;
    quint64 count = 0;
    for (qsizetype i = 1, shift = 0; i < head.size() && shift < 63; ++i, shift += 7) {
        const auto byte = quint8(head.at(i));
        count |= quint64(byte & 0x7f) << shift;
        if (!(byte & 0x80))
            return count <= quint64(std::numeric_limits<qint64>::max()) ? std::optional(qint64(count)) : std::nullopt;
    }
    return std::nullopt;
}

qint64 indexRowCount(SqliteConnection &c)
{
    auto all = c.prepare("SELECT count(*) FROM field_index");
    return all.step() ? all.integer(0) : 0;
}

/// True when some document's rows in the index are not one per top-level field (a damaged
/// document has none, as after a rebuild), or rows stand for documents that are gone. A document
/// whose head announces another count than its rows is read in full.
bool documentsDisagreeWithIndex(SqliteConnection &c)
{
    qint64 documentRows = 0;
    {
        auto stmt = c.prepare("SELECT d.collection, d.id, substr(d.data, 1, 11),"
                              " (SELECT count(*) FROM field_index AS i WHERE i.collection = d.collection AND i.id = d.id)"
                              " FROM documents AS d");
        while (stmt.step()) {
            const qint64 rows = stmt.integer(3);
            documentRows += rows;
            if (announcedFieldCount(stmt.blob(2)) == rows)
                continue;
            qint64 fields = 0;
            try {
                fields = readStored(c, stmt.text(0), stmt.text(1)).value_or(FieldMap{}).size();
            } catch (const ServiceError &) {
                fields = 0;
            }
            if (fields != rows)
                return true;
        }
    }
    return indexRowCount(c) != documentRows;
}

/// True when the index does not hold one row per top-level field of every document: rows were
/// lost or left behind by a writer that bypassed the database, or the index was dropped (a
/// rebuilt schema recreates it empty). Cheap when they agree: the field counts that the heads of
/// the stored documents announce, added up, against the index's rows; only when those differ (or
/// a head does not say) is each document compared with its rows.
bool indexMismatch(SqliteConnection &c)
{
    qint64 announced = 0;
    bool known = true;
    {
        auto heads = c.prepare("SELECT substr(data, 1, 11) FROM documents");
        while (known && heads.step()) {
            const auto count = announcedFieldCount(heads.blob(0));
            known = count.has_value();
            announced += count.value_or(0);
        }
    }
    if (known && announced == indexRowCount(c))
        return false;
    return documentsDisagreeWithIndex(c);
}

/// Writes the index again from the documents; damaged documents get no rows, as in queries.
void rebuildIndex(SqliteConnection &c)
{
    c.exec("DELETE FROM field_index");
    auto select = c.prepare("SELECT collection, id, data FROM documents");
    qint64 skipped = 0;
    while (select.step()) {
        FieldMap fields;
        try {
            fields = select.fields(2);
        } catch (const ServiceError &) {
            ++skipped;
            continue;
        }
        indexFields(c, select.text(0), select.text(1), fields);
    }
    qCWarning(lcDatabase).nospace() << "the field index did not match the documents and was rebuilt ("
                                    << skipped << " damaged documents left out)";
}

} // namespace

FieldMap resolvedFields(const FieldMap &fields, const Value &replacement)
{
    FieldMap out;
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        out.insert(it.key(), resolved(it.value(), replacement));
    return out;
}

std::optional<FieldMap> readStored(SqliteConnection &c, const QString &collection, const QString &id)
{
    auto stmt = c.prepare("SELECT data FROM documents WHERE collection = ? AND id = ?");
    stmt.bind(collection);
    stmt.bind(id);
    if (!stmt.step())
        return std::nullopt;
    return stmt.fields(0);
}

Replaced readReplaced(SqliteConnection &c, const QString &collection, const QString &id)
{
    auto stmt = c.prepare("SELECT data FROM documents WHERE collection = ? AND id = ?");
    stmt.bind(collection);
    stmt.bind(id);
    if (!stmt.step())
        return {};
    try {
        return {true, stmt.fields(0)};
    } catch (const ServiceError &) {
        return {true, std::nullopt};
    }
}

void removeStored(SqliteConnection &c, const QString &collection, const QString &id)
{
    {
        auto stmt = c.prepare("DELETE FROM field_index WHERE collection = ? AND id = ?");
        stmt.bind(collection);
        stmt.bind(id);
        stmt.run();
    }
    auto stmt = c.prepare("DELETE FROM documents WHERE collection = ? AND id = ?");
    stmt.bind(collection);
    stmt.bind(id);
    stmt.run();
}

void store(SqliteConnection &c, const QString &collection, const QString &id, const FieldMap &fields)
{
    removeStored(c, collection, id);
    {
        auto stmt = c.prepare("INSERT INTO documents (collection, id, data) VALUES (?, ?, ?)");
        stmt.bind(collection);
        stmt.bind(id);
        stmt.bindBlob(encodeStoredFields(fields));
        stmt.run();
    }
    indexFields(c, collection, id, fields);
}

void openStore(SqliteConnection &c)
{
    for (const char *sql : schema)
        c.exec(sql);
    if (indexMismatch(c))
        rebuildIndex(c);
}

} // namespace Cloud::detail
