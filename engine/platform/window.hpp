#pragma once
// The game's one window: portrait, resizable, high-DPI aware, with an OpenGL 3.3 core context.
// Works without a display under SDL_VIDEODRIVER=offscreen (tests, screenshots), or when asked
// to with `WindowOptions::offscreenWithoutDisplay`.

#include "engine/input/input.hpp"
#include "engine/platform/event_translator.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct SDL_Window;

namespace engine {

struct WindowOptions {
    std::string title = "Trailshot";
    int width = 450;   // window units; portrait by default
    int height = 800;
    std::optional<int> x, y;  // desktop position; centred when unset
    bool fullscreen = false;
    bool hidden = false;
    // With no display (and no video driver chosen by the user), draw into memory instead of
    // failing: for tools that only read their frames back.
    bool offscreenWithoutDisplay = false;
    // A square RGBA icon, `iconSize` pixels a side, top row first; none when empty.
    std::vector<std::uint8_t> iconRgba;
    int iconSize = 0;
};

// Where the window stands when it is not fullscreen, and whether it is fullscreen: what a
// launch restores.
struct WindowState {
    int x = 0, y = 0;
    int width = 450, height = 800;
    bool fullscreen = false;
};

class Window {
public:
    // Opens the window and makes its GL context current. On failure returns null and says why in
    // `error`.
    static std::unique_ptr<Window> Create(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Drains SDL's queue: pointer and keys go to `input` stamped with `now` (real seconds), the
    // screen size is kept up to date, F11 toggles fullscreen. Losing focus lets go of the finger
    // and the keys.
    void PollEvents(Input& input, double now = 0);
    void Swap();

    int Width() const { return size_.windowWidth; }            // window units
    int Height() const { return size_.windowHeight; }
    int DrawableWidth() const { return size_.drawableWidth; }  // pixels
    int DrawableHeight() const { return size_.drawableHeight; }

    bool QuitRequested() const { return quitRequested_; }
    bool IsMinimised() const { return minimised_; }
    bool IsFocused() const { return focused_; }  // the window has the keyboard
    bool IsFullscreen() const { return fullscreen_; }
    void SetFullscreen(bool on);
    // True when swaps wait for the display (adaptive or plain vsync); otherwise the game paces
    // its frames itself.
    bool Vsync() const { return vsync_; }
    // True once after the window lost the keyboard focus (the game pauses then).
    bool TakeFocusLost();
    WindowState State() const;
    // The SDL video driver in use ("x11", "wayland", "offscreen", ...).
    static std::string VideoDriver();
    // True when a window can be shown: a desktop display is set, or the user chose a video driver.
    static bool HasDisplay();

private:
    Window(SDL_Window* window, void* context);
    void RefreshSize();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    SurfaceSize size_;
    EventTranslator translator_;
    bool quitRequested_ = false;
    bool minimised_ = false;
    bool focused_ = true;
    bool fullscreen_ = false;
    bool vsync_ = false;
    bool focusLost_ = false;
    WindowState windowed_;  // the last geometry seen while not fullscreen
    void RememberGeometry();
};

}  // namespace engine
