// Cost of the screen UI over a screen of 200 widgets: one hit test, and one draw list.

#include "engine/core/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/fade_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_draw_list.hpp"
#include "engine/ui/ui_system.hpp"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// 20 panels of 10 widgets each: alternating buttons with a label and plain images.
struct Screen200 {
    VirtualClock clock;
    World world{&clock};
    UISystem& ui = world.AddSystem<UISystem>();

    Screen200() {
        world.GetInput().SetScreenSize(1080, 2340);
        Object* canvas = world.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        for (int p = 0; p < 20; ++p) {
            Object* panel = world.CreateObject("Panel", canvas);
            panel->AddComponent<RectTransform>()->sizeDelta = {700, 60};
            panel->SetLocalPosition({0, 600.0f - 60 * p, 0});
            panel->AddComponent<FadeGroup>()->alpha = 0.9f;
            for (int w = 0; w < 10; ++w) {
                Object* o = world.CreateObject("Widget", panel);
                o->AddComponent<RectTransform>()->sizeDelta = {60, 50};
                o->SetLocalPosition({-315.0f + 70 * w, 0, 0});
                o->AddComponent<Image>();
                if (w % 2 == 0) {
                    o->AddComponent<Button>();
                    o->AddComponent<Text>()->text = "Buy " + std::to_string(w);
                }
            }
        }
    }
};

void BM_HitTest200Widgets(benchmark::State& state) {
    Screen200 s;
    // The first widget of the first panel: the back-most, so the walk visits everything in front.
    const Vec2 point = Canvas::CanvasToScreen(s.world, {360 - 315, 640 + 600});
    for (auto _ : state) benchmark::DoNotOptimize(s.ui.HitTest(s.world, point));
    state.counters["widgets"] = 200;
}
BENCHMARK(BM_HitTest200Widgets);

void BM_DrawList200Widgets(benchmark::State& state) {
    Screen200 s;
    std::vector<UiItem> items;
    items.reserve(512);
    for (auto _ : state) {
        items.clear();
        CollectUiDrawList(s.world, items);
        benchmark::DoNotOptimize(items.data());
    }
    state.counters["items"] = static_cast<double>(items.size());
}
BENCHMARK(BM_DrawList200Widgets);

}  // namespace
}  // namespace engine
