#pragma once
// The win screen: the level counts as passed the moment it opens. It pays out the run gold plus
// the income bonus, and offers a multiplied payout for a rewarded ad: a needle swings over a scale
// and the multiplier is read where the player stops it. Either way the bonus screen follows.

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

#include <vector>

namespace trailshot {

class TextUIOverflow;

class Win : public engine::ComponentOf<Win> {
public:
    static constexpr float kArrowSpeed = 50;   // degrees per second
    static constexpr float kArrowTurn = 28.5f;
    static constexpr int kIncomePerLevel = 10;

    engine::Ref<TextUIOverflow> coinCollection;  // the plain payout
    engine::Ref<TextUIOverflow> coinBonus;       // the payout at the arrow's multiplier
    engine::Ref<engine::Object> arrow;           // turned about its local z
    engine::Ref<engine::Object> noThank;
    std::vector<engine::Ref<engine::Object>> star;

    // The multiplier for an arrow angle in degrees: 5 up to 8, 3 up to 18.84, else 2.
    static int Multiplier(float angle);

    void Start() override;  // the opening steps, the first time the screen shows
    void Update() override;

    void Bonus();
    void NoThank();

    int DirArrow() const { return dirArrow; }
    float AngleArrow() const { return angleArrow; }
    // The run gold the buttons pay (income bonus included once the screen opened).
    int RunGold() const;

private:
    void PayBonus();
    void Leave(int paid);

    int dirArrow = 1;
    float angleArrow = 0;
};

}  // namespace trailshot
