#pragma once
// The settings screen: three switches (vibrate, sound, music), each a background that turns grey
// when off and a knob that slides to the off side, and the way back to the home screen.

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/image.hpp"
#include "game/base/saved_progress.hpp"

namespace trailshot {

class Setting : public engine::ComponentOf<Setting> {
public:
    engine::Ref<engine::Image> stateVibrate;
    engine::Ref<engine::Image> stateMusic;
    engine::Ref<engine::Image> stateSound;
    engine::Ref<engine::Object> dotVibrate;
    engine::Ref<engine::Object> dotMusic;
    engine::Ref<engine::Object> dotSound;

    static constexpr engine::Color kOff{0.6f, 0.6f, 0.6f, 1};
    static constexpr engine::Color kOn{0, 1, 0, 1};
    static constexpr float kKnobX = 30;
    static constexpr float kKnobSeconds = 0.15f;

    // Shows the stored switches that are off (the on look is the authored one).
    void OnEnable() override;

    void Vibrate();
    void Sound();
    void Music();
    void Exit();

private:
    // Flips the look of one switch and returns its new stored value.
    int Flip(engine::Image* state, engine::Object* dot, IntKey key);
};

}  // namespace trailshot
