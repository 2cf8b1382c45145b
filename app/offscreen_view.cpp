/*
 * Opens a hidden window for its OpenGL context and then sets up a view. The window comes first
 * because the view draws with its context. If either step fails, one line is printed and what was
 * built is released.
 */
#include "app/offscreen_view.hpp"

#include <iostream>

namespace trailshot {

std::unique_ptr<OffscreenView> OpenOffscreenView(const char* tool) {
    auto out = std::make_unique<OffscreenView>();
    std::string error;
    engine::WindowOptions options;
    options.hidden = true;
    options.offscreenWithoutDisplay = true;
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
