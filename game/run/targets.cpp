/*
 * Fixes a boss's gold reward at its starting hit count, before hits lower it.
 */
#include "game/run/targets.hpp"

#include "game/base/text_overflow.hpp"

#include <string>

namespace trailshot {

void Boss::Init() {
    countLast = count;
    if (countText) countText->text = std::to_string(count);
}

}  // namespace trailshot
