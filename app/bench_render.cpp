/*
 * Measures what a frame costs in wall-clock time while the game runs on a virtual clock. Each pass
 * steps that clock, feeds input, runs the world and draws offscreen, storing one sample per list;
 * the statistics are computed after the loop, outside the timed spans. The exit code is 1 without
 * an offscreen view, 2 when the host fails to start and 0 otherwise.
 */
#include "app/bench_render.hpp"

#include "app/game_host.hpp"
#include "app/offscreen_view.hpp"
#include "engine/util/random.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace trailshot {

namespace {

// Takes its own copy to sort, so the caller's samples keep their order. The rank is rounded to the
// nearest sample: for 5 values and p 0.9, 0.9 * 4 + 0.5 = 4.1 picks index 4, the largest.
double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

// Skips the six characters of the label; strtol then passes over the blanks and stops at the unit.
long PeakResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

}  // namespace

int RunBenchRender(const RunOptions& options) {
    auto gl = OpenOffscreenView("bench-render");
    if (!gl) return 1;
    engine::GlobalRandom().Seed(options.seed);
    std::string error;
    RunOptions run = options;
    if (!run.inputScript) run.firstTouch = true;  // the runner runs the track; the camera follows it
    GameHost host(run, /*headless=*/true, /*realFonts=*/true);
    if (!host.Start(error)) {
        std::cerr << "trailshot: " << error << "\n";
        return 2;
    }
    engine::World& world = host.World();
    const double seconds = options.seconds.value_or(20);
    std::vector<double> frameMs, renderMs;
    std::vector<int> drawCalls;
    engine::Bitmap image;
    // The epsilon keeps rounding in the summed steps from adding one extra frame at the end.
    while (world.GetTime().GameTime() + engine::kTimeEpsilon < seconds) {
        const auto start = std::chrono::steady_clock::now();
        host.Virtual()->Advance(options.dt);
        host.FeedInput();
        world.Frame();
        const auto rendered = std::chrono::steady_clock::now();
        gl->view.DrawOffscreen(world, options.screenWidth, options.screenHeight, image);
        const auto end = std::chrono::steady_clock::now();
        frameMs.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        renderMs.push_back(std::chrono::duration<double, std::milli>(end - rendered).count());
        drawCalls.push_back(gl->view.Stats().drawCalls);
        // Tested after the samples are stored, so the deciding frame is counted too.
        if (host.Outcome()) break;
    }
    const int maxDraws = drawCalls.empty() ? 0 : *std::max_element(drawCalls.begin(), drawCalls.end());
    double meanDraws = 0;
    for (int d : drawCalls) meanDraws += d;
    if (!drawCalls.empty()) meanDraws /= static_cast<double>(drawCalls.size());
    std::cout << fmt::format(
        "frames {}  size {}x{}\nframe ms  p50 {:.2f}  p90 {:.2f}  p99 {:.2f}\nrender ms p50 {:.2f}  p90 {:.2f}  p99 {:.2f}\n"
        "draw calls per frame: mean {:.1f}, max {}\npeak memory {} MB\n",
        frameMs.size(), options.screenWidth, options.screenHeight, Percentile(frameMs, 0.5), Percentile(frameMs, 0.9),
        Percentile(frameMs, 0.99), Percentile(renderMs, 0.5), Percentile(renderMs, 0.9), Percentile(renderMs, 0.99),
        meanDraws, maxDraws, PeakResidentKilobytes() / 1024);
    return 0;
}

}  // namespace trailshot
