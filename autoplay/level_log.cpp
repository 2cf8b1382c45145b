/*
 * Turns one try's log into a JSON object for output, with the fed guns nested as a list of small
 * objects.
 */
#include "autoplay/level_log.hpp"

namespace trailshot::autoplay {

nlohmann::json LevelLog::ToJson() const {
    // Starting from an array makes a try without guns give [] instead of null.
    nlohmann::json fed = nlohmann::json::array();
    for (const Gun& g : guns) fed.push_back({{"needed", g.needed}, {"chain", g.chain}, {"paid", g.paid}});
    return {{"level", level},           {"outcome", outcome},     {"seconds", seconds},
            {"pickups", pickups},       {"hazard_hits", hazardHits}, {"lost", lost}, {"gates", gates},
            {"guns", fed},             {"finish_chain", finishChain}, {"weapon", weapon},
            {"weapon_name", weaponName}, {"shots", shots},        {"presses", presses}};
}

}  // namespace trailshot::autoplay
