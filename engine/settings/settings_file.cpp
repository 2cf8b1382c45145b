#include "engine/settings/settings_file.hpp"

#include "engine/settings/sqlite_statement.hpp"

#include <sqlite3.h>

#include <fmt/format.h>

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace engine {
namespace {

// "Trsh" in the header's application id marks the file as ours; user_version is the layout.
constexpr std::int64_t kApplicationId = 0x54727368;
constexpr std::int64_t kFormatVersion = 1;

// The value column has no declared type, so SQLite keeps each value exactly as bound: an
// integer stays an integer and the text "12" stays text.
constexpr std::string_view kCreateTable =
    "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";

bool IsBrokenCode(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

SettingsFileResult Fail(SettingsFileResult::Status status, std::string reason) {
    SettingsFileResult result;
    result.status = status;
    result.reason = std::move(reason);
    return result;
}

SettingsFileResult FailFromSqlite(sqlite3* db, int code, std::string_view doing) {
    const auto status = IsBrokenCode(code) ? SettingsFileResult::Status::Broken
                                           : SettingsFileResult::Status::Unusable;
    return Fail(status, fmt::format("{}: {}", doing, db ? sqlite3_errmsg(db) : sqlite3_errstr(code)));
}

// Runs a statement that returns at most one row and reads its first column as text.
int QueryText(sqlite3* db, std::string_view sql, std::string& out) {
    SqliteStatement statement(db, sql);
    if (!statement.Valid()) return sqlite3_extended_errcode(db);
    const int rc = statement.Step();
    if (rc == SQLITE_ROW) {
        out = std::string(statement.ColumnText(0));
        return SQLITE_OK;
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int QueryInt(sqlite3* db, std::string_view sql, std::int64_t& out) {
    SqliteStatement statement(db, sql);
    if (!statement.Valid()) return sqlite3_extended_errcode(db);
    const int rc = statement.Step();
    if (rc == SQLITE_ROW) {
        out = statement.ColumnInt(0);
        return SQLITE_OK;
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int Execute(sqlite3* db, std::string_view sql) {
    return sqlite3_exec(db, std::string(sql).c_str(), nullptr, nullptr, nullptr);
}

// Ok when the file holds our table or is still empty (then `empty` is set); Broken when it is
// someone else's. Only reads, so a foreign file is left exactly as it was found.
SettingsFileResult CheckSchema(sqlite3* db, bool& empty) {
    std::int64_t applicationId = 0;
    std::int64_t version = 0;
    std::int64_t objects = 0;
    int rc = QueryInt(db, "PRAGMA application_id", applicationId);
    if (rc == SQLITE_OK) rc = QueryInt(db, "PRAGMA user_version", version);
    if (rc == SQLITE_OK) rc = QueryInt(db, "SELECT count(*) FROM sqlite_schema", objects);
    if (rc != SQLITE_OK) return FailFromSqlite(db, rc, "reading its header");

    // A file with no schema objects is fresh; with our stamp it is one of ours whose creation never
    // finished (or a copy of such), and is made whole the same way.
    empty = objects == 0 && ((applicationId == 0 && version == 0) ||
                             (applicationId == kApplicationId && version == kFormatVersion));
    if (empty) return {};
    if (applicationId != kApplicationId) {
        return Fail(SettingsFileResult::Status::Broken,
                    fmt::format("it is another program's SQLite database (application id {:#x}, "
                                "{} schema objects), not a settings store",
                                applicationId, objects));
    }
    if (version != kFormatVersion) {
        return Fail(SettingsFileResult::Status::Broken,
                    fmt::format("its format version is {}, this game reads version {}", version,
                                kFormatVersion));
    }
    SqliteStatement probe(db, "SELECT key, value FROM settings LIMIT 0");
    if (!probe.Valid()) {
        return Fail(SettingsFileResult::Status::Broken,
                    fmt::format("its settings table is missing or wrong: {}", sqlite3_errmsg(db)));
    }
    return {};
}

// Recognises the file and, when it is fresh, creates the table and stamps the header, all in one
// exclusive transaction: a second process opening the same new file at the same moment waits
// (the busy timeout) and then finds either nothing or a whole store, never half of one. Each
// error's text is read before the rollback, which would replace it.
SettingsFileResult RecogniseOrCreate(sqlite3* db) {
    int rc = Execute(db, "BEGIN EXCLUSIVE");
    if (rc != SQLITE_OK) return FailFromSqlite(db, rc, "locking it to read its header");
    bool empty = false;
    SettingsFileResult result = CheckSchema(db, empty);
    if (result.status == SettingsFileResult::Status::Ok && empty) {
        rc = Execute(db, fmt::format("{}; PRAGMA application_id = {}; PRAGMA user_version = {}", kCreateTable,
                                     kApplicationId, kFormatVersion));
        if (rc != SQLITE_OK) result = FailFromSqlite(db, rc, "creating the settings table");
    }
    if (result.status == SettingsFileResult::Status::Ok) {
        rc = Execute(db, "COMMIT");
        if (rc == SQLITE_OK) return result;
        result = FailFromSqlite(db, rc, empty ? "creating the settings table" : "reading its header");
    }
    Execute(db, "ROLLBACK");
    return result;
}

// Switching the journal needs the file to itself for a moment; SQLite does not always call the
// busy handler for it, so a second process starting beside us retries for a while.
int SwitchToWal(sqlite3* db, std::string& mode) {
    int rc = SQLITE_BUSY;
    for (int attempt = 0; attempt < 200; ++attempt) {
        rc = QueryText(db, "PRAGMA journal_mode = WAL", mode);
        const int primary = rc & 0xff;
        if (primary != SQLITE_BUSY && primary != SQLITE_LOCKED) break;
        ::usleep(10 * 1000);
    }
    return rc;
}

SettingsFileResult Configure(SqliteHandle db, SettingsDurability durability, bool onDisk) {
    sqlite3* raw = db.get();
    // Waits out a short lock held by another process instead of failing the write at once.
    sqlite3_busy_timeout(raw, 2000);

    if (onDisk) {
        std::string check;
        int rc = QueryText(raw, "PRAGMA quick_check", check);
        if (rc != SQLITE_OK) return FailFromSqlite(raw, rc, "reading it");
        if (check != "ok") {
            // The check lists every problem, one per line; the first few say enough.
            for (auto at = check.find('\n'); at != std::string::npos; at = check.find('\n', at)) {
                check.replace(at, 1, "; ");
            }
            if (check.size() > 200) check = check.substr(0, 200) + "...";
            return Fail(SettingsFileResult::Status::Broken,
                        fmt::format("its integrity check failed: {}", check));
        }
    }

    SettingsFileResult schema = RecogniseOrCreate(raw);
    if (schema.status != SettingsFileResult::Status::Ok) return schema;

    if (onDisk) {
        // WAL: a commit appends to the -wal file and the main file is only rewritten at
        // checkpoints, so a kill or power cut at any point leaves a whole database behind.
        std::string mode;
        int rc = SwitchToWal(raw, mode);
        if (rc != SQLITE_OK) return FailFromSqlite(raw, rc, "switching to the WAL journal");
        if (mode != "wal") {
            return Fail(SettingsFileResult::Status::Unusable,
                        fmt::format("the WAL journal is not available here (journal mode {})", mode));
        }
        // NORMAL (the default choice, see SettingsStore): a committed write is in the -wal file
        // before the call returns, so it survives a killed process; only a power cut may roll
        // back the last commits, never corrupt. FULL adds an fsync to every commit.
        const char* sync = durability == SettingsDurability::PowerLoss ? "PRAGMA synchronous = FULL"
                                                                       : "PRAGMA synchronous = NORMAL";
        rc = Execute(raw, sync);
        if (rc != SQLITE_OK) return FailFromSqlite(raw, rc, "setting synchronous");
        if (sqlite3_db_readonly(raw, "main") == 1) {
            return Fail(SettingsFileResult::Status::Unusable, "the file is read-only");
        }
    }

    SettingsFileResult result;
    result.db = std::move(db);
    return result;
}

// A file: URI for a path, with the characters URIs reserve escaped.
std::string FileUri(const std::filesystem::path& file) {
    std::string uri = "file:";
    for (const char c : file.string()) {
        if (c == '%' || c == '?' || c == '#') {
            uri += fmt::format("%{:02X}", static_cast<unsigned char>(c));
        } else {
            uri += c;
        }
    }
    return uri;
}

}  // namespace

int CopyReadableSettings(const std::filesystem::path& file, sqlite3* target) {
    std::error_code ec;
    if (!target || !std::filesystem::is_regular_file(file, ec)) return 0;
    // immutable: no locks and no -shm, so this works in a read-only folder and beside a holder
    // of the write lock.
    sqlite3* raw = nullptr;
    const std::string uri = FileUri(file) + "?immutable=1";
    const int rc = sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    SqliteHandle source(raw);
    if (rc != SQLITE_OK) return 0;
    std::int64_t applicationId = 0;
    if (QueryInt(raw, "PRAGMA application_id", applicationId) != SQLITE_OK || applicationId != kApplicationId) {
        return 0;
    }
    SqliteStatement read(raw, "SELECT key, value FROM settings");
    SqliteStatement write(target, "INSERT OR REPLACE INTO settings (key, value) VALUES (?1, ?2)");
    if (!read.Valid() || !write.Valid()) return 0;
    int copied = 0;
    while (read.Step() == SQLITE_ROW) {
        SqliteStatement::Use use(write);
        write.BindText(1, read.ColumnText(0));
        if (read.ColumnType(1) == SQLITE_INTEGER) {
            write.BindInt(2, read.ColumnInt(1));
        } else if (read.ColumnType(1) == SQLITE_TEXT) {
            write.BindText(2, read.ColumnText(1));
        } else {
            continue;
        }
        if (write.Step() == SQLITE_DONE) ++copied;
    }
    return copied;
}

void SqliteCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

SettingsFileResult OpenSettingsFile(const std::filesystem::path& file, SettingsDurability durability) {
    // A file we may not read and write is as lost to the game as a corrupt one.
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (std::filesystem::exists(status)) {
        if (!std::filesystem::is_regular_file(status)) {
            return Fail(SettingsFileResult::Status::Broken, "it is not a regular file");
        }
        if (::access(file.c_str(), R_OK) != 0) {
            return Fail(SettingsFileResult::Status::Broken,
                        fmt::format("it cannot be read and written: {}", std::strerror(errno)));
        }
        // Readable but write-protected: the player's progress is all there, so it is read into
        // memory rather than moved aside.
        if (::access(file.c_str(), W_OK) != 0) {
            return Fail(SettingsFileResult::Status::Unusable,
                        fmt::format("it is write-protected: {}", std::strerror(errno)));
        }
    }
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &raw,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                   nullptr);
    SqliteHandle db(raw);
    if (rc != SQLITE_OK) return FailFromSqlite(raw, rc, "opening it");
    // Extended codes tell a corrupt file (SQLITE_CORRUPT, SQLITE_NOTADB) from an I/O problem.
    sqlite3_extended_result_codes(raw, 1);
    return Configure(std::move(db), durability, true);
}

SettingsFileResult OpenSettingsInMemory() {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(":memory:", &raw,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                   nullptr);
    SqliteHandle db(raw);
    if (rc != SQLITE_OK) return FailFromSqlite(raw, rc, "opening a memory database");
    return Configure(std::move(db), SettingsDurability::Crash, false);
}

}  // namespace engine
