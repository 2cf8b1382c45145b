#pragma once
// The extra-turn offer at the finish, once per level while the castle stands: for a rewarded ad
// the same load is shot again at the damaged castle; no thanks leads to the win screen.

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

namespace trailshot {

class ExtraTurn : public engine::ComponentOf<ExtraTurn> {
public:
    engine::Ref<engine::Object> noThank;

    void Start() override;

    void Extra();
    void NoThank();

private:
    void SecondTurn();
};

}  // namespace trailshot
