#pragma once
// Keeps a store's write-ahead log short without the writer ever waiting for it. SQLite would
// copy the log back into the database inside the commit that fills 1000 pages (about 4 MB), a
// write that then takes milliseconds for its fsyncs. Instead a thread of our own, on a
// connection of its own, runs a passive checkpoint after every few commits: it copies what is
// committed and fsyncs, while the writer goes on appending to the log (the writer's own
// checkpoint at 1000 pages stays only as the bound for a writer that never pauses). Commits are exactly as durable as before (they are in the log when the call
// returns); the log resets to its start after each checkpoint, so it stays a few pages long.

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <thread>

struct sqlite3;

namespace engine {

class WalCheckpointer {
public:
    // Commits between two checkpoints.
    static constexpr int kCommitsPerCheckpoint = 16;

    // Sets up `writer` (the store's connection to `file`) and starts the thread. When the thread's
    // connection cannot be opened, the writer checkpoints by itself after as many pages instead.
    WalCheckpointer(sqlite3* writer, const std::filesystem::path& file);
    ~WalCheckpointer();  // finishes a running checkpoint, then stops
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    // After each commit of the writer: cheap, never waits for the checkpoint itself.
    void Committed();

    // Checkpoints run so far on the thread.
    std::uint64_t Checkpoints() const;
    // Returns once a checkpoint begun after every commit so far has finished (tests, tools).
    void WaitForCheckpoint();

private:
    void Run();

    sqlite3* db_ = nullptr;  // the thread's own connection
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    int pending_ = 0;  // commits since the last checkpoint began
    bool stopping_ = false;
    bool asked_ = false;  // WaitForCheckpoint wants one now
    std::uint64_t checkpoints_ = 0;
    std::uint64_t commits_ = 0;
    std::uint64_t checkpointedCommits_ = 0;  // commits the last finished checkpoint covered
    std::thread thread_;
};

}  // namespace engine
