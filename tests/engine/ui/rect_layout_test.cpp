/*
 * Checks how anchors, pivot, size and position become a rectangle in canvas reference pixels,
 * against numbers worked out by hand. The first test crosses a table of layouts with a table of
 * screens in a new world for each pair, so an edge that fits the reference screen by luck fails on
 * the taller one. The nested tests share a canvas, a panel and a corner element to see how the
 * parent's place, scale and turn reach its child. The last test converts points between screen and
 * canvas both ways.
 */
#include "engine/core/world.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

void ExpectNear(Vec2 actual, Vec2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

struct Screen {
    int width, height;
    float bottom, top;  // of the canvas rect, in reference pixels
};
// 720 × 1280 fills the reference canvas; 1080 × 2340 (scale 1.5) shows 1560 reference pixels
// of height, centred on the reference canvas.
const Screen kScreens[] = {{720, 1280, 0, 1280}, {1080, 2340, -140, 1420}};

// Expected values are functions of the screen because whatever is anchored to the top or bottom
// edge moves with the canvas height. Lambdas without captures convert to these plain pointers, so
// an entry cannot capture state.
struct LayoutCase {
    const char* name;
    // The table fills these five by position and they share one type, so two swapped values still
    // compile.
    Vec2 anchorMin, anchorMax, pivot, sizeDelta, position;
    // Expected centre and size, given the canvas's bottom and top.
    Vec2 (*center)(const Screen&);
    Vec2 (*size)(const Screen&);
};

// The top-centre case on 1080 × 2340: the top is 1420, the element's upper edge hangs 10 below it
// at 1410, and half its height of 100 puts the centre at 1360, which is top - 60. In the
// right-half case the anchors span x 360..720, the pivot edge moves from 720 to 710, and half the
// width of 360 gives 530.
const LayoutCase kLayoutCases[] = {
    {"point anchor at the centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {10, 20},
     [](const Screen&) { return Vec2(370, 660); }, [](const Screen&) { return Vec2(100, 50); }},
    {"top centre, hanging from its top edge", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {200, 100}, {0, -10},
     [](const Screen& s) { return Vec2(360, s.top - 60); }, [](const Screen&) { return Vec2(200, 100); }},
    {"bottom-left corner, pivot at its corner", {0, 0}, {0, 0}, {0, 0}, {50, 50}, {5, 5},
     [](const Screen& s) { return Vec2(30, s.bottom + 30); }, [](const Screen&) { return Vec2(50, 50); }},
    {"stretched over the whole canvas with a margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -40}, {0, 0},
     [](const Screen&) { return Vec2(360, 640); },
     [](const Screen& s) { return Vec2(700, s.top - s.bottom - 40); }},
    {"stretched along the bottom, 100 high", {0, 0}, {1, 0}, {0.5f, 0}, {0, 100}, {0, 0},
     [](const Screen& s) { return Vec2(360, s.bottom + 50); }, [](const Screen&) { return Vec2(720, 100); }},
    {"right half, pivot on its right edge, moved 10 left", {0.5f, 0}, {1, 1}, {1, 0.5f}, {0, 0},
     {-10, 0}, [](const Screen&) { return Vec2(530, 640); },
     [](const Screen& s) { return Vec2(360, s.top - s.bottom); }},
};

TEST(RectLayout, AnchorsPivotAndSizeOnTwoScreens) {
    for (const Screen& screen : kScreens) {
        for (const LayoutCase& c : kLayoutCases) {
            VirtualClock clock;
            World world{&clock};
            world.GetInput().SetScreenSize(screen.width, screen.height);
            Object* canvas = world.CreateObject("Canvas");
            canvas->AddComponent<Canvas>();
            Object* o = world.CreateObject("Element", canvas);
            auto* rect = o->AddComponent<RectTransform>();
            rect->anchorMin = c.anchorMin;
            rect->anchorMax = c.anchorMax;
            rect->pivot = c.pivot;
            rect->sizeDelta = c.sizeDelta;
            rect->SetAnchoredPosition(c.position);
            const std::string what = std::string(c.name) + " on " + std::to_string(screen.width) + "x" +
                                     std::to_string(screen.height);
            const UiRect r = rect->CanvasRect();
            ExpectNear(r.center, c.center(screen), what + ": centre");
            ExpectNear(r.size, c.size(screen), what + ": size");
            ExpectNear(r.corners[0], r.center - r.size * 0.5f, what + ": bottom-left corner");
            ExpectNear(r.corners[2], r.center + r.size * 0.5f, what + ": top-right corner");
        }
    }
}

class NestedLayout : public ::testing::Test {
protected:
    NestedLayout() {
        canvas = world.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        panel = world.CreateObject("Panel", canvas);
        panel->AddComponent<RectTransform>()->sizeDelta = {400, 400};
        panel->SetLocalPosition({100, 0, 0});  // spans x 260..660, y 440..840
        corner = world.CreateObject("Corner", panel);
        cornerRect = corner->AddComponent<RectTransform>();
        cornerRect->SetAnchors({1, 1});
        cornerRect->pivot = {1, 1};
        cornerRect->sizeDelta = {50, 50};
    }
    VirtualClock clock;
    // The world is given the clock's address, so the clock is declared first and, as members are
    // destroyed in reverse order, outlives it.
    World world{&clock};
    Object* canvas;
    Object* panel;
    Object* corner;
    RectTransform* cornerRect;
};

TEST_F(NestedLayout, ChildHangsFromItsParentsCorner) {
    const UiRect r = cornerRect->CanvasRect();
    // The panel's top-right corner is (660, 840). Pivot {1, 1} puts the element's own corner
    // there, so its centre lies 25 in from both edges.
    ExpectNear(r.center, {635, 815}, "centre");
    ExpectNear(r.size, {50, 50}, "size");
}

TEST_F(NestedLayout, ParentScaleAndRotationCarryTheChild) {
    panel->SetLocalScale({2, 2, 1});
    UiRect r = cornerRect->CanvasRect();
    // The child's centre is 200 - 25 = 175 from the panel's on both axes; doubled to 350 that
    // gives (810, 990).
    ExpectNear(r.center, {460 + 2 * 175, 640 + 2 * 175}, "scaled centre");
    ExpectNear(r.size, {100, 100}, "scaled size");

    panel->SetLocalScale({1, 1, 1});
    panel->SetLocalEulerAngles({0, 0, 90});
    r = cornerRect->CanvasRect();
    // A quarter turn counter-clockwise takes the top-right corner to the top-left.
    ExpectNear(r.center, {460 - 175, 640 + 175}, "turned centre");
    EXPECT_NEAR(r.rotationDegrees, 90, 1e-3f);
}

TEST_F(NestedLayout, SetWidthKeepsAnchoringAndHeight) {
    cornerRect->SetWidth(120);
    EXPECT_FLOAT_EQ(cornerRect->Size().x, 120);
    EXPECT_FLOAT_EQ(cornerRect->Size().y, 50);

    // Stretched horizontally: the width is the region's width plus sizeDelta.
    cornerRect->anchorMin = {0, 1};
    cornerRect->SetWidth(300);
    // The anchors now span the panel's 400, so a width of 300 needs 300 - 400 = -100.
    EXPECT_FLOAT_EQ(cornerRect->sizeDelta.x, -100);
    EXPECT_FLOAT_EQ(cornerRect->Size().x, 300);
}

TEST(CanvasConversion, ScreenAndCanvasPointsRoundTrip) {
    VirtualClock clock;
    World world{&clock};
    world.GetInput().SetScreenSize(1080, 2340);
    EXPECT_FLOAT_EQ(Canvas::Scale(world), 1.5f);
    // Dividing by 1.5 gives (360, 780), and the canvas starts at y -140, hence 640.
    ExpectNear(Canvas::ScreenToCanvas(world, {540, 1170}), {360, 640}, "screen centre");
    ExpectNear(Canvas::ScreenToCanvas(world, {0, 0}), {0, -140}, "bottom-left");
    ExpectNear(Canvas::CanvasToScreen(world, Canvas::ScreenToCanvas(world, {123, 456})), {123, 456}, "round trip");
}

}  // namespace
}  // namespace engine
