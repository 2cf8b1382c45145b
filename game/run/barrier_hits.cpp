// The hit rule of glass panes and crates, and the debris that replaces them.

#include "engine/core/world.hpp"
#include "engine/physics/contact.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/util/random.hpp"
#include "game/base/text_overflow.hpp"
#include "game/run/barriers.hpp"
#include "game/run/feedback.hpp"
#include "game/run/look_ops.hpp"
#include "game/run/mng.hpp"
#include "game/run/mng_pool.hpp"

#include <string>

namespace trailshot {

namespace {
constexpr float kDebrisSpeed = 10;     // each velocity component in [-10, 10]
constexpr float kDebrisLife = 1.5f;    // seconds until the debris hides
constexpr float kPieceSpin = 5;        // speedRotate in [-5, 5]
constexpr float kPieceFadeDelay = 0.5f;
constexpr float kPieceFadeTime = 1;
// Scaled by speedRotate, so at the limit of 5 a piece turns by 75, 150 and 225 per second about
// the three axes.
const engine::Vec3 kPieceSpinAxes{15, 30, 45};

MngPool* Pool() { return Mng::ins ? Mng::ins->pool.Get() : nullptr; }
BarrierBreak* GlassDebris() { return Pool() ? Pool()->GetGlassBreak() : nullptr; }
BarrierBreak* CrateDebris() { return Pool() ? Pool()->GetSquareBreak() : nullptr; }
}  // namespace

void BarrierCount::TakeHit(const engine::Contact& contact, int& countLast, const HitLook& look) {
    // A pane broken earlier in the same volley is gone: later bullets fly on through it.
    if (!IsLive() || !contact.CompareTag("BulletShoot") || !contact.object) return;
    // -1 marks a barrier that hasn't been hit. The copy must come before the decrement so that the
    // reward equals the full starting number: a count of 5 is remembered as 5, and RewardGold gets
    // 5 when the fifth hit brings count to 0.
    if (countLast == -1) countLast = count;
    engine::Object& self = GetObject();
    engine::Object& shot = ShotOf(*contact.object);
    const engine::Vec3 shotAt = shot.Position();
    shot.SetActive(false);
    PlayBulletHit(look.effectAtBullet ? shotAt : self.Position());

    --count;
    // With <= a barrier that starts at 0 also breaks, on its first hit, with a reward of 0.
    if (count <= 0) {
        PlayGameSound(look.breakSound);
        self.SetActive(false);
        if (BarrierBreak* debris = look.debris()) {
            engine::Object& d = debris->GetObject();
            // The debris is placed before it is activated because BarrierBreak::OnEnable launches
            // the pieces on activation.
            d.SetPositionAndRotation(look.debrisAtBullet ? shotAt : self.Position(), self.Rotation());
            d.SetActive(true);
        }
        RewardGold(countLast);
    } else if (text) {
        text->text = std::to_string(count);
    }
    // Runs for each counted hit, not just the one that breaks the barrier.
    VibrateIfOn(GetWorld());
}

// countLast goes in by reference: it lives in the subclass and has to keep its value from one hit
// to the next.
void Glass::OnTriggerEnter(const engine::Contact& contact) {
    TakeHit(contact, countLast, {true, false, sound::kGlassBreak, &GlassDebris});
}

void Square::OnTriggerEnter(const engine::Contact& contact) {
    TakeHit(contact, countLast, {false, true, sound::kCrateBreak, &CrateDebris});
}

void BarrierBreak::OnEnable() {
    engine::Random& random = engine::GlobalRandom();
    for (auto& p : piece) {
        if (!p) continue;
        if (auto* body = p->GetComponent<engine::Rigidbody>()) {
            // The draws come from the shared generator in x, y, z order; swapping them changes
            // which number each axis gets.
            float x = random.Range(-kDebrisSpeed, kDebrisSpeed);
            float y = random.Range(-kDebrisSpeed, kDebrisSpeed);
            float z = random.Range(-kDebrisSpeed, kDebrisSpeed);
            body->SetVelocity({x, y, z});
        }
    }
    Invoke("End", kDebrisLife, [this] { End(); });
}

void BarrierBreak::End() { GetObject().SetActive(false); }

void PieceBreak::OnEnable() {
    speedRotate = engine::GlobalRandom().Range(-kPieceSpin, kPieceSpin);
    // Without a renderer the piece still spins, since speedRotate is already drawn, but nothing
    // fades. Otherwise the 0.5 s delay and 1 s fade end at 1.5 s, matching kDebrisLife; change
    // these constants together.
    engine::Object* look = renderer.Get();
    if (!look) return;
    // Only the alpha fades; the piece keeps its colour.
    GetWorld()
        .Tweens()
        .Float(
            *look, [look] { return RendererColor(*look).a; },
            [look](float a) {
                engine::Color c = RendererColor(*look);
                c.a = a;
                SetRendererColor(*look, c);
            },
            0, kPieceFadeTime)
        .SetDelay(kPieceFadeDelay);
}

void PieceBreak::Update() {
    // Scaling by the frame time keeps the spin independent of frame rate: speedRotate 2 over 0.02
    // s turns the piece by 0.6, 1.2 and 1.8.
    GetObject().Rotate(kPieceSpinAxes * (speedRotate * GetWorld().GetTime().DeltaTime()));
}

}  // namespace trailshot
