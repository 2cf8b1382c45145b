/*
 * Owns the SDL window, its OpenGL context and a share of SDL's video subsystem, and turns SDL's
 * event queue into window state and game input. Create builds these in order and undoes the
 * finished steps when a later one fails; the destructor releases them in reverse. PollEvents keeps
 * the cached size, focus and minimised flags current and feeds the translator with that size. The
 * windowed geometry is recorded apart from the live size, so State can report where to restore the
 * window even while it is fullscreen.
 */
#include "engine/platform/window.hpp"

#include "engine/util/log.hpp"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>

namespace engine {

namespace {

// SDL's video subsystem is shared by every window; count who uses it.
int videoUsers = 0;

// Counts the caller only on success, so a failed call must not be paired with ReleaseVideo.
bool AcquireVideo(std::string& error) {
    if (videoUsers == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return false;
    }
    ++videoUsers;
    return true;
}

// Call once for each successful AcquireVideo; the last release shuts the subsystem down.
void ReleaseVideo() {
    if (--videoUsers == 0) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace

std::unique_ptr<Window> Window::Create(const WindowOptions& options, std::string& error) {
    // Has to come before AcquireVideo, because SDL reads the variable when video starts. The final
    // 0 keeps a value that is already set.
    if (options.offscreenWithoutDisplay && !HasDisplay()) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (!AcquireVideo(error)) return nullptr;
    // SDL applies these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    const int x = options.x.value_or(static_cast<int>(SDL_WINDOWPOS_CENTERED));
    const int y = options.y.value_or(static_cast<int>(SDL_WINDOWPOS_CENTERED));
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), x, y, options.width, options.height, flags);
    if (window == nullptr) {
        // The error text is read before the cleanup, since further SDL calls may replace it.
        error = std::string("cannot open a window: ") + SDL_GetError();
        ReleaseVideo();
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
        error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        ReleaseVideo();
        return nullptr;
    }
    SDL_GL_MakeCurrent(window, context);
    // epoxy asks the current context for its version, hence the MakeCurrent above. It reports ten
    // times the major plus the minor, so 3.3 is 33.
    if (epoxy_gl_version() < 33) {
        error = "the OpenGL context is older than 3.3";
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
        ReleaseVideo();
        return nullptr;
    }
    // The byte count must match the side exactly, or the surface below would read past the vector:
    // a side of 32 needs 32 * 32 * 4 = 4096 bytes. An icon that does not fit is skipped and the
    // window opens without it.
    if (!options.iconRgba.empty() && options.iconSize > 0 &&
        options.iconRgba.size() == static_cast<std::size_t>(options.iconSize) * static_cast<std::size_t>(options.iconSize) * 4) {
        // The surface borrows the vector's pixels instead of copying them, with a pitch of four
        // bytes per pixel. SDL keeps its own copy of the icon, so the surface can be freed right
        // after it is set.
        SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(options.iconRgba.data()), options.iconSize,
                                                               options.iconSize, 32, options.iconSize * 4, SDL_PIXELFORMAT_RGBA32);
        if (icon != nullptr) {
            SDL_SetWindowIcon(window, icon);
            SDL_FreeSurface(icon);
        }
    }
    // From here the Window owns both handles and the video share, and its destructor does the
    // cleanup.
    std::unique_ptr<Window> result(new Window(window, context));
    // No tearing: adaptive vsync where the driver has it, else plain vsync; a driver that offers
    // neither (Xvfb, software) leaves the pacing to the game's frame limiter.
    result->vsync_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    if (!result->vsync_) {
        SDL_GL_SetSwapInterval(0);
        Log::Debug("window: no vsync ({}); the frame limiter paces the game", SDL_GetError());
    }
    // Comes after construction, which has already recorded the windowed geometry that leaving
    // fullscreen should go back to.
    if (options.fullscreen) result->SetFullscreen(true);
    return result;
}

Window::Window(SDL_Window* window, void* context) : window_(window), context_(context) {
    RefreshSize();
    RememberGeometry();
}

void Window::RememberGeometry() {
    // Minimised and fullscreen geometry must not overwrite the one to restore. The SDL flags are
    // checked as well as fullscreen_, because fullscreen_ changes only after
    // SDL_SetWindowFullscreen has returned.
    if (fullscreen_ || (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0) return;
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
}

WindowState Window::State() const {
    WindowState s = windowed_;
    s.fullscreen = fullscreen_;
    return s;
}

// Reading clears the flag, so one loss of focus is reported once, and several losses between two
// calls count as one.
bool Window::TakeFocusLost() {
    const bool lost = focusLost_;
    focusLost_ = false;
    return lost;
}

bool Window::HasDisplay() {
    if (std::getenv("SDL_VIDEODRIVER")) return true;  // the user chose a driver
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display.
    return (x11 && *x11) || (wayland && *wayland);
}

// SDL returns null while video is not started; that becomes an empty string.
std::string Window::VideoDriver() {
    const char* name = SDL_GetCurrentVideoDriver();
    return name ? name : "";
}

// The context goes before its window, and video last, since both depend on it.
Window::~Window() {
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    SDL_DestroyWindow(window_);
    ReleaseVideo();
}

void Window::RefreshSize() {
    SDL_GetWindowSize(window_, &size_.windowWidth, &size_.windowHeight);
    SDL_GL_GetDrawableSize(window_, &size_.drawableWidth, &size_.drawableHeight);
    // Without a usable drawable size, one window unit is taken as one pixel.
    if (size_.drawableWidth <= 0 || size_.drawableHeight <= 0) {
        size_.drawableWidth = size_.windowWidth;
        size_.drawableHeight = size_.windowHeight;
    }
}

void Window::SetFullscreen(bool on) {
    // Must run before the switch: afterwards the window has the fullscreen geometry and the
    // windowed one is lost.
    if (on) RememberGeometry();
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        // On refusal fullscreen_ and the sizes stay as they were, so the state still matches the
        // screen.
        Log::Debug("window: fullscreen change refused: {}", SDL_GetError());
        return;
    }
    fullscreen_ = on;
    RefreshSize();
}

void Window::PollEvents(Input& input, double now) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
            case SDL_QUIT:
                quitRequested_ = true;
                break;
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_CLOSE: quitRequested_ = true; break;
                    case SDL_WINDOWEVENT_MINIMIZED: minimised_ = true; break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                    case SDL_WINDOWEVENT_SHOWN: minimised_ = false; break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED:
                        RefreshSize();
                        RememberGeometry();
                        break;
                    case SDL_WINDOWEVENT_MOVED: RememberGeometry(); break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        focused_ = false;
                        // Kept apart from focused_, so a loss followed by a regain within one poll
                        // is still seen by TakeFocusLost.
                        focusLost_ = true;
                        input.Reset();  // no finger or key stays down while the window is away
                        break;
                    default: break;
                }
                break;
            default:
                break;
        }
        InputEvent translated;
        // Each event is offered to the translator, which returns false for window and quit events.
        // size_ is already refreshed if this event changed it, so later pointer events in the same
        // drain use the new scale.
        if (translator_.Translate(event, size_, now, translated)) {
            // F11 toggles on the press only, as a release arrives as KeyUp. The key is still
            // pushed to the input afterwards.
            if (translated.type == InputEvent::Type::Key && translated.key == Key::F11) SetFullscreen(!fullscreen_);
            input.Push(translated);
        }
    }
    // Set once after the drain, so the input gets the final size however many resizes came in.
    input.SetScreenSize(size_.drawableWidth, size_.drawableHeight);
}

void Window::Swap() { SDL_GL_SwapWindow(window_); }

}  // namespace engine
