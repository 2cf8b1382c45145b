/*
 * Grows the runner's chain from the bullet pool, linking each new bullet to the one ahead of it.
 */
#include "game/gameplay/player.hpp"

#include "engine/core/world.hpp"
#include "game/core/mng.hpp"
#include "game/core/mng_logic.hpp"
#include "game/core/mng_pool.hpp"
#include "game/gameplay/bullets.hpp"

namespace trailshot {

namespace {
// Chain bullets beyond this many are created hidden (the camera never sees them).
constexpr std::size_t kVisibleChain = 10;
constexpr float kGrowSeconds = 0.5f;
}  // namespace

void Player::AddBullet(int count) {
    if (count <= 0) return;
    // The restored head uses up one of count: 3 with a hidden head gives two chain bullets. This
    // happens even without a pool.
    if (bulletBegin && !bulletBegin->GetObject().ActiveSelf()) {
        bulletBegin->GetObject().SetActive(true);
        --count;
    }
    MngPool* pool = Mng::ins ? Mng::ins->pool.Get() : nullptr;
    if (!pool) return;
    engine::Object& self = GetObject();
    int skin = Mng::ins->logic ? Mng::ins->logic->indexBullet : 0;
    for (int i = 0; i < count; ++i) {
        BulletEle* bullet = pool->GetBulletEle();
        // Bullets added before the pool gave none stay in the chain.
        if (!bullet) return;
        BulletEle* ahead = bullets.empty() ? bulletBegin.Get() : bullets.back().Get();
        bullet->target = ahead;
        bullet->isPlay = true;
        bullet->isDie = false;
        engine::Object& o = bullet->GetObject();
        o.SetRotation(self.Rotation());
        // The size is read before push_back, so sizes 0 to 10 show the first 11 bullets.
        o.SetActive(bullets.size() <= kVisibleChain);
        o.SetPosition(self.Position());
        // Starts at nothing so the tween below grows it to full size.
        o.SetLocalScale({0, 0, 0});
        self.GetWorld().Tweens().Scale(o, 1.0f, kGrowSeconds);
        bullet->ChangeSkin(skin);
        bullets.push_back(bullet);
    }
}

}  // namespace trailshot
