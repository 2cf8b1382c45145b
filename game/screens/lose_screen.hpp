#pragma once
// The lose screen, opened each time the runner runs dry on the track: a revive for a rewarded ad
// (3 units back on the centre line, the starting bullets again, the gun that beat the runner taken
// off the road, the run going on at the next touch), a skip for a rewarded ad (the level counts as
// passed, without gold), and after a while a plain retry of the level from its start.

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

#include <vector>

namespace trailshot {

class Lose : public engine::ComponentOf<Lose> {
public:
    static constexpr float kReviveBack = 3;

    engine::Ref<engine::Object> tryAgain;
    std::vector<engine::Ref<engine::Object>> star;

    void Start() override;  // the opening steps, the first time the screen shows

    void Revive();
    void Skip();
    void TryAgain();

private:
    void GiveRevive();
    void GiveSkip();
};

}  // namespace trailshot
