#include "app/shot_runner.hpp"

#include "app/game_host.hpp"
#include "app/scene_view.hpp"
#include "engine/platform/window.hpp"
#include "engine/render/png_writer.hpp"
#include "engine/util/random.hpp"

#include <cstdlib>
#include <iostream>

namespace trailshot {

int RunShot(const RunOptions& options) {
    // Without a display, draw through EGL with no X server at all.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::GlobalRandom().Seed(options.seed);

    std::string error;
    engine::WindowOptions windowOptions;
    windowOptions.hidden = true;
    windowOptions.width = 64;
    windowOptions.height = 64;
    auto window = engine::Window::Create(windowOptions, error);
    if (!window) {
        std::cerr << "trailshot: shot: no OpenGL context: " << error << "\n";
        return 1;
    }
    SceneView view;
    if (!view.Init(error)) {
        std::cerr << "trailshot: shot: " << error << "\n";
        return 1;
    }

    GameHost host(options, /*headless=*/true, /*realFonts=*/true);
    if (!host.Start(error)) {
        std::cerr << "trailshot: " << error << "\n";
        return 2;
    }
    engine::World& world = host.World();
    while (world.GetTime().GameTime() + engine::kTimeEpsilon < options.at) {
        host.Virtual()->Advance(options.dt);
        host.FeedInput();
        world.Frame();
    }
    engine::Bitmap image;
    if (!view.DrawOffscreen(world, options.screenWidth, options.screenHeight, image)) {
        std::cerr << "trailshot: shot: nothing was drawn\n";
        return 1;
    }
    if (!engine::WritePng(options.out.string(), image.width, image.height, image.rgba, error)) {
        std::cerr << "trailshot: --out " << error << "\n";
        return 2;
    }
    return 0;
}

}  // namespace trailshot
