// Class-wide instances and values belong to a world: they outlive its scene loads, two worlds in
// one process never share them, and a new world starts from the initial values.

#include "engine/core/class_wide.hpp"
#include "engine/core/world.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace engine {
namespace {

class Hub : public ComponentOf<Hub> {
public:
    static inline Single<Hub> ins;
    static inline WorldValue<int> checkpoint{-1};
    static inline WorldValue<std::string> scene{"Gameplay"};
    static inline int made = 0;
    int number = ++made;
    int seenInUpdate = 0;  // the checkpoint as this hub's own frame read it
    void Awake() override { ins = this; }
    void OnDestroy() override {
        if (ins == this) ins = nullptr;
    }
    void Update() override { seenInUpdate = checkpoint; }
};

void Step(World& world, VirtualClock& clock) {
    clock.Advance(1.0 / 60);
    world.Frame();
}

TEST(ClassWide, AnInstanceAndAValueKeptAcrossSceneLoadsThenGoneWithTheWorld) {
    VirtualClock clock;
    {
        World world{&clock};
        world.RegisterScene("Gameplay", [](World& w) { w.CreateObject("hub")->AddComponent<Hub>(); });
        ASSERT_TRUE(world.LoadSceneNow("Gameplay"));
        ASSERT_NE(Hub::ins, nullptr);
        const int first = Hub::ins->number;
        Hub::checkpoint = 2;
        Hub::scene = std::string("Shop");

        ASSERT_TRUE(world.LoadScene("Gameplay"));
        Step(world, clock);
        ASSERT_NE(Hub::ins, nullptr);
        EXPECT_EQ(Hub::ins->number, first + 1) << "the new scene's hub registered itself";
        EXPECT_EQ(Hub::checkpoint, 2) << "the value outlives the scene load";
        EXPECT_EQ(*Hub::scene, "Shop");
    }
    World fresh{&clock};
    EXPECT_EQ(Hub::ins, nullptr) << "a new world has no instance of the old one";
    EXPECT_EQ(Hub::checkpoint, -1) << "and starts from the initial value: nothing to reset by hand";
    EXPECT_EQ(*Hub::scene, "Gameplay");
}

TEST(ClassWide, TwoWorldsSideBySideNeverShare) {
    VirtualClock clock;
    World a{&clock};
    Hub* hubA = a.CreateObject("hub")->AddComponent<Hub>();
    auto b = std::make_unique<World>(&clock);
    Hub* hubB = b->CreateObject("hub")->AddComponent<Hub>();

    EXPECT_EQ(Hub::ins.Of(a), hubA) << "each hub registered in its own world while that world woke it";
    EXPECT_EQ(Hub::ins.Of(*b), hubB);
    Hub::checkpoint.Of(a) = 5;
    Hub::checkpoint.Of(*b) = 7;

    // Each world's frame sees its own values, whichever world was made last.
    Step(a, clock);
    Step(*b, clock);
    EXPECT_EQ(hubA->seenInUpdate, 5);
    EXPECT_EQ(hubB->seenInUpdate, 7);

    // Outside any frame the world made last is current; a scope picks another.
    EXPECT_EQ(Hub::ins, hubB);
    {
        World::CurrentScope scope(a);
        EXPECT_EQ(Hub::ins, hubA);
        EXPECT_EQ(Hub::checkpoint, 5);
    }
    b.reset();
    EXPECT_EQ(World::Current(), &a) << "when the newer world goes, the older one is current again";
    EXPECT_EQ(Hub::ins, hubA);
    EXPECT_EQ(Hub::checkpoint, 5);
}

}  // namespace
}  // namespace engine
