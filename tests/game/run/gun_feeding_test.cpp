// Roadside guns in the authored scene: a pistol barrier or a revolver's magazine fed from the
// front of the chain, the volley at the target, the gun lifting away, and running dry.

#include "tests/game/run/service_run_fixture.hpp"

#include "game/base/sound_index.hpp"
#include "game/base/text_overflow.hpp"
#include "game/run/barriers.hpp"
#include "game/run/effects.hpp"
#include "game/run/guns.hpp"
#include "game/run/targets.hpp"
#include "engine/physics/collider.hpp"

#include <fmt/format.h>

namespace trailshot::testing {
namespace {

// A crate of `hp` at z 40 on the straight road and pistol `index` (right side, z 15) aimed at it.
std::string PistolLevel(int index, int targetCount, int hp = 3, const std::string& more = "") {
    return Level(fmt::format(R"(, "square": [{{"pos": {{"x": 0, "y": 0, "z": 40}}, "angle": 0, "hp": {}}}],
        "gunBarrier1": [{{"index": {}, "pos": {{"x": 4.5, "y": 0, "z": 15}}, "angle": 0, "isLeft": false,
                          "targetCount": {}, "target": {{"type": 1, "index": 0}}}}]{})",
                             hp, index, targetCount, more));
}

// A boss of 10 at z 40; magazines 0 (3 slots) left and 3 (7 slots) right at z 15; revolver 0.
std::string RevolverLevel() {
    return Level(R"(, "boss": [{"pos": {"x": 0, "y": 0, "z": 40}, "angle": 0, "count": 10}],
        "magazineGuns": [{"index": 0, "pos": {"x": -1.6, "y": 0, "z": 15}, "angle": 0},
                         {"index": 3, "pos": {"x": 1.6, "y": 0, "z": 15}, "angle": 0}],
        "gunBarrier2": [{"index": 0, "pos": {"x": 5, "y": 0, "z": 21}, "angle": 0,
                         "target": {"type": 3, "index": 0}, "magazine": [0, 1]}])");
}

bool TriggerOn(const FedGun& gun) { return gun.col->GetComponent<engine::Collider>()->IsEnabled(); }

class GunFeedingTest : public ServiceRunFixture {
protected:
    // Builds `level` with `bullets` chain bullets, starts the run at lateral x and steps to the
    // gun contact; returns the contact time.
    double RunToGun(const std::string& level, int bullets, float x = 0) {
        Build(level, bullets);
        engine::Vec3 p = RunnerObject().Position();
        RunnerObject().SetPosition({x, p.y, p.z});
        Start();
        EXPECT_TRUE(StepUntil([&] { return CountSound(sound::kGunContact) > 0; }, 10)) << "the runner reaches the gun";
        return world.GetTime().GameTime();
    }
    // Steps until `seconds` after `from`.
    void StepTo(double from, double seconds) {
        while (world.GetTime().GameTime() + 1e-6 < from + seconds) Step();
    }
    GunBarrier1& Pistol(std::size_t i = 0) { return *Pool().gunBarrier1s.at(i); }
    MagazineGun& Magazine(std::size_t i) { return *Pool().magazineGuns.at(i); }
    Square& Crate() { return *Under<Square>().at(0); }
    template <class T>
    std::vector<T*> Under() {
        std::vector<T*> out;
        engine::Object* parent = Pool().barrierParent.Get();
        for (std::size_t i = 0; i < parent->ChildCount(); ++i)
            if (T* t = parent->Child(i)->GetComponent<T>()) out.push_back(t);
        return out;
    }
    bool HeadShown() { return Runner().bulletBegin->GetObject().ActiveSelf(); }
    int ShownGunBullets(const FedGun& gun) {
        int n = 0;
        for (auto& b : gun.bullets) n += b && b->GetObject().ActiveInHierarchy() ? 1 : 0;
        return n;
    }
};

TEST_F(GunFeedingTest, AChainOfExactlyNFeedsThePistolWhichFiresBreaksItsTargetLiftsAndLetsTheRunnerGo) {
    const double t0 = RunToGun(PistolLevel(1, 3), 3);
    GunBarrier1& gun = Pistol();
    ASSERT_EQ(gun.posBullets.size(), 3u);
    EXPECT_FALSE(TriggerOn(gun)) << "locked at contact";
    EXPECT_EQ(Hud()->effAddBullet->text->text, "-3") << "the HUD shows minus N";
    EXPECT_EQ(Runner().dirMove, 0);

    StepTo(t0, 0.25);  // the decision falls at (3 - 1) x 0.1 s
    EXPECT_TRUE(Runner().bullets.empty()) << "the three bullets are the gun's";
    EXPECT_TRUE(HeadShown()) << "the head bullet stays with the runner";
    ASSERT_EQ(gun.bullets.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(gun.bullets[i]->GetObject().Parent(), gun.posBullets[i].Get());
    EXPECT_EQ(gun.textBullet->GetObject().LocalScale(), engine::Vec3(0)) << "the sign has shrunk";
    EXPECT_EQ(CountSound(sound::kGunShot), 0);

    StepTo(t0, 0.75);  // still turning: 0.1 s pause and 0.5 s turn from the decision
    EXPECT_EQ(CountSound(sound::kGunShot), 0);
    StepTo(t0, 0.85);
    const engine::Vec3 toCrate = Crate().GetObject().Position() - gun.GetObject().Position();
    EXPECT_NEAR(glm::dot(glm::normalize(gun.GetObject().Right()), glm::normalize(toCrate)), 1, 1e-3f)
        << "the barrel (+x) points at the crate";
    StepTo(t0, 1.1);
    EXPECT_EQ(CountSound(sound::kGunShot), 3) << "one shot per 0.1 s";
    EXPECT_EQ(ShownGunBullets(gun), 0) << "each shot is one of the gun's bullets";
    EXPECT_EQ(gun.shotsFired, 3);

    StepTo(t0, 1.65);
    EXPECT_FLOAT_EQ(engine::Camera::Main(world)->fieldOfView, 60) << "narrow again";
    EXPECT_NEAR(gun.GetObject().Position().y, 15, 1e-3f) << "lifted out of the way";
    EXPECT_EQ(Runner().dirMove, 0);
    StepTo(t0, 1.76);  // the camera is narrow 1.1 s after the decision, the runner runs 0.4 s later
    EXPECT_EQ(Runner().dirMove, 1);
    EXPECT_FALSE(Crate().GetObject().ActiveSelf()) << "three hits break the crate";
    EXPECT_EQ(Logic().goldInGame, 3);
    EXPECT_FALSE(Runner().isTurn);
    StepTo(t0, 2.65);
    EXPECT_FALSE(gun.GetObject().ActiveSelf()) << "hidden 1 s after the lift";
    EXPECT_FALSE(Ui().lose->ActiveSelf());
}

TEST_F(GunFeedingTest, NMinusOneFillsEverySlotWithTheHeadLastAndLoses) {
    const double t0 = RunToGun(PistolLevel(1, 3), 2);
    GunBarrier1& gun = Pistol();
    StepTo(t0, 0.15);
    ASSERT_EQ(gun.bullets.size(), 3u) << "two chain bullets and the head bullet";
    EXPECT_EQ(gun.bullets[2]->GetObject().Parent(), gun.posBullets[2].Get()) << "the head takes the last slot";
    EXPECT_FALSE(RunnerObject().ActiveSelf()) << "the runner is hidden";
    EXPECT_FALSE(HeadShown());
    EXPECT_FALSE(Logic().isPlay);
    EXPECT_TRUE(Runner().bullets.empty());
    StepTo(t0, 0.3);
    EXPECT_EQ(ShownGunBullets(gun), 3) << "the slots stay filled until the lose screen";
    EXPECT_FALSE(Ui().lose->ActiveSelf());

    StepTo(t0, 1.15);  // the decision at 0.1 s, the lose screen 1 s later
    EXPECT_TRUE(Ui().lose->ActiveSelf());
    EXPECT_EQ(gun.filledAtLoss, 3);
    EXPECT_TRUE(gun.bullets.empty()) << "emptied by the lose screen's follow-up";
    EXPECT_TRUE(TriggerOn(gun)) << "enterable again";
    EXPECT_EQ(CountSound(sound::kGunShot), 0);
}

// An empty chain gives the head bullet by the 0.1 s path into slot 0; the loss, decided at once,
// puts a second copy of it into slot 1. A gun with a single slot has no slot 1: our rule skips it.
TEST_F(GunFeedingTest, AnEmptyChainGivesTheHeadToSlot0AndTheLossASecondCopyInSlot1) {
    struct Case {
        std::size_t slots;
        std::size_t gunBullets;
    };
    for (const Case c : {Case{3, 2}, Case{1, 1}}) {
        SCOPED_TRACE(c.slots);
        const int contacts = CountSound(sound::kGunContact);
        Build(PistolLevel(1, 1), 0);
        GunBarrier1& gun = Pistol();
        gun.posBullets.resize(c.slots);
        Start();
        ASSERT_TRUE(StepUntil([&] { return CountSound(sound::kGunContact) > contacts; }, 10));
        const double t0 = world.GetTime().GameTime();
        StepTo(t0, 0.05);
        EXPECT_FALSE(Logic().isPlay) << "lost at once";
        EXPECT_EQ(gun.bullets.size(), c.gunBullets - 1) << "the second copy comes first";
        StepTo(t0, 0.3);
        ASSERT_EQ(gun.bullets.size(), c.gunBullets);
        EXPECT_EQ(gun.bullets.back()->GetObject().Parent(), gun.posBullets[0].Get()) << "the head arrives in slot 0 last";
        if (c.slots > 1) {
            EXPECT_EQ(gun.bullets[0]->GetObject().Parent(), gun.posBullets[1].Get());
        }
        StepTo(t0, 1.2);
        EXPECT_TRUE(Ui().lose->ActiveSelf());
        EXPECT_TRUE(gun.bullets.empty());
    }
}

TEST_F(GunFeedingTest, OneContactLocksBothPistolsOfACoupleAndARevivHidesBoth) {
    const std::string couple = Level(R"(, "square": [{"pos": {"x": 0, "y": 0, "z": 40}, "angle": 0, "hp": 2}],
        "gunBarrier1": [
          {"index": 4, "pos": {"x": -4.5, "y": 0, "z": 15}, "angle": 180, "isLeft": true, "targetCount": 2,
           "gunCouple": 1, "target": {"type": 1, "index": 0}},
          {"index": 5, "pos": {"x": 4.5, "y": 0, "z": 15}, "angle": 0, "isLeft": false, "targetCount": 3,
           "gunCouple": 0, "target": {"type": 1, "index": 0}}])");
    const double t0 = RunToGun(couple, 4, -1.6f);
    EXPECT_FALSE(TriggerOn(Pistol(0)));
    EXPECT_FALSE(TriggerOn(Pistol(1))) << "the couple is locked too";
    StepTo(t0, 0.2);
    EXPECT_EQ(Pistol(0).textBullet->GetObject().LocalScale(), engine::Vec3(0));
    EXPECT_EQ(Pistol(1).textBullet->GetObject().LocalScale(), engine::Vec3(0));
    EXPECT_EQ(Pistol(0).bullets.size(), 2u) << "the left gun, on the runner's side, is fed";
    EXPECT_TRUE(Pistol(1).bullets.empty());
    EXPECT_EQ(Runner().bullets.size(), 2u);
    Pistol(1).ActiveRevive();
    EXPECT_FALSE(Pistol(0).GetObject().ActiveSelf());
    EXPECT_FALSE(Pistol(1).GetObject().ActiveSelf());
}

// Our rule: a volley never fires more shots than the gun has slots.
TEST_F(GunFeedingTest, AVolleyAskingForMoreShotsThanSlotsFiresOnePerSlot) {
    const double t0 = RunToGun(PistolLevel(0, 6, 9), 5);
    EXPECT_EQ(Pistol().VolleySize(), 2);
    StepTo(t0, 2);
    EXPECT_EQ(CountSound(sound::kGunShot), 2);
    EXPECT_EQ(Crate().count, 7);
    EXPECT_EQ(Runner().bullets.size(), 3u);
    EXPECT_EQ(Runner().dirMove, 1);
}

// The bullets that stay close up by N places: each moves to where the entry N ahead of it was.
TEST_F(GunFeedingTest, TheRestOfTheChainClosesUpByNPlaces) {
    Build(PistolLevel(1, 3), 7);
    Start();
    ASSERT_TRUE(StepUntil([&] { return CountSound(sound::kGunContact) > 0; }, 10));
    const double t0 = world.GetTime().GameTime();
    std::vector<float> z;
    for (auto& b : Runner().bullets) z.push_back(b->GetObject().Position().z);
    StepTo(t0, 0.7);  // entry 6 takes 0.6 s
    ASSERT_EQ(Runner().bullets.size(), 4u);
    for (std::size_t k = 0; k < 4; ++k) EXPECT_NEAR(Runner().bullets[k]->GetObject().Position().z, z[k], 1e-3f) << k;
    EXPECT_EQ(Runner().bullets[0]->target.Get(), Runner().bulletBegin.Get()) << "relinked to the head";
}

struct MagazineCase {
    const char* name;
    float x;                 // where the runner enters
    int bullets;
    std::size_t fed;         // the magazine it feeds
    int shots;               // 0: the run is lost
};

class RevolverTest : public GunFeedingTest, public ::testing::WithParamInterface<MagazineCase> {};

// The revolver fires one shot per slot of the magazine it was fed, so the bigger one deals more
// hits; entering one locks the other; a chain short of the entered magazine loses even though
// the other magazine is smaller.
TEST_P(RevolverTest, FiresOneShotPerSlotOfTheMagazineFed) {
    const MagazineCase& c = GetParam();
    const double t0 = RunToGun(RevolverLevel(), c.bullets, c.x);
    const std::size_t other = 1 - c.fed;
    EXPECT_FALSE(TriggerOn(Magazine(0)));
    EXPECT_FALSE(TriggerOn(Magazine(1))) << "every magazine of the revolver is locked";
    GunBarrier2& gun = *Under<GunBarrier2>().at(0);
    Boss& boss = *Under<Boss>().at(0);
    StepTo(t0, 3);  // feeding, loading (0.35 s), turning (0.6 s), up to seven shots and their flight
    EXPECT_TRUE(Magazine(other).bullets.empty()) << "the other magazine is never fed";
    if (c.shots == 0) {
        EXPECT_FALSE(Logic().isPlay);
        EXPECT_TRUE(Ui().lose->ActiveSelf());
        EXPECT_EQ(Magazine(c.fed).filledAtLoss, c.bullets + 1);
        EXPECT_TRUE(TriggerOn(Magazine(0)) && TriggerOn(Magazine(1))) << "all enterable again";
        EXPECT_EQ(CountSound(sound::kGunShot), 0);
        return;
    }
    EXPECT_EQ(gun.Loaded(), &Magazine(c.fed));
    EXPECT_EQ(Magazine(c.fed).GetObject().Parent(), &gun.GetObject()) << "the magazine rides on the revolver";
    EXPECT_EQ(CountSound(sound::kGunShot), c.shots);
    EXPECT_EQ(boss.count, 10 - c.shots);
    EXPECT_EQ(Runner().bullets.size(), static_cast<std::size_t>(c.bullets - c.shots));
    StepTo(t0, 3.5);
    EXPECT_EQ(Runner().dirMove, 1);
    EXPECT_FALSE(gun.GetObject().ActiveInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(Magazines, RevolverTest,
                         ::testing::Values(MagazineCase{"Small", -1.6f, 8, 0, 3}, MagazineCase{"Big", 1.6f, 8, 1, 7},
                                           MagazineCase{"ShortOfTheBigOne", 1.6f, 4, 1, 0}),
                         [](const ::testing::TestParamInfo<MagazineCase>& c) { return std::string(c.param.name); });

// After a right turn the runner runs along +x: the pistol beside that stretch is fed and fired
// the same way, the rest of the chain closing up along x.
TEST_F(GunFeedingTest, APistolBesideAStretchAlongX) {
    const std::string level = R"({"map": [{"index": 0, "pos": {"x": 0, "y": 0, "z": -5}, "angle": 0, "size": 25},
        {"index": 10, "pos": {"x": 0, "y": 0, "z": 20}}],
        "square": [{"pos": {"x": 50, "y": 0, "z": 20}, "angle": 90, "hp": 3}],
        "gunBarrier1": [{"index": 1, "pos": {"x": 30, "y": 0, "z": 15.5}, "angle": 90, "isLeft": false,
                         "targetCount": 3, "target": {"type": 1, "index": 0}}]})";
    const double t0 = RunToGun(level, 5);
    EXPECT_EQ(Runner().dirTurn.x, 1) << "running along x";
    std::vector<float> x;
    for (auto& b : Runner().bullets) x.push_back(b->GetObject().Position().x);
    StepTo(t0, 0.5);
    ASSERT_EQ(Runner().bullets.size(), 2u);
    for (std::size_t k = 0; k < 2; ++k) EXPECT_NEAR(Runner().bullets[k]->GetObject().Position().x, x[k], 1e-3f) << k;
    EXPECT_EQ(Pistol().bullets.size(), 3u);
    StepTo(t0, 2);
    EXPECT_EQ(CountSound(sound::kGunShot), 3);
    EXPECT_FALSE(Crate().GetObject().ActiveSelf());
    EXPECT_EQ(Runner().dirMove, 1);
}

}  // namespace
}  // namespace trailshot::testing
