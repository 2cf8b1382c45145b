/*
 * Seeds the run's bullets and power from the saved settings and turns a power change into a number
 * over the runner and a bullet skin. Awake sends the starting power through ChangePower, so the
 * start and later changes share one path for clamping and skins.
 */
#include "game/run/mng_logic.hpp"

#include "engine/core/world.hpp"
#include "engine/settings/settings_store.hpp"
#include "game/base/saved_progress.hpp"
#include "game/base/text_overflow.hpp"
#include "game/run/bullets.hpp"
#include "game/run/mng.hpp"
#include "game/run/mng_pool.hpp"
#include "game/run/player.hpp"

#include <algorithm>
#include <climits>
#include <string>

namespace trailshot {

namespace {

constexpr int kSkinBase = 200;
constexpr int kSkinStep = 100;
constexpr int kTopSkin = 5;

int ReadInt(const engine::World& world, IntKey key) {
    const engine::SettingsStore* store = world.GetService<engine::SettingsStore>();
    return store ? store->GetInt(key.name, key.defaultValue) : key.defaultValue;
}

}  // namespace

int MngLogic::SkinForPower(int power) {
    if (power < kSkinBase) return 0;
    // Power 350 gives (350 - 200) / 100 + 1 = 2, and 600 or more stops at 5.
    return std::min((power - kSkinBase) / kSkinStep, kTopSkin - 1) + 1;
}

void MngLogic::Awake() {
    bulletInfo = ReadInt(GetWorld(), saved::kLvBullet);
    if (player) player->AddBullet(bulletInfo);
    // A saved level of 3 adds 3 * 10 + 100 = 130.
    ChangePower(ReadInt(GetWorld(), saved::kLvPower) * 10 + 100, true);
}

void MngLogic::ChangePower(int power, bool isAwake) {
    // Summed in 64 bits, so a huge gain stops at INT_MAX instead of overflowing int.
    long long sum = static_cast<long long>(powerInfo) + power;
    powerInfo = static_cast<int>(std::clamp<long long>(sum, 0, INT_MAX));
    indexBullet = SkinForPower(powerInfo);
    if (player) {
        if (player->powerText) player->powerText->text = std::to_string(powerInfo);
        if (player->bulletBegin) player->bulletBegin->ChangeSkin(indexBullet);
        for (auto& bullet : player->bullets)
            if (bullet) bullet->ChangeSkin(indexBullet);
    }
    if (isAwake) return;
    MngPool* pool = Mng::ins ? Mng::ins->pool.Get() : nullptr;
    if (!pool) return;
    for (auto& item : pool->bulletItems)
        if (item) item->ChangeSkin(indexBullet);
}

}  // namespace trailshot
