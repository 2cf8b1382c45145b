// Wires the game into the host: its looks, systems, scenes, report sections and outcome checks.

#include "app/game_host.hpp"
#include "content/models/models.hpp"

namespace trailshot {

bool InstallGame(GameHost& host, std::string&) {
    models::RegisterModels(host.Meshes());
    return true;
}

}  // namespace trailshot
