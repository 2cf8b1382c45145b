/*
 * Keeps pause and focus listeners in one list and tells them when either state flips. Each entry
 * fills just one of its two callbacks, so both setters walk the same list and skip entries meant
 * for the other.
 */
#include "engine/device/app_lifecycle.hpp"

#include <algorithm>

namespace engine {

AppLifecycle::Token AppLifecycle::OnPause(PauseListener listener) {
    listeners_.push_back({next_, std::move(listener), {}});
    return next_++;
}

AppLifecycle::Token AppLifecycle::OnFocus(FocusListener listener) {
    listeners_.push_back({next_, {}, std::move(listener)});
    return next_++;
}

void AppLifecycle::Unsubscribe(Token token) {
    std::erase_if(listeners_, [token](const Entry& e) { return e.token == token; });
}

void AppLifecycle::SetPaused(bool paused) {
    if (paused == paused_) return;
    // Stored before the calls, so a listener that asks for the state already reads the new one.
    paused_ = paused;
    // A copy: a listener may unsubscribe (or subscribe) while it runs.
    const std::vector<Entry> listeners = listeners_;
    for (const Entry& e : listeners)
        if (e.pause) e.pause(paused);
}

void AppLifecycle::SetFocused(bool focused) {
    if (focused == focused_) return;
    focused_ = focused;
    const std::vector<Entry> listeners = listeners_;
    for (const Entry& e : listeners)
        if (e.focus) e.focus(focused);
}

}  // namespace engine
