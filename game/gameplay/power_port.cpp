/*
 * Sets up a power gate's number and look, switches off gate triggers, and runs the pop-up that
 * shows a power change.
 */
#include "game/gameplay/power_port.hpp"

#include "engine/anim/animation.hpp"
#include "engine/physics/collider.hpp"
#include "game/gameplay/look.hpp"
#include "game/ui/text_overflow.hpp"

#include <fmt/format.h>

#include <string>

namespace trailshot {

// Zero and negative values set only the number and powerValue; light, top and title keep what they
// already show.
void PowerPort::Init(int value) {
    std::string number = value > 0 ? fmt::format("+{}", value) : fmt::format("{}", value);
    if (value > 0) {
        if (light) {
            if (Look* look = light->GetComponent<Look>()) look->mesh = spLightBlue;
        }
        if (top) {
            if (Look* look = top->GetComponent<Look>()) look->color = {0, 0.71f, 0.86f, 1};
        }
        if (title) title->text = "Power Up";
    }
    if (powerText) powerText->text = std::move(number);
    powerValue = value;
}

namespace {
void DisableTrigger(engine::Object* col) {
    if (!col) return;
    if (auto* collider = col->GetComponent<engine::Collider>()) collider->SetEnabled(false);
}
}  // namespace

void PowerPort::DisableCollider() {
    DisableTrigger(col.Get());
    // Reaches for the partner's collider directly: calling its DisableCollider would bounce back
    // and forth without end when the two gates name each other.
    if (couple) DisableTrigger(couple->col.Get());
}

void EffAddPower::Init(int count) {
    if (text) {
        // Zero counts as not positive here, so it reads "0" in red.
        text->text = count > 0 ? fmt::format("+{}", count) : fmt::format("{}", count);
        text->color = count > 0 ? engine::Color{1, 1, 1, 1} : engine::Color{1, 0, 0, 1};
    }
    GetObject().SetActive(true);
    if (anim) {
        if (auto* clip = anim->GetComponent<engine::Animation>()) {
            // Stopping first makes a repeated Init replay the clip from its start.
            clip->Stop();
            clip->Play();
        }
    }
}

void EffAddPower::End() { GetObject().SetActive(false); }

}  // namespace trailshot
