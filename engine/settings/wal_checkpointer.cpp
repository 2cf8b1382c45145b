#include "engine/settings/wal_checkpointer.hpp"

#include "engine/util/log.hpp"

#include <sqlite3.h>

#include <string>

namespace engine {
namespace {

// The log file is cut back to this when it resets, so a burst of writes leaves no large file.
constexpr int kLogSizeLimit = 64 * 1024;

}  // namespace

WalCheckpointer::WalCheckpointer(sqlite3* writer, const std::filesystem::path& file) {
    sqlite3_exec(writer, ("PRAGMA journal_size_limit = " + std::to_string(kLogSizeLimit)).c_str(), nullptr, nullptr,
                 nullptr);
    const int rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        Log::Error("settings: cannot open {} a second time to checkpoint it ({}); writes checkpoint it themselves",
                   file.string(), db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
        sqlite3_close_v2(db_);
        db_ = nullptr;
        sqlite3_wal_autocheckpoint(writer, kCommitsPerCheckpoint);
        return;
    }
    // A checkpoint fsyncs the log before copying it and the database after, whatever the
    // writer's own level; this connection never commits.
    sqlite3_exec(db_, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    // The writer keeps SQLite's own checkpoint at 1000 pages only as a bound for a writer that
    // never pauses; in play the thread keeps the log far shorter than that.
    thread_ = std::thread([this] { Run(); });
}

WalCheckpointer::~WalCheckpointer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
    // Closed before the writer, which as the last connection checkpoints and removes the log.
    sqlite3_close_v2(db_);
}

void WalCheckpointer::Committed() {
    if (!db_) return;
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
        ++commits_;
        wake = ++pending_ == kCommitsPerCheckpoint;
    }
    if (wake) wake_.notify_one();
}

std::uint64_t WalCheckpointer::Checkpoints() const {
    std::lock_guard lock(mutex_);
    return checkpoints_;
}

void WalCheckpointer::WaitForCheckpoint() {
    if (!db_) return;
    std::unique_lock lock(mutex_);
    const std::uint64_t target = commits_;
    if (checkpointedCommits_ >= target) return;
    asked_ = true;
    wake_.notify_one();
    done_.wait(lock, [&] { return checkpointedCommits_ >= target || stopping_; });
}

void WalCheckpointer::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || asked_ || pending_ >= kCommitsPerCheckpoint; });
        if (stopping_) break;
        pending_ = 0;
        asked_ = false;
        const std::uint64_t covered = commits_;
        lock.unlock();
        // Passive: copies what no reader still needs and never waits for, nor blocks, a writer.
        sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        lock.lock();
        ++checkpoints_;
        checkpointedCommits_ = covered;
        done_.notify_all();
    }
    done_.notify_all();
}

}  // namespace engine
