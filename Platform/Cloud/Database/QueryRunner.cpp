/*
 * Turns a Query into one of three SQL shapes over the documents and field_index tables, runs it
 * through a SqliteConnection and collects the rows into a QuerySnapshot. The SQL text depends only
 * on the number of filters and on whether and how the query orders, so prepare's cache reuses a
 * statement for queries of the same shape. Names and values are bound strictly in the order their
 * ? placeholders appear in the text. sortLikeQuery sorts snapshots in memory by the ordering
 * field, then by id.
 */
#include "Platform/Cloud/Database/QueryRunner.h"

#include "Platform/Cloud/CloudLog.h"
#include "Platform/Cloud/Database/IndexValue.h"
#include "Platform/Errors/ServiceError.h"

#include <algorithm>

namespace Cloud::detail {

namespace {

// Filters on booleans and nulls match many documents; start from a more selective one.
QList<Query::Filter> filtersBySelectivity(QList<Query::Filter> filters)
{
    // The stable sort moves filters on non-bool, non-null values ahead of the others and keeps
    // their relative order. Example: [a==true, b=="x", c==null] becomes [b=="x", a==true,
    // c==null], so b=="x" drives f0.
    std::stable_sort(filters.begin(), filters.end(), [](const Query::Filter &a, const Query::Filter &b) {
        const auto broad = [](const Value &v) { return v.isBool() || v.isNull(); };
        return !broad(a.value) && broad(b.value);
    });
    return filters;
}

} // namespace

QuerySnapshot runQuery(SqliteConnection &c, const Query &query)
{
    const QString collection = query.collection().toString();
    const auto filters = filtersBySelectivity(query.filters());
    const auto &ordering = query.ordering();
    // Appended to every ORDER BY column, including the id tie-break.
    const char *dir = ordering && ordering->direction == Query::Direction::Descending ? " DESC" : "";

    // The SQL text depends only on the query's shape; every name and value is bound.
    QByteArray sql;
    if (filters.isEmpty() && !ordering) {
        sql = "SELECT d.id, d.data FROM documents AS d WHERE d.collection = ? ORDER BY d.id LIMIT ?";
    } else if (filters.isEmpty()) {
        sql = "SELECT d.id, d.data FROM field_index AS o"
              " CROSS JOIN documents AS d ON d.collection = o.collection AND d.id = o.id"
              " WHERE o.collection = ? AND o.field = ?";
        // The join drops documents with no index row for the ordering field.
        sql += QByteArray(" ORDER BY o.rank") + dir + ", o.value" + dir + ", o.id" + dir + " LIMIT ?";
    } else {
        // The filters and the ordering pick the ids from the index alone; only the documents
        // that make the cut are then read.
        sql = "SELECT d.id, d.data FROM (SELECT f0.collection AS c, f0.id AS id";
        if (ordering)
            sql += ", o.rank AS r, o.value AS v";
        sql += " FROM field_index AS f0";
        for (qsizetype i = 1; i < filters.size(); ++i) {
            const QByteArray f = "f" + QByteArray::number(i);
            // Each extra filter i joins its own alias on the same id and adds four placeholders:
            // field, rank, value and kind. Matching the kind keeps 2 from matching 2.0.
            sql += " CROSS JOIN field_index AS " + f + " ON " + f + ".collection = f0.collection AND " + f
                + ".field = ? AND " + f + ".rank = ? AND " + f + ".value = ? AND " + f + ".kind = ? AND " + f
                + ".id = f0.id";
        }
        if (ordering)
            sql += " CROSS JOIN field_index AS o ON o.collection = f0.collection AND o.id = f0.id AND o.field = ?";
        // The f0 placeholders come after every join in the text, so they are bound after them.
        sql += " WHERE f0.collection = ? AND f0.field = ? AND f0.rank = ? AND f0.value = ? AND f0.kind = ?";
        // The inner query sorts and cuts by rank, value and id; the outer query sorts again
        // because the join with documents does not keep that order.
        const auto order = [&](const QByteArray &from) {
            return ordering ? from + "r" + dir + ", " + from + "v" + dir + ", " + from + "id" + dir : from + "id";
        };
        sql += " ORDER BY " + order("") + " LIMIT ?) AS top"
                                          " CROSS JOIN documents AS d ON d.collection = top.c AND d.id = top.id ORDER BY "
            + order("top.");
    }

    auto stmt = c.prepare(sql);
    if (filters.isEmpty()) {
        stmt.bind(collection);
        if (ordering)
            stmt.bind(ordering->field);
    } else {
        // Binding follows the placeholder order. Two filters with an ordering bind f1 field, rank,
        // value, kind, then o.field, collection, f0 field, rank, value, kind and the limit: 11
        // parameters.
        for (qsizetype i = 1; i < filters.size(); ++i) {
            stmt.bind(filters.at(i).field);
            stmt.bind(IndexValue::of(filters.at(i).value));
        }
        if (ordering)
            stmt.bind(ordering->field);
        stmt.bind(collection);
        stmt.bind(filters.first().field);
        stmt.bind(IndexValue::of(filters.first().value));
    }
    // SQLite treats a negative LIMIT as no limit.
    stmt.bind(qint64(query.limitCount().value_or(-1)));

    QuerySnapshot snapshot;
    const auto parent = query.collection();
    // step is outside the try block, so an SQL error aborts the whole query.
    while (stmt.step()) {
        try {
            // Decoding a damaged document throws ServiceError, and the catch skips only that row.
            snapshot.documents.append({DocumentPath(parent, stmt.text(0)), stmt.fields(1)});
        } catch (const ServiceError &error) {
            // One unreadable document must not hide the others.
            qCWarning(lcDatabase).noquote() << "a document of" << parent.name() << "was skipped:" << error.description();
        }
    }
    return snapshot;
}

void sortLikeQuery(QList<DocumentSnapshot> &documents, const Query &query)
{
    const auto &ordering = query.ordering();
    std::sort(documents.begin(), documents.end(), [&](const DocumentSnapshot &a, const DocumentSnapshot &b) {
        int c = 0;
        if (ordering)
            c = compareValues(a.data->value(ordering->field), b.data->value(ordering->field));
        if (c == 0)
            c = compareUtf8(a.id(), b.id());
        // The negation also reverses the id tie-break, as " DESC" does on o.id in SQL.
        if (ordering && ordering->direction == Query::Direction::Descending)
            c = -c;
        return c < 0;
    });
}

} // namespace Cloud::detail
