#pragma once
// The screen hub: a reference to every screen of the gameplay scene. Screens are plain objects
// shown and hidden; their own buttons decide what comes next (that behaviour comes with them).

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "game/run/ui_play.hpp"

#include <functional>
#include <string>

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

    // The short number format of every gold and hit-point readout (1234 reads 1.23k).
    static std::string FormatNumber(int number);
    // Shows the lose screen 1 s of game time from now, then runs `play` if given.
    void LoseActive(std::function<void()> play = {});

    // The frames-per-second readout.
    void Update() override;

private:
    engine::Routine OpenLose(std::function<void()> play);
    float deltaTime = 0;  // smoothed frame time for the readout
};

}  // namespace trailshot
