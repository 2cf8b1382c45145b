#include "game/finish/tower.hpp"

namespace trailshot {

void Tower::Init(int turns, bool left) {
    countTurn = turns;
    isLeft = left;
}

}  // namespace trailshot
