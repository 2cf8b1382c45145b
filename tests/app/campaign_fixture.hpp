#pragma once
// Campaign tests play short fixture tracks in a copy of the shipped assets, so they check the
// flow and the report, not how well the shipped levels are played.

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

namespace trailshot::testing {

// A straight road: eight bullets, a pistol that takes three, the finish line.
inline constexpr const char* kShortLevel = R"({
  "map": [{"index": 0, "pos": {"x": 0, "y": 0, "z": -5}, "angle": 0, "size": 45},
          {"index": 11, "pos": {"x": 0, "y": 0, "z": 35}, "angle": 0}],
  "itemBullet": [{"pos": {"x": 0, "y": 0, "z": 4}}, {"pos": {"x": 0, "y": 0, "z": 5.5}},
                 {"pos": {"x": 0, "y": 0, "z": 7}}, {"pos": {"x": 0, "y": 0, "z": 8.5}},
                 {"pos": {"x": 0, "y": 0, "z": 10}}, {"pos": {"x": 0, "y": 0, "z": 11.5}},
                 {"pos": {"x": 0, "y": 0, "z": 13}}, {"pos": {"x": 0, "y": 0, "z": 14.5}}],
  "square": [{"pos": {"x": 0, "y": 0, "z": 45}, "angle": 0, "hp": 3}],
  "gunBarrier1": [{"index": 1, "pos": {"x": 4.5, "y": 0, "z": 22}, "angle": 0, "isLeft": false,
                   "targetCount": 3, "target": {"type": 1, "index": 0}}]})";

// The shipped assets copied to `to`, with the level files `numbers` replaced by the short track.
inline void CopyAssetsWithShortLevels(const std::filesystem::path& to, std::initializer_list<int> numbers) {
    std::filesystem::copy(TRAILSHOT_ASSETS_DIR, to, std::filesystem::copy_options::recursive);
    for (int n : numbers) std::ofstream(to / "Map" / ("Lv" + std::to_string(n) + ".json")) << kShortLevel;
}

}  // namespace trailshot::testing
