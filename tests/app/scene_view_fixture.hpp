#pragma once
// One hidden window and the game's scene view shared by a test suite (software GL under
// SDL_VIDEODRIVER=offscreen): what `trailshot shot` draws with. Tests skip without a context.

#include "app/scene_view.hpp"
#include "engine/platform/window.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace trailshot::testing {

class SceneViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        engine::WindowOptions options;
        options.hidden = true;
        options.width = 64;
        options.height = 64;
        window_ = engine::Window::Create(options, error_);
        if (window_) {
            view_ = std::make_unique<SceneView>();
            if (!view_->Init(error_)) view_.reset();
        }
    }
    static void TearDownTestSuite() {
        view_.reset();
        window_.reset();
    }
    void SetUp() override {
        if (!window_ || !view_) GTEST_SKIP() << "no OpenGL context here: " << error_;
    }

    static inline std::unique_ptr<engine::Window> window_;
    static inline std::unique_ptr<SceneView> view_;
    static inline std::string error_;
};

}  // namespace trailshot::testing
