// Every model name the game shows is registered: a look that names no model is drawn as nothing,
// so every template, every shipped level's scene and the names kept for later (skins, the positive
// gate's glow, the locked gun's grey) must name models that exist.

#include "tests/content/game_world.hpp"

#include "content/models/models.hpp"
#include "engine/view/mesh_library.hpp"
#include "game/finish/finish_bullets.hpp"
#include "game/run/bullets.hpp"
#include "game/run/look.hpp"
#include "game/run/power_port.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace trailshot {
namespace {

constexpr int kShippedLevels = 10;

class ModelNames {
public:
    ModelNames() { models::RegisterModels(library_); }

    void Check(const std::string& mesh, const std::string& where) {
        if (!mesh.empty() && !library_.FindMesh(mesh).Valid()) unknown_.emplace(mesh, where);
    }
    // Every look and kept model name under `o`, shown or not.
    void CheckTree(const engine::Object& o, const std::string& where) {
        const std::string path = where + "/" + o.Name();
        if (const Look* look = o.GetComponent<Look>()) Check(look->mesh, path);
        if (const PowerPort* gate = o.GetComponent<PowerPort>()) Check(gate->spLightBlue, path + " (positive glow)");
        if (const GunFinish* gun = o.GetComponent<GunFinish>()) Check(gun->skinGray, path + " (locked look)");
        if (const BulletItem* item = o.GetComponent<BulletItem>())
            for (const std::string& skin : item->skins.meshes) Check(skin, path + " (skin)");
        for (std::size_t i = 0; i < o.ChildCount(); ++i) CheckTree(*o.Child(i), where);
    }
    void CheckWorld(const engine::World& world, const std::string& where) {
        for (std::size_t i = 0; i < world.TemplateCount(); ++i) CheckTree(*world.TemplateAt(i), where + " template");
        for (std::size_t i = 0; i < world.RootCount(); ++i) CheckTree(*world.Root(i), where);
    }

    // "name (first place it was met)" per unknown name.
    std::string Report() const {
        std::string out;
        for (const auto& [mesh, where] : unknown_) out += "\n  \"" + mesh + "\" at " + where;
        return out;
    }
    bool AllKnown() const { return unknown_.empty(); }

private:
    engine::MeshLibrary library_;
    std::map<std::string, std::string> unknown_;
};

TEST(ModelNames, EveryTemplateAndEveryShippedLevelNamesOnlyRegisteredModels) {
    ModelNames names;
    for (int n = 1; n <= kShippedLevels; ++n) {
        testing::GameWorld game;
        game.resources.SetRoots({TRAILSHOT_ASSETS_DIR});
        game.Progress().Set(saved::kIndexLv, n);
        game.Load();
        names.CheckWorld(game.world, "Lv" + std::to_string(n));
    }
    EXPECT_TRUE(names.AllKnown()) << "looks that name no registered model:" << names.Report();
}

// The check itself: a name that matches nothing is caught, wherever it is kept.
TEST(ModelNames, ANameThatMatchesNoModelIsCaught) {
    engine::World world;
    engine::Object* gate = world.CreateTemplate("Gate");
    gate->AddComponent<PowerPort>()->spLightBlue = "gate_glow_blue";
    world.CreateObject("Road")->AddComponent<Look>()->mesh = std::string(models::kRoadStraight);
    ModelNames names;
    names.CheckWorld(world, "test");
    EXPECT_FALSE(names.AllKnown());
    EXPECT_NE(names.Report().find("\"gate_glow_blue\" at test template/Gate (positive glow)"), std::string::npos)
        << names.Report();
    EXPECT_EQ(names.Report().find("road_straight"), std::string::npos) << names.Report();
}

}  // namespace
}  // namespace trailshot
