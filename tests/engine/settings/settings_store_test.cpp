#include "engine/settings/settings_store.hpp"

#include "tests/support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

class SettingsStoreTest : public ::testing::Test {
protected:
    std::unique_ptr<SettingsStore> OpenStore() {
        std::string message;
        auto store = SettingsStore::Open(folder.Path() / "data", &message);
        EXPECT_TRUE(store->IsPersistent());
        EXPECT_EQ(message, "");
        return store;
    }

    testsupport::TempDir folder;
};

TEST_F(SettingsStoreTest, FreshStoreGivesDefaultsAndCreatesItsFile) {
    auto store = OpenStore();
    EXPECT_EQ(store->GetInt("UseSkin0", -1), -1);
    EXPECT_EQ(store->GetInt("Gold", 0), 0);
    EXPECT_EQ(store->GetString("IndexTower", ""), "");
    EXPECT_EQ(store->GetString("Name", "fallback"), "fallback");
    EXPECT_FALSE(store->HasKey("Gold"));
    EXPECT_EQ(store->FilePath(), folder.Path() / "data" / "settings.sqlite3");
    EXPECT_TRUE(std::filesystem::exists(store->FilePath()));
}

TEST_F(SettingsStoreTest, ValuesSurviveCloseAndReopen) {
    {
        auto store = OpenStore();
        store->SetInt("Gold", 1250);
        store->SetInt("Gold", 1300);  // the last write wins
        store->SetInt("Negative", -2147483647 - 1);
        store->SetString("IndexTower", "2 0 3");
        store->SetString("Empty", "");
        store->SetInt("Changes", 5);
        store->SetString("Changes", "now text");
    }
    auto store = OpenStore();
    EXPECT_EQ(store->GetInt("Gold", 0), 1300);
    EXPECT_EQ(store->GetInt("Negative", 0), -2147483647 - 1);
    EXPECT_EQ(store->GetString("IndexTower", ""), "2 0 3");
    EXPECT_EQ(store->GetString("Empty", "default"), "");  // stored empty text is not absence
    EXPECT_TRUE(store->HasKey("Empty"));
    EXPECT_EQ(store->GetString("Changes", ""), "now text");
    EXPECT_EQ(store->GetInt("Changes", 7), 7);
}

TEST_F(SettingsStoreTest, ReadingTheOtherTypeGivesTheDefault) {
    auto store = OpenStore();
    store->SetInt("Number", 12);
    store->SetString("Text", "12");  // text that looks like a number stays text
    EXPECT_EQ(store->GetString("Number", "none"), "none");
    EXPECT_EQ(store->GetInt("Text", -3), -3);
    EXPECT_TRUE(store->HasKey("Number"));
    EXPECT_TRUE(store->HasKey("Text"));
}

TEST_F(SettingsStoreTest, DeleteRemovesOnlyThatKeyAndPersists) {
    {
        auto store = OpenStore();
        for (int i = 0; i < 5; ++i) store->SetInt("QuardsDie" + std::to_string(i), 1);
        store->SetInt("QuardsDie10", 1);
        store->DeleteKey("QuardsDie0");
        store->DeleteKey("QuardsDie4");
        store->DeleteKey("NeverWritten");
        EXPECT_EQ(store->GetInt("QuardsDie0", 0), 0);
        EXPECT_FALSE(store->HasKey("QuardsDie0"));
    }
    auto store = OpenStore();
    EXPECT_FALSE(store->HasKey("QuardsDie0"));
    EXPECT_FALSE(store->HasKey("QuardsDie4"));
    EXPECT_EQ(store->GetInt("QuardsDie1", 0), 1);
    EXPECT_EQ(store->GetInt("QuardsDie10", 0), 1);
    store->SetInt("QuardsDie0", 1);  // a deleted key can come back
    EXPECT_EQ(store->GetInt("QuardsDie0", 0), 1);
}

TEST_F(SettingsStoreTest, KeysAndValuesWithAnyCharactersAreKeptApart) {
    using namespace std::string_literals;
    const std::string keys[] = {
        "plain", "it's", "say \"hi\"", "a'; DROP TABLE settings; --", "%_*?", "", " ", "line\nbreak",
        "Ünïcödé ключ 鍵", "nul\0inside"s, "nul\0other"s, std::string(4000, 'k'),
    };
    {
        auto store = OpenStore();
        int i = 0;
        for (const std::string& key : keys) store->SetString(key, key + "=" + std::to_string(i++));
        store->SetString("blob value", "a\0b\xff"s);
    }
    auto store = OpenStore();
    int i = 0;
    for (const std::string& key : keys) {
        EXPECT_EQ(store->GetString(key, "missing"), key + "=" + std::to_string(i++)) << key;
    }
    EXPECT_EQ(store->GetString("blob value", ""), "a\0b\xff"s);
    EXPECT_FALSE(store->HasKey("nul"));  // a key is compared in full, not up to a NUL
    EXPECT_FALSE(store->HasKey("PLAIN"));
}

TEST_F(SettingsStoreTest, ReopeningAfterManyWritesKeepsEveryLastValue) {
    {
        auto store = OpenStore();
        // Enough writes for many checkpoints of the -wal file.
        for (int round = 0; round < 30; ++round) {
            for (int i = 0; i < 100; ++i) store->SetInt("HpLast" + std::to_string(i), round * 1000 + i);
        }
    }
    auto store = OpenStore();
    for (int i = 0; i < 100; ++i) EXPECT_EQ(store->GetInt("HpLast" + std::to_string(i), -1), 29000 + i);
}

// A burst of writes (a castle volley saves on every hit) leaves a short log: it is checkpointed
// in the background, and the next write after a checkpoint starts it over, cut back to a few
// pages, where SQLite alone would let it grow to about 4 MB. Reads meanwhile see every write.
TEST_F(SettingsStoreTest, BurstOfWritesLeavesAShortLog) {
    auto store = OpenStore();
    for (int i = 0; i < 3000; ++i) {
        store->SetInt("HpLast" + std::to_string(i % 16), i);
        ASSERT_EQ(store->GetInt("HpLast" + std::to_string(i % 16), -1), i);
    }
    store->WaitForCheckpoint();
    EXPECT_GT(store->BackgroundCheckpoints(), 0u);
    store->SetInt("Gold", 7);
    const std::filesystem::path log = store->FilePath().string() + "-wal";
    ASSERT_TRUE(std::filesystem::exists(log));
    EXPECT_LE(std::filesystem::file_size(log), 128u * 1024);
    store.reset();
    auto reopened = OpenStore();
    EXPECT_EQ(reopened->GetInt("Gold", 0), 7);
    for (int k = 0; k < 16; ++k) EXPECT_EQ(reopened->GetInt("HpLast" + std::to_string(k), -1), 2999 - (2999 - k) % 16);
}

}  // namespace
}  // namespace engine
