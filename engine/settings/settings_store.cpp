#include "engine/settings/settings_store.hpp"

#include "engine/settings/move_aside.hpp"
#include "engine/settings/sqlite_memory_pool.hpp"
#include "engine/util/log.hpp"

#include <sqlite3.h>

#include <fmt/format.h>

#include <limits>
#include <system_error>

// Why Crash (WAL + synchronous=NORMAL) is the default. bench_settings_store, 1000 writes on our
// ext4 build machine: about 11 us of wall time per write with NORMAL, about 60 us with FULL,
// whose fsync per commit happens to be cheap on that disk; on phone flash an fsync commonly takes
// milliseconds, so a frame with a few dozen writes (castle damage, gold) would
// stall for tens of milliseconds. NORMAL keeps what the game needs: a committed write survives a
// killed process (it is in the -wal file before the call returns), and a power cut can only
// roll back the last commits, never corrupt the file.

namespace engine {
namespace {

namespace fs = std::filesystem;

// To the error log (stderr unless a sink is installed) and to the caller.
void Tell(std::string* message, const std::string& line) {
    Log::Write(LogLevel::Error, line);
    if (message) {
        if (!message->empty()) *message += '\n';
        *message += line;
    }
}

}  // namespace

std::unique_ptr<SettingsStore> SettingsStore::Open(const fs::path& dataDir, std::string* message,
                                                   SettingsDurability durability) {
    if (message) message->clear();
    InstallSqliteMemoryPool();
    const fs::path file = dataDir / kFileName;
    std::string problem;
    if (auto store = OpenOnDisk(dataDir, file, durability, message, problem)) return store;

    SettingsFileResult memory = OpenSettingsInMemory();
    // Whatever the file on disk still holds, the player keeps seeing for this session.
    const int copied = CopyReadableSettings(file, memory.db.get());
    const std::string kept =
        copied > 0 ? fmt::format(" (starting from the {} values {} still holds)", copied, file.string()) : "";
    Tell(message, fmt::format("settings: cannot keep settings on disk ({}); using settings in memory{}, "
                              "which are lost when the game quits",
                              problem, kept));
    auto store = std::unique_ptr<SettingsStore>(new SettingsStore(std::move(memory.db), {}));
    if (!store->Prepared()) Tell(message, "settings: even the in-memory store failed; nothing is kept");
    return store;
}

std::unique_ptr<SettingsStore> SettingsStore::OpenInMemory() {
    InstallSqliteMemoryPool();
    SettingsFileResult memory = OpenSettingsInMemory();
    auto store = std::unique_ptr<SettingsStore>(new SettingsStore(std::move(memory.db), {}));
    if (!store->Prepared()) Log::Write(LogLevel::Error, "settings: the in-memory store failed; nothing is kept");
    return store;
}

std::unique_ptr<SettingsStore> SettingsStore::OpenOnDisk(const fs::path& dataDir, const fs::path& file,
                                                         SettingsDurability durability, std::string* message,
                                                         std::string& problem) {
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec) {
        problem = fmt::format("cannot create the folder {}: {}", dataDir.string(), ec.message());
        return nullptr;
    }
    if (!MoveOrphanedCompanions(file, problem)) {
        problem = fmt::format("{} has journal files without a database: {}", file.string(), problem);
        return nullptr;
    }
    SettingsFileResult opened = OpenSettingsFile(file, durability);
    if (opened.status == SettingsFileResult::Status::Broken) {
        opened.db.reset();  // closed before renaming
        const MoveAsideResult moved = MoveStoreAside(file);
        if (!moved.moved) {
            problem = fmt::format("{}: {}, and it could not be moved aside ({})", file.string(), opened.reason,
                                  moved.error);
            return nullptr;
        }
        Tell(message, fmt::format("settings: cannot use {} ({}); kept it as {} and started fresh settings",
                                  file.string(), opened.reason, moved.movedTo.string()));
        opened = OpenSettingsFile(file, durability);
    }
    if (opened.status != SettingsFileResult::Status::Ok) {
        problem = fmt::format("{}: {}", file.string(), opened.reason);
        return nullptr;
    }
    auto store = std::unique_ptr<SettingsStore>(new SettingsStore(std::move(opened.db), file));
    if (!store->Prepared()) {
        problem = fmt::format("{}: cannot prepare its statements", file.string());
        return nullptr;
    }
    return store;
}

SettingsStore::SettingsStore(SqliteHandle db, fs::path file) : db_(std::move(db)), file_(std::move(file)) {
    if (!db_) return;
    select_ = SqliteStatement(db_.get(), "SELECT value FROM settings WHERE key = ?1");
    upsert_ = SqliteStatement(db_.get(),
                              "INSERT INTO settings (key, value) VALUES (?1, ?2) "
                              "ON CONFLICT (key) DO UPDATE SET value = excluded.value");
    delete_ = SqliteStatement(db_.get(), "DELETE FROM settings WHERE key = ?1");
    if (!file_.empty()) checkpointer_ = std::make_unique<WalCheckpointer>(db_.get(), file_);
}

void SettingsStore::Committed() {
    ReportSuccess();
    if (checkpointer_) checkpointer_->Committed();
}

SettingsStore::~SettingsStore() = default;

bool SettingsStore::Prepared() const { return select_.Valid() && upsert_.Valid() && delete_.Valid(); }

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
    if (!select_.Valid()) return defaultValue;
    SqliteStatement::Use use(select_);
    select_.BindText(1, key);
    const int rc = select_.Step();
    if (rc != SQLITE_ROW) {
        if (rc != SQLITE_DONE) ReportFailure("read", key);
        return defaultValue;
    }
    if (select_.ColumnType(0) != SQLITE_INTEGER) return defaultValue;
    const std::int64_t value = select_.ColumnInt(0);
    // Only ints are ever written; anything wider was not written by us.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        return defaultValue;
    }
    return static_cast<int>(value);
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    if (!select_.Valid()) return std::string(defaultValue);
    SqliteStatement::Use use(select_);
    select_.BindText(1, key);
    const int rc = select_.Step();
    if (rc != SQLITE_ROW) {
        if (rc != SQLITE_DONE) ReportFailure("read", key);
        return std::string(defaultValue);
    }
    if (select_.ColumnType(0) != SQLITE_TEXT) return std::string(defaultValue);
    return std::string(select_.ColumnText(0));
}

bool SettingsStore::HasKey(std::string_view key) const {
    if (!select_.Valid()) return false;
    SqliteStatement::Use use(select_);
    select_.BindText(1, key);
    const int rc = select_.Step();
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) ReportFailure("read", key);
    return rc == SQLITE_ROW;
}

void SettingsStore::SetInt(std::string_view key, int value) {
    if (!upsert_.Valid()) return;
    SqliteStatement::Use use(upsert_);
    upsert_.BindText(1, key);
    upsert_.BindInt(2, value);
    const int rc = upsert_.Step();
    if (rc != SQLITE_DONE) return ReportFailure("save", key);
    Committed();
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
    if (!upsert_.Valid()) return;
    SqliteStatement::Use use(upsert_);
    upsert_.BindText(1, key);
    upsert_.BindText(2, value);
    const int rc = upsert_.Step();
    if (rc != SQLITE_DONE) return ReportFailure("save", key);
    Committed();
}

void SettingsStore::DeleteKey(std::string_view key) {
    if (!delete_.Valid()) return;
    SqliteStatement::Use use(delete_);
    delete_.BindText(1, key);
    const int rc = delete_.Step();
    if (rc != SQLITE_DONE) return ReportFailure("delete", key);
    Committed();
}

void SettingsStore::ReportFailure(std::string_view doing, std::string_view key) const {
    if (failing_) return;
    failing_ = true;
    Log::Error("settings: could not {} \"{}\" in {}: {}", doing, key,
               file_.empty() ? std::string("memory") : file_.string(), sqlite3_errmsg(db_.get()));
}

}  // namespace engine
