#include "app/play_runner.hpp"

#include "app/autoplay_attach.hpp"
#include "app/game_host.hpp"
#include "app/game_icons.hpp"
#include "app/run_report.hpp"
#include "app/scene_view.hpp"
#include "app/window_state.hpp"
#include "content/gameplay_scene.hpp"
#include "engine/input/input_script.hpp"
#include "engine/platform/vibration_devices.hpp"
#include "engine/platform/window.hpp"
#include "engine/util/log.hpp"
#include "engine/util/random.hpp"
#include "engine/util/text_file.hpp"
#include "game/screens/pause_menu.hpp"

#include <fmt/format.h>

#include <chrono>
#include <iostream>
#include <thread>

namespace trailshot {

namespace {

// The loop's own limiter: the game may ask for a frame rate; without one we do not spin faster
// than a phone would draw.
constexpr int kDefaultFrameRate = 60;

// Without a display SDL would fall back to drawing into memory: a window nobody sees, spinning
// at full speed. Say so instead.
constexpr const char* kNoDisplay =
    "trailshot: there is no display to open the game window on (DISPLAY and WAYLAND_DISPLAY are not set).\n"
    "  Run it from a desktop session, under xvfb-run, or use 'trailshot sim' or 'trailshot shot' without a display.\n";

void WaitForNextFrame(engine::Clock& clock, double frameStart, int targetFps) {
    if (targetFps <= 0) targetFps = kDefaultFrameRate;
    const double due = frameStart + 1.0 / targetFps;
    const double left = due - clock.Now();
    if (left > 0.002) clock.Sleep(left - 0.001);
}

}  // namespace

int RunPlay(const RunOptions& given) {
    RunOptions options = given;
    if (!options.seedGiven) options.seed = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    engine::GlobalRandom().Seed(options.seed);
    const auto wallStart = std::chrono::steady_clock::now();
    if (!engine::Window::HasDisplay()) {
        std::cerr << kNoDisplay;
        return 1;
    }
    std::string error;
    engine::WindowOptions windowOptions;
    const std::filesystem::path statePath = WindowStatePath(options.dataDir.value_or(DefaultDataDir()));
    if (const std::optional<engine::WindowState> last = LoadWindowState(statePath)) {
        windowOptions.x = last->x;
        windowOptions.y = last->y;
        windowOptions.width = last->width;
        windowOptions.height = last->height;
        windowOptions.fullscreen = last->fullscreen;
    }
    windowOptions.iconSize = 64;
    windowOptions.iconRgba = MakeWindowIcon(windowOptions.iconSize);
    auto window = engine::Window::Create(windowOptions, error);
    if (!window) {
        std::cerr << "trailshot: cannot open the game window: " << error << "\n";
        return 1;
    }
    if (const std::string driver = engine::Window::VideoDriver(); driver == "offscreen" || driver == "dummy") {
        std::cerr << kNoDisplay;
        return 1;
    }

    // Game controllers rumble for the phone's vibration; without one nothing happens.
    if (std::string why; !engine::StartVibrationDevices(why)) engine::Log::Debug("no game controllers: {}", why);

    RunOptions run = options;
    run.screenWidth = window->DrawableWidth();
    run.screenHeight = window->DrawableHeight();
    std::optional<ErrorCollector> errors;  // for the report
    if (options.report) errors.emplace();
    GameHost host(run, /*headless=*/false, /*realFonts=*/true);
    // Starting up is not play: the clock stands still until the first frame, so the first frame
    // does not jump the game ahead (and a recorded session keeps the game's own timing).
    host.RealClock()->SetPaused(true);
    if (!host.Start(error)) {
        std::cerr << "trailshot: " << error << "\n";
        return 2;
    }
    SceneView view;
    if (!view.Init(error)) {
        std::cerr << "trailshot: " << error << "\n";
        return 1;
    }
    DrawGameIcons(view, host);

    engine::World& world = host.World();
    engine::PausableClock& clock = *host.RealClock();
    // --record: every event the window hands the game, written as a script when the window closes.
    // It counts from the first frame of play (the window opens on the loading screen, which a
    // headless run skips), so the replay's times meet the same moments of the level.
    std::vector<engine::InputEvent> recorded;
    std::optional<double> recordStart;
    if (options.record) world.GetInput().RecordInto(&recorded);
    engine::Ref<PauseMenu> pause;  // found again after every scene load
    long long frames = 0;
    std::string outcome;  // the first end the session reached, as sim names it
    clock.SetPaused(false);
    // F5 hands the finger to the autoplayer and back; while it plays, the mouse is left out and
    // only the keys reach the game.
    std::unique_ptr<autoplay::AutoPlayer> autoplayer = AttachAutoplay(host);
    engine::Input mouse;
    while (!window->QuitRequested()) {
        const double frameStart = clock.Now();
        if (autoplayer->Enabled()) {
            window->PollEvents(mouse, clock.Now());
            world.GetInput().SetScreenSize(mouse.ScreenWidth(), mouse.ScreenHeight());
            mouse.BeginFrame(clock.Now());
            for (const engine::InputEvent& e : mouse.FrameEvents())
                if (e.type == engine::InputEvent::Type::Key || e.type == engine::InputEvent::Type::KeyUp) world.GetInput().Push(e);
        } else {
            window->PollEvents(world.GetInput(), clock.Now());
        }
        autoplayer->Frame();
        if (!pause) pause = world.FindComponent<PauseMenu>();
        if (window->TakeFocusLost() && pause) pause->Show();
        // A minimised window is the phone's app in the background; the services hear of it.
        host.Device().lifecycle.SetPaused(window->IsMinimised());
        host.Device().lifecycle.SetFocused(window->IsFocused());
        if (window->IsMinimised()) {
            clock.SetPaused(true);  // game time and real time since start-up both stand still
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            continue;
        }
        // Paused, the world still runs its frames (the overlay's buttons work) on a stopped clock.
        clock.SetPaused(pause && pause->Shown());
        // Scripted input (--input) and the watchers that follow the game from frame to frame.
        if (!host.FeedInput()) std::cerr << "trailshot: --input: " << host.ScriptError() << " (the script stops here)\n";
        world.Frame();
        ++frames;
        if (options.record && !recordStart && world.ActiveSceneName().starts_with(kGameplayScene))
            recordStart = world.GetTime().RealtimeSinceStartup();
        if (options.report && outcome.empty())
            if (auto reached = host.Outcome()) outcome = *reached;
        if (world.GetInput().KeyDown(engine::Key::F5)) autoplayer->SetEnabled(!autoplayer->Enabled());
        view.Draw(world, window->DrawableWidth(), window->DrawableHeight());
        window->Swap();
        if (pause && pause->quitRequested) break;
        // With vsync the swap has already waited for the display.
        if (!window->Vsync()) WaitForNextFrame(clock, frameStart, world.GetTime().TargetFrameRate());
    }
    SaveWindowState(statePath, window->State());
    int exitCode = 0;
    if (options.record) {
        world.GetInput().RecordInto(nullptr);
        const double start = recordStart.value_or(world.GetTime().RealtimeSinceStartup());
        std::erase_if(recorded, [start](const engine::InputEvent& e) { return e.t < start; });  // the loading screen's
        const std::string script = engine::InputScriptText(recorded, start, window->DrawableWidth(),
                                                           window->DrawableHeight(), kScriptScreenWidth, kScriptScreenHeight);
        if (engine::WriteTextFileAtomic(*options.record, script, &error)) {
            // The random numbers belong to the session: the replay needs its seed.
            std::cerr << fmt::format("trailshot: recorded {} input events; replay them with: trailshot sim --seed {} --input {}\n",
                                     recorded.size(), options.seed, options.record->string());
        } else {
            std::cerr << "trailshot: --record " << options.record->string() << ": " << error << "\n";
            exitCode = 1;
        }
    }
    if (options.report) {
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        const nlohmann::json report =
            BuildRunReport(host, {frames, wall, outcome.empty() ? "quit" : outcome, errors->Count(), errors->Lines()});
        if (!WriteReportJson("--session-report", *options.report, report)) exitCode = 1;
    }
    return exitCode;
}

}  // namespace trailshot
