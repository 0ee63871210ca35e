#include "Platform/Cloud/Database/DocumentStore.h"

#include "Platform/Cloud/CloudLog.h"
#include "Platform/Cloud/Database/IndexValue.h"
#include "Platform/Cloud/Database/StoredFields.h"
#include "Platform/Errors/ServiceError.h"

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <sqlite3.h>

#include <string>
#include <vector>

using namespace Qt::StringLiterals;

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
    // One row: `checked` is 1 while the index is known to match the documents, that is since a
    // check at open at schema version `schema_version` found it so, with no write since but this
    // database's own (which keep the index right).
    "CREATE TABLE IF NOT EXISTS index_check ("
    " one INTEGER PRIMARY KEY CHECK (one = 1), checked INTEGER NOT NULL, schema_version INTEGER NOT NULL)",
    // Every other connection's write of a row clears `checked`, its writes of the check itself
    // included; this database's writer runs with triggers off. Built-in SQL only, so that any
    // connection can run them.
    "CREATE TRIGGER IF NOT EXISTS documents_inserted AFTER INSERT ON documents"
    " BEGIN UPDATE index_check SET checked = 0 WHERE checked IS NOT 0; END",
    "CREATE TRIGGER IF NOT EXISTS documents_updated AFTER UPDATE ON documents"
    " BEGIN UPDATE index_check SET checked = 0 WHERE checked IS NOT 0; END",
    "CREATE TRIGGER IF NOT EXISTS documents_deleted AFTER DELETE ON documents"
    " BEGIN UPDATE index_check SET checked = 0 WHERE checked IS NOT 0; END",
    "CREATE TRIGGER IF NOT EXISTS field_index_inserted AFTER INSERT ON field_index"
    " BEGIN UPDATE index_check SET checked = 0 WHERE checked IS NOT 0; END",
    "CREATE TRIGGER IF NOT EXISTS field_index_updated AFTER UPDATE ON field_index"
    " BEGIN UPDATE index_check SET checked = 0 WHERE checked IS NOT 0; END",
    "CREATE TRIGGER IF NOT EXISTS field_index_deleted AFTER DELETE ON field_index"
    " BEGIN UPDATE index_check SET checked = 0 WHERE checked IS NOT 0; END",
    "CREATE TRIGGER IF NOT EXISTS index_check_inserted AFTER INSERT ON index_check"
    " BEGIN UPDATE index_check SET checked = 0 WHERE checked IS NOT 0; END",
    "CREATE TRIGGER IF NOT EXISTS index_check_updated AFTER UPDATE ON index_check"
    " BEGIN UPDATE index_check SET checked = 0 WHERE checked IS NOT 0; END",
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

/// An order-free digest of index rows: each row's hash added up, and the rows counted. Two sets
/// of rows with equal digests are equal but for a chance of about 2^-64.
class RowDigest
{
public:
    /// Adds the row (collection, id, field, rank, value, kind); `type` is SQLite's type of the
    /// value, whose bytes are `value` (an integer's or a double's eight bytes as they lie in memory).
    void add(QByteArrayView collection, QByteArrayView id, QByteArrayView field, qint64 rank, qint64 kind, int type,
             QByteArrayView value)
    {
        m_row.clear(); // keeps its capacity
        for (const QByteArrayView part : {collection, id, field}) {
            appendNumber(part.size());
            m_row.append(part.data(), size_t(part.size()));
        }
        appendNumber(rank);
        appendNumber(kind);
        appendNumber(type);
        m_row.append(value.data(), size_t(value.size()));
        m_sum += qHashBits(m_row.data(), m_row.size(), 0x5bd1e995);
        ++m_rows;
    }
    /// Adds a document's field as its index row.
    void add(QByteArrayView collection, QByteArrayView id, const IndexedField &f)
    {
        const IndexValue &v = f.value;
        if (const auto *n = std::get_if<qint64>(&v.key))
            add(collection, id, f.field, v.rank, v.kind, SQLITE_INTEGER, bytesOf(*n));
        else if (const auto *x = std::get_if<double>(&v.key))
            add(collection, id, f.field, v.rank, v.kind, SQLITE_FLOAT, bytesOf(*x));
        else if (const auto *t = std::get_if<IndexValue::Text>(&v.key))
            add(collection, id, f.field, v.rank, v.kind, SQLITE_TEXT, t->utf8);
        else
            add(collection, id, f.field, v.rank, v.kind, SQLITE_BLOB, std::get<IndexValue::Blob>(v.key).bytes);
    }
    /// Adds the rows of another digest (of rows this one does not hold).
    void add(const RowDigest &other)
    {
        m_sum += other.m_sum;
        m_rows += other.m_rows;
    }
    friend bool operator==(const RowDigest &a, const RowDigest &b) { return a.m_sum == b.m_sum && a.m_rows == b.m_rows; }

private:
    template<typename T>
    static QByteArrayView bytesOf(const T &n)
    {
        return {reinterpret_cast<const char *>(&n), qsizetype(sizeof n)};
    }
    void appendNumber(qint64 n) { m_row.append(reinterpret_cast<const char *>(&n), sizeof n); }

    std::string m_row;
    quint64 m_sum = 0;
    qint64 m_rows = 0;
};

QByteArrayView columnBytes(sqlite3_stmt *stmt, int column)
{
    const auto *bytes = static_cast<const char *>(sqlite3_column_blob(stmt, column));
    return {bytes, sqlite3_column_bytes(stmt, column)};
}

/// One part of the index: the rows of one field of one collection, or (`rest`) every row after
/// those.
struct IndexPart
{
    QByteArray collection;
    QByteArray field;
    bool rest = false;
};

void addIndexRows(SqliteStatement &rows, RowDigest &digest)
{
    sqlite3_stmt *stmt = rows.handle();
    while (rows.step()) {
        const int type = sqlite3_column_type(stmt, 5);
        qint64 n = 0;
        double x = 0;
        QByteArrayView value;
        if (type == SQLITE_INTEGER) {
            n = sqlite3_column_int64(stmt, 5);
            value = {reinterpret_cast<const char *>(&n), qsizetype(sizeof n)};
        } else if (type == SQLITE_FLOAT) {
            x = sqlite3_column_double(stmt, 5);
            value = {reinterpret_cast<const char *>(&x), qsizetype(sizeof x)};
        } else {
            value = columnBytes(stmt, 5);
        }
        digest.add(columnBytes(stmt, 0), columnBytes(stmt, 1), columnBytes(stmt, 2), sqlite3_column_int64(stmt, 3),
                   sqlite3_column_int64(stmt, 4), type, value);
    }
}

/// The digest of the index's rows as they are: all of them, or one part's. Each statement seeks
/// by the key's leading columns, equal or past one value.
RowDigest indexDigest(SqliteConnection &c, const std::optional<IndexPart> &part)
{
    RowDigest digest;
    const QByteArray columns = "SELECT collection, id, field, rank, kind, value FROM field_index";
    if (!part) {
        auto rows = c.prepare(columns);
        addIndexRows(rows, digest);
        return digest;
    }
    {
        auto rows = c.prepare(columns + (part->rest ? " WHERE collection = ? AND field > ?" : " WHERE collection = ? AND field = ?"));
        rows.bindUtf8(part->collection);
        rows.bindUtf8(part->field);
        addIndexRows(rows, digest);
    }
    if (part->rest) {
        auto rows = c.prepare(columns + " WHERE collection > ?");
        rows.bindUtf8(part->collection);
        addIndexRows(rows, digest);
    }
    return digest;
}

/// The digest of the rows the index would hold for the documents: one per top-level field of
/// each, none for a damaged document (as a rebuild leaves it).
RowDigest documentsDigest(SqliteConnection &c)
{
    RowDigest digest;
    std::vector<IndexedField> fields;
    auto documents = c.prepare("SELECT collection, id, data FROM documents");
    sqlite3_stmt *stmt = documents.handle();
    while (documents.step()) {
        const QByteArrayView data = columnBytes(stmt, 2);
        try {
            indexedFields(data.data(), data.size(), fields);
        } catch (const ServiceError &) {
            continue;
        }
        const QByteArrayView collection = columnBytes(stmt, 0);
        const QByteArrayView id = columnBytes(stmt, 1);
        for (const IndexedField &field : fields)
            digest.add(collection, id, field);
    }
    return digest;
}

/// The index's parts, one a field of a collection, found by a seek each; past `most` of them the
/// last part holds the rest.
QList<IndexPart> indexParts(SqliteConnection &c, int most)
{
    QList<IndexPart> parts;
    while (parts.size() < most) {
        std::optional<IndexPart> next;
        if (parts.isEmpty()) {
            auto first = c.prepare("SELECT collection, field FROM field_index ORDER BY collection, field LIMIT 1");
            if (first.step())
                next = IndexPart{columnBytes(first.handle(), 0).toByteArray(), columnBytes(first.handle(), 1).toByteArray()};
        } else {
            auto field = c.prepare("SELECT field FROM field_index WHERE collection = ? AND field > ? ORDER BY field LIMIT 1");
            field.bindUtf8(parts.last().collection);
            field.bindUtf8(parts.last().field);
            if (field.step()) {
                next = IndexPart{parts.last().collection, columnBytes(field.handle(), 0).toByteArray()};
            } else {
                auto collection = c.prepare("SELECT collection, field FROM field_index WHERE collection > ?"
                                            " ORDER BY collection, field LIMIT 1");
                collection.bindUtf8(parts.last().collection);
                if (collection.step())
                    next = IndexPart{columnBytes(collection.handle(), 0).toByteArray(),
                                     columnBytes(collection.handle(), 1).toByteArray()};
            }
        }
        if (!next)
            return parts;
        parts.append(std::move(*next));
    }
    parts.append(IndexPart{parts.last().collection, parts.last().field, true});
    return parts;
}

RowDigest indexPartDigest(QString file, IndexPart part)
{
    SqliteConnection reader(file, true);
    return indexDigest(reader, part);
}

RowDigest documentsDigestOf(QString file)
{
    SqliteConnection reader(file, true);
    return documentsDigest(reader);
}

/// True when the index does not hold exactly the rows the documents give: rows lost, left behind,
/// changed or moved to another document by a writer that bypassed the database, or the index
/// dropped (a rebuilt schema recreates it empty). Every row of both tables is read once and
/// hashed. Where the tables were there already (so `c`'s transaction has not changed them yet),
/// the documents and each field's part of the index are read side by side on connections of
/// their own, which see what `c` sees.
bool indexMismatch(SqliteConnection &c, bool tablesWereThere)
{
    if (!tablesWereThere)
        return !(indexDigest(c, std::nullopt) == documentsDigest(c));
    const QString file = QString::fromUtf8(sqlite3_db_filename(c.handle(), "main"));
    const QList<IndexPart> parts = indexParts(c, 64);
    QThreadPool pool; // its own: the caller may be a task of the global pool
    pool.setMaxThreadCount(std::max(2, QThread::idealThreadCount()));
    QFuture<RowDigest> documents = QtConcurrent::run(&pool, &documentsDigestOf, file);
    QList<QFuture<RowDigest>> index;
    for (const IndexPart &part : parts)
        index.append(QtConcurrent::run(&pool, &indexPartDigest, file, part));
    RowDigest indexed;
    for (auto &part : index)
        indexed.add(part.result());
    return !(indexed == documents.result());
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
    // Every other connection fires the triggers that void the check; this one keeps the index
    // right with each write, so it does not.
    int triggers = 1;
    if (sqlite3_db_config(c.handle(), SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, &triggers) != SQLITE_OK || triggers != 0)
        throw ServiceError(u"The database could not turn its triggers off."_s, u"database"_s, 1);
    bool tablesWereThere = false;
    bool checkWasThere = false;
    {
        auto tables = c.prepare("SELECT count(*) FILTER (WHERE name IN ('documents', 'field_index')),"
                                " count(*) FILTER (WHERE name = 'index_check')"
                                " FROM sqlite_master WHERE type = 'table'");
        if (tables.step()) {
            tablesWereThere = tables.integer(0) == 2;
            checkWasThere = tables.integer(1) == 1;
        }
    }
    if (tablesWereThere && checkWasThere) {
        // A schema changed since (a trigger dropped, even if made again) voids the check.
        auto check = c.prepare("SELECT checked IS 1 AND schema_version = (SELECT schema_version FROM pragma_schema_version)"
                               " FROM index_check WHERE one = 1");
        if (check.step() && check.integer(0) == 1)
            return;
    }
    for (const char *sql : schema)
        c.exec(sql);
    if (indexMismatch(c, tablesWereThere))
        rebuildIndex(c);
    c.exec("INSERT OR REPLACE INTO index_check (one, checked, schema_version)"
           " SELECT 1, 1, schema_version FROM pragma_schema_version");
}

} // namespace Cloud::detail
