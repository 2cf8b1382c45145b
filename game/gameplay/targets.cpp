/*
 * Prepares a boss's hit counter; count must be set before Init.
 */
#include "game/gameplay/targets.hpp"

#include "game/ui/text_overflow.hpp"

#include <string>

namespace trailshot {

void Boss::Init() {
    countLast = count;
    if (countText) countText->text = std::to_string(count);
}

}  // namespace trailshot
