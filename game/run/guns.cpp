#include "game/run/guns.hpp"

#include "engine/physics/collider.hpp"
#include "game/base/text_overflow.hpp"
#include "game/run/mng.hpp"
#include "game/run/mng_pool.hpp"

#include <fmt/format.h>

#include <cmath>
#include <string>

namespace trailshot {

namespace {
constexpr engine::Color kRed{1, 0, 0, 1};
constexpr engine::Color kYellow{1, 1, 0, 1};

TextOverflow* TakeSign() {
    MngPool* pool = Mng::ins ? Mng::ins->pool.Get() : nullptr;
    return pool ? pool->GetBulletTextTutorial() : nullptr;
}

// A yaw in [0, 360) read back from the scene can land a hair away from an exact multiple of
// 90; the sign rules test for exact values, so read it to a thousandth.
float CleanYaw(float yaw) { return std::round(yaw * 1000.0f) / 1000.0f; }
}  // namespace

void GunBarrier1::Init(bool left) {
    isLeft = left;
    textBullet = TakeSign();
    for (auto& slot : posBullets) {
        if (!slot) continue;
        engine::Vec3 p = slot->LocalPosition();
        p.z = left ? std::fabs(p.z) : -std::fabs(p.z);
        slot->SetLocalPosition(p);
    }
    if (!textBullet) return;
    int n = static_cast<int>(posBullets.size());
    textBullet->text = fmt::format("-{}", n);
    if (n >= 5) textBullet->color = kRed;
    engine::Object& self = GetObject();
    engine::Vec3 at = self.Position();
    float yaw = CleanYaw(self.EulerAngles().y);
    engine::Object& sign = textBullet->GetObject();
    if (std::fmod(yaw, 180.0f) != 0) {
        sign.SetPosition({at.x, at.y + offsetTut.y, at.z + offsetTut.x});
    } else {
        float s = yaw == 0 ? -1.0f : 1.0f;
        sign.SetPosition({at.x + offsetTut.x * s, at.y + offsetTut.y, at.z});
    }
    engine::Vec3 e = self.EulerAngles();
    sign.SetEulerAngles({e.x, left ? e.y - 180 : e.y, e.z});
}

void GunBarrier2::Init() {
    for (auto& m : magazines)
        if (m) m->anaconda = this;
}

void MagazineGun::Init() {
    textBullet = TakeSign();
    if (!textBullet) return;
    int n = static_cast<int>(posBullets.size());
    textBullet->text = fmt::format("-{}", n);
    if (n == 5 || n == 6) textBullet->color = kYellow;
    if (n >= 7) textBullet->color = kRed;
    engine::Object& self = GetObject();
    engine::Vec3 at = self.Position();
    engine::Vec3 e = self.EulerAngles();
    float y0 = CleanYaw(e.y);
    float a = std::fmod(y0, 180.0f);
    float s0 = y0 == 0 ? -1.0f : 1.0f;
    bool across = angleTut % 180 != 0;
    float height = at.y + offsetTut.y;
    engine::Vec3 signAt;
    if (across && a == 0) signAt = {at.x, height, at.z + offsetTut.x * s0};
    else if (across) signAt = {at.x - offsetTut.x, height, at.z};
    else if (a != 0) signAt = {at.x, height, at.z + offsetTut.x};
    else signAt = {at.x + offsetTut.x * s0, height, at.z};
    engine::Object& sign = textBullet->GetObject();
    sign.SetPosition(signAt);
    sign.SetEulerAngles({e.x, e.y + static_cast<float>(angleTut), e.z});
    sign.SetLocalScale({0.6f, 0.6f, 1});
}

}  // namespace trailshot

namespace trailshot {

namespace {
void DisableTrigger(engine::Object* col) {
    if (!col) return;
    if (auto* c = col->GetComponent<engine::Collider>()) c->SetEnabled(false);
}
}  // namespace

// The sign shrinking and the target rising come with the pistol's own rules.
void GunBarrier1::DisableCollider() {
    DisableTrigger(col.Get());
    if (gunCouple) DisableTrigger(gunCouple->col.Get());
}

}  // namespace trailshot
