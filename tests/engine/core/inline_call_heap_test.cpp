// Built into the engine UI heap binary, which replaces the global operator new to count heap
// blocks. Tween actions made in the middle of play (a gun's feeding makes a dozen, each holding
// Refs) must not allocate.

#include "engine/core/inline_call.hpp"
#include "engine/core/world.hpp"

#include "tests/support/heap_counter.hpp"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>

namespace engine {
namespace {

class Marker : public ComponentOf<Marker> {
public:
    int hits = 0;
};

struct InlineCallTest : ::testing::Test {
    VirtualClock clock;
    World world{&clock};
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            clock.Advance(1.0 / 60);
            world.Frame();
        }
    }
};

TEST_F(InlineCallTest, TweenActionsHoldingRefsAllocateNothing) {
    Object& o = *world.CreateObject("bullet");
    Marker* marker = o.AddComponent<Marker>();
    Marker* other = world.CreateObject("gun")->AddComponent<Marker>();
    Step(3);
    Ref<Marker> a = marker;
    Ref<Marker> b = other;
    std::size_t slot = 3;
    const long before = testsupport::HeapAllocations();
    for (int i = 0; i < 8; ++i) {
        world.Tweens().MoveAxis(o, Tweens::Axis::X, 1.0f, 0.1f).OnComplete([this, a, b, slot] {
            (void)this;
            if (Marker* m = a.Get()) m->hits += static_cast<int>(slot);
            if (Marker* m = b.Get()) ++m->hits;
        });
        world.Tweens().Delay(o, 0.05f).OnUpdate([a] { (void)a.Get(); }).OnComplete([b] { (void)b.Get(); });
    }
    Step(10);
    EXPECT_EQ(testsupport::HeapAllocations() - before, 0);
    EXPECT_EQ(marker->hits, 8 * 3) << "every completion ran once";
    EXPECT_EQ(other->hits, 8);
}

TEST(InlineCall, LargeCapturesEmptyFunctionsAndMovesKeepOneCall) {
    auto alive = std::make_shared<int>(0);
    int runs = 0;
    {
        std::array<double, 16> big{};  // beyond the room: held on the heap
        big[15] = 2;
        InlineCall large = [alive, big, &runs] { runs += static_cast<int>(big[15]); };
        InlineCall small = [alive, &runs] { ++runs; };
        EXPECT_EQ(alive.use_count(), 3);
        InlineCall moved = std::move(large);
        EXPECT_FALSE(large);
        moved();
        small = std::move(moved);  // the old small call is destroyed, the large one kept once
        EXPECT_EQ(alive.use_count(), 2);
        small();
        EXPECT_EQ(runs, 4);
        InlineCall fromEmpty = std::function<void()>{};
        EXPECT_FALSE(fromEmpty) << "an empty std::function gives an empty call";
        std::function<void()> named = [&runs] { runs += 10; };
        InlineCall fromNamed = named;  // a copy: the original still runs
        fromNamed();
        named();
        EXPECT_EQ(runs, 24);
        small = nullptr;
        EXPECT_EQ(alive.use_count(), 1);
    }
    EXPECT_EQ(alive.use_count(), 1);
}

}  // namespace
}  // namespace engine
