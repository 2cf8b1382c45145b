#include "engine/core/camera.hpp"
#include "engine/core/world.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Camera, RaysAndScreenPointsAgree) {
    World world;
    Object* o = world.CreateObject("cam");
    o->SetTag("MainCamera");
    o->SetPosition({0, 5, -10});
    o->SetEulerAngles({0, 90, 0});  // looks along +x
    auto* cam = o->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(world), cam);
    const Vec2 screen(720, 1280);

    const Ray centre = cam->ScreenPointToRay(screen * 0.5f, screen);
    EXPECT_NEAR(glm::distance(centre.direction, Vec3(1, 0, 0)), 0, 1e-5);
    // Right of the screen is the camera's right (-z when looking along +x); the top is up.
    EXPECT_LT(cam->ScreenPointToRay({720, 640}, screen).direction.z, 0);
    EXPECT_GT(cam->ScreenPointToRay({360, 1280}, screen).direction.y, 0);

    const Vec3 p(20, 7, -12);
    const Vec3 s = cam->WorldToScreenPoint(p, screen);
    EXPECT_NEAR(glm::distance(cam->ScreenToWorldPoint(s, screen), p), 0, 1e-3);

    o->SetActive(false);
    EXPECT_EQ(Camera::Main(world), nullptr);
}

}  // namespace
}  // namespace engine
