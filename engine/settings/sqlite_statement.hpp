#pragma once
// A prepared SQLite statement kept for the life of its connection and reused for every call.
// Bind, step, read; Reset() must follow before the bound text goes out of scope, which the
// Use scope does for the caller.

#include <cstdint>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteStatement {
public:
    SqliteStatement() = default;
    // Prepares once; on failure Valid() is false and the connection's error says why.
    SqliteStatement(sqlite3* db, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool Valid() const { return stmt_ != nullptr; }

    // Text and blobs are bound without copying: keep them alive until Reset().
    void BindText(int index, std::string_view text);
    void BindInt(int index, std::int64_t value);

    // One step: SQLITE_ROW, SQLITE_DONE or an error code.
    int Step();
    void Reset();  // ready for the next call, bindings cleared

    int ColumnType(int column) const;  // SQLITE_INTEGER, SQLITE_TEXT, ...
    std::int64_t ColumnInt(int column) const;
    std::string_view ColumnText(int column) const;  // valid until the next Step/Reset

    // Resets the statement when the scope ends, on every path out of a call.
    class Use {
    public:
        explicit Use(SqliteStatement& statement) : statement_(statement) {}
        ~Use() { statement_.Reset(); }
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;

    private:
        SqliteStatement& statement_;
    };

private:
    sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace engine
