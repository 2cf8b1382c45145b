// Wires the game into the host: its looks, scenes, the level a tool asked for, report sections and
// outcome checks.

#include "app/game_host.hpp"
#include "app/look_drawing.hpp"
#include "content/gameplay_scene.hpp"
#include "content/models/models.hpp"
#include "engine/view/view_system.hpp"
#include "game/level/level_choice.hpp"

#include <memory>

namespace trailshot {

bool InstallGame(GameHost& host, std::string& error) {
    engine::World& world = host.World();
    models::RegisterModels(host.Meshes());

    static LevelChoice choice;  // lives as long as any world of the process
    choice = LevelChoice{host.Options().level, host.Options().levelFile};
    world.SetService<const LevelChoice>(&choice);

    if (auto* view = world.GetSystem<engine::ViewSystem>()) {
        auto looks = std::make_shared<LookDrawing>(host.Meshes());
        view->AddProducer([looks](engine::World& w, engine::FrameDesc& frame) { looks->AddTo(w, frame); });
    }

    RegisterGameScenes(world);
    if (!world.LoadSceneNow(kGameplayScene)) {
        error = "the gameplay scene is missing";
        return false;
    }
    return true;
}

}  // namespace trailshot
