#pragma once
// One hidden window and renderer shared by a test suite (software GL under
// SDL_VIDEODRIVER=offscreen), plus helpers to render a frame and look at its pixels.

#include "engine/platform/window.hpp"
#include "engine/render/renderer.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace engine::testing {

class GlTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        WindowOptions options;
        options.hidden = true;
        window_ = Window::Create(options, error_);
        if (window_ != nullptr) renderer_ = Renderer::Create(error_);
    }
    static void TearDownTestSuite() {
        renderer_.reset();
        window_.reset();
    }
    void SetUp() override {
        if (window_ == nullptr) GTEST_SKIP() << "no OpenGL context can be created here: " << error_;
        ASSERT_NE(renderer_, nullptr) << error_;
    }

    // Renders offscreen and reads the image back (top row first).
    Bitmap Shot(const FrameDesc& frame, int width = 180, int height = 320) {
        renderer_->RenderOffscreen(frame, width, height);
        Bitmap image;
        EXPECT_TRUE(renderer_->ReadPixels(image));
        return image;
    }

    // Pixel at window coordinates with the origin bottom-left, like the game's screen.
    static glm::vec4 At(const Bitmap& image, int x, int yUp) { return image.Pixel(x, image.height - 1 - yUp); }

    static inline std::unique_ptr<Window> window_;
    static inline std::unique_ptr<Renderer> renderer_;
    static inline std::string error_;
};

// Every channel within `tolerance` (0..1) of the expected colour.
inline ::testing::AssertionResult Near(const glm::vec4& actual, const glm::vec4& expected, float tolerance = 0.06f) {
    for (int i = 0; i < 4; ++i) {
        if (std::abs(actual[i] - expected[i]) > tolerance) {
            return ::testing::AssertionFailure() << "colour (" << actual.r << ", " << actual.g << ", " << actual.b << ", "
                                                 << actual.a << ") is not within " << tolerance << " of (" << expected.r
                                                 << ", " << expected.g << ", " << expected.b << ", " << expected.a << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace engine::testing
