#pragma once
// The bonus screen after a win: a gift meter ("BonusWin", 0 to 100) fills by 20 per win and by 50
// more for a rewarded ad (once per screen). A full meter is used up on the screen where it filled
// and offers a gift of 1000 gold for another rewarded ad. Leaving loads the next level.

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

#include <functional>

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace trailshot {

class BonusWin : public engine::ComponentOf<BonusWin> {
public:
    static constexpr int kPerWin = 20, kPerAd = 50, kFull = 100, kGift = 1000;
    static constexpr float kCountSeconds = 0.25f;

    engine::Ref<engine::Image> fillGift;   // the meter; its parent is the meter panel
    engine::Ref<engine::Text> percentText;
    engine::Ref<engine::Image> accelerate; // alpha 1 usable, 0.5 used
    engine::Ref<engine::Object> goldReward;
    engine::Ref<engine::Object> noThank;
    engine::Ref<engine::Object> openGift;
    engine::Ref<engine::Object> loseGift;
    engine::Ref<engine::Text> goldText;

    void Start() override;  // the opening steps

    void Accelerate();
    void OpenGift();
    void LoseGift() { Leave(); }
    void NoThank() { Leave(); }

    // The value the meter shows now.
    int Shown() const { return shown; }

private:
    void Leave();
    void SpeedUp();
    void GiveGift();
    void GiftArrived();
    // Stores min("BonusWin" + add, 100) and counts the meter there; then runs `done`.
    int Fill(int add, std::function<void()> done);
    void ShowValue(int value);
    void ShowGold();

    int shown = 0;
};

}  // namespace trailshot
