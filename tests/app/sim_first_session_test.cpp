// A player's first session through the real trailshot binary, twice on one data folder: the
// shipped example script wins level 1, buys an upgrade on level 2's home screen, takes free gold in
// the shop, buys gun 1 and two skins, wears the second, turns sound off and quits from the pause
// menu. A second launch finds all of it kept: in saved progress, on the waiting runner and in the
// shop the player opens.

#include "tests/app/trailshot_command.hpp"
#include "tests/support/temp_dir.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>

namespace {

using trailshot::testing::CommandRun;
using trailshot::testing::Trailshot;

// The object at the end of `path` ("Shop/.../EleGun1/BtnSkin") in a --dump-world tree.
const nlohmann::json* FindByPath(const nlohmann::json& objects, const std::string& suffix) {
    for (const auto& o : objects) {
        const std::string path = o.value("path", "");
        if (path.size() >= suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0)
            return &o;
        if (const nlohmann::json* found = FindByPath(o["children"], suffix)) return found;
    }
    return nullptr;
}

class FirstSession : public ::testing::Test {
protected:
    nlohmann::json Sim(const std::string& args) {
        const CommandRun run = Trailshot("sim --report - --ads off --data-dir " + data() + " " + args);
        EXPECT_EQ(run.exitCode, 0) << run.out;
        return nlohmann::json::parse(run.out, nullptr, false);
    }
    std::string data() const { return (dir.Path() / "data").string(); }

    testsupport::TempDir dir;
};

TEST_F(FirstSession, EverythingBoughtAndSwitchedIsKeptForTheNextLaunch) {
    const std::string script = std::string(TRAILSHOT_SOURCE_DIR) + "/examples/first-session.json";
    const nlohmann::json first = Sim("--until quit --seconds 300 --input " + script);
    ASSERT_TRUE(first.is_object());
    ASSERT_EQ(first["outcome"], "quit") << first.value("script_error", "") << first["screens"];
    EXPECT_EQ(first["errors"], 0) << first["error_lines"];
    EXPECT_EQ(first["level"]["built"], "Map/Lv2") << "the session went on to level 2";

    // The second launch: the home screen of level 2, the shop opened once.
    const auto dump = dir.Path() / "world.json";
    const auto open = dir.Path() / "open-shop.json";
    std::ofstream(open) << R"([{"t": 0.5, "type": "press", "button": "Home/Frame/Shop"}])";
    const nlohmann::json second = Sim("--seconds 2 --input " + open.string() + " --dump-world " + dump.string());
    ASSERT_TRUE(second.is_object());
    const nlohmann::json& kept = second["progress"];
    EXPECT_EQ(kept["LvCurrent"], 2);
    EXPECT_EQ(kept["IndexLv"], 2);
    EXPECT_EQ(kept["LvBullet"], 1) << "the bullet upgrade bought on level 2's home";
    EXPECT_EQ(second["run"]["bulletInfo"], 1) << "the runner waits with the upgrade's bullet";
    EXPECT_EQ(kept["Unlock"], nlohmann::json({0, 1})) << "gun 1 bought";
    EXPECT_EQ(kept["UnlockSkin"], nlohmann::json({0, 1})) << "gun 0's two skins bought";
    EXPECT_EQ(kept["UseSkin"], nlohmann::json({{"0", 1}})) << "gun 0 wears the skin equipped last";
    EXPECT_EQ(kept["Sound"], 0);
    EXPECT_EQ(kept["TutShop"], 1) << "the level-2 shop hint was followed";
    // 16 banked + 500 free - 300 gun - 200 first skin; the upgrade and the second skin were ads.
    EXPECT_EQ(kept["Gold"], 16);
    for (const auto& sound : second["sounds"]) EXPECT_NE(sound["index"], 0) << "sound is off: no button click";

    std::ifstream in(dump);
    const nlohmann::json world = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(world.is_object());
    const auto shown = [&](const std::string& path) {
        const nlohmann::json* o = FindByPath(world["objects"], path);
        EXPECT_NE(o, nullptr) << path;
        return o && (*o)["active"].get<bool>();
    };
    EXPECT_TRUE(shown("ContentArmory/EleGun1/BtnSkin")) << "gun 1 is owned: its skins button";
    EXPECT_FALSE(shown("ContentArmory/EleGun1/BtnBuy"));
    EXPECT_TRUE(shown("ContentSkin/EleSkin1/Select")) << "the worn skin carries the equipped mark";
    EXPECT_TRUE(shown("ContentSkin/EleSkin0/BtnEquip")) << "the other one offers equip";
}

}  // namespace
