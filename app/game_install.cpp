// Wires the game into the host. Until the game's scenes exist the world runs empty.

#include "app/game_host.hpp"

namespace trailshot {

bool InstallGame(GameHost&, std::string&) { return true; }

}  // namespace trailshot
