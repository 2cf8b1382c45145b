// The element templates of the gameplay scene work with the rules: real shot bullets from the
// pool hit real panes and bosses, the nail board's clips switch its spikes, the pop-up ends itself.

#include "engine/anim/animator.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/physics/shape_colliders.hpp"
#include "tests/content/game_world.hpp"

#include <gtest/gtest.h>

namespace trailshot::testing {
namespace {

class TrackElementTemplates : public ::testing::Test {
protected:
    void SetUp() override { game.world.AddSystem<engine::PhysicsSystem>(game.world); }

    void Seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) game.Step();
    }
    // A shot bullet from the pool, as a gun would fire it, placed at `at`.
    engine::Object* Fire(const engine::Vec3& at) {
        BulletShoot* shot = game.Pool().GetBulletShoot();
        engine::Object& o = shot->GetObject();
        o.SetPosition(at);
        o.SetActive(true);
        return &o;
    }
    template <class T>
    T* Only(engine::Object* parent) {
        std::vector<T*> all = game.Under<T>(parent);
        return all.size() == 1 ? all[0] : nullptr;
    }

    GameWorld game;
};

TEST_F(TrackElementTemplates, PoolShotsBreakAPaneAndItsDebrisFlies) {
    game.Build(R"({"glass": [{"pos": {"x": 0, "y": 0, "z": 30}, "angle": 0, "hp": 2}]})");
    Glass* glass = Only<Glass>(game.Pool().barrierParent.Get());
    ASSERT_NE(glass, nullptr);
    ASSERT_TRUE(glass->text);
    EXPECT_EQ(glass->text->text, "2");

    engine::Object* first = Fire({0, 1.3f, 30});
    game.Step();
    EXPECT_FALSE(first->ActiveSelf()) << "the pane's trigger met the shot";
    EXPECT_EQ(glass->text->text, "1");
    Fire({0, 1.3f, 30});
    game.Step();
    EXPECT_FALSE(glass->GetObject().ActiveSelf());
    EXPECT_EQ(game.Logic().goldInGame, 2);

    BarrierBreak* debris = Only<BarrierBreak>(game.Pool().effParent.Get());
    ASSERT_NE(debris, nullptr);
    ASSERT_FALSE(debris->piece.empty());
    const engine::Vec3 start = debris->piece[0]->Position();
    Seconds(0.5);
    EXPECT_GT(glm::distance(debris->piece[0]->Position(), start), 0.5f) << "pieces fly apart";
    Seconds(1.1);
    EXPECT_FALSE(debris->GetObject().ActiveSelf());
}

TEST_F(TrackElementTemplates, NailBoardSpikesHurtOnlyWhileOpen) {
    game.Build(R"({"nailBoard": [{"pos": {"x": 0, "y": 0, "z": 30}, "angle": 0}]})");
    NailBoard* board = Only<NailBoard>(game.Pool().barrierParent.Get());
    ASSERT_NE(board, nullptr);
    engine::Object* spikes = board->anim.Get();
    ASSERT_NE(spikes, nullptr);
    engine::Object* hurt = spikes->FindChild("Hurt");
    ASSERT_NE(hurt, nullptr);
    ASSERT_TRUE(hurt->CompareTag("Barrier"));
    // The spikes' trigger stands on the board while open and is out of reach below it while closed.
    auto hurts = [&] { return hurt->Position().y > board->GetObject().Position().y - 1; };
    Seconds(0.5);
    EXPECT_FALSE(hurts()) << "it starts closed";
    Seconds(1.8);  // opened at 2 s
    EXPECT_TRUE(hurts());
    EXPECT_GT(spikes->LocalPosition().y, -0.01f) << "spikes up";
    Seconds(1.5);  // closed again at 3.5 s
    EXPECT_FALSE(hurts());
    EXPECT_LT(spikes->LocalPosition().y, -0.3f);
}

TEST_F(TrackElementTemplates, BossFallsThroughItsAnimator) {
    game.Build(R"({"boss": [{"pos": {"x": 0, "y": 0, "z": 30}, "angle": 0, "count": 1}]})");
    Boss* boss = Only<Boss>(game.Pool().barrierParent.Get());
    ASSERT_NE(boss, nullptr);
    auto* animator = boss->anim->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    Fire(boss->target->Position());
    game.Step();
    game.Step();
    EXPECT_EQ(boss->count, 0);
    EXPECT_TRUE(animator->IsInState("Die"));
}

TEST_F(TrackElementTemplates, PowerPopupHidesAtTheEndOfItsClip) {
    game.Build("{}");
    EffAddPower* popup = game.Pool().GetEffAddPower();
    ASSERT_NE(popup, nullptr);
    popup->Init(20);
    game.Step();
    EXPECT_TRUE(popup->GetObject().ActiveSelf());
    Seconds(1);
    EXPECT_FALSE(popup->GetObject().ActiveSelf());
}

}  // namespace
}  // namespace trailshot::testing
