/*
 * Sets a barrier's remaining hits and its label, if it has one.
 */
#include "game/run/barriers.hpp"

#include "game/base/text_overflow.hpp"

#include <string>

namespace trailshot {

void BarrierCount::Init(int hits) {
    count = hits;
    if (text) text->text = std::to_string(hits);
}

}  // namespace trailshot
