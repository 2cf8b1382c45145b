// Saws, turntables and bulkheads as the level builder leaves them and as they move.

#include "engine/physics/shape_colliders.hpp"
#include "engine/view/view_components.hpp"
#include "game/run/hazards.hpp"
#include "tests/game/run/track_fixture.hpp"

#include <fmt/format.h>

#include <cmath>
#include <vector>

namespace trailshot::testing {
namespace {

// Feeds small JSON levels to the builder, then compares transforms, colliders and flags with
// values worked out by hand. Each test calls BuildLevel before it looks anything up or creates a
// prop; an empty "{}" level serves the tests that place their props themselves. Built hazards are
// fetched by type with Live, and pool gives the shared lists, prefabs and parent objects. Step
// then advances whole frames, and the expected angles and distances count 60 of them to a second.
class HazardStepsTest : public TrackFixture {};

TEST_F(HazardStepsTest, FixedSawSpinsInPlaceWithoutARail) {
    BuildLevel(R"({"saw": [{"pos": {"x": 1, "y": 0, "z": 10}, "stateMove": 0, "center": 1}]})");
    Saw* saw = Live<Saw>().at(0);
    const engine::Vec3 start = saw->GetObject().Position();
    Step(15);  // a quarter of a second at 360 degrees a second
    EXPECT_FALSE(saw->HasRail());
    EXPECT_EQ(saw->GetObject().Position(), start);
    // One frame turns the saw 360 / 60 = 6 degrees, so a tolerance of 7 admits one frame more or
    // less but not two.
    EXPECT_NEAR(saw->GetObject().LocalEulerAngles().y, 90, 7) << "about 90 degrees, give or take a frame";
}

// One sliding saw: stateMove -1 slides along x, and the case with 1 slides along z. The range
// reaches 2.2 to either side of center on that axis.
struct SlideCase {
    const char* name;
    int stateMove;
    float start;  // on the sliding axis
    float center;
    int dirAfterFirstFrame;
};

class SawSlideTest : public HazardStepsTest, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(SawSlideTest, SweepsOverItsRangeFromWhereverItStarts) {
    const SlideCase c = GetParam();
    const bool alongX = c.stateMove == -1;
    // Only the sliding axis takes c.start; the other one is fixed at 10 or 0, the value the loop
    // below holds it to.
    engine::Vec3 pos = alongX ? engine::Vec3(c.start, 0.5f, 10) : engine::Vec3(0, 0.5f, c.start);
    // Doubled braces are fmt's escape for literal JSON braces; each single pair takes the next
    // argument.
    BuildLevel(fmt::format(R"({{"saw": [{{"pos": {{"x": {}, "y": {}, "z": {}}}, "stateMove": {}, "center": {}}}]}})",
                           pos.x, pos.y, pos.z, c.stateMove, c.center));
    Saw* saw = Live<Saw>().at(0);
    ASSERT_TRUE(saw->HasRail());
    // The rail is picked as the last child of barrierParent, so this works only while nothing else
    // is parented there after it.
    engine::Object* rail = pool->barrierParent->Child(pool->barrierParent->ChildCount() - 1);
    const engine::Vec3 railAt = rail->Position();
    EXPECT_NEAR(railAt.y, 0.5f - 0.137f, 1e-5f);
    EXPECT_NEAR(alongX ? railAt.x : railAt.z, c.center, 1e-5f) << "the rail lies under the middle of the range";
    if (!alongX) {
        engine::Vec3 e = rail->LocalEulerAngles();
        EXPECT_NEAR(e.x, 90, 1e-2f);
        EXPECT_NEAR(e.y, 90, 1e-2f);
    }
    // Read without a Step since BuildLevel, so the build itself must already have brought the saw
    // to this direction.
    EXPECT_EQ(saw->Dir(), c.dirAfterFirstFrame);

    // Extremes no position can reach, so the first sample replaces both.
    float low = 1e9f, high = -1e9f;
    for (int i = 0; i < 600; ++i) {
        Step();
        engine::Vec3 p = saw->GetObject().Position();
        float v = alongX ? p.x : p.z;
        // The outside starts lie 2.8 units from the range (6 against 3.2, -4 against -1.2), about
        // 56 frames at 0.05 a frame. The 359 frames sampled cover some 18 units, two full
        // there-and-back sweeps of 8.8, so both ends are seen.
        if (i > 240) {  // long enough to reach the range from outside it
            low = std::min(low, v);
            high = std::max(high, v);
        }
        EXPECT_FLOAT_EQ(alongX ? p.z : p.x, alongX ? 10.0f : 0.0f) << "it never leaves its axis";
    }
    // The saw can only turn on a frame, so each end may be off by one frame's travel, 0.05. Around
    // centre 1 the ends are 3.2 and -1.2.
    const float step = 3.0f / 60;
    EXPECT_NEAR(high, c.center + 2.2f, step + 1e-3f);
    EXPECT_NEAR(low, c.center - 2.2f, step + 1e-3f);
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Saws, SawSlideTest,
                         ::testing::Values(SlideCase{"BeyondTheRangeReversesAtOnce", -1, 6, 1, -1},
                                           SlideCase{"BelowTheRangeSlidesUpFirst", -1, -4, 1, 1},
                                           SlideCase{"AlongZInsideTheRange", 1, 10, 10, 1}),
                         [](const ::testing::TestParamInfo<SlideCase>& p) { return std::string(p.param.name); });

// The ring lies flat on the disc around its centre, item i at i × 360 / count degrees from straight
// ahead, each item the size of an ordinary one: a pickup's trigger is no bigger than on the road.
TEST_F(HazardStepsTest, TurntableRingLiesOnTheDiscAtRightAnglesAtTheItemsOwnSize) {
    BuildLevel(R"({"turntable": [{"pos": {"x": 0, "y": 0, "z": 10}, "count": 4, "isBullet": true},
                                 {"pos": {"x": 5, "y": 0, "z": 10}, "count": 3, "isBullet": false}]})");
    // The indexes below rely on Live giving the tables in level order: bullets first, nails
    // second.
    std::vector<Turntable*> tables = Live<Turntable>();
    ASSERT_EQ(tables.size(), 2u);
    engine::Object& bullets = tables[0]->GetObject();
    ASSERT_EQ(bullets.ChildCount(), 4u);
    // Radius 1.45 around (0, 0, 10) in steps of 90 degrees: ahead, +x, behind, -x.
    const engine::Vec3 expected[] = {{0, 0, 11.45f}, {1.45f, 0, 10}, {0, 0, 8.55f}, {-1.45f, 0, 10}};
    // The prefab's own box is the reference. An equal size alone would not do, since a scaled
    // parent would still stretch the trigger; it counts together with the lossy scale of 1 checked
    // below.
    const engine::Vec3 roadTrigger = pool->bulletItemPrefab->GetObject().GetComponent<engine::BoxCollider>()->size;
    for (std::size_t i = 0; i < 4; ++i) {
        engine::Object* item = bullets.Child(i);
        ASSERT_NE(item->GetComponent<BulletItem>(), nullptr);
        const engine::Vec3 at = item->Position();
        EXPECT_NEAR(at.x, expected[i].x, 1e-4f) << "item " << i;
        EXPECT_NEAR(at.z, expected[i].z, 1e-4f) << "item " << i;
        EXPECT_GE(at.y, 0) << "on the disc, not under the road";
        EXPECT_LT(at.y, 0.5f);
        EXPECT_NEAR(item->LossyScale().x, 1, 1e-4f) << "the size of a pickup on the road";
        EXPECT_EQ(item->GetComponent<engine::BoxCollider>()->size, roadTrigger);
    }
    // Four and not seven: the second table's nails must not land in this list.
    EXPECT_EQ(pool->bulletItems.size(), 4u) << "ring bullets are pickups like any other";

    engine::Object& nails = tables[1]->GetObject();
    ASSERT_EQ(nails.ChildCount(), 3u);
    EXPECT_NE(nails.Child(1)->GetComponent<Nail>(), nullptr);
    // Item 1 of 3 stands at 120 degrees, so it is expected near x = 5 + 1.256 and z = 10 - 0.725.
    const float a = 120 * engine::kDegToRad;
    const engine::Vec3 nail = nails.Child(1)->Position();
    EXPECT_NEAR(nail.x, 5 + std::sin(a) * 1.45f, 1e-4f);
    EXPECT_NEAR(nail.z, 10 + std::cos(a) * 1.45f, 1e-4f);
    EXPECT_NEAR(nails.Child(1)->LossyScale().x, 1, 1e-4f);
}

TEST_F(HazardStepsTest, BulkheadFitsItsZoneToItsWidthAndIsListedOnce) {
    BuildLevel(R"({"bulkhead": [{"pos": {"x": 0, "y": 0, "z": 10}, "angle": 0, "scale": 2, "isLeft": true}]})");
    Bulkhead* b = Live<Bulkhead>().at(0);
    // Lets the wall's own start run, without which the single-entry check at the end would prove
    // nothing about duplicates.
    Step();
    // The post width divided by the record's scale of 2, about 2.2253. The zone follows from it:
    // centre near 0.3931 and width near 0.8996 + 1 = 1.8996.
    const float a = 4.450537f / 2;
    EXPECT_NEAR(b->borders[0]->LocalScale().x, a, 1e-5f);
    EXPECT_NEAR(b->borders[1]->LocalScale().x, a, 1e-5f);
    auto* zone = b->boxCol->GetComponent<engine::BoxCollider>();
    EXPECT_NEAR(zone->center.x, a * 0.1766375f, 1e-5f);
    EXPECT_NEAR(zone->size.x, a * 0.404265f + 1, 1e-5f);
    EXPECT_FLOAT_EQ(zone->size.y, 2) << "height and depth stay as authored";
    EXPECT_FLOAT_EQ(zone->size.z, 6);
    // The sides swap on the way in: isLeft in the level record arrives as isRight on the
    // component.
    EXPECT_FALSE(b->isLeft);
    EXPECT_TRUE(b->isRight);
    ASSERT_EQ(pool->bulkheads.size(), 1u) << "the builder's record and the wall's own start make one entry";
    EXPECT_EQ(pool->bulkheads[0].Get(), b);
}

}  // namespace
}  // namespace trailshot::testing

namespace trailshot::testing {
namespace {

// Small props placed by hand (they come with track pieces, not from the level file).
TEST_F(HazardStepsTest, PropsSpinScrollAndRecolourAsTheyStart) {
    BuildLevel("{}");
    engine::Object* nailObject = world.CreateObject("Nail");
    // The roll of 20 is there to tell axes apart: a turn about the nail's own tilted axis would
    // disturb x and z, one about the world's vertical changes y alone.
    nailObject->SetEulerAngles({0, 10, 20});
    nailObject->AddComponent<Nail>()->speed = 120;
    engine::Object* slope = world.CreateObject("SlopeOrange");
    engine::Object* arrows = world.CreateObject("Arrows", slope);
    auto* strip = arrows->AddComponent<engine::MeshRenderer>();
    slope->AddComponent<SlopeOrange>()->renderer.emplace_back(arrows);
    engine::Object* painted = world.CreateObject("Painted");
    painted->AddComponent<Look>();
    auto* paint = world.CreateObject("ColorObject")->AddComponent<ColorObject>();
    paint->color = {0.2f, 0.4f, 0.6f, 1};
    paint->renderers.emplace_back(painted);

    // At 2 degrees a frame, 30 or 31 turns give 60 or 62 degrees, both within the tolerance of 3.
    Step(31);  // half a second of frames after the first
    EXPECT_EQ(painted->GetComponent<Look>()->color, paint->color);
    EXPECT_NEAR(nailObject->EulerAngles().y, 10 + 60, 3) << "120 degrees a second about the vertical";
    EXPECT_NEAR(nailObject->EulerAngles().z, 20, 1e-2f) << "its roll stays";
    EXPECT_NEAR(nailObject->EulerAngles().x, 0, 1e-2f);
    EXPECT_FLOAT_EQ(strip->material.uvOffset.x, 0);
    EXPECT_NEAR(strip->material.uvOffset.y, world.GetTime().RealtimeSinceStartup(), 1e-4)
        << "the arrows scroll one texture height per real second";
}

// Nails spinning in step share their turn: each one still ends every frame exactly where it
// would spinning on its own, also when a nail out of step (another speed, start or parent, or no
// parent) spins right after it.
TEST_F(HazardStepsTest, EveryNailTurnsAsANailOnItsOwnWould) {
    BuildLevel("{}");
    engine::Object* track = pool->barrierParent.Get();
    engine::Object* tilted = world.CreateObject("Tilted parent");
    tilted->SetEulerAngles({0, 33, 0});
    struct Spinner {
        engine::Object* nail;
        engine::Object* alone;  // no Nail: turned here the way a nail turns itself
        float speed;
    };
    std::vector<Spinner> spinners;
    // Nail and twin share parent and starting yaw, because the twin is turned in world space but
    // compared by local rotation.
    auto add = [&](engine::Object* parent, float yaw, float speed) {
        engine::Object* o = world.CreateObject("Nail", parent);
        o->SetLocalEulerAngles({0, yaw, 0});
        o->AddComponent<Nail>()->speed = speed;
        engine::Object* alone = world.CreateObject("Alone", parent);
        alone->SetLocalEulerAngles({0, yaw, 0});
        spinners.push_back({o, alone, speed});
    };
    // The order matters: nails that differ in speed, parent or start sit among the ones in step,
    // so a turn wrongly carried over from the previous nail shows up.
    add(track, 0, 180);
    add(track, 0, 180);
    add(track, 0, 90);
    add(track, 0, 180);
    add(tilted, 0, 180);
    add(track, 0, 180);
    add(nullptr, 0, 180);
    add(track, 45, 180);
    for (int frame = 0; frame < 150; ++frame) {
        Step();
        // Read after Step, so the twin turns by the same frame time the nail has just used.
        const float dt = world.GetTime().DeltaTime();
        for (std::size_t i = 0; i < spinners.size(); ++i) {
            engine::Object& alone = *spinners[i].alone;
            alone.SetRotation(engine::TurnYaw(alone.Rotation(), engine::QuatAboutY(spinners[i].speed * dt)));
            // Compared bit for bit, so rounding must build up identically over 150 frames, which
            // take the 180-degree nails past a full turn. The assert stops at the first frame that
            // differs.
            ASSERT_TRUE(engine::SameBits(spinners[i].nail->LocalRotation(), alone.LocalRotation()))
                << "nail " << i << " after " << frame + 1 << " frames";
        }
    }
}

}  // namespace
}  // namespace trailshot::testing

namespace trailshot::testing {
namespace {

TEST_F(HazardStepsTest, HalfLineMovesBorderAndColliderOnlyForTheLeftHalf) {
    BuildLevel("{}");
    for (bool left : {false, true}) {
        // A new piece for each side, so the left case starts from the positive offsets and not
        // from what the right case left.
        engine::Object* piece = world.CreateObject("HalfLine");
        auto* line = piece->AddComponent<LineHalf>();
        line->border = world.CreateObject("Border", piece);
        line->border->SetLocalPosition({0.09375f, 0, 0});
        line->boxCol = world.CreateObject("Col", piece);
        auto* box = line->boxCol->AddComponent<engine::BoxCollider>();
        box->center = {0.09f, 0, 0};
        // Init works on border and boxCol, so both are assigned before it. The border moves as an
        // object, while the collider moves through its box centre.
        line->Init(left);
        EXPECT_EQ(line->isLeft, left);
        EXPECT_FLOAT_EQ(line->border->LocalPosition().x, left ? -0.09375f : 0.09375f);
        EXPECT_FLOAT_EQ(box->center.x, left ? -0.09f : 0.09f);
    }
}

}  // namespace
}  // namespace trailshot::testing
