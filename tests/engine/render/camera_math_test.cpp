/*
 * Pins down the coordinate conventions of the renderer by projecting known points and comparing
 * the resulting pixels. WorldToScreen is checked for direction, depth and field of view, with +z
 * ahead, +y up and the screen origin at the bottom left. UiCanvas is checked for mapping its 720
 * by 1280 reference space onto screens of other shapes and back.
 */
#include "engine/render/camera_math.hpp"
#include "engine/render/ui_canvas.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Positive yaw turns the forward axis from +z towards +x.
glm::quat Yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }
// Positive pitch turns the forward axis from +z down towards -y.
glm::quat Pitch(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0)); }

TEST(CameraMath, WorldPointsLandWhereOurConventionsSay) {
    struct Case {
        const char* what;
        glm::vec3 cameraAt;
        glm::quat rotation;
        glm::vec3 point;
        float expectedX, expectedY;  // pixels on a 100 × 200 screen, origin bottom-left; NAN: behind
    };
    // One NAN in a row means that axis is merely checked to lie beyond the screen centre; two mean
    // the point is behind the camera.
    const float n = NAN;
    const Case cases[] = {
        {"straight ahead is the centre", {0, 0, 0}, {1, 0, 0, 0}, {0, 0, 5}, 50, 100},
        {"+x is right", {0, 0, 0}, {1, 0, 0, 0}, {1, 0, 5}, n, 100},
        {"+y is up", {0, 0, 0}, {1, 0, 0, 0}, {0, 1, 5}, 50, n},
        {"-z is behind", {0, 0, 0}, {1, 0, 0, 0}, {0, 0, -5}, n, n},
        {"yaw 90 looks along +x", {0, 0, 0}, Yaw(90), {5, 0, 0}, 50, 100},
        {"yaw 270 looks along -x", {0, 0, 0}, Yaw(270), {-5, 0, 0}, 50, 100},
        {"pitch 90 looks down", {0, 10, 0}, Pitch(90), {0, 0, 0}, 50, 100},
        {"position moves the view", {3, 2, 1}, {1, 0, 0, 0}, {3, 2, 6}, 50, 100},
    };
    // Shared by all rows, which overwrite position and rotation; the other settings keep their
    // defaults.
    CameraDesc camera;
    for (const Case& c : cases) {
        camera.position = c.cameraAt;
        camera.rotation = c.rotation;
        const glm::vec4 s = WorldToScreen(camera, c.point, 100, 200);
        if (std::isnan(c.expectedX) && std::isnan(c.expectedY)) {
            // Behind the camera w is negative and the divided coordinates mean nothing, so the
            // rest of the checks are skipped.
            EXPECT_LT(s.w, 0) << c.what;
            continue;
        }
        EXPECT_GT(s.w, 0) << c.what;
        EXPECT_GT(s.z, 0) << c.what;
        EXPECT_LT(s.z, 1) << c.what;
        if (!std::isnan(c.expectedX)) EXPECT_NEAR(s.x, c.expectedX, 1e-3f) << c.what;
        else EXPECT_GT(s.x, 50) << c.what;
        if (!std::isnan(c.expectedY)) EXPECT_NEAR(s.y, c.expectedY, 1e-3f) << c.what;
        else EXPECT_GT(s.y, 100) << c.what;
    }
}

TEST(CameraMath, NearerPointsHaveSmallerDepth) {
    CameraDesc camera;
    EXPECT_LT(WorldToScreen(camera, {0, 0, 2}, 10, 10).z, WorldToScreen(camera, {0, 0, 20}, 10, 10).z);
}

TEST(CameraMath, FieldOfViewIsVerticalAndAspectComesFromTheTarget) {
    CameraDesc camera;
    // At depth 5 the view reaches 5 up. The target is 100 by 200, aspect 0.5, so it reaches 2.5
    // sideways, and x = 2.5 lands on the right edge at pixel 100.
    camera.fovYDegrees = 90;  // the top edge is 45 degrees up
    EXPECT_NEAR(WorldToScreen(camera, {0, 5, 5}, 100, 200).y, 200, 1e-2f);
    EXPECT_NEAR(WorldToScreen(camera, {2.5f, 0, 5}, 100, 200).x, 100, 1e-2f) << "half as wide as tall";
    // With aspect 1 the sideways reach at depth 5 grows to 5, so that point now lands on the same
    // edge.
    camera.aspect = 1;  // an explicit aspect wins
    EXPECT_NEAR(WorldToScreen(camera, {5, 0, 5}, 100, 200).x, 100, 1e-2f);
}

TEST(UiCanvas, ScalesByWidthAndCentresVertically) {
    struct Case {
        int width, height;
        glm::vec2 reference, screen;
    };
    // On 360 by 800 the scale is 0.5 and the canvas 640 high, leaving (800 - 640) / 2 = 80 below
    // it. On 1080 by 1620 the scale is 1.5 and the canvas 1920 high, so it starts at -150 and its
    // top lands at 1770, above the screen.
    const Case cases[] = {
        {720, 1280, {0, 0}, {0, 0}},
        {360, 640, {720, 1280}, {360, 640}},
        {360, 640, {360, 640}, {180, 320}},
        {360, 800, {360, 640}, {180, 400}},  // taller: the canvas centre is the screen centre
        {360, 800, {0, 0}, {0, 80}},
        {1080, 1620, {0, 1280}, {0, 1620 / 2.0f + 960}},  // shorter than 9:16: the top is cut off
    };
    for (const Case& c : cases) {
        const UiCanvas canvas(c.width, c.height);
        EXPECT_FLOAT_EQ(canvas.Scale(), c.width / 720.0f);
        const glm::vec2 s = canvas.ToScreen(c.reference);
        EXPECT_NEAR(s.x, c.screen.x, 1e-3f) << c.width << " × " << c.height;
        EXPECT_NEAR(s.y, c.screen.y, 1e-3f) << c.width << " × " << c.height;
        // Mapping back must undo both the scale and the vertical offset, even for points off the
        // screen.
        const glm::vec2 back = canvas.ToReference(s);
        EXPECT_NEAR(back.x, c.reference.x, 1e-3f);
        EXPECT_NEAR(back.y, c.reference.y, 1e-3f);
    }
}

}  // namespace
}  // namespace engine
