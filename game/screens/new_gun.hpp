#pragma once
// The new-gun notice of the finish: when a castle falls it shows the gun just made buyable (its
// icon and stars), then after a second flies into the finish screen's shop button, shrinking,
// and lights the button's "new" badge; the home screen shows its own badge next time.

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/image.hpp"
#include "game/finish/weapons.hpp"

#include <vector>

namespace engine {
class Text;
class World;
}  // namespace engine

namespace trailshot {

class NewGun : public engine::ComponentOf<NewGun> {
public:
    static constexpr float kIconBox = 256.72f;
    static constexpr float kFlyDelay = 1;      // seconds shown before the flight
    static constexpr float kFlyTime = 0.25f;
    static constexpr engine::Vec3 kFlyScale{0.25f, 0.25f, 1};

    engine::Ref<engine::Image> icon;
    std::vector<engine::Ref<engine::Object>> star;
    engine::Ref<engine::Text> nameText;  // the gun's name under its icon
    std::vector<WeaponData> guns;        // the shop catalogue's guns, by gun number

    // Shows gun `index` and starts the flight to the finish screen's shop button.
    void Init(int index);

private:
    engine::Vec3 GoalInParent() const;
    void Landed();

    struct Rest {
        bool known = false;
        engine::Vec3 position{0}, scale{1};
    };
    engine::Transient<Rest> rest_;  // the authored place and size, for a second notice
};

// The sprite that shows gun `gun`'s owned look, found when the notice is filled.
engine::Sprite GunIconSprite(const engine::World& world, const WeaponData& gun);

}  // namespace trailshot
