/*
 * Puts damaged, foreign, locked or unreachable stores in the way of SettingsStore::Open and checks
 * how it recovers. Two outcomes are expected: the old file is renamed to a ".broken-" copy and a
 * fresh store takes its place, or the store lives in memory and the disk is left alone. Most
 * damage tests plant a file at StoreFile() and then call ExpectMovedAsideAndFresh, which opens the
 * store itself and demands exactly one copy. The file must therefore be in place, and older copies
 * gone, before that call.
 */
#include "engine/settings/settings_store.hpp"
#include "engine/util/log.hpp"

#include "tests/support/temp_dir.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Stream iterators copy raw bytes, whitespace included. A file that cannot be opened reads as an
// empty string rather than as an error.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces whatever the file held. The temporary stream closes at the end of the statement, so the
// bytes are written out before the function returns.
void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// Runs SQL on a database file the way another program would.
void MakeSqliteFile(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    // Creates the file if it is missing. A failed ASSERT leaves only this helper, not the test
    // that called it.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Looks at direct entries only, folders as well as files. Directory order is unspecified, so
// callers with several copies must sort what they read.
std::vector<fs::path> BrokenCopies(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().find(".broken-") != std::string::npos) {
            found.push_back(entry.path());
        }
    }
    return found;
}

class SettingsRecoveryTest : public ::testing::Test {
protected:
    fs::path StoreFile() const { return folder.Path() / "settings.sqlite3"; }

    // Opens the damaged store and checks what every damaged store must give: the reason named
    // with the file, the old bytes kept under a new name, and a fresh store that works.
    void ExpectMovedAsideAndFresh(const std::string& reasonPart) {
        // Must be read before Open, which renames the file.
        const std::string before = ReadBytes(StoreFile());
        std::string message;
        // The lambda limits the log capture to the Open call. The text handed back in message must
        // also have been logged as an error.
        auto store = [&] {
            Log::Capture log;
            auto opened = SettingsStore::Open(folder.Path(), &message);
            EXPECT_TRUE(log.Contains(message, LogLevel::Error)) << log.Text();
            return opened;
        }();
        ASSERT_TRUE(store->IsPersistent()) << message;
        EXPECT_NE(message.find(StoreFile().string()), std::string::npos) << message;
        EXPECT_NE(message.find(reasonPart), std::string::npos) << message;

        const auto copies = BrokenCopies(folder.Path());
        // Fatal, because copies[0] is used next.
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(ReadBytes(copies[0]), before);
        EXPECT_NE(message.find(copies[0].string()), std::string::npos) << message;

        // The default comes back, so nothing was carried over from the damaged file, not even from
        // a text file that contains "Gold=1000".
        EXPECT_EQ(store->GetInt("Gold", 7), 7);
        store->SetInt("Gold", 40);
        // Closes the store first, so that the value read below has to come from disk, and the
        // second Open shows that the replacement is accepted without complaint.
        store.reset();
        std::string second;
        store = SettingsStore::Open(folder.Path(), &second);
        EXPECT_EQ(second, "");
        EXPECT_EQ(store->GetInt("Gold", 0), 40);
    }

    testsupport::TempDir folder;
};

TEST_F(SettingsRecoveryTest, GarbageFileIsMovedAside) {
    std::string garbage;
    // 131 is odd, so the bytes run through all 256 values and then repeat. They start 7, 138, 13,
    // which is not how an SQLite header begins.
    for (int i = 0; i < 8192; ++i) garbage += static_cast<char>((i * 131 + 7) % 256);
    WriteBytes(StoreFile(), garbage);
    ExpectMovedAsideAndFresh("not a database");
}

TEST_F(SettingsRecoveryTest, EachBrokenFileKeepsItsOwnCopy) {
    for (const char* text : {"first broken file", "second broken file", "third broken file"}) {
        WriteBytes(StoreFile(), text);
        // The returned store is destroyed at once, so it is closed before the next round
        // overwrites the fresh file. Copies made in quick succession must still get different
        // names.
        SettingsStore::Open(folder.Path());
    }
    std::vector<std::string> kept;
    for (const auto& copy : BrokenCopies(folder.Path())) kept.push_back(ReadBytes(copy));
    // Sorted because the directory lists the copies in no fixed order; the expected list is
    // alphabetical.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"first broken file", "second broken file", "third broken file"}));
}

TEST_F(SettingsRecoveryTest, TextFileIsMovedAside) {
    WriteBytes(StoreFile(), "Gold=1000\nLvCurrent=4\n");
    ExpectMovedAsideAndFresh("not a database");
}

TEST_F(SettingsRecoveryTest, AnotherProgramsDatabaseIsMovedAsideUntouched) {
    // Sets no application_id, unlike the files in the version test below.
    MakeSqliteFile(StoreFile(), "CREATE TABLE scores (name TEXT, points INTEGER);"
                                "INSERT INTO scores VALUES ('ann', 12);");
    ExpectMovedAsideAndFresh("another program's SQLite database");

    // The foreign database still opens and still holds its row.
    const auto copies = BrokenCopies(folder.Path());
    sqlite3* db = nullptr;
    // Opened read-only so that the check itself cannot change the copy.
    ASSERT_EQ(sqlite3_open_v2(copies[0].c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT points FROM scores", -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(stmt, 0), 12);
    // The statement has to go first: sqlite3_close refuses to close a connection that still has
    // one.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

TEST_F(SettingsRecoveryTest, FolderInPlaceOfTheFileIsMovedAside) {
    // A folder has no bytes to compare, so this test makes its own checks instead of calling the
    // shared helper.
    fs::create_directory(StoreFile());
    WriteBytes(StoreFile() / "inside", "kept");
    std::string message;
    auto store = SettingsStore::Open(folder.Path(), &message);
    EXPECT_TRUE(store->IsPersistent()) << message;
    EXPECT_NE(message.find("not a regular file"), std::string::npos) << message;
    const auto copies = BrokenCopies(folder.Path());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadBytes(copies[0] / "inside"), "kept");
    store->SetInt("Gold", 1);
    EXPECT_EQ(store->GetInt("Gold", 0), 1);
}

TEST_F(SettingsRecoveryTest, FileWithoutReadPermissionIsMovedAside) {
    WriteBytes(StoreFile(), "");
    // Taken away only after the write, which needs them.
    fs::permissions(StoreFile(), fs::perms::none);
    if (access(StoreFile().c_str(), R_OK) == 0) GTEST_SKIP() << "permissions do not bind this user";
    ExpectMovedAsideAndFresh("cannot be read and written");
}

TEST_F(SettingsRecoveryTest, OurFileWithoutItsTableOrFromAnotherVersionIsMovedAside) {
    struct Case {
        const char* sql;
        const char* reasonPart;
    };
    // Both files carry the same application_id, so they are rejected for what comes after it: the
    // first has version 1 but no settings table, the second has the table but version 9.
    const Case cases[] = {
        {"PRAGMA application_id = 0x54727368; PRAGMA user_version = 1; CREATE TABLE other (x);",
         "settings table is missing"},
        {"PRAGMA application_id = 0x54727368; PRAGMA user_version = 9;"
         "CREATE TABLE settings (key TEXT PRIMARY KEY, value);",
         "format version is 9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        // The helper demands exactly one copy, so those of the previous case must go, as must the
        // fresh store it left behind. Removing a file that is not there is no error.
        for (const auto& copy : BrokenCopies(folder.Path())) fs::remove(copy);
        fs::remove(StoreFile());
        MakeSqliteFile(StoreFile(), c.sql);
        ExpectMovedAsideAndFresh(c.reasonPart);
    }
}

TEST_F(SettingsRecoveryTest, DamagedPagesInOurOwnStoreAreMovedAside) {
    {
        auto store = SettingsStore::Open(folder.Path());
        // At least 2000 × 40 = 80000 bytes of values, enough to reach well past the damaged range.
        // Leaving the block closes the store, which brings the write-ahead log into the main file
        // before it is read.
        for (int i = 0; i < 2000; ++i) store->SetString("Key" + std::to_string(i), std::string(40, 'v'));
    }
    // Scribble over the middle of the file, past the header, as a failing disk might.
    std::string bytes = ReadBytes(StoreFile());
    ASSERT_GT(bytes.size(), 20000u);
    // The first 9000 bytes stay intact, including the SQLite header that holds application_id and
    // user_version, so the file still looks like our own and only the integrity check finds the
    // damage.
    for (std::size_t i = 9000; i < 17000; ++i) bytes[i] = static_cast<char>(i * 7);
    WriteBytes(StoreFile(), bytes);
    ExpectMovedAsideAndFresh("integrity check failed");
}

TEST_F(SettingsRecoveryTest, JournalLeftWithoutItsDatabaseIsKeptApartFromTheFreshStore) {
    // The database file went missing and only its -wal, holding the last writes, is left.
    std::string leftover;
    {
        auto store = SettingsStore::Open(folder.Path());
        store->SetInt("Gold", 5);
        // Read while the store is still open, because SQLite deletes the log when the last
        // connection closes normally.
        leftover = ReadBytes(folder.Path() / "settings.sqlite3-wal");
    }
    ASSERT_FALSE(leftover.empty());
    fs::remove(StoreFile());
    WriteBytes(folder.Path() / "settings.sqlite3-wal", leftover);

    auto store = SettingsStore::Open(folder.Path());
    EXPECT_TRUE(store->IsPersistent());
    // The old log held Gold = 5; seeing the default shows that it was not replayed into the fresh
    // store.
    EXPECT_EQ(store->GetInt("Gold", -1), -1);
    const auto copies = BrokenCopies(folder.Path());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadBytes(copies[0]), leftover);
}

TEST_F(SettingsRecoveryTest, StoreLockedByAnotherGameIsReadIntoMemoryAndLeftAlone) {
    {
        auto store = SettingsStore::Open(folder.Path());
        store->SetInt("Gold", 77);
        store->SetString("IndexTower", "2 1");
    }
    // Read before the lock is taken: on POSIX systems closing any descriptor of a file drops the
    // process's record locks on it, which would release the lock set up below.
    const std::string before = ReadBytes(StoreFile());
    // Another copy of the game holding the store for itself.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(StoreFile().c_str(), &other), SQLITE_OK);
    // In WAL mode BEGIN EXCLUSIVE alone still admits readers; the exclusive locking mode keeps
    // them out too.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(other);

    std::string message;
    auto store = SettingsStore::Open(folder.Path(), &message);
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_NE(message.find("memory (starting from the 2 values"), std::string::npos) << message;
    EXPECT_EQ(store->GetInt("Gold", 0), 77);
    EXPECT_EQ(store->GetString("IndexTower", ""), "2 1");
    store->SetInt("Gold", 80);
    EXPECT_EQ(store->GetInt("Gold", 0), 80);
    EXPECT_TRUE(BrokenCopies(folder.Path()).empty());  // a busy store is not a broken one

    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // Closed only after the lock is gone, when a write to the file would succeed. The bytes must
    // still match, so Gold = 80 stayed in memory.
    store.reset();
    EXPECT_EQ(ReadBytes(StoreFile()), before);
}

TEST_F(SettingsRecoveryTest, UnwritableFolderFallsBackToMemory) {
    struct Case {
        const char* name;
        fs::path dataDir;
    };
    // A regular file cannot have a folder beneath it, whoever the user is.
    WriteBytes(folder.Path() / "a-file", "x");
    const fs::path readOnly = folder.Path() / "read-only";
    fs::create_directory(readOnly);
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
    std::vector<Case> cases = {
        {"folder inside a file", folder.Path() / "a-file" / "data"},
        {"folder the kernel refuses", "/proc/self"},
    };
    // A user such as root can write despite the mode bits, so this case is added only where they
    // take effect.
    if (access(readOnly.c_str(), W_OK) != 0) cases.push_back({"read-only folder", readOnly});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string message;
        Log::Capture log;
        auto store = SettingsStore::Open(c.dataDir, &message);
        ASSERT_NE(store, nullptr);
        EXPECT_TRUE(log.Contains(message, LogLevel::Error)) << log.Text();
        EXPECT_FALSE(store->IsPersistent());
        EXPECT_NE(message.find("memory"), std::string::npos) << message;
        EXPECT_NE(message.find(c.dataDir.string()), std::string::npos) << message;

        // The memory store must answer like a real one: defaults, both value types, and deletion.
        EXPECT_EQ(store->GetInt("Gold", 3), 3);
        store->SetInt("Gold", 12);
        store->SetString("IndexTower", "1 2");
        EXPECT_EQ(store->GetInt("Gold", 0), 12);
        EXPECT_EQ(store->GetString("IndexTower", ""), "1 2");
        store->DeleteKey("Gold");
        EXPECT_FALSE(store->HasKey("Gold"));
    }
}

}  // namespace
}  // namespace engine
