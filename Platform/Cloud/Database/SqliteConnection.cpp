/*
 * Wraps the SQLite C API. The connection opens the file, caches prepared statements by their SQL
 * text and hands out SqliteStatement objects that view a cached statement without owning it. A
 * statement binds parameters left to right through a running index and resets itself in its
 * destructor, so the next prepare of the same text starts clean. Only one SqliteStatement per SQL
 * text should be live at a time, because all of them share the same handle. Every failing call
 * ends in a ServiceError carrying SQLite's extended code and message.
 */
#include "Platform/Cloud/Database/SqliteConnection.h"

#include "Platform/Cloud/Database/StoredFields.h"
#include "Platform/Errors/ServiceError.h"

#include <QFile>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace Cloud::detail {

namespace {

const QString domain = u"database"_s;

[[noreturn]] void fail(sqlite3 *db, const QString &what)
{
    // db is null only when opening could not allocate a handle; SQLITE_ERROR stands in as the code
    // then.
    const int code = db ? sqlite3_extended_errcode(db) : SQLITE_ERROR;
    const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : u"out of memory"_s;
    throw ServiceError(u"The database could not %1: %2."_s.arg(what, message), domain, code);
}

} // namespace

SqliteStatement::~SqliteStatement()
{
    // Resetting and clearing here keeps leftover rows and values out of the next use of the cached
    // statement.
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

void SqliteStatement::bind(const QString &text) { bindUtf8(text.toUtf8()); }

void SqliteStatement::bindUtf8(const QByteArray &utf8)
{
    // SQLite parameters are 1-based, so the first bind gets index 1. SQLITE_TRANSIENT makes SQLite
    // copy the bytes, because the temporary from toUtf8 dies after the call.
    check(sqlite3_bind_text(m_stmt, ++m_index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT));
}

void SqliteStatement::bind(qint64 n) { check(sqlite3_bind_int64(m_stmt, ++m_index, n)); }

void SqliteStatement::bindBlob(const QByteArray &bytes)
{
    check(sqlite3_bind_blob(m_stmt, ++m_index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT));
}

void SqliteStatement::bind(const IndexValue &v)
{
    // Binds three parameters, rank then key then kind, matching the rank, value and kind
    // placeholders in runQuery.
    bind(qint64(v.rank));
    if (const auto *n = std::get_if<qint64>(&v.key))
        bind(*n);
    else if (const auto *x = std::get_if<double>(&v.key))
        check(sqlite3_bind_double(m_stmt, ++m_index, *x));
    else if (const auto *t = std::get_if<IndexValue::Text>(&v.key))
        bindUtf8(t->utf8);
    else
        bindBlob(std::get<IndexValue::Blob>(v.key).bytes);
    bind(qint64(v.kind));
}

bool SqliteStatement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // fail never returns, so no return statement follows.
    fail(m_db, u"run a statement"_s);
}

void SqliteStatement::run()
{
    while (step()) {
    }
}

qint64 SqliteStatement::integer(int column) const { return sqlite3_column_int64(m_stmt, column); }

QString SqliteStatement::text(int column) const
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column)),
                             sqlite3_column_bytes(m_stmt, column));
}

QByteArray SqliteStatement::blob(int column) const
{
    const auto *bytes = static_cast<const char *>(sqlite3_column_blob(m_stmt, column));
    return QByteArray(bytes, sqlite3_column_bytes(m_stmt, column));
}

FieldMap SqliteStatement::fields(int column) const
{
    const auto *bytes = static_cast<const char *>(sqlite3_column_blob(m_stmt, column));
    // decodeStoredFields throws ServiceError when the bytes are damaged.
    return decodeStoredFields(bytes, sqlite3_column_bytes(m_stmt, column));
}

void SqliteStatement::check(int rc)
{
    if (rc != SQLITE_OK)
        fail(m_db, u"bind a value"_s);
}

SqliteConnection::SqliteConnection(const QString &file, bool reader)
{
    // NOMUTEX turns off SQLite's per-connection lock, so one thread at a time must use the
    // connection.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &m_db, flags, nullptr) != SQLITE_OK) {
        const QString message = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : u"out of memory"_s;
        // sqlite3_open_v2 can hand back a handle even when it fails; closing a null handle is
        // harmless.
        sqlite3_close_v2(m_db);
        throw ServiceError(u"The database could not be opened: %1."_s.arg(message), domain, 1);
    }
    // Extended result codes are enabled here so that fail can report them.
    sqlite3_extended_result_codes(m_db, 1);
    // Waits up to 10,000 ms on a locked database before returning SQLITE_BUSY.
    sqlite3_busy_timeout(m_db, 10'000);
    // WAL lets readers proceed while one connection writes; NORMAL sync is the usual pairing with
    // it.
    exec("PRAGMA journal_mode = WAL");
    exec("PRAGMA synchronous = NORMAL");
    // A reader connection rejects any statement that would change the database.
    if (reader)
        exec("PRAGMA query_only = 1");
}

SqliteConnection::~SqliteConnection()
{
    // Finalizing first lets close_v2 close at once instead of deferring while statements remain.
    for (auto *stmt : std::as_const(m_statements))
        sqlite3_finalize(stmt);
    sqlite3_close_v2(m_db);
}

void SqliteConnection::exec(const char *sql)
{
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(m_db, u"run \"%1\""_s.arg(QString::fromLatin1(sql)));
}

SqliteStatement SqliteConnection::prepare(const QByteArray &sql)
{
    auto it = m_statements.find(sql);
    if (it == m_statements.end()) {
        sqlite3_stmt *stmt = nullptr;
        // If preparation fails, fail throws before the insert, so nothing is cached.
        if (sqlite3_prepare_v3(m_db, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr)
            != SQLITE_OK)
            fail(m_db, u"prepare a statement"_s);
        it = m_statements.insert(sql, stmt);
    }
    return SqliteStatement(m_db, *it);
}

} // namespace Cloud::detail
