// Its own binary: it replaces the global operator new to count heap blocks. A warm renderer must
// draw a full frame (items, shadows, particles, texts, UI) without allocating.

#include "engine/platform/window.hpp"
#include "engine/render/mesh_gen.hpp"
#include "engine/render/renderer.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long> allocations{0};

void* Counted(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}

}  // namespace

// Every plain and nothrow form, so that blocks from any of them go back the same way.
void* operator new(std::size_t size) {
    if (void* p = Counted(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = Counted(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Counted(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Counted(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace engine {
namespace {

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
    const std::string gateText = "+50", hudText = "LEVEL 12 wrapped over two lines";
    const auto fill = [&](int round) {
        frame.Clear();
        frame.camera.position = {0, 3, -5 + round * 0.01f};
        for (int i = 0; i < 300; ++i) {
            DrawItem item;
            item.mesh = i % 2 == 0 ? box : ball;
            item.world = glm::translate(glm::mat4(1), glm::vec3(i % 10 - 5, 0, i / 10 + round * 0.1f));
            item.material.color = {1, 0.5f, 0.2f, i % 25 == 0 ? 0.5f : 1};
            item.material.blend = i % 25 == 0;
            frame.items.push_back(item);
        }
        for (int i = 0; i < 50; ++i) frame.shadows.push_back({{i % 10 - 5.0f, 0, i * 0.5f}, 0.4f});
        for (int i = 0; i < 50; ++i) frame.particles.push_back({{0, 2, 3 + i * 0.1f}, 0.2f, {1, 1, 0, 1}});
        WorldText label;
        label.position = {0, 2, 6};
        label.text = gateText;
        frame.worldTexts.push_back(label);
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
    for (int round = 0; round < 5; ++round) {
        fill(round);
        renderer->RenderOffscreen(frame, 180, 320);
        renderer->Render(frame, window->DrawableWidth(), window->DrawableHeight());
    }
    const long before = allocations.load();
    ASSERT_GT(before, 0) << "the counting operator new is in use";
    for (int round = 5; round < 10; ++round) {
        fill(round);
        renderer->RenderOffscreen(frame, 180, 320);
        renderer->Render(frame, window->DrawableWidth(), window->DrawableHeight());
    }
    EXPECT_EQ(allocations.load() - before, 0);
    EXPECT_GT(renderer->Stats().instances, 0);
}

}  // namespace
}  // namespace engine
