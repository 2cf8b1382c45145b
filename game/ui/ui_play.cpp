#include "game/ui/ui_play.hpp"

#include "game/core/mng.hpp"
#include "game/core/mng_logic.hpp"
#include "game/gameplay/player.hpp"

namespace trailshot {

namespace {
Player* RunnerOfScene() {
    MngLogic* logic = Mng::ins ? Mng::ins->logic.Get() : nullptr;
    return logic ? logic->player.Get() : nullptr;
}
}  // namespace

// The first touch's start of the run comes with the HUD; here the touch reaches the runner.
void UIPlay::TapDown() {
    if (Player* player = RunnerOfScene()) player->TapDown();
}

void UIPlay::TapUp() {
    if (Player* player = RunnerOfScene()) player->TapUp();
}

}  // namespace trailshot
