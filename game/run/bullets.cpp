/*
 * Moves and dresses the bullets of a run: those that trail one another in the chain, those lying
 * on the track and those shot from a gun. Enabling a bullet applies the run's current skin, taken
 * from one table that all three kinds share. Each frame a chain bullet spins, then follows the
 * point carried by its target, either in chain mode or, while the run plays, in feeding mode. A
 * shot bullet instead renews its body's velocity each frame.
 */
#include "game/run/bullets.hpp"

#include "engine/core/world.hpp"
#include "engine/physics/contact.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/util/math.hpp"
#include "game/run/hazards.hpp"
#include "game/run/look.hpp"
#include "game/run/mng.hpp"
#include "game/run/mng_logic.hpp"
#include "game/run/mng_pool.hpp"
#include "game/run/player.hpp"

#include <algorithm>
#include <bit>
#include <cstddef>

namespace trailshot {

namespace {

constexpr float kSpinRate = -500;       // degrees per second about the renderer's local z
// The rates below are multiplied by the frame time to give the share of the remaining gap closed
// in that frame: 15 at 0.02 s closes 0.3 of it.
constexpr float kSideRate = 15;         // lateral catch-up in chain mode
constexpr float kSlopeHeightRate = 5;   // height catch-up on a ramp
constexpr float kYawRate = 5, kTurnYawRate = 30, kRollRate = 10;  // per second; pitch goes with the heading
constexpr float kFeedRate = 15;
constexpr float kSkinGrowSeconds = 0.25f;

// The one skin table every bullet reads: the track pickup template's.
const BulletSkinTable* SharedSkins() {
    // Null until the manager, its pool and the pickup template all exist; callers then leave the
    // look as it is.
    MngPool* pool = Mng::ins ? Mng::ins->pool.Get() : nullptr;
    return pool && pool->bulletItemPrefab ? &pool->bulletItemPrefab->skins : nullptr;
}

int RunSkin() { return Mng::ins && Mng::ins->logic ? Mng::ins->logic->indexBullet : 0; }

template <class T>
bool Has(const std::vector<T>& v, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < v.size();
}

// Applies entry `index` to the mesh holder and the renderer; returns the entry's scale.
engine::Vec3 ApplySkin(const BulletSkinTable& t, int index, engine::Object* filter, engine::Object* renderer,
                       float yawSign) {
    // May come from a negative index, so it is used only after Has has accepted that index for the
    // list being read. The lists may differ in length; a missing entry leaves that part of the
    // look unchanged, except scale, which becomes 1.
    const auto i = static_cast<std::size_t>(index);
    if (filter && Has(t.meshes, index))
        if (Look* look = filter->GetComponent<Look>()) look->mesh = t.meshes[i];
    if (!renderer) return engine::Vec3(1);
    if (Has(t.textures, index))
        if (TextureObject* tex = renderer->GetComponent<TextureObject>()) tex->texture = t.textures[i];
    if (Has(t.poss, index)) renderer->SetLocalPosition(t.poss[i]);
    if (Has(t.angles, index)) {
        engine::Vec3 e = t.angles[i];
        e.y *= yawSign;
        renderer->SetLocalEulerAngles(e);
    }
    const engine::Vec3 scale = Has(t.scales, index) ? t.scales[i] : engine::Vec3(1);
    renderer->SetLocalScale(scale);
    return scale;
}

// The shortest rotation taking direction a onto direction b.
engine::Quat RotationBetween(engine::Vec3 a, engine::Vec3 b) {
    a = glm::normalize(a);
    b = glm::normalize(b);
    const float d = glm::dot(a, b);
    if (d > 0.999999f) return engine::QuatIdentity();
    // For opposite directions both 1 + d and the cross product vanish, so a half turn about any
    // perpendicular axis is used. The x axis gives none when a lies along it, hence the second try
    // with y.
    if (d < -0.999999f) {
        engine::Vec3 axis = glm::cross(engine::Vec3(1, 0, 0), a);
        if (glm::dot(axis, axis) < 1e-6f) axis = glm::cross(engine::Vec3(0, 1, 0), a);
        return glm::angleAxis(engine::kPi, glm::normalize(axis));
    }
    const engine::Vec3 c = glm::cross(a, b);
    // Normalizing (1 + cos, sin * axis) yields the half-angle quaternion without trigonometry: at
    // 90 degrees (1, axis) becomes (0.707, 0.707 * axis).
    return glm::normalize(engine::Quat(1 + d, c.x, c.y, c.z));
}

// Part `t` of the way from no rotation to `to` (0 <= t <= 1, shorter arc), without the
// trigonometry of a slerp: for the few degrees of a frame the two are the same.
engine::Quat Toward(engine::Quat to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    if (to.w < 0) to = -to;
    return glm::normalize(engine::Quat(1 - t + t * to.w, t * to.x, t * to.y, t * to.z));
}

}  // namespace

// --- BulletEle ---

void BulletEle::OnEnable() {
    // Without a manager, index 0 would be recorded with no table to apply, and a later request for
    // skin 0 would return early.
    if (Mng::ins) ChangeSkin(RunSkin());
}

void BulletEle::ChangeSkin(int index) {
    if (index == indexSkin) return;
    const BulletSkinTable* table = SharedSkins();
    if (table) {
        const engine::Vec3 scale = ApplySkin(*table, index, filter.Get(), renderer.Get(), 1);
        if (renderer) {
            // ApplySkin has just set the full scale; restarting from zero makes the new skin grow
            // to it.
            renderer->SetLocalScale(engine::Vec3(0));
            GetWorld().Tweens().Scale(*renderer, scale, kSkinGrowSeconds).SetEase(engine::Ease::Linear);
        }
    }
    indexSkin = index;
}

void BulletEle::SetPos() {
    if (!target || !target->pointFollow) return;
    const engine::Vec3 f = target->pointFollow->Position();
    engine::Object& self = GetObject();
    const engine::Vec3 p = self.Position();
    self.SetPosition({f.x, p.y, f.z});
}

void BulletEle::Update() {
    const float dt = GetWorld().GetTime().DeltaTime();
    // The spin goes on the renderer's parent, so the angles the skin gave the renderer stay
    // intact.
    if (renderer && renderer->Parent()) {
        engine::Object& spinner = *renderer->Parent();
        // The step is rebuilt only when the frame time changes, compared bit for bit.
        if (std::bit_cast<std::uint32_t>(dt) != spinDtBits) {
            spinDtBits = std::bit_cast<std::uint32_t>(dt);
            spinStep = glm::angleAxis(glm::radians(kSpinRate * dt), engine::Vec3(0, 0, 1));
        }
        spinner.SetLocalRotation(spinner.LocalRotation() * spinStep);
    }
    if (!target || !target->pointFollow) return;
    MngLogic* logic = Mng::ins ? Mng::ins->logic.Get() : nullptr;
    const Player* player = logic ? logic->player.Get() : nullptr;
    const int dirX = player ? player->dirTurn.x : -1;
    const engine::Vec3 f = target->pointFollow->Position();
    if (isPlay) {
        FollowChain(f, dirX, dt);
    } else if (logic && logic->isPlay) {
        FollowFeeding(f, dirX, dt);
    }
}

void BulletEle::FollowChain(const engine::Vec3& f, int dirX, float dt) {
    engine::Object& self = GetObject();
    engine::Vec3 p = self.Position();
    const float side = kSideRate * dt;
    // The runner's direction selects the lateral axis, which is eased, while the other is pinned
    // to the follow point. With dirX 0 both are pinned.
    if (dirX == -1) {
        p.x = engine::Lerp(p.x, f.x, side);
        p.z = f.z;
    } else {
        p.x = f.x;
        p.z = dirX == 1 ? engine::Lerp(p.z, f.z, side) : f.z;
    }
    if (isInSlope) p.y = engine::Lerp(p.y, f.y, kSlopeHeightRate * dt);
    self.SetPosition(p);

    // Turns toward the bullet ahead: its heading and pitch at one rate, its roll (the spin about
    // its own z) at another.
    const float headingRate = dirX == 0 ? kTurnYawRate : kYawRate;
    const engine::Quat q = self.Rotation();
    engine::Quat r = glm::conjugate(q) * target->GetObject().Rotation();
    if (r.w < 0) r = -r;  // the shorter way round
    // Keeping only w and z isolates the turn about the bullet's own z. What remains is the swing,
    // and swing * twist gives r again, so the order below matters. At 0.02 s the swing covers 0.1
    // of its way, or 0.6 when dirX is 0, and the roll 0.2.
    engine::Quat twist(r.w, 0, 0, r.z);
    const float twistLength = glm::length(twist);
    twist = twistLength > 1e-6f ? twist / twistLength : engine::QuatIdentity();
    const engine::Quat swing = r * glm::conjugate(twist);
    self.SetRotation(q * Toward(swing, headingRate * dt) * Toward(twist, kRollRate * dt));
}

// Unlike chain mode, height is always eased here and rotation is left alone.
void BulletEle::FollowFeeding(const engine::Vec3& f, int dirX, float dt) {
    if (dirX == 0) return;
    engine::Object& self = GetObject();
    engine::Vec3 p = self.Position();
    const float k = kFeedRate * dt;
    if (dirX == 1) {
        p = {f.x, engine::Lerp(p.y, f.y, k), engine::Lerp(p.z, f.z, k)};
    } else {
        p = {engine::Lerp(p.x, f.x, k), engine::Lerp(p.y, f.y, k), f.z};
    }
    self.SetPosition(p);
}

void BulletEle::OnTriggerEnter(const engine::Contact& contact) {
    if (!contact.CompareTag("Slope2")) return;
    isInSlope = true;
    MovePointFollow(true);
}

void BulletEle::OnTriggerExit(const engine::Contact& contact) {
    if (!contact.CompareTag("Slope2")) return;
    isInSlope = false;
    MovePointFollow(false);
}

// Slides this bullet's own follow point, so the bullet that targets it changes its spacing on a
// slope.
void BulletEle::MovePointFollow(bool onSlope) {
    engine::Object* point = pointFollow.Get();
    if (!point) return;
    GetWorld()
        .Tweens()
        .LocalMoveAxis(*point, engine::Tweens::Axis::Z, onSlope ? kSlopeFollow : kLevelFollow, kFollowSeconds)
        .SetEase(engine::Ease::Linear);
}

// --- BulletItem ---

void BulletItem::OnEnable() { ChangeSkin(RunSkin()); }

// Reads the pickup's own table and reapplies it even for an unchanged index, with no growth.
void BulletItem::ChangeSkin(int index) {
    ApplySkin(skins, index, filter.Get(), renderer.Get(), 1);
    indexSkin = index;
}

// --- BulletShoot ---

void BulletShoot::OnEnable() { ChangeSkin(RunSkin()); }

void BulletShoot::ChangeSkin(int index) {
    if (const BulletSkinTable* table = SharedSkins()) ApplySkin(*table, index, filter.Get(), renderer.Get(), -1);
    indexSkin = index;
}

void BulletShoot::Update() {
    if (!rb || !dir) return;
    auto* body = rb->GetComponent<engine::Rigidbody>();
    if (!body) return;
    // The offset is not normalized, so its length scales the speed: 0.5 units at speed 20 gives 10
    // units per second, directed away from dir.
    body->SetVelocity(speed * (GetObject().Position() - dir->Position()));
}

void BulletShoot::ChangeAngle(const engine::Vec3& point) {
    if (rb)
        if (auto* body = rb->GetComponent<engine::Rigidbody>()) body->angularVelocity = engine::Vec3(0);
    engine::Object& self = GetObject();
    const engine::Vec3 to = point - self.Position();
    // A point at the bullet's own position has no direction to normalize, so the rotation is kept.
    if (to.x == 0 && to.y == 0 && to.z == 0) return;
    self.SetRotation(RotationBetween(self.Forward(), to) * self.Rotation());
}

}  // namespace trailshot
