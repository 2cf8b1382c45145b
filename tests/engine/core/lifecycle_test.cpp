/*
 * Checks when a World runs component callbacks and how objects are activated, destroyed, parented
 * and searched. Most tests use a fixture that moves a virtual clock and runs frames by hand, while
 * Recorder components append strings such as "a:awake" to a shared journal; the assertions compare
 * positions and counts of those strings. Some checks stand between a call and the next Step,
 * because certain effects come at once and others wait for the frame. The hierarchy and nested
 * activation tests step no frames.
 */
#include "engine/core/world.hpp"
#include "test_components.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace engine {
namespace {

using testing::Journal;
using testing::Recorder;

constexpr double kStep = 1.0 / 60.0;

struct Lifecycle : ::testing::Test {
    Journal journal;  // outlives the world, which reports its objects' teardown
    VirtualClock clock;
    World world{&clock};
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            clock.Advance(kStep);
            world.Frame();
        }
    }
    std::ptrdiff_t IndexOf(const std::string& entry) const {
        auto it = std::find(journal.begin(), journal.end(), entry);
        return it == journal.end() ? -1 : it - journal.begin();
    }
};

TEST_F(Lifecycle, SceneBuildWakesEverythingHubFirstBeforeAnyStart) {
    world.RegisterScene("Level", [this](World& w) {
        w.CreateObject("a")->AddComponent<Recorder>(&journal, "a");
        // Created second but ordered at -100 against the default 0, so it must wake before "a";
        // creation order alone would put "a:awake" first.
        w.CreateObject("hub")->AddComponent<Recorder>(&journal, "hub", -100);
        Object* parent = w.CreateObject("p");
        w.CreateObject("c", parent)->AddComponent<Recorder>(&journal, "c");
    });
    ASSERT_TRUE(world.LoadSceneNow("Level"));
    EXPECT_EQ(journal.front(), "hub:awake");
    EXPECT_EQ(IndexOf("a:start"), -1) << "Start waits for the first frame";
    Step();
    const auto lastAwake = std::max({IndexOf("hub:awake"), IndexOf("a:awake"), IndexOf("c:awake")});
    // std::min gives -1 if one of the three starts is missing, so the check against 0 proves that
    // all of them ran before the order is compared.
    const auto firstStart = std::min({IndexOf("hub:start"), IndexOf("a:start"), IndexOf("c:start")});
    EXPECT_GE(firstStart, 0);
    EXPECT_LT(lastAwake, firstStart);
    EXPECT_LT(IndexOf("a:awake"), IndexOf("a:enable"));
}

TEST_F(Lifecycle, StartRunsOnceBeforeFirstUpdate) {
    Object* o = world.CreateObject("o");
    auto* r = o->AddComponent<Recorder>(&journal, "r");
    r->logUpdates = true;
    Step(3);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "r:start"), 1);
    EXPECT_LT(IndexOf("r:start"), IndexOf("r:update"));
    EXPECT_EQ(r->updates, 3);
}

TEST_F(Lifecycle, DeactivationCascadesAndStopsUpdates) {
    Object* root = world.CreateObject("root");
    Object* child = world.CreateObject("child", root);
    Object* grandchild = world.CreateObject("grandchild", child);
    auto* rc = child->AddComponent<Recorder>(&journal, "child");
    auto* rg = grandchild->AddComponent<Recorder>(&journal, "grand");
    Step();
    // Both descendants get their disable callback within this call, though their own flags stay
    // on: ActiveInHierarchy turns false while ActiveSelf does not.
    root->SetActive(false);
    EXPECT_FALSE(grandchild->ActiveInHierarchy());
    EXPECT_TRUE(grandchild->ActiveSelf());
    EXPECT_GE(IndexOf("child:disable"), 0);
    EXPECT_GE(IndexOf("grand:disable"), 0);
    Step(2);
    EXPECT_EQ(rc->updates, 1);
    EXPECT_EQ(rg->updates, 1);

    journal.clear();
    child->SetActive(false);  // already inactive in hierarchy: nothing to say
    // Activity needs the object's own flag and those of its ancestors, so turning the root on
    // cannot enable a child that is off itself.
    root->SetActive(true);
    EXPECT_TRUE(journal.empty()) << "child still off by itself";
    child->SetActive(true);
    EXPECT_EQ(journal, (Journal{"child:enable", "grand:enable"}));
    Step();
    EXPECT_EQ(rc->updates, 2);
    EXPECT_EQ(IndexOf("child:start"), -1) << "start runs only once";
}

TEST_F(Lifecycle, InactiveObjectWakesOnlyWhenFirstActivated) {
    Object* o = world.CreateObject("o");
    o->SetActive(false);
    o->AddComponent<Recorder>(&journal, "r");
    Step();
    EXPECT_TRUE(journal.empty());
    o->SetActive(true);
    // Awake and OnEnable run inside SetActive; Start is absent as no frame has run since.
    EXPECT_EQ(journal, (Journal{"r:awake", "r:enable"}));
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrame) {
    Object* o = world.CreateObject("o");
    Ref<Object> ref = o;
    auto* r = o->AddComponent<Recorder>(&journal, "r");
    Ref<Recorder> componentRef = r;
    Step();
    world.Destroy(o);
    EXPECT_TRUE(ref) << "still there until the frame ends";
    EXPECT_EQ(IndexOf("r:destroy"), -1);
    // Ending this frame carries out the destruction: both references turn empty, OnDisable has run
    // before OnDestroy and the name is no longer found.
    Step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(componentRef);
    EXPECT_LT(IndexOf("r:disable"), IndexOf("r:destroy"));
    EXPECT_EQ(world.FindObject("o"), nullptr);
}

TEST_F(Lifecycle, DisabledComponentIsNotStepped) {
    auto* r = world.CreateObject("o")->AddComponent<Recorder>(&journal, "r");
    Step();
    r->SetEnabled(false);
    Step(2);
    EXPECT_EQ(r->updates, 1);
    EXPECT_GE(IndexOf("r:disable"), 0);
}

// A component that destroys another object and deactivates a third while the frame steps.
class Mischief : public ComponentOf<Mischief> {
public:
    // References rather than raw pointers, since Update runs again in the next frame, when the
    // victim is already gone and its test must come out false.
    Ref<Object> victim, sleeper;
    void Update() override {
        if (victim) GetWorld().Destroy(victim);
        if (sleeper) sleeper->SetActive(false);
    }
};

TEST_F(Lifecycle, ChangesDuringUpdateAreSafe) {
    // Created first so that its Update comes before the sleeper's; the expected count of 0 rests
    // on that order.
    auto* a = world.CreateObject("a")->AddComponent<Mischief>();
    Object* victim = world.CreateObject("victim");
    victim->AddComponent<Recorder>(&journal, "victim")->logUpdates = true;
    Object* sleeper = world.CreateObject("sleeper");
    auto* rs = sleeper->AddComponent<Recorder>(&journal, "sleeper");
    a->victim = victim;
    a->sleeper = sleeper;
    Step();
    EXPECT_EQ(rs->updates, 0) << "deactivated earlier in the same Update pass";
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "victim:update"), 1) << "destroyed objects finish their frame";
    Step();
    EXPECT_EQ(world.FindObject("victim"), nullptr);
}

TEST(Hierarchy, ReparentKeepsWorldPlacementOrLocalValues) {
    World world;
    Object* a = world.CreateObject("a");
    a->SetPosition({10, 0, 0});
    a->SetEulerAngles({0, 90, 0});
    Object* b = world.CreateObject("b");
    b->SetPosition({10, 0, 5});

    b->SetParent(a, true);
    EXPECT_NEAR(glm::distance(b->Position(), Vec3(10, 0, 5)), 0, 1e-4);
    // yaw 90: parent's forward is +x, so world +z offset lies along the parent's -x (left)
    EXPECT_NEAR(glm::distance(b->LocalPosition(), Vec3(-5, 0, 0)), 0, 1e-4);

    Object* c = world.CreateObject("c");
    c->SetLocalPosition({0, 0, 1});
    // False keeps the local values, so the object jumps: (0, 0, 1) turned by 90 degrees is (1, 0,
    // 0), plus the parent's (10, 0, 0) gives (11, 0, 0).
    c->SetParent(a, false);
    EXPECT_NEAR(glm::distance(c->Position(), Vec3(11, 0, 0)), 0, 1e-4) << "local +z is the parent's forward (+x)";

    EXPECT_EQ(a->Child(0), b);
    EXPECT_EQ(a->FindChild("c"), c);
    EXPECT_EQ(a->Child(7), nullptr);
    c->SetParent(nullptr, true);
    EXPECT_NEAR(glm::distance(c->Position(), Vec3(11, 0, 0)), 0, 1e-4);
    a->SetParent(b);  // would be a cycle: refused
    EXPECT_EQ(a->Parent(), nullptr);
}

TEST(Hierarchy, ComponentLookupOnChildrenAndParents) {
    World world;
    Object* root = world.CreateObject("root");
    Object* mid = world.CreateObject("mid", root);
    Object* leaf = world.CreateObject("leaf", mid);
    auto* r = leaf->AddComponent<Recorder>();
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), r);
    // The upward search starts at the object itself, so the leaf finds its own component; mid has
    // none and goes on to the root.
    EXPECT_EQ(leaf->GetComponentInParent<Recorder>(), r);
    EXPECT_EQ(root->GetComponent<Recorder>(), nullptr);
    auto* top = root->AddComponent<Recorder>();
    EXPECT_EQ(leaf->GetComponentInParent<Recorder>(), r);
    EXPECT_EQ(mid->GetComponentInParent<Recorder>(), top);
    // Makes the leaf inactive in the hierarchy too, so the downward search skips it unless the
    // argument true asks for inactive objects. Find by path still reaches it.
    mid->SetActive(false);
    EXPECT_EQ(mid->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(mid->GetComponentInChildren<Recorder>(true), r);
    EXPECT_EQ(root->Find("mid/leaf"), leaf);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Each link wakes the next object from its OnEnable: cascades nested deeper than any before.
class Wake : public ComponentOf<Wake> {
public:
    Ref<Object> next;
    int* woken = nullptr;
    void OnEnable() override {
        ++*woken;
        if (next) next->SetActive(true);
    }
};

TEST(NestedActivation, CascadesNestedInsideCallbacksAreSafe) {
    World world;
    int woken = 0;
    std::vector<Object*> chain;
    for (int i = 0; i < 12; ++i) {
        Object* o = world.CreateObject("link" + std::to_string(i));
        // Switched off before the components are added, so no OnEnable runs while woken is still
        // null.
        o->SetActive(false);
        for (int k = 0; k < 4; ++k) o->AddComponent<Wake>()->woken = &woken;  // a few entries per level
        chain.push_back(o);
    }
    // GetComponent returns the first of the four, so one component per link passes the activation
    // on; the last link keeps an empty next and ends the chain.
    for (int i = 0; i + 1 < 12; ++i) chain[static_cast<std::size_t>(i)]->GetComponent<Wake>()->next = chain[static_cast<std::size_t>(i) + 1];
    world.BeginBatch();
    chain[0]->SetActive(true);
    world.EndBatch();
    // Twelve links with four components each give 48; a skipped or a repeated OnEnable would
    // change the sum.
    EXPECT_EQ(woken, 48);
    for (Object* o : chain) EXPECT_TRUE(o->ActiveInHierarchy());
}

}  // namespace
}  // namespace engine
