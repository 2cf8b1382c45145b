#pragma once
// The finish: bullets flying at the castle, the rack of finish guns and the root of the arcs the
// bullets follow into the chosen gun. Their behaviour comes with the finish phase.

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

#include <vector>

namespace trailshot {

class BulletFinish : public engine::ComponentOf<BulletFinish> {
public:
    float speed = 60;
    engine::Ref<engine::Object> rb;
    float damageSupport = 0;  // extra damage added to this bullet's hits on the castle
};

class ListGunFinish : public engine::ComponentOf<ListGunFinish> {
public:
    std::vector<engine::Ref<engine::Object>> guns;  // the eight finish guns, by gun number
};

class ParabolRoot : public engine::ComponentOf<ParabolRoot> {};

}  // namespace trailshot
