/*
 * Labels a power gate, slides it and hands it to the runner by distance rather than by a collision
 * callback. Each frame Update moves the gate, then measures the flat distance to the scene's
 * runner and passes the nearer gate of a couple to the player. The enabled state of the trigger
 * collider is the only open or closed flag: DisableCollider clears it and IsOpen reads it.
 * EffAddPower replays the pop-up for a power change.
 */
#include "game/run/power_port.hpp"

#include "engine/anim/animation.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "game/base/text_overflow.hpp"
#include "game/run/look.hpp"
#include "game/run/mng.hpp"
#include "game/run/mng_logic.hpp"
#include "game/run/player.hpp"
#include "game/run/slide.hpp"

#include <fmt/format.h>

#include <cmath>
#include <string>

namespace trailshot {

void PowerPort::Init(int value) {
    std::string number = value > 0 ? fmt::format("+{}", value) : fmt::format("{}", value);
    // Zero and negative values keep the template's glow, bar and caption; only the number is
    // rewritten.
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

namespace {
constexpr float kTakeDistance = 3;  // the runner takes a gate this close, trigger or not

// Height is left out, so a runner above or below the gate still counts as near.
float FlatDistance(const engine::Vec3& a, const engine::Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }
}  // namespace

// A gate without a trigger object or collider counts as closed and can't be taken.
bool PowerPort::IsOpen() const {
    const engine::Object* c = col.Get();
    const auto* collider = c ? c->GetComponent<engine::Collider>() : nullptr;
    return collider && collider->IsEnabled();
}

// The slide runs before the open check, so a closed gate keeps moving. While the gate stays open
// and in range, the runner is called again every frame.
void PowerPort::Update() {
    engine::Object& self = GetObject();
    SlideStep(self, stateMove, speed, center, dir, GetWorld().GetTime().DeltaTime());
    if (!IsOpen()) return;
    Player* runner = Mng::ins && Mng::ins->logic ? Mng::ins->logic->player.Get() : nullptr;
    if (!runner) return;
    const engine::Vec3 at = runner->GetObject().Position();
    dis = FlatDistance(self.Position(), at);
    if (dis >= kTakeDistance) return;
    // Of a couple the nearer gate is taken; a tie goes to the couple.
    PowerPort* gate = this;
    // If this gate is 2.5 away and its couple 1.0, the couple is taken.
    if (couple && FlatDistance(couple->GetObject().Position(), at) <= dis) gate = couple.Get();
    runner->TrigerPortPower(gate);
}

void PowerPort::DisableCollider() {
    DisableTrigger(col.Get());
    if (couple) DisableTrigger(couple->col.Get());
}

void EffAddPower::Init(int count) {
    if (text) {
        // A count of 0 shows "0" in red.
        text->text = count > 0 ? fmt::format("+{}", count) : fmt::format("{}", count);
        text->color = count > 0 ? engine::Color{1, 1, 1, 1} : engine::Color{1, 0, 0, 1};
    }
    GetObject().SetActive(true);
    if (anim) {
        if (auto* clip = anim->GetComponent<engine::Animation>()) {
            // Stopping first rewinds a clip still running from an earlier change.
            clip->Stop();
            clip->Play();
        }
    }
}

void EffAddPower::End() { GetObject().SetActive(false); }

}  // namespace trailshot
