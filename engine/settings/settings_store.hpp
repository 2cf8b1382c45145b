#pragma once
// The player's saved progress: a persistent key-value store of integers and strings.
//
// Every write is its own short SQLite transaction, committed before the call returns, so nothing
// is lost when the process is killed or the phone drops the game in the background; there is no
// flush to forget. The log those commits go to is checkpointed on a thread of its own, so no
// write waits for it. A damaged or foreign store file is moved aside (never overwritten) and a fresh
// store started; when no store can be written at all the game keeps running on one in memory.
// A write the disk refuses (full, gone read-only) is kept in memory, so reads still see it, and is
// written again with the next write once the disk takes it.

#include "engine/settings/settings_file.hpp"
#include "engine/settings/sqlite_statement.hpp"
#include "engine/settings/wal_checkpointer.hpp"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class SettingsStore {
public:
    static constexpr std::string_view kFileName = "settings.sqlite3";

    // Opens (creating if needed) dataDir/settings.sqlite3. Never fails: problems are described in
    // `message` (empty when all went well) and in the error log, and when nothing can be kept on
    // disk the store lives in memory.
    // Crash durability is the default: see settings_store.cpp for the measurements behind it.
    static std::unique_ptr<SettingsStore> Open(const std::filesystem::path& dataDir,
                                               std::string* message = nullptr,
                                               SettingsDurability durability = SettingsDurability::Crash);
    // A store that lives in memory only and starts empty: tools that must leave the player's
    // progress alone. Living in memory is its purpose, so it is no saving problem.
    static std::unique_ptr<SettingsStore> OpenInMemory();
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // The stored integer, or defaultValue when the key is absent or holds a string.
    int GetInt(std::string_view key, int defaultValue) const;
    // Writes return true once the value is committed; false when the store could not write it (it
    // is then kept in memory and tried again with the next write).
    bool SetInt(std::string_view key, int value);
    // The stored string, or defaultValue when the key is absent or holds an integer.
    std::string GetString(std::string_view key, std::string_view defaultValue) const;
    bool SetString(std::string_view key, std::string_view value);
    bool DeleteKey(std::string_view key);  // nothing happens when the key is absent
    bool HasKey(std::string_view key) const;

    // Values written but not yet committed because the store refused them.
    std::size_t UnsavedCount() const { return unsaved_.size(); }
    // Tries the unsaved values again now; true when none are left.
    bool RetryUnsaved();
    // True once per store, the first time progress is not being kept on disk (a store that fell
    // back to memory, or a refused write): the moment to tell the player. A store opened in memory
    // on purpose only tells of refused writes.
    bool TakeSavingProblem();

    bool IsPersistent() const { return !file_.empty(); }  // false: memory only, lost on quit
    const std::filesystem::path& FilePath() const { return file_; }  // empty when in memory
    // The log's checkpoints, made off the writing thread: how many so far (0 in memory), and a
    // wait for one covering every write so far (tests and tools).
    std::uint64_t BackgroundCheckpoints() const { return checkpointer_ ? checkpointer_->Checkpoints() : 0; }
    void WaitForCheckpoint() {
        if (checkpointer_) checkpointer_->WaitForCheckpoint();
    }

private:
    SettingsStore(SqliteHandle db, std::filesystem::path file);
    // The store in `file`, moving a broken one aside first; nullptr with `problem` set when the
    // folder cannot hold a store.
    static std::unique_ptr<SettingsStore> OpenOnDisk(const std::filesystem::path& dataDir,
                                                     const std::filesystem::path& file,
                                                     SettingsDurability durability, std::string* message,
                                                     std::string& problem);
    bool Prepared() const;
    void ReportFailure(std::string_view doing, std::string_view key) const;
    void ReportSuccess() const { failing_ = false; }
    void Committed();
    using Unsaved = std::optional<std::variant<int, std::string>>;  // nullopt: deleted
    bool Write(std::string_view key, const Unsaved& value);
    int Commit(std::string_view key, const Unsaved& value);
    // The unsaved value of `key`, or nullptr when the store itself has the latest one.
    const Unsaved* FindUnsaved(std::string_view key) const;

    SqliteHandle db_;  // declared first: the statements are finalised before it closes
    std::filesystem::path file_;
    std::unique_ptr<WalCheckpointer> checkpointer_;  // stops before the connection closes
    mutable SqliteStatement select_;
    SqliteStatement upsert_;
    SqliteStatement delete_;
    mutable bool failing_ = false;  // one message per run of failures, not one per call
    std::map<std::string, Unsaved, std::less<>> unsaved_;  // empty unless the disk refused writes
    bool problemTold_ = false;
    bool memoryOnPurpose_ = false;  // OpenInMemory: a tool's store, not a fallback
};

}  // namespace engine
