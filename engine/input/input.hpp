#pragma once
// One finger (left mouse button or touch) and a few keys, fed by the window in play and by an
// input script in headless runs. Positions are pixels with the origin at the bottom-left corner
// of the screen and y up.

#include <glm/vec2.hpp>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace engine {

enum class Key : std::uint8_t { Space, Escape, F11, F3, Left, Right, A, D, F5, Count };

// "space", "escape", "f11", "f3", "left", "right", "a", "d", "f5" (case-insensitive); false when
// the name is unknown.
bool KeyFromName(std::string_view name, Key& out);
// The name an input script uses for the key ("space", ...).
std::string_view NameOfKey(Key key);
// Every key name, for messages.
std::string_view KeyNames();

struct InputEvent {
    enum class Type : std::uint8_t { Down, Move, Up, Key, KeyUp };  // Key: a key goes down
    double t = 0;              // real seconds since start-up at which the event happens
    Type type = Type::Move;
    glm::vec2 position{0, 0};  // pixels, bottom-left origin (Down, Move, Up)
    Key key = Key::Space;      // Key events only
};

class Input {
public:
    void SetScreenSize(int width, int height);
    int ScreenWidth() const { return screenWidth_; }
    int ScreenHeight() const { return screenHeight_; }

    // Queues an event; it takes effect at the first BeginFrame whose time reaches event.t.
    void Push(const InputEvent& event);
    // Every event pushed from now on is also appended to `record` (nullptr stops): a play session
    // recorded for a headless replay.
    void RecordInto(std::vector<InputEvent>* record) { record_ = record; }
    // Applies every queued event with t <= realTime, in order, and resets the per-frame flags.
    void BeginFrame(double realTime);

    glm::vec2 PointerPosition() const { return pointer_; }
    bool PointerHeld() const { return held_; }
    bool PointerPressedThisFrame() const { return pressed_; }
    bool PointerReleasedThisFrame() const { return released_; }
    bool KeyDown(Key key) const;  // went down this frame
    bool KeyHeld(Key key) const;  // down now (from its Key event until its KeyUp)

    // Events queued and not yet applied.
    std::size_t QueuedCount() const { return queue_.size(); }
    // Drops queued events and lets go of the pointer (when the window loses focus, say).
    void Reset();

    // The events applied by the last BeginFrame, in order (screen UI routes presses from these).
    std::span<const InputEvent> FrameEvents() const { return frameEvents_; }

private:
    int screenWidth_ = 720;
    int screenHeight_ = 1280;
    std::vector<InputEvent> queue_;
    std::vector<InputEvent>* record_ = nullptr;
    std::vector<InputEvent> frameEvents_;
    glm::vec2 pointer_{0, 0};
    bool held_ = false;
    bool pressed_ = false;
    bool released_ = false;
    bool keysDown_[static_cast<int>(Key::Count)] = {};
    bool keysHeld_[static_cast<int>(Key::Count)] = {};
};

}  // namespace engine
