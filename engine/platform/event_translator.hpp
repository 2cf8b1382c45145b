#pragma once
// Turns SDL mouse, touch and key events into the game's one-finger input. SDL gives mouse
// positions in window coordinates from the top-left and finger positions normalised to 0..1;
// the game wants drawable pixels from the bottom-left with y up.

#include "engine/input/input.hpp"

#include <SDL_events.h>

#include <cstdint>

namespace engine {

struct SurfaceSize {
    int windowWidth = 1;    // SDL window units (mouse coordinates)
    int windowHeight = 1;
    int drawableWidth = 1;  // pixels (high-DPI drawable)
    int drawableHeight = 1;
};

class EventTranslator {
public:
    // Fills `out` and returns true when the event means something to the game. Only the first
    // finger down owns the pointer until it lifts; mouse events that SDL synthesises from touches
    // are ignored so that one touch is not seen twice.
    bool Translate(const SDL_Event& event, const SurfaceSize& size, double time, InputEvent& out);

    bool PointerHeld() const { return source_ != Source::None; }

private:
    enum class Source : std::uint8_t { None, Mouse, Finger };
    Source source_ = Source::None;
    SDL_FingerID finger_ = 0;
};

// Window coordinates (top-left origin) to drawable pixels (bottom-left origin, y up).
glm::vec2 WindowToPixels(float x, float y, const SurfaceSize& size);
// Normalised finger coordinates (top-left origin) to drawable pixels (bottom-left origin, y up).
glm::vec2 FingerToPixels(float x, float y, const SurfaceSize& size);

}  // namespace engine
