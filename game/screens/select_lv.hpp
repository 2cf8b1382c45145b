#pragma once
// The level select, opened over the home screen: one button per offered level, and Back.

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"

#include <vector>

namespace trailshot {

class LvButton;

class SelectLv : public engine::ComponentOf<SelectLv> {
public:
    std::vector<engine::Ref<LvButton>> buttons;  // one per offered level
    engine::Color current{1, 0.55f, 0.12f, 1};   // the button of the level file being played

    // Marks the level being played each time the screen opens.
    void OnEnable() override;
    // Plays level `index`: it becomes both the shown level and the level file, and the game
    // loads the gameplay scene.
    void LvPlay(int index);
    void Back();
};

// One level's button: its press plays its level.
class LvButton : public engine::ComponentOf<LvButton> {
public:
    int index = 1;
    engine::Ref<SelectLv> selectLv;
    engine::Color color{1, 1, 1, 1};  // its own colour, when it is not the level being played
    void Press();
};

}  // namespace trailshot
