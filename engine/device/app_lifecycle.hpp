#pragma once
// The application's pause and focus, as the platform reports them (a minimised window, another
// window taking the keyboard, a phone's home button). Services that care subscribe; the window
// loop, a test or a headless script reports the changes, always between frames on the main thread.

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class AppLifecycle {
public:
    using PauseListener = std::function<void(bool paused)>;
    using FocusListener = std::function<void(bool focused)>;
    using Token = std::uint32_t;

    Token OnPause(PauseListener listener);
    Token OnFocus(FocusListener listener);
    void Unsubscribe(Token token);

    // Each reports only changes: pausing twice tells the listeners once.
    void SetPaused(bool paused);
    void SetFocused(bool focused);
    bool Paused() const { return paused_; }
    bool Focused() const { return focused_; }

private:
    struct Entry {
        Token token = 0;
        PauseListener pause;
        FocusListener focus;
    };
    std::vector<Entry> listeners_;
    Token next_ = 1;
    bool paused_ = false;
    bool focused_ = true;
};

}  // namespace engine
