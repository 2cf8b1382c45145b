/*
 * Checks how scenes are loaded and replaced, and how components are looked up by type. Registered
 * builders fill the world when a scene loads; LoadSceneNow does so within the call, while
 * LoadScene and LoadSceneAsync need frames to be stepped before the old objects go and the new
 * ones appear. The lookup test at the end uses a small class tree and depends on the order in
 * which components are added.
 */
#include "engine/core/world.hpp"
#include "test_components.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct CheckpointStatics {
    static inline int countTurn = -1;  // a class-wide value the game keeps across reloads
};

struct Scenes : ::testing::Test {
    testing::Journal journal;
    VirtualClock clock;
    World world{&clock};
    int builds = 0;
    void SetUp() override {
        world.RegisterScene("Gameplay", [this](World& w) {
            ++builds;
            w.CreateObject("track")->AddComponent<testing::Recorder>(&journal, "track");
        });
        world.RegisterScene("Loading", [](World& w) { w.CreateObject("spinner"); });
    }
    void Step() {
        clock.Advance(1.0 / 60);
        world.Frame();
    }
};

TEST_F(Scenes, ReloadReplacesSceneButKeepsPersistentObjectsAndStatics) {
    ASSERT_TRUE(world.LoadSceneNow("Gameplay"));
    Object* sound = world.CreateObject("sound");
    world.DontDestroyOnLoad(sound);
    Ref<Object> soundRef = sound;
    // The reload makes a new object of the same name, so only this reference can show that the old
    // one went.
    Ref<Object> track = world.FindObject("track");
    CheckpointStatics::countTurn = 2;
    Step();

    ASSERT_TRUE(world.LoadScene("Gameplay"));
    EXPECT_TRUE(track) << "a load happens at the end of the frame";
    Step();
    EXPECT_FALSE(track);
    EXPECT_TRUE(soundRef);
    // One build from LoadSceneNow and one from the reload.
    EXPECT_EQ(builds, 2);
    EXPECT_NE(world.FindObject("track"), nullptr);
    EXPECT_EQ(CheckpointStatics::countTurn, 2);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "track:destroy"), 1);
    EXPECT_EQ(world.ActiveSceneName(), "Gameplay");
}

TEST_F(Scenes, UnknownSceneIsRefused) {
    EXPECT_FALSE(world.LoadScene("Nowhere"));
    EXPECT_FALSE(world.LoadSceneNow("Nowhere"));
    EXPECT_EQ(world.LoadSceneAsync("Nowhere"), nullptr);
}

TEST_F(Scenes, AsyncLoadHoldsAtNinetyPercentUntilReleased) {
    ASSERT_TRUE(world.LoadSceneNow("Loading"));
    auto load = world.LoadSceneAsync("Gameplay");
    ASSERT_NE(load, nullptr);
    // Holds the load at 0.9 with the old scene in place; once it is set to true, a single frame
    // completes the switch.
    load->allowActivation = false;
    float last = 0;
    for (int i = 0; i < 10; ++i) {
        Step();
        EXPECT_GE(load->progress, last);
        last = load->progress;
    }
    EXPECT_FLOAT_EQ(load->progress, 0.9f);
    EXPECT_FALSE(load->done);
    EXPECT_NE(world.FindObject("spinner"), nullptr);
    load->allowActivation = true;
    Step();
    EXPECT_TRUE(load->done);
    EXPECT_FLOAT_EQ(load->progress, 1.0f);
    EXPECT_EQ(world.FindObject("spinner"), nullptr);
    EXPECT_NE(world.FindObject("track"), nullptr);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Component kinds for the lookup below: a base made with ComponentOf, a kind made from it, a
// plain subclass of that one, and an interface beside Component.
struct Listener {
    virtual ~Listener() = default;
};
class Shape : public ComponentOf<Shape> {};
class Round : public ComponentOf<Round, Shape> {};
class Ball : public Round {};
class Horn : public ComponentOf<Horn>, public Listener {};

// GetComponent finds the first component that is a T, whichever way T is a component class.
TEST(ComponentLookup, FindsTheFirstComponentOfEachKind) {
    VirtualClock clock;
    World world{&clock};
    Object* o = world.CreateObject("o");
    // The expected results rest on this order: horn, ball, shape. A search for Shape meets the
    // ball first, because Ball derives from Round and Round from Shape.
    Horn* horn = o->AddComponent<Horn>();
    Ball* ball = o->AddComponent<Ball>();
    Shape* shape = o->AddComponent<Shape>();
    EXPECT_EQ(o->GetComponent<Horn>(), horn);
    // Listener is a second base of Horn, so the cast may shift the pointer; the lookup must return
    // that same adjusted address.
    EXPECT_EQ(o->GetComponent<Listener>(), static_cast<Listener*>(horn));
    EXPECT_EQ(o->GetComponent<Ball>(), ball);
    EXPECT_EQ(o->GetComponent<Round>(), ball);
    EXPECT_EQ(o->GetComponent<Shape>(), ball) << "the first in order, a kind of Shape";
    EXPECT_EQ(o->GetComponent<Component>(), horn);
    std::vector<Shape*> shapes;
    o->GetComponents(shapes);
    // The list keeps the order of adding and leaves out the horn, which is no Shape.
    EXPECT_EQ(shapes, (std::vector<Shape*>{ball, shape}));
    EXPECT_EQ(world.CreateObject("empty")->GetComponent<Shape>(), nullptr);
    EXPECT_EQ(world.CreateObject("horn only")->AddComponent<Horn>()->GetObject().GetComponent<Round>(), nullptr);
}

}  // namespace
}  // namespace engine
