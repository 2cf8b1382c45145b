// The game as a player sees it: the same host and drawing as `trailshot shot`, rendered offscreen
// with software GL. Pixel checks look at small regions with wide tolerances, never exact bytes.

#include "app/game_host.hpp"
#include "app/scene_view.hpp"
#include "engine/core/camera.hpp"
#include "engine/platform/window.hpp"
#include "engine/render/camera_math.hpp"
#include "engine/render/png_writer.hpp"
#include "engine/render/ui_canvas.hpp"
#include "engine/settings/settings_store.hpp"
#include "engine/util/random.hpp"
#include "engine/view/view_system.hpp"
#include "game/finish/tower.hpp"
#include "game/run/mng.hpp"
#include "game/run/mng_logic.hpp"
#include "game/run/mng_ui.hpp"
#include "game/run/player.hpp"

#include "tests/app/scene_view_fixture.hpp"
#include "tests/app/trailshot_command.hpp"
#include "tests/support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace trailshot {
namespace {

struct Rgb {
    int r, g, b;
};

class GameLook : public testing::SceneViewTest {
protected:
    RunOptions Options(int level, bool touch, int width = 720, int height = 1280) const {
        RunOptions o;
        o.level = level;
        o.dataDir = dir_ / "data";
        o.firstTouch = touch;
        o.screenWidth = width;
        o.screenHeight = height;
        return o;
    }

    // Runs the game on the virtual clock to `at` seconds, as `trailshot shot` does.
    std::unique_ptr<GameHost> RunTo(const RunOptions& options, double at) {
        engine::GlobalRandom().Seed(options.seed);
        auto host = std::make_unique<GameHost>(options, /*headless=*/true, /*realFonts=*/true);
        std::string error;
        EXPECT_TRUE(host->Start(error)) << error;
        engine::World& world = host->World();
        while (world.GetTime().GameTime() + engine::kTimeEpsilon < at) {
            host->Virtual()->Advance(options.dt);
            host->FeedInput();
            world.Frame();
        }
        return host;
    }

    engine::Bitmap Draw(GameHost& host) {
        engine::Bitmap image;
        EXPECT_TRUE(view_->DrawOffscreen(host.World(), host.Options().screenWidth, host.Options().screenHeight, image));
        return image;
    }

    // Share of the pixels in the box (top-left origin, like the PNG) that pass `test`.
    static double Share(const engine::Bitmap& image, int x0, int y0, int x1, int y1, const std::function<bool(Rgb)>& test) {
        int hits = 0, all = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const std::uint8_t* p = &image.rgba[static_cast<std::size_t>((y * image.width + x) * 4)];
                hits += test({p[0], p[1], p[2]}) ? 1 : 0;
                ++all;
            }
        return all ? static_cast<double>(hits) / all : 0;
    }

    // The castle as the finish shows it: the home screen hidden, the camera off the runner,
    // `distance` m from the castle toward the finish and `height` m up; returns the camera.
    static engine::Object& FinishView(engine::World& world, const Tower& castle, float distance, float height) {
        Mng::ins->ui->home->SetActive(false);
        engine::Object& camera = engine::Camera::Main(world)->GetObject();
        camera.GetComponent<FollowCamera>()->SetEnabled(false);
        const engine::Vec3 base = castle.GetObject().Position();
        engine::Vec3 toFinish = Mng::ins->logic->finish->Position() - base;
        toFinish.y = 0;
        camera.SetPosition(base + glm::normalize(toFinish) * distance + engine::Vec3(0, height, 0));
        return camera;
    }

    static bool RoadGrey(Rgb c) {
        return c.r > 70 && c.r < 190 && std::abs(c.r - c.g) < 25 && c.b - c.r > -5 && c.b - c.r < 40;
    }
    static bool RunnerBlue(Rgb c) { return c.b > 150 && c.b - c.r > 80 && c.g < 190; }
    static bool Brass(Rgb c) { return c.r > 150 && c.g > 110 && c.b < 110 && c.r - c.b > 80; }

    static int Distinct(const engine::Bitmap& image) {
        std::array<bool, 4096> seen{};
        int count = 0;
        for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
            const int key = (image.rgba[i] >> 4) << 8 | (image.rgba[i + 1] >> 4) << 4 | (image.rgba[i + 2] >> 4);
            if (!seen[static_cast<std::size_t>(key)]) {
                seen[static_cast<std::size_t>(key)] = true;
                ++count;
            }
        }
        return count;
    }

    testsupport::TempDir temp_;
    const std::filesystem::path dir_ = temp_.Path();
};

TEST_F(GameLook, HomeMomentOfLevelOneShowsTheRoadAndTheRunner) {
    auto host = RunTo(Options(1, false), 0.5);
    const engine::Bitmap image = Draw(*host);
    ASSERT_EQ(image.width, 720);
    ASSERT_EQ(image.height, 1280);
    EXPECT_GT(Distinct(image), 60) << "a picture, not a blank or flat frame";
    // The camera looks down the road from behind the runner: road under and around it...
    EXPECT_GT(Share(image, 120, 1120, 260, 1200, RoadGrey), 0.5);
    EXPECT_GT(Share(image, 400, 700, 480, 780, RoadGrey), 0.5);
    // ...the runner's blue shirt just below the middle, and sky and water beside the road.
    EXPECT_GT(Share(image, 270, 910, 330, 960, RunnerBlue), 0.3);
    EXPECT_GT(Share(image, 0, 0, 720, 200, [](Rgb c) { return c.b > 200 && c.b > c.r; }), 0.9) << "sky";
    EXPECT_GT(Share(image, 640, 600, 720, 700, [](Rgb c) { return c.b > 180 && c.b - c.r > 60; }), 0.8) << "water";
}

TEST_F(GameLook, MidRunTheRunnerPullsItsBrassChainDownTheRoad) {
    auto host = RunTo(Options(1, true), 5);
    const engine::Bitmap image = Draw(*host);
    ASSERT_EQ(image.width, 720);
    ASSERT_EQ(image.height, 1280);
    EXPECT_GT(Distinct(image), 60);
    EXPECT_GT(Share(image, 120, 1120, 240, 1200, RoadGrey), 0.4);
    EXPECT_GT(Share(image, 270, 910, 330, 960, RunnerBlue), 0.3);
    EXPECT_GT(Share(image, 240, 1000, 360, 1280, Brass), 0.03) << "the chain trails behind the runner";
    EXPECT_LE(view_->Stats().drawCalls, 150);
}

// The castle of level 1 after an earlier level's attack, seen from where the finish camera
// stands: it burns, its broken parts lean and topple, and its name and hp float above it.
TEST_F(GameLook, ADamagedCastleBurnsUnderItsNameAndHp) {
    RunOptions options = Options(1, false);
    {
        auto store = engine::SettingsStore::Open(*options.dataDir);
        store->SetString("IndexTower", "0");
        const int hp[] = {0, 1250, 450, 1150};
        for (int i = 0; i < 4; ++i) store->SetInt("HpLast" + std::to_string(i), hp[i]);
        store->SetInt("HpAttackLast", 5000 - (1250 + 450 + 1150));
        store->SetInt("QuardsDie0", 1);
    }
    auto host = RunTo(options, 0.5);
    engine::World& world = host->World();
    ASSERT_TRUE(Mng::ins && Mng::ins->logic && Mng::ins->logic->tower);
    const Tower& castle = *Mng::ins->logic->tower;
    EXPECT_EQ(castle.hpText->text, "2.85k/5k");
    engine::Object& camera = FinishView(world, castle, 42, 9);
    camera.LookAt(castle.GetObject().Position() + engine::Vec3(0, 9, 0));
    for (int i = 0; i < 30; ++i) {  // the flames get going
        host->Virtual()->Advance(options.dt);
        world.Frame();
    }
    const engine::Bitmap image = Draw(*host);
    const std::string path = (std::filesystem::temp_directory_path() / "trailshot_castle_damaged.png").string();
    std::string error;
    EXPECT_TRUE(engine::WritePng(path, image.width, image.height, image.rgba, error)) << error;
    std::printf("saved %s\n", path.c_str());
    EXPECT_GT(Distinct(image), 60);
    // Flames: bright orange over the castle's middle.
    EXPECT_GT(Share(image, 80, 300, 640, 900, [](Rgb c) { return c.r > 200 && c.g > 70 && c.g < 190 && c.b < 90; }), 0.002)
        << "the castle burns";
    // The name and hp are white letters over the sky above the castle.
    EXPECT_GT(Share(image, 160, 120, 560, 420, [](Rgb c) { return c.r > 235 && c.g > 235 && c.b > 235; }), 0.003)
        << "name and hp drawn";
}

// The rows of the picture where `a` and `b` differ (top-left origin), as [first, last]; {-1, -1}
// when they are alike.
std::array<int, 2> RowsThatDiffer(const engine::Bitmap& a, const engine::Bitmap& b) {
    std::array<int, 2> rows{-1, -1};
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const std::size_t i = static_cast<std::size_t>((y * a.width + x) * 4);
            const bool differs = std::abs(a.rgba[i] - b.rgba[i]) + std::abs(a.rgba[i + 1] - b.rgba[i + 1]) +
                                     std::abs(a.rgba[i + 2] - b.rgba[i + 2]) > 60;
            if (!differs) continue;
            if (rows[0] < 0) rows[0] = y;
            rows[1] = y;
            break;
        }
    return rows;
}

// The castle's name, its hp and the hp bar, seen from every distance the finish camera stands
// at (75 m on the weapon select, 62 and 55 m once a gun is loaded) in the phone window and in one
// a quarter of its size: each is drawn on rows of its own, a clear gap apart, the texts tall
// enough to read and rimmed dark over the sky.
TEST_F(GameLook, TheCastlesNameHpAndBarReadApartFromEveryFinishDistance) {
    struct View {
        int width, height;
        float distance;
    };
    const View views[] = {{720, 1280, 75}, {720, 1280, 62}, {720, 1280, 55}, {360, 640, 75}, {360, 640, 55}};
    for (const View& v : views) {
        SCOPED_TRACE(std::to_string(v.width) + "x" + std::to_string(v.height) + " at " + std::to_string(static_cast<int>(v.distance)) + " m");
        RunOptions options = Options(1, false, v.width, v.height);
        auto host = RunTo(options, 0.5);
        engine::World& world = host->World();
        ASSERT_TRUE(Mng::ins && Mng::ins->logic && Mng::ins->logic->tower);
        Tower& castle = *Mng::ins->logic->tower;
        // Where the finish camera stands: on the road behind the finish, 8 m up, pitched 10 down.
        engine::Object& camera = FinishView(world, castle, v.distance, 8);
        const engine::Vec3 to = castle.GetObject().Position() - camera.Position();
        camera.SetEulerAngles({10, std::atan2(to.x, to.z) * engine::kRadToDeg, 0});
        host->Virtual()->Advance(options.dt);
        world.Frame();

        engine::Object& name = castle.nameText->GetObject();
        engine::Object& hp = castle.hpText->GetObject();
        engine::Object& bar = *castle.fillHp->Parent();
        const auto drawn = [&](bool showName, bool showHp, bool showBar) {
            name.SetActive(showName);
            hp.SetActive(showHp);
            bar.SetActive(showBar);
            return Draw(*host);
        };
        const engine::Bitmap board = drawn(true, true, true);
        const engine::Bitmap bare = drawn(false, false, true);
        const std::array<int, 2> nameRows = RowsThatDiffer(drawn(true, false, true), bare);
        const std::array<int, 2> hpRows = RowsThatDiffer(drawn(false, true, true), bare);
        const std::array<int, 2> barRows = RowsThatDiffer(drawn(false, false, false), bare);
        ASSERT_GE(nameRows[0], 0) << "the name is drawn on screen";
        ASSERT_GE(hpRows[0], 0) << "the hp is drawn on screen";
        ASSERT_GE(barRows[0], 0) << "the bar is drawn on screen";
        // Each on rows of its own, a few pixels apart, the name on top.
        const int gap = std::max(2, v.height / 400);
        std::array<std::array<int, 2>, 3> stack{nameRows, hpRows, barRows};
        std::sort(stack.begin(), stack.end());
        EXPECT_EQ(stack[0], nameRows) << "the name on top";
        for (int i = 0; i < 2; ++i)
            EXPECT_GE(stack[i + 1][0] - stack[i][1], gap) << "rows " << stack[i][0] << "-" << stack[i][1] << " and "
                                                          << stack[i + 1][0] << "-" << stack[i + 1][1] << " stand clear";
        const int readable = 11;  // rows of letters and rim: the hp's digits about 8 px tall
        EXPECT_GE(hpRows[1] - hpRows[0] + 1, readable) << "the hp is big enough to read";
        EXPECT_GE(nameRows[1] - nameRows[0] + 1, readable) << "the name is big enough to read";
        // Over the sky the letters have their dark rim.
        EXPECT_GT(Share(board, 0, nameRows[0], v.width, nameRows[1] + 1, [](Rgb c) { return c.r < 70 && c.g < 70 && c.b < 100; }), 0.002)
            << "a dark rim round the name";
        if (v.width == 720 && v.distance == 62) {
            const std::string path = (std::filesystem::temp_directory_path() / "trailshot_castle_board.png").string();
            std::string error;
            EXPECT_TRUE(engine::WritePng(path, board.width, board.height, board.rgba, error)) << error;
            std::printf("saved %s\n", path.c_str());
        }
    }
}

// Every drawn screen item must land inside the window, whatever its shape.
TEST_F(GameLook, ResizingKeepsTheScreenUiInsideTheWindow) {
    const std::array<std::array<int, 2>, 4> sizes{{{450, 800}, {720, 1280}, {1080, 1920}, {800, 600}}};
    for (const auto& [width, height] : sizes) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        for (bool touch : {false, true}) {
            auto host = RunTo(Options(1, touch, width, height), touch ? 2.0 : 0.5);
            engine::FrameDesc frame;
            host->World().GetSystem<engine::ViewSystem>()->BuildFrame(host->World(), frame, width, height);
            const engine::UiCanvas canvas(width, height);
            int checked = 0;
            for (const engine::UiItem& item : frame.ui) {
                if (item.kind != engine::UiKind::Quad && item.kind != engine::UiKind::Text) continue;
                if (item.color.a < 0.01f) continue;  // invisible touch areas and faded groups
                if (item.kind == engine::UiKind::Text && item.text.empty()) continue;
                const glm::vec2 low = canvas.ToScreen(item.center - item.size * 0.5f);
                const glm::vec2 high = canvas.ToScreen(item.center + item.size * 0.5f);
                const bool fullScreen = high.x - low.x >= width - 1 && high.y - low.y >= height - 1;
                if (fullScreen) continue;  // backdrops cover the window by design
                const float slack = 2;
                EXPECT_GE(low.x, -slack) << item.text;
                EXPECT_GE(low.y, -slack) << item.text;
                EXPECT_LE(high.x, width + slack) << item.text;
                EXPECT_LE(high.y, height + slack) << item.text;
                ++checked;
            }
            EXPECT_GT(checked, 1) << "the screen shows some UI";
        }
    }
}

// A gate's number and the runner's power are drawn where they stand, light letters with a dark
// rim, readable in the phone-sized window and in a window a quarter of its area.
TEST_F(GameLook, WorldNumbersAreDrawnOverTheirElementsAtEverySize) {
    const std::array<std::array<int, 2>, 2> sizes{{{720, 1280}, {360, 640}}};
    for (const auto& [width, height] : sizes) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        auto host = RunTo(Options(1, true, width, height), 2.0);
        engine::FrameDesc frame;
        host->World().GetSystem<engine::ViewSystem>()->BuildFrame(host->World(), frame, width, height);
        const engine::Bitmap image = Draw(*host);
        int checked = 0;
        for (const engine::WorldText& text : frame.worldTexts) {
            if (text.text != "+20" && text.text != "-10" && text.text != "100") continue;
            const glm::vec4 at = engine::WorldToScreen(frame.camera, text.position, width, height);
            ASSERT_GT(at.w, 0) << text.text << " is in front of the camera";
            const int x = static_cast<int>(at.x), y = height - static_cast<int>(at.y);  // top-left origin
            const int r = height / 80;  // a box a little smaller than the line
            ASSERT_TRUE(x - r >= 0 && x + r < width && y - r >= 0 && y + r < height) << text.text << " is on screen";
            const auto light = [](Rgb c) { return c.r > 200 && c.g > 180; };
            const auto dark = [](Rgb c) { return c.r < 60 && c.g < 60 && c.b < 90; };
            EXPECT_GT(Share(image, x - 3 * r, y - r, x + 3 * r, y + r, light), 0.08) << text.text << " letters";
            EXPECT_GT(Share(image, x - 3 * r, y - r, x + 3 * r, y + r, dark), 0.04) << text.text << " rim";
            ++checked;
        }
        EXPECT_EQ(checked, 3) << "both gates and the runner's power";
    }
}

// --- The command itself ---

struct PngSize {
    int width = 0, height = 0;
};

PngSize ReadPngSize(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::array<unsigned char, 24> head{};
    in.read(reinterpret_cast<char*>(head.data()), head.size());
    if (!in || head[1] != 'P' || head[2] != 'N' || head[3] != 'G') return {};
    auto be = [&](int at) { return head[at] << 24 | head[at + 1] << 16 | head[at + 2] << 8 | head[at + 3]; };
    return {be(16), be(20)};
}

class ShotCommand : public ::testing::Test {
protected:
    // The shot command's exit code; the child draws with Mesa (Launch::gl).
    int Shot(const std::string& args, const std::string& prefix = "") const {
        return trailshot::testing::Trailshot("shot " + args + " --data-dir " + (dir_ / "data").string(), {.gl = true, .prefix = prefix})
            .exitCode;
    }
    testsupport::TempDir temp_;
    const std::filesystem::path dir_ = temp_.Path();
};

TEST_F(ShotCommand, WritesAPngOfTheAskedSize) {
    const auto out = dir_ / "home.png";
    ASSERT_EQ(Shot("--level 1 --at 0.5 --size 360x640 --out " + out.string()), 0);
    const PngSize size = ReadPngSize(out);
    EXPECT_EQ(size.width, 360);
    EXPECT_EQ(size.height, 640);
}

// With no display and no driver chosen, the window layer falls back to drawing into memory.
TEST_F(ShotCommand, WorksWithNoDisplayAtAll) {
    const auto out = dir_ / "headless.png";
    ASSERT_EQ(Shot("--level 1 --at 0.5 --size 180x320 --out " + out.string(), "env -u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY "), 0);
    const PngSize size = ReadPngSize(out);
    EXPECT_EQ(size.width, 180);
    EXPECT_EQ(size.height, 320);
}

TEST_F(ShotCommand, WorksUnderXvfbToo) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    const auto out = dir_ / "xvfb.png";
    // Under an X server the offscreen driver must not be forced.
    const int code =
        Shot("--level 1 --at 0.5 --size 180x320 --out " + out.string(), "env -u SDL_VIDEODRIVER LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a ");
    if (code == 1 && !std::filesystem::exists(out)) GTEST_SKIP() << "Xvfb gave no OpenGL context here";
    ASSERT_EQ(code, 0);
    const PngSize size = ReadPngSize(out);
    EXPECT_EQ(size.width, 180);
    EXPECT_EQ(size.height, 320);
}

}  // namespace
}  // namespace trailshot
