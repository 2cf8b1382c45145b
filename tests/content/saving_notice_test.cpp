// The notice a player sees when progress is not being saved: on the screen once per session, for
// a few seconds, and not again after the next level loads.

#include "tests/content/game_world.hpp"

#include "engine/ui/ui_draw_list.hpp"
#include "engine/ui/ui_system.hpp"

#include "engine/util/log.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace trailshot {
namespace {

using testing::GameWorld;

bool NoticeDrawn(engine::World& world) {
    std::vector<engine::UiItem> items;
    engine::CollectUiDrawList(world, items);
    for (const engine::UiItem& item : items)
        if (item.text == "PROGRESS CANNOT BE SAVED RIGHT NOW") return true;
    return false;
}

// The game with its screen UI live, as the window has it.
struct ScreenGame : GameWorld {
    ScreenGame() { world.AddSystem<engine::UISystem>(); }
};

TEST(SavingNotice, ShownOnceWhenProgressLivesOnlyInMemory) {
    ScreenGame game;
    game.WriteLevel(1, R"({"map": [{"index": 0, "size": 40}, {"index": 11, "pos": {"z": 40}}]})");
    // The data folder's place is taken by a file, so the store falls back to memory.
    const auto blocked = game.dir.Path() / "blocked";
    std::ofstream(blocked) << "not a folder";
    {
        engine::Log::Capture log;
        game.store = engine::SettingsStore::Open(blocked / "data");
    }
    ASSERT_FALSE(game.store->IsPersistent());
    game.world.SetService(game.store.get());
    game.Load();
    game.Step();
    EXPECT_TRUE(NoticeDrawn(game.world));
    for (int i = 0; i < 60 * 5; ++i) game.Step();
    EXPECT_FALSE(NoticeDrawn(game.world)) << "gone after a few seconds";
    game.Load();
    game.Step();
    EXPECT_FALSE(NoticeDrawn(game.world)) << "told once, not at every level";
}

// A tool run keeps its settings in memory on purpose (the player's store is left alone): nothing
// is going wrong, so nothing is said.
TEST(SavingNotice, NeverShownForAStoreKeptInMemoryOnPurpose) {
    ScreenGame game;
    game.WriteLevel(1, R"({"map": [{"index": 0, "size": 40}, {"index": 11, "pos": {"z": 40}}]})");
    game.store = engine::SettingsStore::OpenInMemory();
    game.world.SetService(game.store.get());
    game.Load();
    game.Progress().Set(saved::kGold, 10);
    game.Step();
    EXPECT_FALSE(NoticeDrawn(game.world));
}

TEST(SavingNotice, NeverShownWhileTheStoreSaves) {
    ScreenGame game;
    game.WriteLevel(1, R"({"map": [{"index": 0, "size": 40}, {"index": 11, "pos": {"z": 40}}]})");
    game.Load();
    game.Progress().Set(saved::kGold, 10);
    game.Step();
    EXPECT_FALSE(NoticeDrawn(game.world));
}

}  // namespace
}  // namespace trailshot
