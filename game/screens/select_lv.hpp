#pragma once
// The level select, opened over the home screen: one button per offered level, and Back.

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

namespace trailshot {

class SelectLv : public engine::ComponentOf<SelectLv> {
public:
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
    void Press();
};

}  // namespace trailshot
