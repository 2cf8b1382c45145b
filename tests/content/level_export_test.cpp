// The level exporter on the built gameplay scene: every shipped level comes back from build ->
// export -> build as the same world, and the exported file has the exporter's shape.

#include "tests/content/game_world.hpp"

#include "engine/util/json_writer.hpp"
#include "engine/util/log.hpp"
#include "engine/util/text_file.hpp"
#include "game/build/gen_data.hpp"
#include "game/build/level_exporter.hpp"
#include "game/level/level_reader.hpp"
#include "game/run/guns.hpp"
#include "game/run/targets.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace trailshot {
namespace {

using testing::GameWorld;

std::string ShippedLevel(int n) {
    std::string error;
    auto text = engine::ReadTextFile(std::string(TRAILSHOT_ASSETS_DIR) + "/Map/Lv" + std::to_string(n) + ".json", &error);
    EXPECT_TRUE(text) << error;
    return text.value_or("{}");
}

std::string Export(GameWorld& game) {
    return engine::DumpJson(ExportDocument(game.Pool(), game.Logic().finish.Get(), GenData::water), -1);
}

float AngleGap(float a, float b) {
    float d = std::fmod(std::fabs(a - b), 360.0f);
    return std::min(d, 360.0f - d);
}

// Two built scenes hold the same placed world: the same objects under the pools' parents, in the
// same order, active alike, at the same place to the exporter's cut, turned and scaled alike.
void ExpectSameSubtree(const engine::Object& a, const engine::Object& b, const std::string& path) {
    ASSERT_EQ(a.Name(), b.Name()) << path;
    EXPECT_EQ(a.ActiveSelf(), b.ActiveSelf()) << path;
    EXPECT_EQ(a.Tag(), b.Tag()) << path;
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(a.Position()[k], b.Position()[k], 2e-3f) << path;
        EXPECT_NEAR(a.LocalScale()[k], b.LocalScale()[k], 2e-3f) << path;
        EXPECT_LT(AngleGap(a.EulerAngles()[k], b.EulerAngles()[k]), 0.01f) << path;
    }
    ASSERT_EQ(a.ChildCount(), b.ChildCount()) << path;
    for (std::size_t i = 0; i < a.ChildCount(); ++i)
        ExpectSameSubtree(*a.Child(i), *b.Child(i), path + "/" + a.Child(i)->Name());
}

// Builds `text` as level 1 and runs only the start steps, as `trailshot export` does: sliding
// gates and saws are where the file put them.
void BuildWithoutFrames(GameWorld& game, const std::string& text) {
    game.WriteLevel(1, text);
    game.world.LoadSceneNow(std::string(kGameplayScene));
    game.world.StartPending();
}

class LevelRoundTrip : public ::testing::TestWithParam<int> {};

TEST_P(LevelRoundTrip, BuildExportBuildGivesTheSameWorld) {
    GameWorld first;
    BuildWithoutFrames(first, ShippedLevel(GetParam()));
    const std::string exported = Export(first);

    engine::Log::Capture log;
    GameWorld second;
    second.Progress().Set(saved::kIndexTower, first.Progress().Get(saved::kIndexTower));  // the same castle
    BuildWithoutFrames(second, exported);
    EXPECT_EQ(log.Errors(), 0) << log.Text();
    for (auto parent : {&MngPool::mapParent, &MngPool::itemParent, &MngPool::barrierParent})
        ExpectSameSubtree(*(first.Pool().*parent), *(second.Pool().*parent), (first.Pool().*parent)->Name());
    ExpectSameSubtree(*first.Logic().finish, *second.Logic().finish, "Finish");
    ExpectSameSubtree(*first.Logic().water, *second.Logic().water, "Water");
    EXPECT_NEAR(first.Logic().metters, second.Logic().metters, 1e-2f);

    // Element values the scene does not show by placement.
    auto guns1 = first.Pool().gunBarrier1s, guns2 = second.Pool().gunBarrier1s;
    ASSERT_EQ(guns1.size(), guns2.size());
    for (std::size_t i = 0; i < guns1.size(); ++i) {
        EXPECT_EQ(guns1[i]->targetCount, guns2[i]->targetCount);
        EXPECT_EQ(guns1[i]->isLeft, guns2[i]->isLeft);
        EXPECT_EQ(static_cast<bool>(guns1[i]->gunCouple), static_cast<bool>(guns2[i]->gunCouple));
        ASSERT_EQ(static_cast<bool>(guns1[i]->target), static_cast<bool>(guns2[i]->target));
        if (guns1[i]->target) {
            EXPECT_EQ(guns1[i]->target->Name(), guns2[i]->target->Name());
        }
    }
    // A second trip writes what the first wrote, but for the rounding of angles through rotations.
    EXPECT_EQ(ReadLevel(engine::JsonView(engine::Json::parse(Export(second)))).map.size(),
              ReadLevel(engine::JsonView(engine::Json::parse(exported))).map.size());
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, LevelRoundTrip, ::testing::Range(1, 11));

// The exporter's shape: key order, the finish entry, values as the file gave them, hidden things
// left out, a turntable's own nails left to the turntable, and water copied (null before any
// build).
TEST(LevelExport, WritesTheSceneInTheExportersShape) {
    GameWorld game;
    game.Build(R"({
      "map": [{"index": 0, "pos": {"z": -5}, "angle": 0, "size": 50}, {"index": 1, "pos": {"z": 45}, "isLeft": true},
              {"index": 10, "pos": {"z": 60}, "isLeft": false}, {"index": 11, "pos": {"x": 30, "z": 60}, "angle": 90},
              {"index": 4, "pos": {"x": 40, "z": 60}, "angle": 90}],
      "portPower": [{"pos": {"x": 1.5, "z": 10}, "power": 40, "couple": 1}, {"pos": {"x": -1.5, "z": 10}, "power": -20, "couple": 0}],
      "turntable": [{"pos": {"z": 20}, "count": 6, "isBullet": false}],
      "glass": [{"pos": {"z": 30}, "angle": 0, "hp": 3}, {"pos": {"z": 32}, "angle": 0, "hp": 2}],
      "gunBarrier1": [{"index": 0, "pos": {"x": 4.5, "z": 28}, "angle": 270, "targetCount": 3, "target": {"type": 0, "index": 1}}],
      "water": {"pos": {"x": 1, "z": 2}, "scale": {"x": 3, "z": 4}, "note": "kept"}
    })");
    // A hidden pane is not written, and the gun aiming at it then has no target to name.
    engine::Object& second = *game.Pool().barrierParent->Child(2);
    ASSERT_EQ(second.Name(), "Glass (Clone)");
    second.SetActive(false);

    const auto doc = ExportDocument(game.Pool(), game.Logic().finish.Get(), GenData::water);
    std::vector<std::string> keys;
    for (const auto& [key, value] : doc.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"map", "itemBullet", "portPower", "saw", "turntable", "glass",
                                              "gunBarrier1", "water"}));
    EXPECT_EQ(doc["map"].size(), 5u);
    EXPECT_EQ(doc["map"][1]["isLeft"], true);
    EXPECT_EQ(doc["map"][4]["index"], 11) << "our finish marker stands beside the track: written after it";
    EXPECT_EQ(doc["map"][4]["pos"]["x"], 30.0);
    std::vector<std::string> pieceKeys;
    for (const auto& [key, value] : doc["map"][0].items()) pieceKeys.push_back(key);
    EXPECT_EQ(pieceKeys, (std::vector<std::string>{"index", "pos", "angle", "size"}));
    EXPECT_EQ(doc["portPower"][0]["couple"], 1);
    EXPECT_EQ(doc["portPower"][1]["couple"], 0);
    EXPECT_EQ(doc["portPower"][1]["power"], -20);
    EXPECT_FALSE(doc.contains("nail")) << "the turntable makes its nails again from its count";
    EXPECT_EQ(doc["turntable"][0]["count"], 6);
    EXPECT_EQ(doc["glass"].size(), 1u);
    EXPECT_EQ(doc["gunBarrier1"][0]["target"], (engine::OrderedJson{{"index", -1}}));
    EXPECT_EQ(doc["gunBarrier1"][0]["targetCount"], 3);
    EXPECT_FALSE(doc["gunBarrier1"][0].contains("gunCouple"));
    EXPECT_EQ(doc["water"]["note"], "kept");

    GenData::water = nullptr;
    EXPECT_TRUE(ExportDocument(game.Pool(), nullptr, GenData::water)["water"].is_null()) << "no level built yet";
}

TEST(LevelExport, TemplatesAreMatchedByTheFirstNamePrefix) {
    GameWorld game;
    engine::Object* a = game.world.CreateTemplate("Gun");
    engine::Object* b = game.world.CreateTemplate("GunLong");
    EXPECT_EQ(TemplateIndexByName("GunLong (Clone)", {a, b}), 0) << "the first template whose name starts the copy's";
    EXPECT_EQ(TemplateIndexByName("GunLong (Clone)", {b, a}), 0);
    EXPECT_EQ(TemplateIndexByName("Finish", {a, b}), -1);
}

// Space exports only in a designer's session, to the data folder under the level's number.
TEST(LevelExport, SpaceWritesTheFileInEditModeOnly) {
    for (bool edit : {false, true}) {
        SCOPED_TRACE(edit ? "edit mode" : "a player's run");
        GameWorld game;
        DataFolder folder{game.dir.Path() / "appdata"};
        game.world.SetService<const DataFolder>(&folder);
        game.Progress().Set(saved::kIndexLv, 3);
        game.WriteLevel(3, R"({"map": [{"index": 11, "pos": {"z": 20}, "angle": 0}], "nail": [{"pos": {"z": 5}}]})");
        game.LoadAuthored([&](MngLogic& logic) { logic.isEditMap = edit; });
        engine::InputEvent key;
        key.type = engine::InputEvent::Type::Key;
        key.key = engine::Key::Space;
        key.t = game.clock.Now() + 1.0 / 60;
        game.world.GetInput().Push(key);
        game.Step();
        const auto path = GenData::ExportPath(folder.path, 3);
        EXPECT_EQ(path, folder.path / "Resources" / "Map" / "Lv3.json");
        ASSERT_EQ(std::filesystem::exists(path), edit);
        if (!edit) continue;
        std::string error;
        auto level = ParseLevel(engine::ReadTextFile(path, &error).value_or(""), "export", &error);
        ASSERT_TRUE(level) << error;
        ASSERT_EQ(level->nail.size(), 1u);
        EXPECT_FLOAT_EQ(level->nail[0].pos.z, 5);
    }
}

}  // namespace
}  // namespace trailshot
