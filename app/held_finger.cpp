// The simplest player a campaign can have: a finger held at the centre of the screen from the
// first touch to the finish line, the first finish weapon tapped at the castle, and every end
// screen left the no-ads way (no thanks, try again).

#include "app/campaign.hpp"
#include "app/script_targets.hpp"
#include "game/run/mng.hpp"
#include "game/run/mng_ui.hpp"

#include "engine/ui/ui_system.hpp"
#include <array>
#include <memory>

namespace trailshot {

namespace {

constexpr double kTapEvery = 0.25;    // real seconds between finish taps
constexpr double kTapLength = 0.05;
constexpr double kPressEvery = 0.5;   // between tries of an end-screen button
constexpr double kAimSettle = 1;      // from the shooting screen's opening to the first tap
constexpr double kRetouchAfter = 0.5;  // a press on the home screen that did not start the run
constexpr float kCastleHeight = 0.64f;  // where on the screen the castle stands when aimed at

struct ScreenButtons {
    engine::Ref<engine::Object> MngUI::*screen;
    std::array<const char*, 2> buttons;  // the first pressable one is pressed
};
const ScreenButtons kEndScreens[] = {
    {&MngUI::rateController, {"RateController/Panel/Exit", nullptr}},  // shown over the win screen
    {&MngUI::selectWeapon, {"SelectWeapon/Select", nullptr}},
    {&MngUI::extraTurn, {"ExtraTurn/NoThank", nullptr}},
    {&MngUI::win, {"Win/NoThank", nullptr}},
    {&MngUI::bonusWin, {"BonusWin/NoThank", "BonusWin/LoseGift"}},
    {&MngUI::lose, {"Lose/TryAgain", nullptr}},
};

bool Shown(const engine::Ref<engine::Object>& o) { return o && o->ActiveInHierarchy(); }

struct Finger {
    bool down = false;
    double nextTap = 0;
    double nextPress = 0;
    double downAt = 0;
    const ScreenButtons* facing = nullptr;  // the end screen last pressed on

    void Push(engine::World& world, engine::InputEvent::Type type, glm::vec2 at, double t) {
        world.GetInput().Push({t, type, at, engine::Key::Space});
    }
    void Lift(engine::World& world, double now) {
        if (!down) return;
        const engine::Input& input = world.GetInput();
        Push(world, engine::InputEvent::Type::Up,
             {input.ScreenWidth() * 0.5f, input.ScreenHeight() * 0.5f}, now);
        down = false;
    }

    void Frame(engine::World& world, bool homeDone) {
        MngUI* ui = Mng::ins ? Mng::ins->ui.Get() : nullptr;
        const double now = world.GetTime().RealtimeSinceStartup();
        const engine::Input& input = world.GetInput();
        const glm::vec2 centre{input.ScreenWidth() * 0.5f, input.ScreenHeight() * 0.5f};
        if (!ui) return;
        if (Shown(ui->home)) {
            // Whatever covers the play area (an ad card) is waited out; a press that did not
            // start the run is lifted and made again.
            if (down && now - downAt > kRetouchAfter) Lift(world, now);
            auto* system = world.GetSystem<engine::UISystem>();
            if (homeDone && !down && system && system->HitTest(world, centre).area) {
                Push(world, engine::InputEvent::Type::Down, centre, now);
                down = true;
                downAt = now;
            }
            return;
        }
        for (const ScreenButtons& end : kEndScreens) {
            if (!Shown(ui->*end.screen)) continue;
            Lift(world, now);
            // A player reads a screen before pressing: a press in the frame a screen opens can
            // find it not set up yet.
            if (facing != &end) {
                facing = &end;
                nextPress = now + kPressEvery;
            }
            if (now < nextPress) return;
            nextPress = now + kPressEvery;
            for (const char* button : end.buttons) {
                glm::vec2 point{0, 0};
                std::string why;
                if (!button || !LocateButton(world, button, point, why)) continue;
                Push(world, engine::InputEvent::Type::Down, point, now);
                Push(world, engine::InputEvent::Type::Up, point, now);
                break;
            }
            return;
        }
        facing = nullptr;
        if (!Shown(ui->shootFinish)) {
            nextTap = now + kAimSettle;  // the camera turns to the castle first
            return;
        }
        if (now >= nextTap) {
            const glm::vec2 castle{input.ScreenWidth() * 0.5f, input.ScreenHeight() * kCastleHeight};
            Push(world, engine::InputEvent::Type::Down, castle, now);
            Push(world, engine::InputEvent::Type::Up, castle, now + kTapLength);
            nextTap = now + kTapEvery;
        }
    }
};

}  // namespace

LevelPlayer HeldFinger() {
    auto finger = std::make_shared<Finger>();
    return [finger](engine::World& world, bool homeDone) { finger->Frame(world, homeDone); };
}

}  // namespace trailshot
