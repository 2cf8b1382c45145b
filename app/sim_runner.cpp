#include "app/sim_runner.hpp"

#include "app/autoplay_attach.hpp"
#include "app/campaign.hpp"
#include "app/game_host.hpp"
#include "app/world_dump.hpp"
#include "app/run_report.hpp"
#include "engine/util/json_writer.hpp"
#include "engine/util/log.hpp"
#include "engine/util/random.hpp"
#include "engine/util/text_file.hpp"

#include <chrono>
#include <iostream>

namespace trailshot {

namespace {

// Default length of a run when neither --frames nor --seconds is given.
constexpr double kDefaultSeconds = 60;
// ... and of an autoplayed one: long enough for any level and its end screens.
constexpr double kAutoplaySeconds = 300;

}  // namespace

std::string PlayFrames(GameHost& host, double limitSeconds, long long limitFrames, long long& frames,
                       const std::function<void()>& afterFrame) {
    engine::World& world = host.World();
    engine::VirtualClock& clock = *host.Virtual();
    for (;;) {
        if (limitFrames >= 0 && frames >= limitFrames) return "timeout";
        if (world.GetTime().GameTime() + engine::kTimeEpsilon >= limitSeconds) return "timeout";
        clock.Advance(host.Options().dt);
        if (!host.FeedInput()) return "script_error";
        world.Frame();
        ++frames;
        if (afterFrame) afterFrame();
        if (auto reached = host.Outcome()) return *reached;
    }
}

int RunSim(const RunOptions& options) {
    const auto wallStart = std::chrono::steady_clock::now();
    engine::GlobalRandom().Seed(options.seed);
    auto errors = std::make_unique<ErrorCollector>();  // the report carries the error log

    GameHost host(options, /*headless=*/true);
    std::string error;
    if (!host.Start(error)) {
        errors.reset();
        std::cerr << "trailshot: " << error << "\n";
        return 2;
    }

    // The autoplayer looks and moves its finger just before each frame's input is applied.
    std::unique_ptr<autoplay::AutoPlayer> autoplayer;
    if (options.autoplay) {
        autoplayer = AttachAutoplay(host);
        host.AddFrameWatcher([player = autoplayer.get()](engine::World&) { player->Frame(); });
    }
    // A campaign runs until its levels are played (each level has its own time limit); the
    // autoplayer plays them, letting the campaign spend on each home screen first.
    if (options.campaign && autoplayer) InstallCampaign(host, *options.campaign, *autoplayer);

    engine::World& world = host.World();
    const double limitSeconds = options.seconds.value_or(options.frames || options.campaign ? 1e30
                                                         : options.autoplay                 ? kAutoplaySeconds
                                                                                            : kDefaultSeconds);
    const long long limitFrames = options.frames.value_or(-1);
    long long frames = 0;
    // --frames 0 inspects the level as built: the start steps run, no time passes.
    if (limitFrames == 0) world.StartPending();
    const std::string outcome = PlayFrames(host, limitSeconds, limitFrames, frames);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

    const nlohmann::json report = BuildRunReport(host, {frames, wall, outcome, errors->Count(), errors->Lines()});
    errors.reset();

    if (options.report && !WriteReportJson("--report", *options.report, report)) return 2;
    if (options.dumpWorld && !WriteReportJson("--dump-world", *options.dumpWorld, DumpWorld(world))) return 2;
    if (!host.ScriptError().empty()) {
        std::cerr << "trailshot: " << host.ScriptError() << "\n";
        return 2;
    }
    return 0;
}

}  // namespace trailshot
