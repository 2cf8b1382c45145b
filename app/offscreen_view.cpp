#include "app/offscreen_view.hpp"

#include <cstdlib>
#include <iostream>

namespace trailshot {

std::unique_ptr<OffscreenView> OpenOffscreenView(const char* tool) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    auto out = std::make_unique<OffscreenView>();
    std::string error;
    engine::WindowOptions options;
    options.hidden = true;
    options.width = 64;  // frames are drawn into their own framebuffer of the asked size
    options.height = 64;
    out->window = engine::Window::Create(options, error);
    if (!out->window) {
        std::cerr << "trailshot: " << tool << ": no OpenGL context: " << error << "\n";
        return nullptr;
    }
    if (!out->view.Init(error)) {
        std::cerr << "trailshot: " << tool << ": " << error << "\n";
        return nullptr;
    }
    return out;
}

}  // namespace trailshot
