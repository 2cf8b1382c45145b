#pragma once
// Power gates: a gate adds its value to the run's power when the runner passes it. Gates may
// slide and may come in couples (taking one closes the other).

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

#include <string>

namespace trailshot {

class WorldText;
class TextUIOverflow;

class PowerPort : public engine::ComponentOf<PowerPort> {
public:
    int stateMove = 0;   // 0 still; -1 slides along world x; other values along world z
    float speed = 2;     // sliding speed, units per second
    float center = 0;    // centre of the sliding range
    engine::Ref<engine::Object> light;  // glow sprite
    engine::Ref<engine::Object> top;    // top bar
    engine::Ref<WorldText> powerText;   // the number on the gate
    engine::Ref<WorldText> title;       // the caption above it
    std::string spLightBlue;  // the model name of positive gates' glow (set by the template)
    engine::Ref<PowerPort> couple;      // the alternative gate, or none
    engine::Ref<engine::Object> col;    // the gate's trigger (tag "Power")
    int powerValue = 0;

    // Shows the value ("+v" and the positive look for v > 0) and stores it in powerValue.
    void Init(int value);
    // Closes this gate and its couple: neither can be taken any more.
    void DisableCollider();
    // Slides, and takes the gate (or its nearer couple) when the runner comes within 3 units.
    void Update() override;
    // Slides on DeltaTime alone, and is only taken within reach of the runner: it may sleep out
    // of sight.
    bool SleepsOutOfSight() const override { return true; }
    bool IsOpen() const;  // its trigger is still enabled

private:
    int dir = 1;
    float dis = 0;
};

// The "+N power" pop-up on the HUD.
class EffAddPower : public engine::ComponentOf<EffAddPower> {
public:
    engine::Ref<TextUIOverflow> text;
    engine::Ref<engine::Object> anim;  // plays the pop-up clip, whose end calls End

    // Shows the change ("+c" in white when positive, else "c" in red) and plays from the start.
    void Init(int count);
    void End();  // hides the pop-up
};

}  // namespace trailshot
