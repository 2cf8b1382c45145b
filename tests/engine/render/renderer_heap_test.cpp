// Its own binary: it replaces the global operator new to count heap blocks. A warm renderer must
// draw a full frame (items, shadows, particles, texts, UI) without allocating.

#include "engine/platform/window.hpp"
#include "engine/render/mesh_gen.hpp"
#include "engine/render/renderer.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include "tests/support/heap_counter.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

namespace engine {
namespace {

// The first rounds let buffers and caches grow; later rounds of the same shape must then get by
// with what is there. The count covers filling the frame as well as drawing it.
TEST(RendererHeap, WarmFramesDoNotAllocate) {
    WindowOptions options;
    options.hidden = true;
    std::string error;
    auto window = Window::Create(options, error);
    if (window == nullptr) GTEST_SKIP() << "no OpenGL context can be created here: " << error;
    auto renderer = Renderer::Create(error);
    ASSERT_NE(renderer, nullptr) << error;

    const MeshId box = renderer->AddMesh(MakeBox({1, 1, 1}), "box");
    const MeshId ball = renderer->AddMesh(MakeSphere(0.5f), "ball");
    FrameDesc frame;
    // Both strings are built before counting starts and outlive every frame. The second has 31
    // characters, too long for the usual small-string buffers, so copying it into a new
    // std::string would show up in the count.
    const std::string gateText = "+50", hudText = "LEVEL 12 wrapped over two lines";
    const auto fill = [&](int round) {
        // Clear has to keep the capacity of the lists, otherwise the push_back calls below would
        // allocate again in each round.
        frame.Clear();
        frame.camera.position = {0, 3, -5 + round * 0.01f};
        for (int i = 0; i < 300; ++i) {
            DrawItem item;
            item.mesh = i % 2 == 0 ? box : ball;
            // Integer division lays the items out in rows of ten: item 37 goes to x = 2 and z = 3.
            // The round shifts them all slightly, so frames differ while their counts stay equal.
            item.world = glm::translate(glm::mat4(1), glm::vec3(i % 10 - 5, 0, i / 10 + round * 0.1f));
            item.material.color = {1, 0.5f, 0.2f, i % 25 == 0 ? 0.5f : 1};
            // Every 25th item is blended, 12 of the 300, and these alternate between box and ball.
            item.material.blend = i % 25 == 0;
            frame.items.push_back(item);
        }
        for (int i = 0; i < 50; ++i) frame.shadows.push_back({{i % 10 - 5.0f, 0, i * 0.5f}, 0.4f});
        for (int i = 0; i < 50; ++i) frame.particles.push_back({{0, 2, 3 + i * 0.1f}, 0.2f, {1, 1, 0, 1}});
        WorldText label;
        label.position = {0, 2, 6};
        label.text = gateText;
        frame.worldTexts.push_back(label);
        // List order matters for clipping: the bar must stand between the begin and end items, and
        // the text after them is unclipped.
        UiItem clip;
        clip.kind = UiKind::ClipBegin;
        frame.ui.push_back(clip);
        UiItem bar;
        bar.fill = FillMode::Radial;
        bar.fillAmount = 0.3f + round * 0.01f;
        frame.ui.push_back(bar);
        UiItem end;
        end.kind = UiKind::ClipEnd;
        frame.ui.push_back(end);
        UiItem text;
        text.kind = UiKind::Text;
        text.text = hudText;
        text.size = {300, 300};
        text.wrap = true;
        frame.ui.push_back(text);
    };
    // Both the offscreen and the window path are warmed, because both are measured later.
    for (int round = 0; round < 5; ++round) {
        fill(round);
        renderer->RenderOffscreen(frame, 180, 320);
        renderer->Render(frame, window->DrawableWidth(), window->DrawableHeight());
    }
    const long before = testsupport::HeapAllocations();
    // If the replaced operator new were not linked in, the counter would stay at 0 and the
    // comparison below would pass without testing anything.
    ASSERT_GT(before, 0) << "the counting operator new is in use";
    for (int round = 5; round < 10; ++round) {
        fill(round);
        renderer->RenderOffscreen(frame, 180, 320);
        renderer->Render(frame, window->DrawableWidth(), window->DrawableHeight());
    }
    EXPECT_EQ(testsupport::HeapAllocations() - before, 0);
    // Guards against a pass in which nothing was drawn.
    EXPECT_GT(renderer->Stats().instances, 0);
}

}  // namespace
}  // namespace engine
