/*
 * Checks that instantiating an object copies its whole subtree: children, component fields, and
 * references, which must point into the new copy when their target lay inside the source. The
 * fixture builds one template, a root with a child and a grandchild, and the tests instantiate it
 * and compare the copy with the template, with other copies and with objects outside. The last
 * part checks the same remapping for actions bound to a component.
 */
#include "engine/core/world.hpp"
#include "test_components.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

// A gun-like template: references to its own child, to a sibling component, to a list of its
// parts, and to something outside the template.
class Barrel : public ComponentOf<Barrel> {
public:
    // The fixture sets 8 in the template, so a copy holding 6 would show that it was built from
    // defaults rather than copied.
    int rounds = 6;
    float spread = 0.5f;
    std::string label = "barrel";
};

class Gun : public ComponentOf<Gun> {
public:
    // Targets a grandchild of the object holding this component, so remapping has to reach deeper
    // than direct children.
    Ref<Object> muzzle;
    Ref<Barrel> barrel;
    // References inside a container need remapping too, element by element and in the same order.
    std::vector<Ref<Object>> parts;
    Ref<Object> target;  // outside the template
    int shots = 0;
};

// Builds the hierarchy Gun, Body, Muzzle afresh for each test. The world creates the objects, and
// the raw pointers here only refer to them.
struct Copies : ::testing::Test {
    testing::Journal journal;  // outlives the world, which reports its objects' teardown
    World world;
    Object* outside = nullptr;
    Object* tmpl = nullptr;
    void SetUp() override {
        outside = world.CreateObject("castle");
        tmpl = world.CreateTemplate("Gun");
        Object* body = world.CreateObject("Body", tmpl);
        Object* muzzle = world.CreateObject("Muzzle", body);
        muzzle->SetLocalPosition({0, 0, 2});
        auto* barrel = body->AddComponent<Barrel>();
        barrel->rounds = 8;
        auto* gun = tmpl->AddComponent<Gun>();
        gun->muzzle = muzzle;
        gun->barrel = barrel;
        gun->parts = {body, muzzle};
        gun->target = outside;
        gun->shots = 3;
    }
};

TEST_F(Copies, NamesFieldsAndRemappedReferences) {
    Object* parent = world.CreateObject("rack");
    parent->SetPosition({5, 0, 0});
    Object* copy = world.Instantiate(*tmpl, parent);
    EXPECT_EQ(copy->Name(), "Gun (Clone)");
    EXPECT_EQ(copy->Child(0)->Name(), "Body");
    EXPECT_EQ(copy->Parent(), parent);
    auto* gun = copy->GetComponent<Gun>();
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->shots, 3);
    EXPECT_EQ(gun->muzzle.Get(), copy->Find("Body/Muzzle"));
    EXPECT_EQ(gun->barrel.Get(), copy->Child(0)->GetComponent<Barrel>());
    EXPECT_EQ(gun->barrel->rounds, 8);
    ASSERT_EQ(gun->parts.size(), 2u);
    EXPECT_EQ(gun->parts[0].Get(), copy->Child(0));
    EXPECT_EQ(gun->parts[1].Get(), copy->Find("Body/Muzzle"));
    EXPECT_EQ(gun->target.Get(), outside) << "references outside the template stay";
    // The rack's x of 5 plus the muzzle's local z of 2: the copy sits under its new parent and
    // keeps its local offsets.
    EXPECT_NEAR(glm::distance(gun->muzzle->Position(), Vec3(5, 0, 2)), 0, 1e-5);
}

TEST_F(Copies, CopyIsIndependentOfTemplateAndOfOtherCopies) {
    Object* a = world.Instantiate(*tmpl);
    Object* b = world.Instantiate(*tmpl);
    a->GetComponent<Gun>()->shots = 99;
    // Writes through the copy's own reference. If that still led to the template's barrel, the
    // change would land there instead of in this copy.
    a->GetComponent<Gun>()->barrel->rounds = 1;
    a->Find("Body/Muzzle")->SetLocalPosition({0, 0, 9});
    EXPECT_EQ(b->GetComponent<Gun>()->shots, 3);
    EXPECT_EQ(b->GetComponent<Gun>()->barrel->rounds, 8);
    EXPECT_EQ(tmpl->GetComponent<Gun>()->shots, 3);
    EXPECT_EQ(tmpl->Find("Body/Muzzle")->LocalPosition().z, 2);
    world.DestroyImmediate(a);
    EXPECT_TRUE(b->GetComponent<Gun>()->muzzle) << "destroying one copy leaves the other whole";
    EXPECT_TRUE(tmpl->GetComponent<Gun>()->muzzle);
}

TEST_F(Copies, ActiveOrNotAsTheTemplateIs) {
    // Copies of this recorder write to the same journal under the same name, so an entry from the
    // template or from either copy would show up in it.
    tmpl->AddComponent<testing::Recorder>(&journal, "r");
    EXPECT_TRUE(journal.empty()) << "templates never wake";
    tmpl->SetActive(false);
    Object* off = world.Instantiate(*tmpl);
    EXPECT_FALSE(off->ActiveSelf());
    EXPECT_TRUE(journal.empty());
    tmpl->SetActive(true);
    Object* on = world.Instantiate(*tmpl);
    EXPECT_TRUE(on->ActiveInHierarchy());
    // Just one awake and one enable, both from the active copy; the inactive copy and the
    // template, even when switched on again, add nothing.
    EXPECT_EQ(journal, (testing::Journal{"r:awake", "r:enable"}));
}

TEST_F(Copies, CopyOfACopyRemapsIntoTheNewest) {
    Object* first = world.Instantiate(*tmpl);
    Object* second = world.Instantiate(*first);
    EXPECT_EQ(second->Name(), "Gun (Clone) (Clone)");
    // The source is itself a copy, so its references point into the first copy. They must move on
    // to the second and not stay there.
    EXPECT_EQ(second->GetComponent<Gun>()->muzzle.Get(), second->Find("Body/Muzzle"));
}

}  // namespace
}  // namespace engine

#include "engine/core/action.hpp"

namespace engine {
namespace {

// Counts its calls, which shows whether an action reached the template's component or the copy's.
class Clicker : public ComponentOf<Clicker> {
public:
    int clicks = 0;
    void Click() { ++clicks; }
};

class Button : public ComponentOf<Button> {
public:
    Action onClick;
};

TEST(Actions, FollowTheCopyAndCallOnTheirObject) {
    World world;
    Object* tmpl = world.CreateTemplate("Screen");
    auto* clicker = tmpl->AddComponent<Clicker>();
    Object* child = world.CreateObject("Button", tmpl);
    // The action sits on a child but targets a component on the root, so it can be remapped only
    // by treating the template as a whole.
    child->AddComponent<Button>()->onClick = Action::To<&Clicker::Click>(clicker);

    Object* copy = world.Instantiate(*tmpl);
    copy->FindChild("Button")->GetComponent<Button>()->onClick.Run();
    EXPECT_EQ(copy->GetComponent<Clicker>()->clicks, 1);
    EXPECT_EQ(clicker->clicks, 0);

    // This kind of action names no component up front; it looks for a Clicker on the object given
    // to Run.
    const Action onObject = Action::OnObject<&Clicker::Click>();
    onObject.Run(copy);
    EXPECT_EQ(copy->GetComponent<Clicker>()->clicks, 2);
    onObject.Run(copy->FindChild("Button"));  // no Clicker there: nothing happens
    EXPECT_FALSE(Action());
}

}  // namespace
}  // namespace engine
