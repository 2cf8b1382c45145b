#pragma once
// Opening the SQLite file behind the settings store: checks that it is whole and ours, creates
// the table in a fresh file, and sets the journal so every commit survives a crash.

#include <filesystem>
#include <memory>
#include <string>

struct sqlite3;

namespace engine {

// How far a committed write must survive.
enum class SettingsDurability {
    Crash,      // a killed process never loses a committed write; a power cut may lose the last few
    PowerLoss,  // the last commit survives a power cut too, at the price of an fsync per write
};

struct SqliteCloser {
    void operator()(sqlite3* db) const;
};
using SqliteHandle = std::unique_ptr<sqlite3, SqliteCloser>;

struct SettingsFileResult {
    enum class Status {
        Ok,
        Broken,    // unreadable, corrupt or not a settings store: move it aside and start again
        Unusable,  // cannot be opened for writing here (permissions, locked, disk): leave it be
    };
    Status status = Status::Ok;
    SqliteHandle db;
    std::string reason;  // why, when not Ok
};

SettingsFileResult OpenSettingsFile(const std::filesystem::path& file, SettingsDurability durability);

// A store that lives only as long as the process, with the same table.
SettingsFileResult OpenSettingsInMemory();

// Copies every value of a store file that can still be read (though not written: a read-only
// folder, another game holding the lock) into `target`. Reads the file as it stands on disk,
// without its -wal, and never changes it. Returns how many values were copied, 0 on any problem.
int CopyReadableSettings(const std::filesystem::path& file, sqlite3* target);

}  // namespace engine
