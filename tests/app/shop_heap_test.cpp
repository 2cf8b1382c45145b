// Its own binary: it replaces the global operator new to count heap blocks. With the shop open on
// its gun pictures, warm frames (the game's step and the drawing) must not allocate.

#include "app/game_host.hpp"
#include "app/game_icons.hpp"
#include "app/scene_view.hpp"
#include "engine/platform/window.hpp"
#include "game/run/mng.hpp"
#include "game/run/mng_ui.hpp"

#include "tests/support/heap_counter.hpp"
#include "tests/support/temp_dir.hpp"

#include <gtest/gtest.h>

namespace trailshot {
namespace {

TEST(ShopHeap, WarmFramesOfTheOpenShopDoNotAllocate) {
    engine::WindowOptions options;
    options.hidden = true;
    options.width = 64;
    options.height = 64;
    std::string error;
    auto window = engine::Window::Create(options, error);
    if (!window) GTEST_SKIP() << "no OpenGL context here: " << error;
    SceneView view;
    ASSERT_TRUE(view.Init(error)) << error;
    testsupport::TempDir temp;
    RunOptions run;
    run.level = 3;
    run.dataDir = temp.Path() / "data";
    GameHost host(run, /*headless=*/true, /*realFonts=*/true);
    ASSERT_TRUE(host.Start(error)) << error;
    ASSERT_EQ(DrawGameIcons(view, host), 24);
    engine::World& world = host.World();
    Mng::ins->ui->home->SetActive(false);
    Mng::ins->ui->shop->SetActive(true);
    engine::Bitmap image;
    const auto frame = [&] {
        host.Virtual()->Advance(1.0 / 60);
        world.Frame();
        view.DrawOffscreen(world, 720, 1280, image);
    };
    for (int i = 0; i < 20; ++i) frame();  // uploads, atlases, pools and buffers grow once
    const long before = testsupport::HeapAllocations();
    for (int i = 0; i < 20; ++i) frame();
    EXPECT_EQ(testsupport::HeapAllocations() - before, 0);
}

}  // namespace
}  // namespace trailshot
