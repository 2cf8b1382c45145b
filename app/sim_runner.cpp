#include "app/sim_runner.hpp"

#include "app/autoplay_attach.hpp"
#include "app/campaign.hpp"
#include "app/game_host.hpp"
#include "app/world_dump.hpp"
#include "app/world_hash.hpp"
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

bool WriteJson(const char* option, const std::string& where, const nlohmann::json& json) {
    const std::string text = engine::DumpJson(json, 2) + "\n";
    if (where == "-") {
        std::cout << text;
        return true;
    }
    std::string writeError;
    if (engine::WriteTextFileAtomic(where, text, &writeError)) return true;
    std::cerr << "trailshot: " << option << " " << where << ": " << writeError << "\n";
    return false;
}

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
    // Collect the error log so the report can carry it; it still reaches stderr.
    int errors = 0;
    std::vector<std::string> errorLines;
    engine::LogSink previous = engine::Log::SetSink({});
    engine::Log::SetSink([&](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Error) {
            ++errors;
            if (errorLines.size() < 100) errorLines.emplace_back(line);
            std::cerr << "error: " << line << "\n";
        }
    });

    GameHost host(options, /*headless=*/true);
    std::string error;
    if (!host.Start(error)) {
        engine::Log::SetSink(previous);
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

    nlohmann::json report = nlohmann::json::object();
    report["frames"] = frames;
    report["sim_seconds"] = world.GetTime().GameTime();
    report["real_seconds"] = world.GetTime().RealtimeSinceStartup();
    report["wall_seconds"] = wall;
    report["outcome"] = outcome;
    report["seed"] = options.seed;
    report["dt"] = options.dt;
    report["scene"] = world.ActiveSceneName();
    if (options.levelFile) report["level_file"] = options.levelFile->string();
    host.FillReport(report);
    if (!host.ScriptError().empty()) report["script_error"] = host.ScriptError();
    if (options.hash) report["hash"] = WorldHash(world, report.value("run", nlohmann::json::object()));
    report["errors"] = errors;
    report["error_lines"] = errorLines;
    engine::Log::SetSink(previous);

    if (options.report && !WriteJson("--report", *options.report, report)) return 2;
    if (options.dumpWorld && !WriteJson("--dump-world", *options.dumpWorld, DumpWorld(world))) return 2;
    if (!host.ScriptError().empty()) {
        std::cerr << "trailshot: " << host.ScriptError() << "\n";
        return 2;
    }
    return 0;
}

}  // namespace trailshot
