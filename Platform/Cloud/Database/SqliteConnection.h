#pragma once

#include "Platform/Cloud/Database/IndexValue.h"
#include "Platform/Cloud/Value.h"

#include <QByteArray>
#include <QHash>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

namespace Cloud::detail {

/// One prepared statement in use; resets itself when done. Values are bound in parameter order.
/// Every failure throws ServiceError with SQLite's extended code and message.
class SqliteStatement
{
public:
    /// Uses `stmt` of the connection `db`; neither is owned.
    SqliteStatement(sqlite3 *db, sqlite3_stmt *stmt)
        : m_db(db)
        , m_stmt(stmt)
    {}
    /// Resets the statement and clears its bindings, ready for its next use.
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    /// Binds `text` as UTF-8 text.
    void bind(const QString &text);
    /// Binds UTF-8 bytes as text.
    void bindUtf8(const QByteArray &utf8);
    /// Binds an integer.
    void bind(qint64 n);
    /// Binds bytes as a blob.
    void bindBlob(const QByteArray &bytes);
    /// Binds three parameters: the index value's rank, key and kind.
    void bind(const IndexValue &v);

    /// Steps once: true for a row, false when done.
    bool step();
    /// Steps until done, ignoring rows.
    void run();

    /// Column `column` of the current row as an integer.
    [[nodiscard]] qint64 integer(int column) const;
    /// Column `column` of the current row as text.
    [[nodiscard]] QString text(int column) const;
    /// Column `column` of the current row as bytes.
    [[nodiscard]] QByteArray blob(int column) const;
    /// Column `column` of the current row as stored fields. @throws ServiceError for damaged bytes.
    [[nodiscard]] FieldMap fields(int column) const;
    /// The raw statement, for reading many rows without copies.
    [[nodiscard]] sqlite3_stmt *handle() const { return m_stmt; }

private:
    void check(int rc);

    sqlite3 *m_db;
    sqlite3_stmt *m_stmt;
    int m_index = 0;
};

/// One SQLite connection with its prepared statements; used by one thread at a time.
class SqliteConnection
{
public:
    /// Opens (or creates) `file` in WAL mode; a `reader` connection cannot write.
    /// @throws ServiceError when the file cannot be opened or set up.
    SqliteConnection(const QString &file, bool reader);
    /// Finalises the prepared statements and closes the connection.
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection &) = delete;
    SqliteConnection &operator=(const SqliteConnection &) = delete;

    /// Runs SQL text without values (fixed statements only).
    void exec(const char *sql);

    /// The prepared statement for `sql`, kept for reuse.
    SqliteStatement prepare(const QByteArray &sql);

    /// The raw connection.
    [[nodiscard]] sqlite3 *handle() const { return m_db; }

private:
    sqlite3 *m_db = nullptr;
    QHash<QByteArray, sqlite3_stmt *> m_statements;
};

} // namespace Cloud::detail
