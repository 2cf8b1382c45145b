/*
 * Checks the typed layer over the settings store that holds the player's progress. Each key
 * carries its own default for values not stored yet, and family keys add a number to a base name.
 * On top of that sit the rules that change several keys together: advancing a level, choosing a
 * castle model and recording a fallen castle. The castle history is a space-separated string whose
 * last entry is the current model, so the parsing, choosing and advancing functions depend on the
 * same format.
 */
#include "game/base/saved_progress.hpp"

#include "tests/support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace trailshot {
namespace {

class SavedProgressTest : public ::testing::Test {
protected:
    // The order of these members matters: the store opens in the folder and progress refers to the
    // store, and destruction runs in reverse.
    testsupport::TempDir dir;
    std::unique_ptr<engine::SettingsStore> store = engine::SettingsStore::Open(dir.Path());
    SavedProgress progress{*store};
};

TEST_F(SavedProgressTest, FreshInstallReadsEveryDefault) {
    struct Case {
        IntKey key;
        int expected;
    };
    // The level numbers start at 1 and the sound, music and vibration switches start on, so a
    // blanket default of 0 would be wrong for them.
    const Case cases[] = {
        {saved::kGold, 0},        {saved::kLvCurrent, 1},  {saved::kIndexLv, 1},   {saved::kLvBullet, 0},
        {saved::kLvPower, 0},     {saved::kLvIncome, 0},   {saved::kTutShop, 0},   {saved::kNewShop, 0},
        {saved::kBonusWin, 0},    {saved::kWeaponUse, 0},  {saved::kLvTower, 0},   {saved::kHpAttackLast, 0},
        {saved::kSound, 1},       {saved::kMusic, 1},      {saved::kVibrate, 1},   {saved::kNoAds, 0},
        {saved::kSubscription, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(progress.Get(c.key), c.expected) << c.key.name;
    for (int n = 0; n < 8; ++n) {
        EXPECT_EQ(progress.Get(saved::kUseSkin, n), -1) << "every gun shows its own look until a skin is equipped";
        EXPECT_EQ(progress.Get(saved::kUnlock, n), 0);
        EXPECT_EQ(progress.Get(saved::kWeaponUnlock, n), 0);
        EXPECT_EQ(progress.Get(saved::kUnlockSkin, n), 0);
        EXPECT_EQ(progress.Get(saved::kHpLast, n), 0);
        EXPECT_EQ(progress.Get(saved::kQuardsDie, n), 0);
    }
    EXPECT_EQ(progress.Get(saved::kIndexTower), "");
    EXPECT_TRUE(progress.IsGunOwned(0));
    EXPECT_FALSE(progress.IsGunOwned(1));
    // Guns 0 and 1 are buyable although their stored unlock flag reads 0; from gun 2 on the flag
    // has to be set.
    EXPECT_TRUE(progress.IsGunBuyable(0));
    EXPECT_TRUE(progress.IsGunBuyable(1));
    EXPECT_FALSE(progress.IsGunBuyable(2));
}

TEST_F(SavedProgressTest, FamilyMembersAppendTheNumberWithoutSeparator) {
    EXPECT_EQ(FamilyKeyName("Unlock", 3).View(), "Unlock3");
    EXPECT_EQ(FamilyKeyName("HpLast", 12).View(), "HpLast12");
    progress.Set(saved::kUseSkin, 4, 1);
    // Reads the raw store with a fallback of -7, which differs from the family default of -1, so a
    // missing key cannot pass for a stored value.
    EXPECT_EQ(store->GetInt("UseSkin4", -7), 1);
    EXPECT_EQ(progress.Get(saved::kUseSkin, 40), -1) << "UseSkin40 is another key";
}

TEST(SavedProgressPersistence, ValuesSurviveReopeningTheStore) {
    testsupport::TempDir dir;
    {
        // The inner scope destroys the store before the folder is opened again, so the values
        // below come from disk and not from memory.
        auto store = engine::SettingsStore::Open(dir.Path());
        SavedProgress progress(*store);
        progress.Set(saved::kGold, 1234);
        progress.Set(saved::kUnlock, 5, 1);
        progress.Set(saved::kIndexTower, "2 0");
        progress.Set(saved::kQuardsDie, 1, 1);
        // Deleting after a set must survive the reopening too; HasKey is used below because Get
        // would hide a missing key behind its default.
        progress.Delete(saved::kQuardsDie, 1);
    }
    auto store = engine::SettingsStore::Open(dir.Path());
    SavedProgress progress(*store);
    EXPECT_EQ(progress.Get(saved::kGold), 1234);
    EXPECT_TRUE(progress.IsGunOwned(5));
    EXPECT_EQ(progress.Get(saved::kIndexTower), "2 0");
    EXPECT_FALSE(store->HasKey("QuardsDie1"));
}

TEST_F(SavedProgressTest, LevelAdvanceWrapsFromNineToTwoOnly) {
    struct Case {
        int lvCurrent, indexLv;
        int expectCurrent, expectIndex;
    };
    const Case cases[] = {
        {1, 1, 2, 2},     // fresh install
        {5, 5, 6, 6},     //
        {9, 9, 10, 2},    // file 9 won: back to 2, the shown level keeps counting
        {17, 9, 18, 2},   //
        {30, 10, 31, 11}, // a level select beyond 9 never wraps
        {40, 12, 41, 13},
    };
    // The shown level goes up by one in each row, while the file index goes from 9 to 2 and
    // otherwise up by one. At 17 and 9 the result is 18 and 2. The wrap tests for exactly 9, so 10
    // moves on to 11.
    for (const Case& c : cases) {
        progress.Set(saved::kLvCurrent, c.lvCurrent);
        progress.Set(saved::kIndexLv, c.indexLv);
        AdvanceLevel(progress);
        EXPECT_EQ(progress.Get(saved::kLvCurrent), c.expectCurrent) << c.lvCurrent;
        EXPECT_EQ(progress.Get(saved::kIndexLv), c.expectIndex) << c.indexLv;
    }
}

TEST_F(SavedProgressTest, AbsentLevelKeysAdvanceFromTheirDefaults) {
    // Nothing is stored yet, so both keys count up from their default of 1; starting from 0 would
    // give 1.
    AdvanceLevel(progress);
    EXPECT_EQ(progress.Get(saved::kLvCurrent), 2);
    EXPECT_EQ(progress.Get(saved::kIndexLv), 2);
}

TEST_F(SavedProgressTest, TowerChoiceDrawsOnceThenKeepsTheLastEntry) {
    engine::Random random(7);
    // With no history stored, the call draws a model from 0 to 3 and saves it, which makes the
    // next call return the same one.
    int first = ChooseTowerModel(progress, random);
    EXPECT_GE(first, 0);
    EXPECT_LE(first, 3);
    EXPECT_EQ(progress.Get(saved::kIndexTower), std::to_string(first));
    EXPECT_EQ(ChooseTowerModel(progress, random), first) << "a second build uses the same castle";

    // A stored history is read and left untouched; moving on to another model is the job of
    // RecordCastleDestroyed.
    progress.Set(saved::kIndexTower, "2 0 3");
    EXPECT_EQ(ChooseTowerModel(progress, random), 3);
    EXPECT_EQ(progress.Get(saved::kIndexTower), "2 0 3");
}

// Fifty seeds are tried because a repeated model could go unnoticed with a single lucky sequence.
TEST(TowerHistory, EachModelOnceThenANewCycleNotStartingWithTheLast) {
    for (std::uint64_t seed = 1; seed <= 50; ++seed) {
        engine::Random random(seed);
        std::string history = std::to_string(random.RangeInt(0, 3));
        // One starting entry plus three falls makes four entries, a full cycle of the models 0 to
        // 3.
        for (int fall = 0; fall < 3; ++fall) history = NextTowerHistory(history, random);
        std::vector<int> entries = ParseTowerHistory(history);
        ASSERT_EQ(entries.size(), 4u) << history;
        EXPECT_EQ(std::set<int>(entries.begin(), entries.end()).size(), 4u) << history;
        EXPECT_EQ(history.front() != ' ' && history.back() != ' ', true) << history;

        // The fourth fall replaces the full history with a single entry, which must differ from
        // the last one so that the same castle is not built twice in a row.
        std::string next = NextTowerHistory(history, random);
        std::vector<int> restarted = ParseTowerHistory(next);
        ASSERT_EQ(restarted.size(), 1u) << next;
        EXPECT_NE(restarted[0], entries.back()) << history << " -> " << next;
    }
}

TEST(TowerHistory, ReadingTheCurrentModel) {
    // An empty history means no model has been chosen, reported as -1 because 0 is a real model.
    EXPECT_EQ(CurrentTowerModel(""), -1);
    EXPECT_EQ(CurrentTowerModel("1"), 1);
    EXPECT_EQ(CurrentTowerModel("2 0 3"), 3);
    EXPECT_EQ(ParseTowerHistory("3 1"), (std::vector<int>{3, 1}));
}

TEST_F(SavedProgressTest, FallenCastleClearsItsKeysAndAdvancesTheHistory) {
    engine::Random random(3);
    progress.Set(saved::kLvTower, 2);
    progress.Set(saved::kHpAttackLast, 4500);
    // Sets one guard more than the reset covers, so the test also catches a loop that clears too
    // many.
    for (int k = 0; k <= 5; ++k) progress.Set(saved::kQuardsDie, k, 1);
    progress.Set(saved::kHpLast, 0, 17);
    progress.Set(saved::kIndexTower, "1");

    RecordCastleDestroyed(progress, random);

    // The gun number uses the castle level before it is raised: 2 + 2 = 4, while the level itself
    // becomes 3.
    EXPECT_EQ(progress.Get(saved::kWeaponUnlock, 4), 1) << "the gun numbered castles-before-this + 2";
    EXPECT_EQ(progress.Get(saved::kLvTower), 3);
    EXPECT_EQ(progress.Get(saved::kHpAttackLast), 0);
    for (int k = 0; k < 5; ++k) EXPECT_FALSE(store->HasKey(FamilyKeyName("QuardsDie", k).View())) << k;
    EXPECT_EQ(progress.Get(saved::kQuardsDie, 5), 1) << "only guards 0 to 4 are cleared";
    EXPECT_EQ(progress.Get(saved::kHpLast, 0), 17) << "part hp is overwritten by the next castle, not cleared";
    // The fall extends the history from "1" to two entries, keeping the old one first and adding a
    // model not used in this cycle.
    std::vector<int> history = ParseTowerHistory(progress.Get(saved::kIndexTower));
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[0], 1);
    EXPECT_NE(history[1], 1);
}

}  // namespace
}  // namespace trailshot
