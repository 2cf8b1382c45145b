/*
 * Grows and shrinks the chain while the head bullet, bulletBegin, stays outside the vector, so an
 * empty chain still has one life left. Each added bullet gets the entry before it as its target,
 * and removal takes the tail, so the links of the remaining entries need no repair. RevealChain
 * and ActiveEleSlope change how entries are shown, not which ones belong.
 */
#include "game/run/player.hpp"

#include "engine/core/world.hpp"
#include "game/run/bullets.hpp"
#include "game/run/mng.hpp"
#include "game/run/mng_logic.hpp"
#include "game/run/mng_pool.hpp"
#include "game/run/mng_ui.hpp"

#include <algorithm>

// The chain: adding at the tail, removing from the tail, and showing the normally hidden entries.

namespace trailshot {

namespace {
constexpr float kGrowSeconds = 0.5f;
}  // namespace

void Player::AddBullet(int count) {
    if (count <= 0) return;
    // A hidden head uses up one of the count: AddBullet(3) then shows the head and appends two.
    if (bulletBegin && !bulletBegin->GetObject().ActiveSelf()) {
        bulletBegin->GetObject().SetActive(true);
        --count;
    }
    MngPool* pool = Mng::ins ? Mng::ins->pool.Get() : nullptr;
    if (!pool) return;
    engine::Object& self = GetObject();
    for (int i = 0; i < count; ++i) {
        BulletEle* bullet = pool->GetBulletEle();
        if (!bullet) return;
        BulletEle* ahead = bullets.empty() ? bulletBegin.Get() : bullets.back().Get();
        bullet->target = ahead;
        bullet->isPlay = true;
        bullet->isDie = false;
        engine::Object& o = bullet->GetObject();
        o.SetRotation(self.Rotation());
        // The size is read before the push, so indexes 0 to 10 start shown and index 11 on starts
        // hidden.
        o.SetActive(bullets.size() < kVisibleChain);
        o.SetPosition(self.Position());
        o.SetLocalScale({0, 0, 0});
        self.GetWorld().Tweens().Scale(o, 1.0f, kGrowSeconds);
        bullets.push_back(bullet);
    }
}

void Player::RemoveBullet(int count) {
    if (bullets.empty()) {
        // The head bullet was the last life.
        GetObject().SetActive(false);
        if (Mng::ins && Mng::ins->ui) Mng::ins->ui->LoseActive();
        if (Mng::ins && Mng::ins->logic) Mng::ins->logic->isPlay = false;
        return;
    }
    // A count above the chain length is cut to it and spares the head: with 3 entries, 5 removes
    // 3, and a further call then loses the run.
    const int n = std::min<int>(count, static_cast<int>(bullets.size()));
    for (int i = 1; i <= n; ++i) {
        BulletEle* b = bullets[bullets.size() - static_cast<std::size_t>(i)].Get();
        if (!b) continue;
        b->isDie = true;
        b->GetObject().SetActive(false);
    }
    std::erase_if(bullets, [](const engine::Ref<BulletEle>& b) { return !b || b->isDie; });
}

void Player::RevealChain(std::size_t from, std::size_t to) {
    const float yaw = GetObject().EulerAngles().y;
    to = std::min(to, bullets.size());
    for (std::size_t i = from; i < to; ++i) {
        BulletEle* b = bullets[i].Get();
        if (!b) continue;
        engine::Object& o = b->GetObject();
        const engine::Vec3 e = o.EulerAngles();
        o.SetEulerAngles({e.x, yaw, e.z});
        b->SetPos();
        o.SetActive(true);
    }
}

// Hides entries from index 11 on, by the length at the time it runs, since a caller may delay it.
void Player::ActiveEleSlope() {
    for (std::size_t i = kVisibleChain; i < bullets.size(); ++i)
        if (BulletEle* b = bullets[i].Get()) b->GetObject().SetActive(false);
}

}  // namespace trailshot
