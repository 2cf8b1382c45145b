#pragma once
// The run state. When the scene wakes it gives the runner its starting bullets and power; during
// the run it holds power, bullet skin, run gold and run length. ChangePower is the only way power
// changes. The level builder (game/build/level_builder.hpp, on the same object) fills in the
// track references in its start step.

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

#include <vector>

namespace trailshot {

class Player;
class Tower;
class ListGunFinish;
class ParabolRoot;

class MngLogic : public engine::ComponentOf<MngLogic> {
public:
    int powerInfo = 0;                     // the runner's power; never negative
    int bulletInfo = 0;                    // starting bullets (saved "LvBullet"); revive adds them again
    engine::Ref<Player> player;
    engine::Ref<Tower> tower;              // the castle built for this level
    engine::Ref<engine::Object> light;     // the scene light
    engine::Ref<ListGunFinish> listGunFinish;
    engine::Ref<ParabolRoot> parabolaRoot;
    engine::Ref<engine::Object> finish;    // the finish marker, placed by the level's finish entry
    engine::Ref<engine::Object> water;     // the water plane
    bool isPlay = false;                   // true from the first touch while the run is on
    int indexBullet = 0;                   // bullet skin, 0 to 5
    int goldInGame = 0;                    // gold collected this run
    float metters = 0;                     // run length, for the progress bar
    bool isEditMap = false;                // build stretched by scaleMap (designers' edit mode)
    float scaleMap = 1;
    std::vector<engine::Ref<engine::Object>> turns;  // turn pieces in "map" order

    // The run length is measured between the turns' triggers and the run end, this far inside
    // each (the first turn from the runner's start, the second from the first turn).
    static constexpr float kTurnInset = 0.5f;
    static constexpr float kSecondTurnInset = 1.0f;
    static constexpr float kRunEndInset = 0.7f;

    // Starting bullets and power.
    void Awake() override;

    // Adds `power` (the result never below 0), shows it over the runner and re-skins the head
    // bullet and the chain; pickups on the track too unless isAwake (the level start).
    void ChangePower(int power, bool isAwake);
    // Bullet skin for a power: 0 below 200, then one more per 100 up to 5 from 600.
    static int SkinForPower(int power);
};

}  // namespace trailshot
