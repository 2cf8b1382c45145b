// Soak: a long campaign in one process, played headless by the autoplayer through the game's own flow (home,
// run, finish, end screens, loading, the next home) on one settings store, exactly as
// `trailshot sim --campaign K` plays it. Prints the resident memory after level 1, 100 and the
// last level, the wall time per level and the slowest frame. Memory must stay flat: every level
// reloads the gameplay scene, so whatever a level leaves behind shows as growth per level.
//
// TRAILSHOT_SOAK_LEVELS sets the number of levels (default 1000); the benchmark runs once.

#include "app/autoplay_attach.hpp"
#include "app/campaign.hpp"
#include "app/game_host.hpp"
#include "app/sim_runner.hpp"
#include "engine/util/log.hpp"
#include "engine/util/random.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <malloc.h>
#include <unistd.h>

namespace {

using namespace trailshot;
using Clock = std::chrono::steady_clock;

// Resident memory of this process in MiB, from /proc/self/status.
double ResidentMiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    return 0;
}

// Heap bytes in use, in MiB: steadier than the resident size, which keeps freed pages.
double HeapMiB() { return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0); }

int SoakLevels() {
    const char* text = std::getenv("TRAILSHOT_SOAK_LEVELS");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : 1000;
}

constexpr std::size_t kKeptRecords = 10;

struct Milestone {
    int level;
    double rssMiB;
    double heapMiB;
    double wallSeconds;
};

void BM_CampaignSoak(benchmark::State& state) {
    const int levels = SoakLevels();
    for (auto _ : state) {
        const std::filesystem::path data =
            std::filesystem::temp_directory_path() / ("trailshot-soak-" + std::to_string(::getpid()));
        std::filesystem::remove_all(data);
        RunOptions options;
        options.dataDir = data;
        options.assetsDir = TRAILSHOT_ASSETS_DIR;
        options.campaign = levels;
        options.autoplay = true;
        engine::GlobalRandom().Seed(options.seed);
        int errors = 0;
        engine::LogSink previous = engine::Log::SetSink([&](engine::LogLevel level, std::string_view line) {
            if (level == engine::LogLevel::Error && ++errors <= 5) std::fprintf(stderr, "error: %.*s\n", static_cast<int>(line.size()), line.data());
        });
        {
            GameHost host(options, /*headless=*/true);
            std::string error;
            if (!host.Start(error)) {
                state.SkipWithError(error.c_str());
                engine::Log::SetSink(previous);
                return;
            }
            const std::unique_ptr<autoplay::AutoPlayer> autoplayer = AttachAutoplay(host);
            host.AddFrameWatcher([player = autoplayer.get()](engine::World&) { player->Frame(); });
            // The campaign and the autoplayer keep their last few level records only: what grows
            // is the game's.
            autoplayer->KeepLevels(kKeptRecords);
            const auto campaign = InstallCampaign(host, levels, *autoplayer, kKeptRecords);

            std::vector<Milestone> milestones;
            std::vector<double> levelWall;
            const auto started = Clock::now();
            auto frameStart = Clock::now();
            auto levelStart = frameStart;
            double slowestFrame = 0;
            int slowestAtLevel = 0;
            int played = 0;
            long long frames = 0;
            const std::string outcome = PlayFrames(host, 1e30, -1, frames, [&] {
                const auto now = Clock::now();
                const double frame = std::chrono::duration<double>(now - frameStart).count();
                if (frame > slowestFrame) {
                    slowestFrame = frame;
                    slowestAtLevel = played + 1;
                }
                if (campaign->Played() != played) {
                    played = campaign->Played();
                    levelWall.push_back(std::chrono::duration<double>(now - levelStart).count());
                    levelStart = now;
                    if (played == 1 || played % 100 == 0 || played == levels)
                        milestones.push_back({played, ResidentMiB(), HeapMiB(), std::chrono::duration<double>(now - started).count()});
                }
                frameStart = Clock::now();
            });

            std::printf("\ncampaign soak: %d levels played of %d, outcome %s, %lld frames, %d errors\n", played, levels,
                        outcome.c_str(), frames, errors);
            std::printf("%8s %10s %10s %10s\n", "level", "rss_MiB", "heap_MiB", "wall_s");
            for (const Milestone& m : milestones)
                std::printf("%8d %10.2f %10.2f %10.1f\n", m.level, m.rssMiB, m.heapMiB, m.wallSeconds);
            std::vector<double> sorted = levelWall;
            std::sort(sorted.begin(), sorted.end());
            const auto at = [&](double q) { return sorted.empty() ? 0.0 : sorted[static_cast<std::size_t>(q * (sorted.size() - 1))]; };
            double total = 0;
            for (double w : levelWall) total += w;
            std::printf("wall per level: mean %.3f s, median %.3f s, p90 %.3f s, max %.3f s\n",
                        levelWall.empty() ? 0.0 : total / static_cast<double>(levelWall.size()), at(0.5), at(0.9),
                        sorted.empty() ? 0.0 : sorted.back());
            std::printf("slowest frame: %.1f ms (level %d)\n", slowestFrame * 1000, slowestAtLevel);
            const CampaignTotals& totals = campaign->Totals();
            std::printf("wins %d, retries %d, castles fallen %d, of %d plays\n", totals.wins, totals.retries,
                        totals.castlesFallen, played);

            state.counters["levels"] = played;
            state.counters["errors"] = errors;
            state.counters["slowest_frame_ms"] = slowestFrame * 1000;
            state.counters["level_wall_ms"] = levelWall.empty() ? 0 : 1000 * total / static_cast<double>(levelWall.size());
            if (!milestones.empty()) {
                state.counters["rss_first_MiB"] = milestones.front().rssMiB;
                state.counters["rss_last_MiB"] = milestones.back().rssMiB;
            }
            for (const Milestone& m : milestones)
                if (m.level == 100) state.counters["rss_100_MiB"] = m.rssMiB;
        }
        engine::Log::SetSink(previous);
        std::filesystem::remove_all(data);
    }
}
BENCHMARK(BM_CampaignSoak)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
