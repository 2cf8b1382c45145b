#pragma once
// What the finish bullets need from the phase that runs them, beside what the castle tells it
// (CastleListener): the weapon in play, and a word when a bullet met nothing. The shooting screen
// implements both; it is reached through the screen hub, so nothing here knows the screens.

#include "engine/core/component.hpp"

namespace trailshot {

class FinishPhase : public engine::Component {
public:
    // The weapon the finish is played with, 0 to 7.
    virtual int Weapon() const = 0;
    // A bullet flew too long without meeting the castle or the volume behind it (counted as a miss).
    virtual void BulletLost() = 0;

    // The live phase of the running scene; null outside one.
    static FinishPhase* Of();
};

// The weapon in play (0 without a live phase).
int ChosenWeapon();

}  // namespace trailshot
