// The castle as a whole: its hp from the saved damage, the parts' share of it, the hp display,
// and the fall.

#include "game/finish/tower.hpp"

#include "engine/core/world.hpp"
#include "engine/settings/settings_store.hpp"
#include "engine/util/random.hpp"
#include "game/base/saved_progress.hpp"
#include "game/finish/tower_reports.hpp"
#include "game/run/effects.hpp"
#include "game/run/mng.hpp"
#include "game/run/mng_logic.hpp"
#include "game/run/mng_ui.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace trailshot {

namespace {

// Highest gun a fallen castle can announce; castles of level 6 and above have no further gun to
// offer.
constexpr int kLastGun = 7;

// Saved progress of the world; none in a world without a settings store (then every key reads its
// default and nothing is kept).
int Read(const engine::World& world, IntKey key) {
    const engine::SettingsStore* store = world.GetService<engine::SettingsStore>();
    return store ? store->GetInt(key.name, key.defaultValue) : key.defaultValue;
}

// Pays the fall's gold through the HUD's flying coin; `landed` runs when the coin lands (at once
// when the scene has no HUD).
void PayFallGold(int amount, const engine::Action& landed) {
    MngUI* screens = Mng::ins ? Mng::ins->ui.Get() : nullptr;
    UIPlay* hud = screens ? screens->uiPlay.Get() : nullptr;
    // Just one branch pays: with a coin the amount is handed to it, without one it goes straight
    // to goldInGame. `landed` must run on both paths, since the win is scheduled from it.
    if (EffGold* gold = hud ? hud->effGold.Get() : nullptr) {
        gold->Init(amount, landed);
        return;
    }
    if (MngLogic* logic = Mng::ins ? Mng::ins->logic.Get() : nullptr) logic->goldInGame += amount;
    if (landed) landed.Run();
}

}  // namespace

// For 5000 hp and 3 parts the shares are 1666, 1666 and 1668. Without parts the list is empty,
// which keeps the division and back() away from zero.
std::vector<int> Tower::PartShares(int maxHp, int parts) {
    if (parts <= 0) return {};
    // Float division, truncated.
    const int share = static_cast<int>(static_cast<float>(maxHp) / static_cast<float>(parts));
    std::vector<int> shares(static_cast<std::size_t>(parts), share);
    shares.back() = maxHp - (parts - 1) * share;
    return shares;
}

void Tower::Init(int turns, bool left) {
    countTurn = turns;
    isLeft = left;
    *castleLevel_ = Read(GetWorld(), saved::kLvTower);
    const std::vector<int> shares = PartShares(MaxHp(), static_cast<int>(towerSmalls.size()));
    // No saved damage means an untouched castle, whose parts store their full share; otherwise
    // each part reads back the hp it had left.
    const bool isTowerNew = Read(GetWorld(), saved::kHpAttackLast) == 0;
    for (std::size_t i = 0; i < shares.size(); ++i)
        if (TowerSmall* part = towerSmalls[i].Get()) part->SetHp(shares[i], isTowerNew);
}

void Tower::Start() {
    *castleLevel_ = Read(GetWorld(), saved::kLvTower);
    // Derived from the saved damage total: at level 0 with 1800 saved, 5000 - 1800 leaves 3200.
    // The clamp keeps a total above the maximum from showing negative hp.
    hpVaule = std::max(0, MaxHp() - Read(GetWorld(), saved::kHpAttackLast));
    *shownHp_ = hpVaule;
    ShowName();
    ShowHp(hpVaule);
    FaceFinish();
}

void Tower::ShowName() {
    if (nameText) nameText->text = "CASTLE " + std::to_string(CastleLevel() + 1);
}

void Tower::ShowHp(int hp) {
    const int maxHp = MaxHp();
    if (hpText) hpText->text = MngUI::FormatNumber(hp) + "/" + MngUI::FormatNumber(maxHp);
    if (fillHp) {
        engine::Vec3 scale = fillHp->LocalScale();
        // Only x changes, so the bar keeps its height: 2500 of 5000 gives 0.5. A maximum of zero
        // shows an empty bar instead of dividing by it.
        scale.x = maxHp > 0 ? static_cast<float>(hp) / static_cast<float>(maxHp) : 0.0f;
        fillHp->SetLocalScale(scale);
    }
}

void Tower::FaceFinish() {
    MngLogic* logic = Mng::ins ? Mng::ins->logic.Get() : nullptr;
    engine::Object* finish = logic ? logic->finish.Get() : nullptr;
    if (!model || !finish) return;
    const engine::Vec3 to = finish->Position() - model->Position();
    // With the finish straight above or below the model no yaw is defined, so the model keeps its
    // rotation.
    if (std::abs(to.x) + std::abs(to.z) < 1e-4f) return;
    // Yaw is measured from +z toward +x, hence x comes first: a finish lying along +x gives 90
    // degrees. Height is ignored, so the castle stays upright.
    const float yaw = std::atan2(to.x, to.z) * engine::kRadToDeg;
    model->SetEulerAngles({0, yaw, 0});
}

void Tower::Hit(int damage) {
    // A fallen castle takes no more damage. Otherwise late bullets would run Fall again and add to
    // the damage total already reset for the next castle.
    if (hpVaule <= 0) return;
    engine::SettingsStore* store = GetWorld().GetService<engine::SettingsStore>();
    int attacked = damage;
    if (store) {
        SavedProgress progress(*store);
        // The hp follows from the saved total, not from the previous hp: with 5000 maximum and
        // 1800 saved, a hit of 700 makes the total 2500 and leaves 2500.
        progress.Add(saved::kHpAttackLast, damage);
        attacked = progress.Get(saved::kHpAttackLast);
    }
    const int oldHp = hpVaule;
    hpVaule = std::max(0, MaxHp() - attacked);

    // A count still running from the previous hit is stopped, and the display then restarts from
    // the hp held before this hit, wherever that count had got to.
    tweener->Kill();
    *shownHp_ = oldHp;
    *tweener = GetWorld()
                   .Tweens()
                   .Int(GetObject(), [this] { return *shownHp_; },
                        [this](int shown) {
                            *shownHp_ = shown;
                            ShowHp(shown);
                        },
                        hpVaule, kHpTweenSeconds)
                   .OnComplete([this] {
                       *shownHp_ = hpVaule;
                       ShowHp(hpVaule);
                   });

    // Comes after the tween is started, so the display still counts down to 0 while the castle
    // falls.
    if (hpVaule == 0) Fall();
}

void Tower::Fall() {
    // "WeaponUnlock" + (level + 2), "LvTower" + 1, the guards' and the damage's reset, and the
    // next castle's model, in the order the saved progress keeps them.
    if (engine::SettingsStore* store = GetWorld().GetService<engine::SettingsStore>()) {
        SavedProgress progress(*store);
        RecordCastleDestroyed(progress, engine::GlobalRandom());
    }
    // CastleLevel() still gives the level cached for this castle, although the saved level has
    // just been raised. Level 0 gives 1 here and announces gun 2 below.
    const int levelAfter = CastleLevel() + 1;

    // The coin may land much later, so the callback holds a Ref and checks the tower and the
    // screen again at that time. kWinDelay therefore counts from the landing, not from the fall.
    engine::Ref<Tower> self(this);
    PayFallGold(kFallGold, engine::Action::Lambda([self] {
                    Tower* tower = self.Get();
                    CastleListener* screen = FinishListener();
                    if (tower && tower->IsLive() && screen && screen->TapsShots())
                        tower->Invoke("Win", kWinDelay, [tower] { tower->Win(); });
                }));

    const int gun = levelAfter + 1;
    if (gun <= kLastGun)
        if (CastleListener* screen = FinishListener()) screen->OnCastleFell(gun);
}

void Tower::Win() {
    // The screen is looked up afresh because it may have gone during the delay; then nothing
    // happens.
    if (CastleListener* screen = FinishListener()) screen->ShowWin();
}

}  // namespace trailshot
