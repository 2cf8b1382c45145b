// Guards, parts already down, the fall of a castle and the next one, and the aim's backdrop.

#include "tests/game/finish/castle_fixture.hpp"

#include "engine/anim/animator.hpp"
#include "engine/core/math.hpp"
#include "engine/physics/layer_mask.hpp"
#include "game/run/mng_logic.hpp"

#include <cmath>

namespace trailshot::testing {
namespace {

// Model 0: 0 left tower (guard 0), 1 right tower (guard 1), 2 gate wall (guard 2), 3 keep.
constexpr std::size_t kLeftTower = 0, kKeep = 3;

class CastleFallTest : public CastleFixture {
protected:
    engine::Vec3 CastlePoint(const engine::Vec3& p) { return Castle().model->TransformPoint(p); }
    engine::Vec3 GuardMiddle(Quards& q) { return q.GetObject().TransformPoint({0, 0.7f, 0}); }
    void SetPart(std::size_t i, int hp) {
        Part(i).hpVaule = hp;
        Progress().Set(saved::kHpLast, static_cast<int>(i), hp);
    }
    // One hit dealing exactly `damage` (no power, the rest as support).
    void HitFor(TowerSmall& part, int damage) {
        Logic().powerInfo = 0;
        part.BulletHit(BulletCollider(static_cast<float>(damage)));
    }
};

TEST_F(CastleFallTest, AShotGuardHitsItsPartAndDiesOnceForGood) {
    BuildCastle(0);
    Quards& guard = *Part(kLeftTower).quards;
    ASSERT_EQ(guard.index, 0);
    const engine::Vec3 at = GuardMiddle(guard);
    BulletFinish& first = FireAt(at);
    ASSERT_TRUE(StepUntil([&] { return !Flying(first); }, 1));
    EXPECT_LT(Part(kLeftTower).hpVaule, 1250) << "the guard's part takes the hit";
    EXPECT_FALSE(guard.IsAlive());
    EXPECT_EQ(Progress().Get(saved::kQuardsDie, 0), 1);
    EXPECT_EQ(CountSound(sound::kBossDeath), 1);
    Step(2);
    EXPECT_TRUE(guard.anim->GetComponent<engine::Animator>()->IsInState("Die"));
    EXPECT_TRUE(guard.GetObject().ActiveSelf()) << "it falls before it goes";
    StepSeconds(Quards::kHideDelay);
    EXPECT_FALSE(guard.GetObject().ActiveSelf());

    // Where it stood, a bullet now meets the tower itself; the guard does not die twice.
    const int before = Part(kLeftTower).hpVaule;
    BulletFinish& second = FireAt(at);
    ASSERT_TRUE(StepUntil([&] { return !Flying(second); }, 1));
    EXPECT_LT(Part(kLeftTower).hpVaule, before);
    EXPECT_EQ(CountSound(sound::kBossDeath), 1);

    Rebuild();
    EXPECT_FALSE(Part(kLeftTower).quards->GetObject().ActiveSelf());
    EXPECT_TRUE(Part(1).quards->GetObject().ActiveSelf());
}

TEST_F(CastleFallTest, APartThatIsDownPassesItsHitsToAStandingOne) {
    BuildCastle(0);
    SetPart(kKeep, 0);
    const int standingBefore = Part(0).hpVaule + Part(1).hpVaule + Part(2).hpVaule;
    BulletFinish& shot = FireAt(CastlePoint({0, 12.5f, -3}));  // the keep's roof, over the wall
    ASSERT_TRUE(StepUntil([&] { return !Flying(shot); }, 1));
    EXPECT_EQ(Part(kKeep).hpVaule, 0);
    EXPECT_LT(Part(0).hpVaule + Part(1).hpVaule + Part(2).hpVaule, standingBefore);
    EXPECT_EQ(CountSound(sound::kCastleHit), 1);

    // With every part down the bullet flies on and the out volume counts it.
    for (std::size_t i = 0; i < 4; ++i) SetPart(i, 0);
    BulletFinish& late = FireAt(CastlePoint({0, 12.5f, -3}));
    ASSERT_TRUE(StepUntil([&] { return !Flying(late); }, 2));
    EXPECT_EQ(CountSound(sound::kCastleHit), 1);
}

struct FallCase {
    const char* name;
    int level;
    const char* history;
    int model;  // the castle standing now: the last entry
};

class CastleFalls : public CastleFallTest, public ::testing::WithParamInterface<FallCase> {};

// The last 10 hp go: the gun of this castle's level + 2 becomes buyable, the level goes up, the
// damage and the guards reset, 500 gold, and the history picks the next model.
TEST_P(CastleFalls, TheLastHitBringsItDownAndTheNextLevelBuildsTheNextCastle) {
    const FallCase& c = GetParam();
    const int maxHp = Tower::MaxHp(c.level);
    Progress().Set(saved::kLvTower, c.level);
    Progress().Set(saved::kIndexTower, c.history);
    Progress().Set(saved::kHpAttackLast, maxHp - 10);
    for (int i = 0; i < 4; ++i) Progress().Set(saved::kHpLast, i, i == 3 ? 10 : 0);
    for (int k = 0; k < 3; ++k) Progress().Set(saved::kQuardsDie, k, 1);
    Tower& castle = BuildCastle();
    ASSERT_EQ(castle.GetObject().Name(), "Tower_" + std::to_string(c.model) + " (Clone)");
    ASSERT_EQ(castle.hpVaule, 10);
    EXPECT_EQ(castle.nameText->text, "CASTLE " + std::to_string(c.level + 1));
    const int goldBefore = Logic().goldInGame;

    HitFor(Part(kKeep), 300);
    EXPECT_EQ(castle.hpVaule, 0);
    EXPECT_EQ(Progress().Get(saved::kWeaponUnlock, c.level + 2), 1);
    EXPECT_EQ(Progress().Get(saved::kLvTower), c.level + 1);
    EXPECT_EQ(Progress().Get(saved::kHpAttackLast), 0);
    for (int k = 0; k < 5; ++k) EXPECT_FALSE(store->HasKey(FamilyKeyName("QuardsDie", k).View())) << k;
    EXPECT_EQ(Logic().goldInGame, goldBefore + Tower::kFallGold);
    const std::vector<int> before = ParseTowerHistory(c.history);
    const std::vector<int> after = ParseTowerHistory(Progress().Get(saved::kIndexTower));
    if (before.size() < 4) {
        ASSERT_EQ(after.size(), before.size() + 1);
        EXPECT_TRUE(std::equal(before.begin(), before.end(), after.begin()));
        EXPECT_EQ(std::count(before.begin(), before.end(), after.back()), 0) << "a model not used yet";
    } else {
        ASSERT_EQ(after.size(), 1u);
        EXPECT_NE(after[0], c.model) << "a new cycle does not start with the model that ended the last";
    }
    StepSeconds(0.2);
    EXPECT_EQ(castle.hpText->text, "0/" + MngUI::FormatNumber(maxHp)) << "the fallen castle keeps its own numbers";
    EXPECT_FLOAT_EQ(castle.fillHp->LocalScale().x, 0);
    // Bullets still arriving do nothing more.
    HitFor(Part(0), 300);
    EXPECT_EQ(Progress().Get(saved::kHpAttackLast), 0);
    EXPECT_EQ(Progress().Get(saved::kLvTower), c.level + 1);

    Tower& next = Rebuild();
    EXPECT_EQ(next.GetObject().Name(), "Tower_" + std::to_string(after.back()) + " (Clone)");
    EXPECT_EQ(next.nameText->text, "CASTLE " + std::to_string(c.level + 2));
    EXPECT_EQ(next.hpVaule, Tower::MaxHp(c.level + 1));
    EXPECT_EQ(next.hpText->text, MngUI::FormatNumber(next.hpVaule) + "/" + MngUI::FormatNumber(next.hpVaule));
    int sum = 0;
    for (auto& part : next.towerSmalls) {
        sum += part->hpVaule;
        EXPECT_EQ(part->state, -1);
        if (part->quards) {
            EXPECT_TRUE(part->quards->IsAlive());
        }
    }
    EXPECT_EQ(sum, next.hpVaule) << "a fresh castle is seeded whole";
}

INSTANTIATE_TEST_SUITE_P(Levels, CastleFalls,
                         ::testing::Values(FallCase{"first", 0, "2 0 3", 3}, FallCase{"seventh", 6, "0 2 3 1", 1}),
                         [](const auto& test) { return std::string(test.param.name); });

// The aim ray from the finish, turned anywhere the aim allows (40 degrees up or down from a
// slightly lowered view, 30 either side), always meets the castle's layer within 100 m, from the
// nearest and the farthest place the camera stands, for every castle model.
TEST_F(CastleFallTest, TheAimAlwaysMeetsTheCastleOrItsBackdrop) {
    const int towerLayer = world.LayerFromName("Tower");
    ASSERT_GE(towerLayer, 0);
    for (int model = 0; model < 4; ++model) {
        Progress().Set(saved::kIndexTower, std::to_string(model));
        Rebuild();
        Step();  // the castle's colliders stand where Start turned them
        auto* physics = world.GetSystem<engine::PhysicsSystem>();
        const engine::Vec3 base = Castle().GetObject().Position();
        const engine::Vec3 toFinish = TowardFinish();
        const float yaw0 = std::atan2(-toFinish.x, -toFinish.z) * 180 / 3.14159265f;
        for (float distance : {38.0f, 72.0f}) {
            const engine::Vec3 eye = base + toFinish * distance + engine::Vec3(0, 10, 0);
            for (float pitch = -30; pitch <= 50; pitch += 10) {
                for (float yaw = -30; yaw <= 30; yaw += 10) {
                    const engine::Vec3 aim = engine::ForwardOf(engine::QuatFromEuler({pitch, yaw0 + yaw, 0}));
                    engine::RaycastHit hit;
                    const bool met = physics->Raycast({eye, aim}, 100, engine::LayerMask::Layer(towerLayer), hit, true);
                    EXPECT_TRUE(met) << "model " << model << " from " << distance << " m, pitch " << pitch << ", yaw " << yaw;
                }
            }
        }
    }
}

}  // namespace
}  // namespace trailshot::testing
