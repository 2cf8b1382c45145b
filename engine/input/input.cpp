/*
 * Turns a queue of timed events into per-frame pointer and key state. Push keeps the queue sorted
 * by time; BeginFrame applies the part that has come due, setting the held state, which lasts
 * across frames, and the down, pressed and released flags, which last one frame. The accessors
 * read that state, so BeginFrame must run before a frame's queries.
 */
#include "engine/input/input.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace engine {

namespace {

struct KeyName {
    std::string_view name;
    Key key;
};

constexpr KeyName kKeyNames[] = {{"space", Key::Space}, {"escape", Key::Escape}, {"f11", Key::F11}, {"f3", Key::F3},
                                 {"left", Key::Left},   {"right", Key::Right},   {"a", Key::A},     {"d", Key::D},
                                 {"f5", Key::F5}};

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Only a is lowered, so b has to be lowercase already, as every name in kKeyNames is.
        if (std::tolower(static_cast<unsigned char>(a[i])) != static_cast<unsigned char>(b[i])) return false;
    }
    return true;
}

}  // namespace

bool KeyFromName(std::string_view name, Key& out) {
    for (const KeyName& entry : kKeyNames) {
        if (EqualsIgnoringCase(name, entry.name)) {
            out = entry.key;
            return true;
        }
    }
    return false;
}

std::string_view NameOfKey(Key key) {
    for (const KeyName& entry : kKeyNames)
        if (entry.key == key) return entry.name;
    return "space";
}

std::string_view KeyNames() { return "space, escape, f11, f3, left, right, a, d or f5"; }

void Input::SetScreenSize(int width, int height) {
    screenWidth_ = std::max(width, 1);
    screenHeight_ = std::max(height, 1);
}

void Input::Push(const InputEvent& event) {
    InputEvent queued = event;
    if (std::isnan(queued.t)) queued.t = 0;  // keeps the queue ordered
    // After every event with the same time, so events pushed together keep their order.
    const auto at = std::upper_bound(queue_.begin(), queue_.end(), queued.t,
                                     [](double t, const InputEvent& e) { return t < e.t; });
    queue_.insert(at, queued);
    // Recorded in the order pushed, which differs from queue order when an event arrives with an
    // earlier time than one before it.
    if (record_) record_->push_back(queued);
}

void Input::BeginFrame(double realTime) {
    pressed_ = false;
    released_ = false;
    std::fill(std::begin(keysDown_), std::end(keysDown_), false);
    frameEvents_.clear();  // keeps its capacity: no allocation once warm

    std::size_t applied = 0;
    while (applied < queue_.size() && queue_[applied].t <= realTime) {
        const InputEvent& event = queue_[applied++];
        switch (event.type) {
        case InputEvent::Type::Down:
            // A Down and an Up due in the same frame leave both pressed_ and released_ true and
            // held_ false, so a quick tap is still seen.
            pointer_ = event.position;
            held_ = true;
            pressed_ = true;
            break;
        case InputEvent::Type::Move:
            pointer_ = event.position;
            break;
        case InputEvent::Type::Up:
            pointer_ = event.position;
            held_ = false;
            released_ = true;
            break;
        case InputEvent::Type::Key:
            // Key::Count is the length of both arrays, so the check keeps the index in bounds.
            if (event.key < Key::Count) keysDown_[static_cast<int>(event.key)] = keysHeld_[static_cast<int>(event.key)] = true;
            break;
        case InputEvent::Type::KeyUp:
            if (event.key < Key::Count) keysHeld_[static_cast<int>(event.key)] = false;
            break;
        }
        frameEvents_.push_back(event);
    }
    // Erased in one go after the loop, since event refers into queue_ while it runs.
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(applied));
}

bool Input::KeyDown(Key key) const {
    return key < Key::Count && keysDown_[static_cast<int>(key)];
}

bool Input::KeyHeld(Key key) const {
    return key < Key::Count && keysHeld_[static_cast<int>(key)];
}

void Input::Reset() {
    // The pointer position, screen size and recording target survive a reset.
    queue_.clear();
    frameEvents_.clear();
    held_ = false;
    pressed_ = false;
    released_ = false;
    std::fill(std::begin(keysDown_), std::end(keysDown_), false);
    std::fill(std::begin(keysHeld_), std::end(keysHeld_), false);
}

}  // namespace engine
