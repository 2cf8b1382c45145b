#pragma once
// Limits of a level file. No sane level comes near them (the shipped levels hold at most 55 entries
// in an array, a ring of 8 and coordinates of a few hundred units); they keep a broken or hostile
// file from making the game use unbounded time or memory. The reader clamps a value past its limit
// and leaves out entries past an array's limit, and says so: the builder logs it, `lint` prints it.
// docs/level-design.md lists them for designers.

#include <cstddef>

namespace trailshot::limits {

inline constexpr std::size_t kLevelFileBytes = 8u << 20;  // the whole file
inline constexpr std::size_t kEntriesPerArray = 1000;     // "map", "itemBullet", ... each
inline constexpr std::size_t kMagazinesPerRevolver = 16;  // a "gunBarrier2" entry's "magazine"
inline constexpr int kTurntableCount = 64;                // items on one ring
inline constexpr float kCoordinate = 100000;              // |x|, |y|, |z| of any position or "center"
inline constexpr float kAngle = 100000;                   // |angle| in degrees
inline constexpr float kPieceSize = 10000;                // a straight piece's "size"
inline constexpr float kBulkheadScale = 100;              // |"scale"| of a bulkhead
inline constexpr int kHitPoints = 1000000;                // "hp" of panes and crates, a boss's "count"
inline constexpr int kPower = 1000000;                    // |"power"| of a gate
inline constexpr int kTargetCount = 1000;                 // shots of a pistol's volley

}  // namespace trailshot::limits
