/*
 * Renders one still of the game: plays a headless host on the virtual clock up to the wanted game
 * time, draws that world offscreen and writes it as PNG. A missing view or an empty drawing exits
 * with 1, a failed start or write with 2.
 */
#include "app/shot_runner.hpp"

#include "app/game_host.hpp"
#include "app/game_icons.hpp"
#include "app/offscreen_view.hpp"
#include "engine/render/png_writer.hpp"
#include "engine/util/random.hpp"

#include <iostream>

namespace trailshot {

int RunShot(const RunOptions& options) {
    auto gl = OpenOffscreenView("shot");
    if (!gl) return 1;
    // Seeded before the host starts, so random draws made while starting follow the seed too.
    engine::GlobalRandom().Seed(options.seed);
    std::string error;

    GameHost host(options, /*headless=*/true, /*realFonts=*/true);
    if (!host.Start(error)) {
        std::cerr << "trailshot: " << error << "\n";
        return 2;
    }
    DrawGameIcons(gl->view, host);
    engine::World& world = host.World();
    // The epsilon keeps rounding in the summed steps from adding a frame. With `at` 0 no frame is
    // played.
    while (world.GetTime().GameTime() + engine::kTimeEpsilon < options.at) {
        host.Virtual()->Advance(options.dt);
        host.FeedInput();
        world.Frame();
    }
    engine::Bitmap image;
    if (!gl->view.DrawOffscreen(world, options.screenWidth, options.screenHeight, image)) {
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
