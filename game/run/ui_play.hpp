#pragma once
// The in-run HUD: level title, progress bar, gold readout, the first touch that starts a run and
// the replay button. Its three class-wide values are the turn checkpoint, kept by the world across
// reloads of the gameplay scene so a replay can restart at the last turn the runner passed.
// The HUD's behaviour (TapDown, Replay, progress) comes with the screens; the level builder only
// reads and resets the checkpoint.

#include "engine/core/class_wide.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

#include <string>

namespace trailshot {

class EffAddBullet;
class EffGold;

struct TurnDirection {
    int x = -1;  // -1 running along world z, +1 along world x, 0 while turning
    int y = 1;   // the sign of travel along the running axis
    friend bool operator==(const TurnDirection&, const TurnDirection&) = default;
};

class UIPlay : public engine::ComponentOf<UIPlay> {
public:
    // -1: no checkpoint. Otherwise the number of turns the runner had passed when the player
    // pressed replay (always at least 1); the level builder uses it once and resets it.
    static inline engine::WorldValue<int> countTurn{-1};
    // The runner's travel direction when it last passed a pistol-effect marker.
    static inline engine::WorldValue<TurnDirection> dirTurn{};
    // The runner's height at that moment.
    static inline engine::WorldValue<float> yReload{0};

    engine::Ref<engine::Object> lvText;       // level title text
    engine::Ref<engine::Object> fillLv;       // progress bar image (fill 0 to 1)
    engine::Ref<engine::Object> ui;           // the in-run HUD group, hidden on the home screen
    engine::Ref<engine::Object> holdAndDrag;  // "hold and drag" hint after a revive
    engine::Ref<engine::Object> goldText;     // gold readout
    engine::Ref<EffAddBullet> effAddBullet;   // the "+1" pickup animation
    engine::Ref<EffGold> effGold;             // the flying gold reward

    // Pointer down and up on the play view; TapUp is also how the finish line lets go of steering.
    void TapDown();
    void TapUp();
    // The HUD's replay button: restarts the level through the loading scene, at the last turn
    // passed when there was one.
    void Replay();
    // The level title.
    void Start() override;

    // A level number with at least three digits: 7 -> "007", 20 -> "020", 123 -> "123".
    static std::string LevelDigits(int level);
};

}  // namespace trailshot
