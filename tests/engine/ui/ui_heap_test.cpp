// Its own binary: it replaces the global operator new to count heap blocks. Once warm, routing a
// frame's presses and drags and building the draw list must not allocate.

#include "engine/ui/ui_draw_list.hpp"

#include "tests/engine/ui/ui_fixture.hpp"
#include "tests/support/heap_counter.hpp"

#include <cstdlib>
#include <new>

namespace engine::testing_ui {
namespace {

// Builds a panel of twenty buttons and a scroll list of twenty rows, then plays the same 14-frame
// round of events three times. The first two rounds let buffers grow to their working size; the
// heap counter is read around the third, which has to leave it unchanged. The closing checks on
// clicks and items show that the frames had real work to do.
TEST_F(UiTest, WarmFramesOfPressesDragsAndDrawingDoNotAllocate) {
    Object* canvas = MakeCanvas();
    int clicks = 0;
    Object* panel = MakeRect(canvas, "Panel", {0, 0}, {720, 1280});
    panel->AddComponent<FadeGroup>()->alpha = 0.9f;
    for (int i = 0; i < 20; ++i) MakeButton(panel, "B", {-300.0f + 30 * i, 500}, {60, 60}, &clicks);
    Object* view = MakeRect(panel, "Scroll", {0, -100}, {400, 400});
    auto* scroll = view->AddComponent<ScrollView>();
    Object* content = MakeRect(view, "Content", {0, 0}, {400, 2000});
    scroll->content = content->GetComponent<RectTransform>();
    for (int i = 0; i < 20; ++i) {
        Button* row = MakeButton(content, "Row", {0, 950.0f - 100 * i}, {400, 90}, &clicks);
        // The text has to outgrow the string's inline buffer, so that a copy made while drawing
        // would show up in the count.
        row->GetObject().AddComponent<Text>()->text = "row label long enough to be on the heap";
    }

    Input& input = world.GetInput();
    std::vector<UiItem> items;
    // Growth of this vector would be counted too; clear() in each frame keeps the capacity.
    items.reserve(256);
    double t = 0;
    // The event is queued before BeginFrame so that this same frame's routing can see it.
    const auto frame = [&](InputEvent::Type type, Vec2 p) {
        InputEvent e;
        e.t = t;
        e.type = type;
        e.position = p;
        input.Push(e);
        input.BeginFrame(t);
        t += kStep;
        ui.FrameStart(world);
        items.clear();
        CollectUiDrawList(world, items);
    };
    const auto round = [&] {
        frame(InputEvent::Type::Down, {60, 1140});  // a button
        frame(InputEvent::Type::Up, {60, 1140});
        frame(InputEvent::Type::Down, {360, 500});  // drag the list
        for (int i = 0; i < 5; ++i) frame(InputEvent::Type::Move, {360, 520.0f + 40 * i});
        frame(InputEvent::Type::Up, {360, 700});
        for (int i = 0; i < 5; ++i) frame(InputEvent::Type::Move, {360, 700});  // gliding
    };
    round();
    round();
    const long before = testsupport::HeapAllocations();
    round();
    EXPECT_EQ(testsupport::HeapAllocations() - before, 0);
    EXPECT_GT(clicks, 0);
    EXPECT_GT(items.size(), 40u);
}

}  // namespace
}  // namespace engine::testing_ui
