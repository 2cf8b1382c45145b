#pragma once
// A hidden window whose OpenGL context draws offscreen frames, and the view that draws into it:
// what the tools that take pictures need. Without a display it uses SDL's offscreen driver
// (EGL, no X server).

#include "app/scene_view.hpp"
#include "engine/platform/window.hpp"

#include <memory>
#include <string>

namespace trailshot {

struct OffscreenView {
    std::unique_ptr<engine::Window> window;
    SceneView view;
};

// Null after printing one line "trailshot: <tool>: ..." when there is no OpenGL context.
std::unique_ptr<OffscreenView> OpenOffscreenView(const char* tool);

}  // namespace trailshot
