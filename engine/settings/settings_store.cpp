/*
 * Keeps settings as key and value rows in SQLite and falls back to a memory database when the disk
 * cannot be used. Open tries OpenOnDisk first, which may move a broken file aside and start
 * afresh. Reads look in unsaved_ before the database, so a value whose write was refused is still
 * seen. Every write goes through Write, which first flushes unsaved_ and then commits the new
 * value, or parks it there on failure. The prepared statements are shared between calls and stay
 * tied to the one connection.
 */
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
    // The caller may pass null. Several reports from one Open are joined by newlines, for instance
    // when a broken file was moved aside and the fresh one failed too.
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
    // The store may have been opened with a message set: a replaced broken file is reported, yet
    // settings do persist.
    if (auto store = OpenOnDisk(dataDir, file, durability, message, problem)) return store;

    SettingsFileResult memory = OpenSettingsInMemory();
    // Whatever the file on disk still holds, the player keeps seeing for this session.
    const int copied = CopyReadableSettings(file, memory.db.get());
    // The text is added only when something was copied, so the message does not promise old values
    // that could not be read.
    const std::string kept =
        copied > 0 ? fmt::format(" (starting from the {} values {} still holds)", copied, file.string()) : "";
    Tell(message, fmt::format("settings: cannot keep settings on disk ({}); using settings in memory{}, "
                              "which are lost when the game quits",
                              problem, kept));
    // The empty path marks a store that is not on disk: the constructor then makes no
    // checkpointer, and log lines say "memory".
    auto store = std::unique_ptr<SettingsStore>(new SettingsStore(std::move(memory.db), {}));
    if (!store->Prepared()) Tell(message, "settings: even the in-memory store failed; nothing is kept");
    return store;
}

std::unique_ptr<SettingsStore> SettingsStore::OpenInMemory() {
    InstallSqliteMemoryPool();
    SettingsFileResult memory = OpenSettingsInMemory();
    auto store = std::unique_ptr<SettingsStore>(new SettingsStore(std::move(memory.db), {}));
    // Tells a requested memory store from a fallback one, so that TakeSavingProblem does not
    // report it merely for not being on disk.
    store->memoryOnPurpose_ = true;
    if (!store->Prepared()) Log::Write(LogLevel::Error, "settings: the in-memory store failed; nothing is kept");
    return store;
}

// Returns null with the reason in `problem` when the disk cannot be used. `message` is for what
// the player should hear even when opening succeeds.
std::unique_ptr<SettingsStore> SettingsStore::OpenOnDisk(const fs::path& dataDir, const fs::path& file,
                                                         SettingsDurability durability, std::string* message,
                                                         std::string& problem) {
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec) {
        problem = fmt::format("cannot create the folder {}: {}", dataDir.string(), ec.message());
        return nullptr;
    }
    // This has to come before the open, which would create a fresh database and lose the leftover
    // journal.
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
        // One retry only: if the fresh file fails as well, even as Broken, the caller falls back
        // to memory instead of moving files in a loop. An Unusable file skips this branch and
        // stays where it is.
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
    // Without a connection the statements stay unprepared, so Prepared() is false, reads give
    // defaults and writes return false.
    if (!db_) return;
    select_ = SqliteStatement(db_.get(), "SELECT value FROM settings WHERE key = ?1");
    // The upsert changes an existing row in place, so setting a key twice leaves one row with the
    // later value.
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

// Null means nothing is pending for the key. A pointer to an empty optional means a delete is
// pending, which must hide the row still in the database.
const SettingsStore::Unsaved* SettingsStore::FindUnsaved(std::string_view key) const {
    if (unsaved_.empty()) return nullptr;
    auto it = unsaved_.find(key);
    return it == unsaved_.end() ? nullptr : &it->second;
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
    if (const Unsaved* unsaved = FindUnsaved(key)) {
        // A pending delete or a pending string both lead to the default, as a missing row or a
        // text row would below.
        const int* value = *unsaved ? std::get_if<int>(&**unsaved) : nullptr;
        return value ? *value : defaultValue;
    }
    if (!select_.Valid()) return defaultValue;
    SqliteStatement::Use use(select_);
    select_.BindText(1, key);
    const int rc = select_.Step();
    if (rc != SQLITE_ROW) {
        // SQLITE_DONE just means there is no such key; other codes are real read errors. Both give
        // the default, but only errors are reported.
        if (rc != SQLITE_DONE) ReportFailure("read", key);
        return defaultValue;
    }
    // The type is checked first because SQLite would otherwise convert: the text "12" would read
    // as 12.
    if (select_.ColumnType(0) != SQLITE_INTEGER) return defaultValue;
    const std::int64_t value = select_.ColumnInt(0);
    // Only ints are ever written; anything wider was not written by us.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        return defaultValue;
    }
    return static_cast<int>(value);
}

// Follows the same steps as GetInt; a stored integer is not turned into text but gives the
// default.
std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    if (const Unsaved* unsaved = FindUnsaved(key)) {
        const std::string* value = *unsaved ? std::get_if<std::string>(&**unsaved) : nullptr;
        return value ? *value : std::string(defaultValue);
    }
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

// The type does not matter here, so a key holding text exists even though GetInt returns its
// default for it.
bool SettingsStore::HasKey(std::string_view key) const {
    if (const Unsaved* unsaved = FindUnsaved(key)) return unsaved->has_value();
    if (!select_.Valid()) return false;
    SqliteStatement::Use use(select_);
    select_.BindText(1, key);
    const int rc = select_.Step();
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) ReportFailure("read", key);
    return rc == SQLITE_ROW;
}

bool SettingsStore::SetInt(std::string_view key, int value) { return Write(key, Unsaved(value)); }

bool SettingsStore::SetString(std::string_view key, std::string_view value) {
    return Write(key, Unsaved(std::string(value)));
}

// An empty optional stands for the delete, so deletions are queued and retried just like values.
bool SettingsStore::DeleteKey(std::string_view key) { return Write(key, std::nullopt); }

// One statement, committed on its own unless a transaction is open: SQLITE_DONE when it took.
int SettingsStore::Commit(std::string_view key, const Unsaved& value) {
    // Shared by Write, where the statement commits by itself, and RetryUnsaved, where it joins the
    // open transaction. The delete has no second parameter, so the value is bound only for the
    // upsert.
    SqliteStatement& statement = value ? upsert_ : delete_;
    SqliteStatement::Use use(statement);
    statement.BindText(1, key);
    if (value) {
        if (const int* number = std::get_if<int>(&*value)) {
            statement.BindInt(2, *number);
        } else {
            statement.BindText(2, std::get<std::string>(*value));
        }
    }
    return statement.Step();
}

bool SettingsStore::Write(std::string_view key, const Unsaved& value) {
    if (!Prepared()) return false;
    // Older refused values go first, so the store never holds a newer value under an older one.
    if (!unsaved_.empty() && !RetryUnsaved()) {
        // The new value joins the queue untried. It replaces an older pending one for the same
        // key, so the map holds just the latest wish per key.
        unsaved_.insert_or_assign(std::string(key), value);
        return false;
    }
    if (Commit(key, value) != SQLITE_DONE) {
        ReportFailure(value ? "save" : "delete", key);
        // False therefore means "not stored yet", not "lost": the getters return this value, and
        // the next write tries it again.
        unsaved_.insert_or_assign(std::string(key), value);
        return false;
    }
    Committed();
    return true;
}

bool SettingsStore::RetryUnsaved() {
    if (unsaved_.empty()) return true;
    if (!Prepared()) return false;
    // IMMEDIATE takes the write lock at the start, so a busy database is noticed before any value
    // is written.
    bool ok = sqlite3_exec(db_.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    // The loop stops at the first refusal. One transaction for all values means they are stored
    // together or not at all.
    for (auto it = unsaved_.begin(); ok && it != unsaved_.end(); ++it) ok = Commit(it->first, it->second) == SQLITE_DONE;
    if (ok) ok = sqlite3_exec(db_.get(), "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok) {
        // After the rollback none of the values are in the database, and unsaved_ is untouched, so
        // the whole set can be tried again. If BEGIN itself failed there is nothing to roll back
        // and the error is ignored.
        sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    Log::Debug("settings: saving works again; {} kept values are written to {}", unsaved_.size(),
               file_.empty() ? std::string("memory") : file_.string());
    // Cleared only after the commit has succeeded; the log line above still needs the count.
    unsaved_.clear();
    Committed();
    return true;
}

bool SettingsStore::TakeSavingProblem() {
    // There is a problem when the store fell back to memory or when values are waiting to be
    // saved. It is handed out once: after the first true, later calls return false.
    if (problemTold_ || ((IsPersistent() || memoryOnPurpose_) && unsaved_.empty())) return false;
    problemTold_ = true;
    return true;
}

void SettingsStore::ReportFailure(std::string_view doing, std::string_view key) const {
    // While failing_ is set, further failures stay silent, so a full disk does not fill the log
    // with a line per write.
    if (failing_) return;
    failing_ = true;
    Log::Error("settings: could not {} \"{}\" in {}: {}", doing, key,
               file_.empty() ? std::string("memory") : file_.string(), sqlite3_errmsg(db_.get()));
}

}  // namespace engine
