// A busy frame: 2 000 items over 20 meshes (some blended), with shadows, particles and a HUD,
// drawn offscreen on whatever GL the machine has (llvmpipe when run headless).
//   SDL_VIDEODRIVER=offscreen build/<dir>/bench/engine/render/engine_render_bench

#include "engine/platform/window.hpp"
#include "engine/render/draw_batcher.hpp"
#include "engine/render/mesh_gen.hpp"
#include "engine/render/renderer.hpp"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>

#include <cstdlib>
#include <memory>

namespace engine {
namespace {

// Measures the same busy frame at three depths: drawn and waited for, submitted with the wait left
// untimed, and only grouped into batches on the CPU. The frame is composed once before each timed
// loop. The two drawing benchmarks share one window, renderer and set of meshes, made on first
// use, and skip with an error when that setup fails. The batching one needs no GL and makes up its
// own mesh ids.
MeshData MeshNumber(int i) {
    switch (i % 5) {
        case 0: return MakeBox({1, 1, 1});
        case 1: return MakeSphere(0.5f, 12 + i, 8);
        case 2: return MakeCylinder(0.4f, 1, 10 + i);
        case 3: return MakeCapsule(0.3f, 1, 12, 3);
        default: return MakeCone(0.5f, 1, 8 + i);
    }
}

FrameDesc BusyFrame(const MeshId* meshes, int meshCount) {
    FrameDesc frame;
    frame.camera.position = {0, 6, -10};
    frame.camera.rotation = glm::angleAxis(glm::radians(20.0f), glm::vec3(1, 0, 0));
    for (int i = 0; i < 2000; ++i) {
        DrawItem item;
        // With 20 meshes the index equals the item's column across x, so each column repeats a
        // single mesh.
        item.mesh = meshes[i % meshCount];
        // Integer division turns i into a grid 20 wide, 5 high and 20 deep. Item 1234 is column
        // 14, row 1, layer 12, which puts it at (1.6, 0.5, 36).
        item.world = glm::translate(glm::mat4(1), glm::vec3((i % 20) * 0.4f - 4, (i / 20 % 5) * 0.5f, (i / 100) * 3.0f));
        item.material.color = {0.3f + (i % 7) * 0.1f, 0.6f, 0.9f - (i % 5) * 0.1f, i % 50 == 0 ? 0.6f : 1};
        // Multiples of 50 leave 0 or 10 modulo 20, so with 20 meshes the blended items use only
        // meshes 0 and 10, both boxes.
        item.material.blend = i % 50 == 0;  // 40 see-through items, like gates and glass
        frame.items.push_back(item);
    }
    for (int i = 0; i < 100; ++i) frame.shadows.push_back({{(i % 10) - 5.0f, 0, i * 0.5f}, 0.4f});
    for (int i = 0; i < 200; ++i) frame.particles.push_back({{(i % 20) * 0.3f - 3, 2, i * 0.1f}, 0.1f, {1, 0.8f, 0.2f, 1}});
    UiItem bar;
    bar.center = {360, 1200};
    bar.size = {500, 40};
    bar.fill = FillMode::Horizontal;
    bar.fillAmount = 0.5f;
    frame.ui.push_back(bar);
    UiItem text;
    text.kind = UiKind::Text;
    text.center = {360, 1240};
    text.size = {600, 60};
    text.text = "LEVEL 12   1250";
    frame.ui.push_back(text);
    return frame;
}

struct Context {
    // Declared before the renderer so that it is destroyed after it: the renderer is released
    // while the window still exists.
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    MeshId meshes[20];
    std::string error;

    Context() {
        // The final 0 keeps a value already set in the environment, so another video driver can be
        // chosen from outside. This has to run before the window is created.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WindowOptions options;
        options.hidden = true;
        window = Window::Create(options, error);
        if (window != nullptr) renderer = Renderer::Create(error);
        // Also reached when the window failed, so callers need to test only the renderer. The
        // meshes are filled in only beyond this point.
        if (renderer == nullptr) return;
        for (int i = 0; i < 20; ++i) meshes[i] = renderer->AddMesh(MeshNumber(i), "bench");
    }
};

Context& Shared() {
    // Built once, on the first call, and kept until the program exits. A failed setup is kept as
    // well and not tried again.
    static Context context;
    return context;
}

void BM_RenderBusyFrame(benchmark::State& state) {
    Context& c = Shared();
    if (c.renderer == nullptr) {
        state.SkipWithError(("no GL context: " + c.error).c_str());
        return;
    }
    const FrameDesc frame = BusyFrame(c.meshes, 20);
    const int width = static_cast<int>(state.range(0));
    // Portrait 9:16. Multiplying first keeps the division exact: 360 gives 640 and 720 gives 1280.
    const int height = width * 16 / 9;
    for (auto _ : state) {
        c.renderer->RenderOffscreen(frame, width, height);
        glFinish();  // include the GPU's (llvmpipe's) work
    }
    const RenderStats& stats = c.renderer->Stats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["triangles"] = static_cast<double>(stats.triangles);
    state.counters["items"] = stats.instances;
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// Wall time, because waiting in glFinish for work done elsewhere may use little CPU time on this
// thread.
BENCHMARK(BM_RenderBusyFrame)->Arg(360)->Arg(720)->Unit(benchmark::kMillisecond)->UseRealTime();

// The CPU side alone: submitting the frame without waiting for the GPU.
void BM_SubmitBusyFrame(benchmark::State& state) {
    Context& c = Shared();
    if (c.renderer == nullptr) {
        state.SkipWithError(("no GL context: " + c.error).c_str());
        return;
    }
    const FrameDesc frame = BusyFrame(c.meshes, 20);
    for (auto _ : state) {
        c.renderer->RenderOffscreen(frame, 360, 640);
        // Draining the GPU untimed keeps one frame's leftover work from slowing the next
        // submission.
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
    }
    state.counters["draw_calls"] = c.renderer->Stats().drawCalls;
}
BENCHMARK(BM_SubmitBusyFrame)->Unit(benchmark::kMicrosecond);

void BM_BatchBusyFrame(benchmark::State& state) {
    MeshId meshes[20];
    for (int i = 0; i < 20; ++i) meshes[i] = MeshId{static_cast<std::uint32_t>(i + 1)};
    const FrameDesc frame = BusyFrame(meshes, 20);
    DrawBatcher batcher;
    for (auto _ : state) {
        batcher.Build(frame.items, 20, frame.camera.position, {0, 0, 1});
        benchmark::DoNotOptimize(batcher.Instances().data());
    }
    state.counters["batches"] = static_cast<double>(batcher.Opaque().size() + batcher.Blended().size());
}
BENCHMARK(BM_BatchBusyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine
