// The window's remembered size, position and fullscreen state: kept, read back, and a broken or
// absurd file gives the default window or bounded values, never a failure.

#include "app/window_state.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace trailshot {
namespace {

// Each test works in a folder of its own under the system temp directory, named after the running
// test and removed both before and after it, so a file left by an aborted run is never read as
// saved state. Tests reach the file through WindowStatePath, as the code under test expects.
class WindowStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("trailshot-window-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    // SetUp leaves no folder behind, and an ofstream would fail silently without one, so it is
    // created first.
    void Write(const std::string& text) {
        std::filesystem::create_directories(dir_);
        std::ofstream(WindowStatePath(dir_)) << text;
    }
    std::filesystem::path dir_;
};

TEST_F(WindowStateTest, WhatIsSavedIsReadBack) {
    EXPECT_FALSE(LoadWindowState(WindowStatePath(dir_))) << "no file: the default window";
    engine::WindowState s{120, -40, 600, 1000, true};
    // The folder does not exist yet, so saving has to create it; the negative y must come back
    // unclamped.
    ASSERT_TRUE(SaveWindowState(WindowStatePath(dir_), s));
    const auto back = LoadWindowState(WindowStatePath(dir_));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->x, 120);
    EXPECT_EQ(back->y, -40);
    EXPECT_EQ(back->width, 600);
    EXPECT_EQ(back->height, 1000);
    EXPECT_TRUE(back->fullscreen);
}

TEST_F(WindowStateTest, BrokenOrAbsurdFilesAreBoundedOrIgnored) {
    for (const char* broken : {"not json", "[]", R"({"x": 1, "y": 2})", R"({"x": "a", "y": 2, "width": 3, "height": 4})"}) {
        Write(broken);
        EXPECT_FALSE(LoadWindowState(WindowStatePath(dir_))) << broken;
    }
    // Well-typed but out-of-range numbers are clamped rather than rejected, and the absent
    // fullscreen key reads as false.
    Write(R"({"x": -99999999, "y": 5, "width": 1, "height": 99999999})");
    const auto s = LoadWindowState(WindowStatePath(dir_));
    ASSERT_TRUE(s);
    EXPECT_GE(s->x, -16384);
    EXPECT_GE(s->width, 160);
    EXPECT_LE(s->height, 8192);
    EXPECT_FALSE(s->fullscreen);
}

TEST(WindowIcon, IsABulletOnARoundBadge) {
    const std::vector<std::uint8_t> icon = MakeWindowIcon(64);
    ASSERT_EQ(icon.size(), 64u * 64u * 4u);
    EXPECT_EQ(icon[3], 0) << "the corner is transparent";
    // Four bytes per pixel, rows of 64: row 32, column 32 starts at byte 8320, with alpha at
    // offset 3.
    const std::uint8_t* middle = &icon[(32 * 64 + 32) * 4];
    EXPECT_EQ(middle[3], 255);
    EXPECT_GT(middle[0], middle[2]) << "brass in the middle";
}

}  // namespace
}  // namespace trailshot
