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
        if (window_ == nullptr) GTEST_SKIP() << "no OpenGL context can be created here: " << error;
    }
    std::unique_ptr<Window> window_;
};

TEST_F(WindowTest, OpensPortraitWithACoreContext) {
    EXPECT_EQ(window_->Width(), 450);
    EXPECT_EQ(window_->Height(), 800);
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

}  // namespace
}  // namespace engine
