#pragma once
// The screen hub: a reference to every screen of the gameplay scene. Screens are plain objects
// shown and hidden; their own buttons decide what comes next (that behaviour comes with them).

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "game/ui/ui_play.hpp"

namespace trailshot {

class MngUI : public engine::ComponentOf<MngUI> {
public:
    engine::Ref<engine::Object> home;
    engine::Ref<engine::Object> setting;
    engine::Ref<engine::Object> selectWeapon;
    engine::Ref<engine::Object> shootFinish;
    engine::Ref<engine::Object> shop;
    engine::Ref<engine::Object> extraTurn;
    engine::Ref<UIPlay> uiPlay;
    engine::Ref<engine::Object> win;
    engine::Ref<engine::Object> lose;
    engine::Ref<engine::Object> bonusWin;
    engine::Ref<engine::Object> unlockSkin;
    engine::Ref<engine::Object> selectLv;
    engine::Ref<engine::Object> rateController;
    engine::Ref<engine::Object> texFPS;  // frames-per-second readout

private:
    float deltaTime = 0;  // smoothed frame time for the readout
};

}  // namespace trailshot
