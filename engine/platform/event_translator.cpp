/*
 * Translates raw SDL events into the game's single-pointer input through one state machine. A
 * press claims the pointer for the mouse or for one finger, and until that same source lets go,
 * presses from elsewhere are dropped, so downs and ups come out in pairs. Key events pass through
 * a small lookup and leave the pointer state alone. Positions are converted on the way with the
 * surface size the caller passes in, so that size has to be current.
 */
#include "engine/platform/event_translator.hpp"

namespace engine {

// Scales by the drawable-to-window ratio, then flips y. With a 450x800 window on a 900x1600
// drawable both ratios are 2, so the mouse at (100, 200) becomes (200, 1600 - 400) = (200, 1200).
// A window side of zero or less counts as 1 to avoid dividing by zero.
glm::vec2 WindowToPixels(float x, float y, const SurfaceSize& size) {
    const float sx = static_cast<float>(size.drawableWidth) / static_cast<float>(size.windowWidth > 0 ? size.windowWidth : 1);
    const float sy = static_cast<float>(size.drawableHeight) / static_cast<float>(size.windowHeight > 0 ? size.windowHeight : 1);
    return {x * sx, static_cast<float>(size.drawableHeight) - y * sy};
}

// Needs no window size because the input is already a fraction of the surface: (0.5, 0.25) on
// 900x1600 gives (450, 1200).
glm::vec2 FingerToPixels(float x, float y, const SurfaceSize& size) {
    return {x * static_cast<float>(size.drawableWidth), (1.0f - y) * static_cast<float>(size.drawableHeight)};
}

namespace {

// Leaves `out` untouched and returns false for a key that is not listed, which makes Translate
// drop the event.
bool KeyFromSdl(SDL_Keycode code, Key& out) {
    switch (code) {
        case SDLK_SPACE: out = Key::Space; return true;
        case SDLK_ESCAPE: out = Key::Escape; return true;
        case SDLK_F11: out = Key::F11; return true;
        case SDLK_F3: out = Key::F3; return true;
        case SDLK_LEFT: out = Key::Left; return true;
        case SDLK_RIGHT: out = Key::Right; return true;
        case SDLK_a: out = Key::A; return true;
        case SDLK_d: out = Key::D; return true;
        case SDLK_F5: out = Key::F5; return true;
        default: return false;
    }
}

InputEvent PointerEvent(InputEvent::Type type, glm::vec2 position, double time) {
    InputEvent e;
    e.t = time;
    e.type = type;
    e.position = position;
    return e;
}

}  // namespace

bool EventTranslator::Translate(const SDL_Event& event, const SurfaceSize& size, double time, InputEvent& out) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return false;
            if (source_ != Source::None) return false;
            source_ = Source::Mouse;
            out = PointerEvent(InputEvent::Type::Down, WindowToPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y), size), time);
            return true;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return false;
            // An up counts only if this translator accepted the matching down; a button pressed
            // while a finger held the pointer ends here.
            if (source_ != Source::Mouse) return false;
            source_ = Source::None;
            out = PointerEvent(InputEvent::Type::Up, WindowToPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y), size), time);
            return true;
        case SDL_MOUSEMOTION:
            // A finger only moves while it touches: hovering the mouse means nothing.
            if (event.motion.which == SDL_TOUCH_MOUSEID || source_ != Source::Mouse) return false;
            out = PointerEvent(InputEvent::Type::Move, WindowToPixels(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y), size), time);
            return true;
        case SDL_FINGERDOWN:
            if (source_ != Source::None) return false;
            source_ = Source::Finger;
            // Remembered so that motion and lift of other fingers can be told apart; it means
            // something only while source_ is Finger.
            finger_ = event.tfinger.fingerId;
            out = PointerEvent(InputEvent::Type::Down, FingerToPixels(event.tfinger.x, event.tfinger.y, size), time);
            return true;
        case SDL_FINGERMOTION:
            if (source_ != Source::Finger || event.tfinger.fingerId != finger_) return false;
            out = PointerEvent(InputEvent::Type::Move, FingerToPixels(event.tfinger.x, event.tfinger.y, size), time);
            return true;
        case SDL_FINGERUP:
            if (source_ != Source::Finger || event.tfinger.fingerId != finger_) return false;
            source_ = Source::None;
            out = PointerEvent(InputEvent::Type::Up, FingerToPixels(event.tfinger.x, event.tfinger.y, size), time);
            return true;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            Key key{};
            // Held keys make SDL send repeated downs; dropping them gives one Key event per
            // physical press.
            if (event.key.repeat != 0 || !KeyFromSdl(event.key.keysym.sym, key)) return false;
            out = InputEvent{};
            out.t = time;
            out.type = event.type == SDL_KEYDOWN ? InputEvent::Type::Key : InputEvent::Type::KeyUp;
            out.key = key;
            return true;
        }
        default:
            return false;
    }
}

}  // namespace engine
