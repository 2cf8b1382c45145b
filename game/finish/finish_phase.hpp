#pragma once
// The phase that runs the finish, as the pieces below the screens see it: the castle and the
// finish bullets report to it and ask it which weapon is in play. The shooting screen is one.
// Reached through the screen hub, so nothing here knows the screens.

#include "engine/core/component.hpp"

namespace trailshot {

class FinishPhase : public engine::Component {
public:
    // The weapon the finish is played with, 0 to 7.
    virtual int Weapon() const = 0;
    // One finish bullet accounted for: it hit a castle part or a guard, or (missed) it was caught
    // behind the castle or lost. Call it once per bullet, before the hit's damage.
    virtual void BulletHit(bool missed = false) = 0;
    // The phase's end: the win screen.
    virtual void ShowWin() = 0;
    // The castle fell and made `weapon` buyable: the shop button and the new-gun notice.
    virtual void OnCastleFell(int weapon) = 0;

    // The live phase of the running scene; null outside one.
    static FinishPhase* Of();
};

// The weapon in play (0 without a live phase).
int ChosenWeapon();

}  // namespace trailshot
