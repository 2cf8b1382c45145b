// The castle at the end of the track: its hp from the saved damage, hits by finish bullets, the
// damage kept from level to level, guards, misses, and the fall.

#include "tests/game/finish/castle_fixture.hpp"

#include "engine/anim/animator.hpp"
#include "engine/core/math.hpp"
#include "game/run/mng_logic.hpp"

#include <cmath>
#include <numeric>

namespace trailshot::testing {
namespace {

// Model 0: 0 left tower (guard 0), 1 right tower (guard 1), 2 gate wall (guard 2), 3 keep.
constexpr std::size_t kLeftTower = 0, kWall = 2, kKeep = 3;

class CastleTest : public CastleFixture {
protected:
    // A point in the castle's own frame (+z toward the finish), in the world.
    engine::Vec3 CastlePoint(const engine::Vec3& p) { return Castle().model->TransformPoint(p); }
    // The fires burning on a part.
    int Fires(TowerSmall& part) {
        int n = 0;
        for (auto& piece : part.renderer)
            for (std::size_t i = 0; i < piece->ChildCount(); ++i)
                n += piece->Child(i)->Name().rfind("Fire", 0) == 0 && piece->Child(i)->ActiveSelf() ? 1 : 0;
        return n;
    }
    // Saved hp of every part and the damage so far, as a damaged castle left them.
    void SaveDamage(const std::vector<int>& partHp, int level = 0) {
        Progress().Set(saved::kLvTower, level);
        const int maxHp = Tower::MaxHp(level);
        int left = 0;
        for (std::size_t i = 0; i < partHp.size(); ++i) {
            Progress().Set(saved::kHpLast, static_cast<int>(i), partHp[i]);
            left += partHp[i];
        }
        Progress().Set(saved::kHpAttackLast, maxHp - left);
    }
    // One hit on a part dealing exactly `damage` (no power, the rest as support).
    void HitFor(TowerSmall& part, int damage) {
        Logic().powerInfo = 0;
        part.BulletHit(BulletCollider(static_cast<float>(damage)));
    }
    std::string HpShown() { return Castle().hpText->text; }
    float BarShown() { return Castle().fillHp->LocalScale().x; }
    bool AtPose(TowerSmall& part, int look) {
        const engine::Object& piece = *part.renderer[0];
        const engine::Vec3 p = piece.LocalPosition();
        const engine::Vec3 want = part.stateTowers[static_cast<std::size_t>(look)].point[0];
        return glm::length(p - want) < 1e-3f;
    }
};

TEST(TowerShares, PartsAddUpToTheMaximum) {
    struct Case {
        int maxHp, parts;
        std::vector<int> shares;
    };
    const Case cases[] = {
        {5000, 3, {1666, 1666, 1668}},
        {5000, 4, {1250, 1250, 1250, 1250}},
        {10000, 6, {1666, 1666, 1666, 1666, 1666, 1670}},
        {35000, 5, {7000, 7000, 7000, 7000, 7000}},
    };
    for (const Case& c : cases) EXPECT_EQ(Tower::PartShares(c.maxHp, c.parts), c.shares) << c.maxHp << " over " << c.parts;
    EXPECT_TRUE(Tower::PartShares(5000, 0).empty());
}

TEST_F(CastleTest, AFreshCastleIsWholeNamedAndFacesTheFinish) {
    Tower& castle = BuildCastle(0);
    EXPECT_EQ(castle.countTurn, 1);
    EXPECT_EQ(castle.hpVaule, 5000);
    EXPECT_EQ(castle.nameText->text, "CASTLE 1");
    EXPECT_EQ(HpShown(), "5k/5k");
    EXPECT_FLOAT_EQ(BarShown(), 1);
    ASSERT_EQ(castle.towerSmalls.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(Part(i).hpVaule, 1250) << i;
        EXPECT_EQ(Part(i).hpVauleTmp, 1250) << i;
        EXPECT_EQ(Progress().Get(saved::kHpLast, static_cast<int>(i)), 1250) << i;
        EXPECT_EQ(Part(i).state, -1) << i;
        EXPECT_EQ(Fires(Part(i)), 0) << "a fresh castle does not burn";
    }
    // Its gates, its board and its hp bar face where the camera looks from.
    EXPECT_GT(glm::dot(castle.model->Forward(), TowardFinish()), 0.999f);
    // The board floats above the tallest roof.
    EXPECT_GT(castle.nameText->GetObject().Position().y, castle.GetObject().Position().y + 14);
}

TEST_F(CastleTest, EveryHitDealsTwiceThePowerGiveOrTakeAndItsSupport) {
    BuildCastle(0);
    ASSERT_EQ(Logic().powerInfo, 100);
    TowerSmall& keep = Part(kKeep);
    keep.hpVaule = 100000;  // room for every hit below
    int dealt = 0;
    for (int i = 0; i < 15; ++i) {
        const int before = keep.hpVaule;
        keep.BulletHit(BulletCollider());
        const int damage = before - keep.hpVaule;
        EXPECT_GE(damage, 160);
        EXPECT_LE(damage, 220);
        dealt += damage;
    }
    for (int i = 0; i < 2; ++i) {
        const int before = keep.hpVaule;
        keep.BulletHit(BulletCollider(500));
        EXPECT_GE(before - keep.hpVaule, 660) << "support adds to the hit";
        EXPECT_LE(before - keep.hpVaule, 720);
        dealt += before - keep.hpVaule;
    }
    EXPECT_EQ(Progress().Get(saved::kHpAttackLast), dealt);
    EXPECT_EQ(Castle().hpVaule, 5000 - dealt);
    EXPECT_EQ(Progress().Get(saved::kHpLast, static_cast<int>(kKeep)), keep.hpVaule) << "saved at once";
    EXPECT_EQ(CountSound(sound::kCastleHit), 17);
    EXPECT_EQ(Vibrations(), 17);
    StepSeconds(0.2);
    EXPECT_EQ(HpShown(), MngUI::FormatNumber(5000 - dealt) + "/5k");
    EXPECT_FLOAT_EQ(BarShown(), static_cast<float>(5000 - dealt) / 5000);
}

TEST_F(CastleTest, OverkillOnAPartIsLostAndItsLooksMoveOn) {
    BuildCastle(0);
    TowerSmall& wall = Part(kWall);
    HitFor(wall, 500);  // 1250 -> 750: above half
    EXPECT_EQ(wall.state, -1);
    Step(3);  // the hp display counts down over 0.1 s
    EXPECT_NE(HpShown(), "5k/5k");
    EXPECT_NE(HpShown(), "4.5k/5k");
    StepSeconds(0.1);
    EXPECT_EQ(HpShown(), "4.5k/5k");
    HitFor(wall, 700);  // 750 -> 50: at or below half
    EXPECT_EQ(wall.state, TowerSmall::kDamagedLook);
    EXPECT_FALSE(AtPose(wall, 1)) << "the damaged look is tweened";
    StepSeconds(0.35);
    EXPECT_TRUE(AtPose(wall, 1));

    HitFor(wall, 200);  // 50 hp left: the tower only loses those 50
    EXPECT_EQ(wall.hpVaule, 0);
    EXPECT_EQ(Progress().Get(saved::kHpLast, static_cast<int>(kWall)), 0);
    EXPECT_EQ(Progress().Get(saved::kHpAttackLast), 1250);
    EXPECT_EQ(Castle().hpVaule, 3750);
    EXPECT_EQ(wall.state, TowerSmall::kDestroyedLook);
    StepSeconds(0.35);
    EXPECT_TRUE(AtPose(wall, 2));
    EXPECT_EQ(HpShown(), "3.75k/5k");
}

TEST_F(CastleTest, TheNextLevelRestoresTheDamagedCastleBurningWithItsLooks) {
    BuildCastle(0);
    HitFor(Part(kLeftTower), 1300);  // down (its guard dies with it)
    HitFor(Part(kWall), 800);        // 450 left: damaged
    HitFor(Part(kKeep), 100);        // scratched
    const int attacked = Progress().Get(saved::kHpAttackLast);
    ASSERT_EQ(attacked, 1250 + 800 + 100);

    Tower& castle = Rebuild();
    EXPECT_EQ(castle.hpVaule, 5000 - attacked);
    EXPECT_EQ(HpShown(), "2.85k/5k");
    const int hp[] = {0, 1250, 450, 1150};
    const int look[] = {2, -1, 1, -1};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Part(i).hpVaule, hp[i]);
        EXPECT_EQ(Part(i).hpVauleTmp, 1250);
        EXPECT_EQ(Fires(Part(i)), 4) << "every part of a damaged castle burns";
        EXPECT_EQ(Part(i).state, look[i]);
        if (look[i] > 0) {
            EXPECT_TRUE(AtPose(Part(i), look[i])) << "shown at once, not tweened";
        }
    }
    Quards& deadGuard = *Part(kLeftTower).quards;
    EXPECT_FALSE(deadGuard.GetObject().ActiveSelf()) << "a dead guard stays gone";
    EXPECT_FALSE(deadGuard.IsAlive());
    EXPECT_TRUE(Part(1).quards->IsAlive()) << "the right tower was never hit";
}

TEST_F(CastleTest, BulletsFlyingIntoTheCastleAreCountedOnceAndMissesCostNothing) {
    BuildCastle(0);
    // High on the left tower, clear of its guard's balcony.
    BulletFinish& hit = FireAt(CastlePoint({-5.6f, 10, 0}));
    ASSERT_TRUE(StepUntil([&] { return !Flying(hit); }, 1));
    EXPECT_LT(Part(kLeftTower).hpVaule, 1250);
    EXPECT_FALSE(Part(kLeftTower).quards->IsAlive()) << "a guard dies with the first hit on its part";
    EXPECT_EQ(CountSound(sound::kCastleHit), 1);

    // Wide of the castle: the bowl round it catches the bullet, no damage.
    const int attacked = Progress().Get(saved::kHpAttackLast);
    BulletFinish& miss = FireAt(CastlePoint({25, 6, 0}));
    ASSERT_TRUE(StepUntil([&] { return !Flying(miss); }, 2)) << "the out volume catches it";
    EXPECT_EQ(Progress().Get(saved::kHpAttackLast), attacked);
    EXPECT_EQ(CountSound(sound::kCastleHit), 1);
    // Over the roofs and down into the ground before the castle: caught too.
    BulletFinish& high = Fire(CastlePoint({0, 8, 30}), CastlePoint({0, 60, -20}));
    BulletFinish& low = Fire(CastlePoint({0, 8, 30}), CastlePoint({0, -5, 25}));
    ASSERT_TRUE(StepUntil([&] { return !Flying(high) && !Flying(low); }, 3));
    EXPECT_EQ(Progress().Get(saved::kHpAttackLast), attacked);
}

// Whichever way the track ends, the castle turns its front to the finish, and the fires of a hit
// or of a restored castle come out of that front, where the camera at the finish sees them.
TEST_F(CastleTest, HitsBurnOnTheSideTheFinishSeesOnEveryTrack) {
    for (int shape = 0; shape < 4; ++shape) {
        SCOPED_TRACE(shape);
        Progress().Set(saved::kIndexTower, "0");
        Build(TrackEnding(shape));
        Step();
        Tower& castle = Castle();
        EXPECT_GT(glm::dot(castle.model->Forward(), TowardFinish()), 0.999f);
        HitFor(Part(kWall), 100);
        HitFor(Part(kKeep), 100);
        int fires = 0;
        for (std::size_t i : {kWall, kKeep}) {
            for (auto& piece : Part(i).renderer) {
                for (std::size_t c = 0; c < piece->ChildCount(); ++c) {
                    const engine::Object& fire = *piece->Child(c);
                    if (fire.Name().rfind("Fire", 0) != 0) continue;
                    ++fires;
                    EXPECT_NEAR(glm::dot(fire.Position() - piece->Position(), TowardFinish()), 3, 1e-3)
                        << "3 m out of the front";
                }
            }
        }
        // Two per hit; from the second track on the castle comes back damaged with four on each part.
        EXPECT_EQ(fires, shape == 0 ? 4 : 12);
    }
}

}  // namespace
}  // namespace trailshot::testing
