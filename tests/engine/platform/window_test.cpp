/*
 * Opens real but hidden windows and checks their size, their state and how SDL events reach Input
 * through PollEvents. Tests push events into SDL's own queue, call PollEvents to drain it, and
 * then read either the window's flags or the Input. Pointer presses show up after
 * Input::BeginFrame, so that call has to follow PollEvents.
 */
#include "engine/platform/window.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

namespace engine {
namespace {

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        WindowOptions options;
        options.hidden = true;
        std::string error;
        window_ = Window::Create(options, error);
        // Skipping inside SetUp keeps the test body from running, so the tests can use window_
        // without a null check.
        if (window_ == nullptr) GTEST_SKIP() << "no OpenGL context can be created here: " << error;
    }
    std::unique_ptr<Window> window_;
};

TEST_F(WindowTest, OpensPortraitWithACoreContext) {
    EXPECT_EQ(window_->Width(), 450);
    EXPECT_EQ(window_->Height(), 800);
    // On a high-DPI display the drawable has more pixels than the window has units, so the bound
    // is a minimum.
    EXPECT_GE(window_->DrawableWidth(), 450);
    EXPECT_GE(window_->DrawableHeight(), 800);
    EXPECT_FALSE(window_->QuitRequested());
    EXPECT_FALSE(window_->IsMinimised());
}

TEST_F(WindowTest, PollEventsFeedsTheOneFingerAndTheScreenSize) {
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 0;
    down.button.y = 0;
    ASSERT_EQ(SDL_PushEvent(&down), 1);
    Input input;
    window_->PollEvents(input, 2.0);
    input.BeginFrame(2.0);
    EXPECT_TRUE(input.PointerPressedThisFrame());
    // Window y = 0 is the top edge, which is the drawable height once the origin moves to the
    // bottom left.
    EXPECT_EQ(input.PointerPosition(), glm::vec2(0, static_cast<float>(window_->DrawableHeight())));
    EXPECT_EQ(input.ScreenWidth(), window_->DrawableWidth());
    EXPECT_EQ(input.ScreenHeight(), window_->DrawableHeight());
}

TEST_F(WindowTest, QuitEventIsRemembered) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    Input input;
    window_->PollEvents(input);
    EXPECT_TRUE(window_->QuitRequested());
}

// Losing the keyboard focus is reported once (the game pauses on it) and lets go of the finger
// and of held keys, so nothing stays pressed while the player is away.
TEST_F(WindowTest, LosingFocusIsReportedOnceAndLetsGo) {
    Input input;
    InputEvent key;
    key.type = InputEvent::Type::Key;
    key.key = Key::Right;
    // The key goes straight into Input, and BeginFrame then makes it held; this sets up the state
    // that the focus loss must clear.
    input.Push(key);
    input.BeginFrame(0);
    ASSERT_TRUE(input.KeyHeld(Key::Right));
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // SDL window events carry a window id; this one is taken from the window whose GL context is
    // current.
    lost.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    ASSERT_EQ(SDL_PushEvent(&lost), 1);
    window_->PollEvents(input, 1.0);
    // The release already shows after PollEvents, with no further BeginFrame.
    EXPECT_FALSE(input.KeyHeld(Key::Right));
    // Reading the flag also clears it, so the second call returns false.
    EXPECT_TRUE(window_->TakeFocusLost());
    EXPECT_FALSE(window_->TakeFocusLost()) << "once";
}

TEST_F(WindowTest, StateIsTheWindowedGeometry) {
    const WindowState s = window_->State();
    EXPECT_EQ(s.width, 450);
    EXPECT_EQ(s.height, 800);
    EXPECT_FALSE(s.fullscreen);
}

// Uses no fixture, since it needs its own options, and so repeats the skip for machines without a
// context.
TEST(WindowOptionsTest, SizePositionAndIconAreTaken) {
    WindowOptions options;
    options.hidden = true;
    options.width = 300;
    options.height = 500;
    options.x = 40;
    options.y = 60;
    options.iconSize = 2;
    // A 2 by 2 icon at four bytes per pixel takes 16 bytes, here opaque white.
    options.iconRgba.assign(16, 255);
    std::string error;
    auto window = Window::Create(options, error);
    if (!window) GTEST_SKIP() << error;
    EXPECT_EQ(window->Width(), 300);
    EXPECT_EQ(window->Height(), 500);
    EXPECT_EQ(window->State().width, 300);
}

}  // namespace
}  // namespace engine
