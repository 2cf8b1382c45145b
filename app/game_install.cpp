// Wires the game into the host: its looks, scenes, the level a tool asked for, report sections and
// outcome checks.

#include "app/game_host.hpp"
#include "content/gameplay_scene.hpp"
#include "content/models/models.hpp"
#include "game/level/level_choice.hpp"

namespace trailshot {

bool InstallGame(GameHost& host, std::string& error) {
    engine::World& world = host.World();
    models::RegisterModels(host.Meshes());

    static LevelChoice choice;  // lives as long as any world of the process
    choice = LevelChoice{host.Options().level, host.Options().levelFile};
    world.SetService<const LevelChoice>(&choice);

    RegisterGameScenes(world);
    if (!world.LoadSceneNow(kGameplayScene)) {
        error = "the gameplay scene is missing";
        return false;
    }
    return true;
}

}  // namespace trailshot
