// Whatever the order of the track's turns, the castle stands 62.6 ahead of the finish along the
// last stretch, and the finish camera, turned to it, has it on screen in front of the gun.

#include "tests/game/screens/finish_fixture.hpp"

#include "engine/util/math.hpp"

#include <cmath>
#include <vector>

namespace trailshot::testing {
namespace {

class CastleAheadTest : public FinishFixture {};

struct Ending {
    const char* name;
    std::vector<bool> lefts;  // the turns in order: true for a left one
};

// The way a heading of 0, 90, 180 or 270 degrees runs.
engine::Vec3 Ahead(int heading) {
    const float h = static_cast<float>(heading) * engine::kDegToRad;
    return {std::round(std::sin(h)), 0, std::round(std::cos(h))};
}

// A track from the start along +z with a turn every 24 m as `lefts` says and the finish 16 m
// after the last one, facing the way the runner runs; the last heading goes to `heading`.
std::string TrackWithTurns(const std::vector<bool>& lefts, int& heading) {
    std::string map;
    engine::Vec3 at{0, 0, 0};
    heading = 0;
    for (bool left : lefts) {
        at += Ahead(heading) * 24.0f;
        map += R"(, {"index": 10, )" + Pos(at.x, at.z) + R"(, "isLeft": )" + (left ? "true" : "false") + "}";
        heading = (heading + (left ? 270 : 90)) % 360;
    }
    at += Ahead(heading) * 16.0f;
    map += R"(, {"index": 11, )" + Pos(at.x, at.z) + R"(, "angle": )" + std::to_string(heading) + "}";
    return R"({"map": [{"index": 0, "pos": {"x": 0, "y": 0, "z": -5}, "angle": 0, "size": 30})" + map + "]}";
}

TEST_F(CastleAheadTest, TheCastleStandsAheadOfTheFinishGunForEveryOrderOfTurns) {
    const Ending endings[] = {
        {"no turn", {}},
        {"right", {false}},
        {"left", {true}},
        {"right, right", {false, false}},
        {"left, left", {true, true}},
        {"right, left", {false, true}},
        {"left, right", {true, false}},
        {"right, right, left", {false, false, true}},
    };
    for (const Ending& e : endings) {
        SCOPED_TRACE(e.name);
        int heading = 0;
        Build(TrackWithTurns(e.lefts, heading), 3);
        Start();
        ASSERT_TRUE(StepUntil([&] { return Ui().selectWeapon->ActiveSelf(); }, 30)) << "reaches the finish";
        EXPECT_NEAR(engine::DeltaAngle(Runner().Heading(), static_cast<float>(heading)), 0, 1e-3);

        const engine::Vec3 ahead = Ahead(heading);
        const engine::Vec3 fromFinish = Logic().tower->GetObject().Position() - Logic().finish->Position();
        EXPECT_NEAR(glm::dot(fromFinish, ahead), 62.6f, 1e-3) << "ahead along the last stretch";
        EXPECT_NEAR(glm::length(fromFinish - ahead * glm::dot(fromFinish, ahead)), 0, 1e-3) << "on its line";

        SelectAndLoad();
        StepSeconds(0.5);
        // The finish camera looks at it: the castle's middle is in front of the camera, on screen,
        // beyond the gun the bullets were loaded into.
        engine::Camera& camera = *engine::Camera::Main(world);
        const engine::Vec3 castle = Logic().tower->GetObject().Position() + engine::Vec3(0, 6, 0);
        const engine::Vec3 seen = camera.WorldToScreenPoint(castle, {720, 1280});
        EXPECT_GT(seen.z, 40) << "in front of the camera";
        EXPECT_NEAR(seen.x, 360, 120) << "across the middle of the screen";
        EXPECT_GT(seen.y, 0);
        EXPECT_LT(seen.y, 1280);
        GunFinish* gun = Rack().Gun(Select().indexWeapon);
        ASSERT_TRUE(gun);
        EXPECT_GT(seen.z, camera.WorldToScreenPoint(gun->GetObject().Position(), {720, 1280}).z) << "beyond the gun";
    }
}

}  // namespace
}  // namespace trailshot::testing
