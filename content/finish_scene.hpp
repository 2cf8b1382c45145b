#pragma once
// The finish pieces of the gameplay scene: the rack of eight finish guns (with their skins and
// fire positions) on its stand, and the parabola root whose children are the arc's points.

#include "content/template_kit.hpp"

namespace trailshot {
class ListGunFinish;
class ParabolRoot;
}  // namespace trailshot

namespace trailshot::content {

struct FinishPieces {
    ListGunFinish* rack = nullptr;
    engine::Object* rackPlace = nullptr;  // the stand; the select screen puts it before the runner
    ParabolRoot* parabolaRoot = nullptr;
};

FinishPieces BuildFinishPieces(Kit& kit);

// The arc at unit scale: its points rise and fall over kReach along the root's forward axis.
inline constexpr int kArcPoints = 9;
inline constexpr float kArcHeight = 2.2f;

}  // namespace trailshot::content
