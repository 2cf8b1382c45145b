/*
 * Feeds hand-built SDL events to an EventTranslator and checks which of them come out as an
 * InputEvent, and with what type, key and position. Translate returns false for an event the game
 * should not hear, and fills the out parameter otherwise. The translator remembers which mouse or
 * finger holds the pointer, so the order of events within a test matters: a move or a release
 * counts after an accepted press. Each test therefore starts with its own translator.
 */
#include "engine/platform/event_translator.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

// A high-DPI window: 450 × 800 window units over a 900 × 1600 drawable.
constexpr SurfaceSize kHiDpi{450, 800, 900, 1600};

// The zeroed event stands for an ordinary mouse unless the caller passes SDL_TOUCH_MOUSEID as
// which, SDL's mark for mouse events made from touches.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// The button state stays zero here, so a reported move must come from the press the translator
// remembers, not from this event.
SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// SDL gives finger positions as fractions from 0 to 1 with the origin at the top left, unlike the
// mouse's window units.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// A nonzero repeat marks the auto-repeat SDL sends while a key stays down.
SDL_Event KeyDown(SDL_Keycode code, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = code;
    e.key.repeat = repeat;
    return e;
}

TEST(EventTranslator, KeyReleasesAreReported) {
    EventTranslator translator;
    InputEvent out;
    SDL_Event e = KeyDown(SDLK_RIGHT);
    // No press came before this release, so a key up is reported without needing a matching key
    // down.
    e.type = SDL_KEYUP;
    ASSERT_TRUE(translator.Translate(e, kHiDpi, 0, out));
    EXPECT_EQ(out.type, InputEvent::Type::KeyUp);
    EXPECT_EQ(out.key, Key::Right);
}

TEST(EventTranslator, MouseIsScaledToDrawablePixelsWithTheOriginBottomLeft) {
    EventTranslator translator;
    InputEvent out;
    ASSERT_TRUE(translator.Translate(MouseButton(SDL_MOUSEBUTTONDOWN, 0, 0), kHiDpi, 1.5, out));
    EXPECT_EQ(out.type, InputEvent::Type::Down);
    EXPECT_EQ(out.position, glm::vec2(0, 1600));  // top-left of the window is the top of the screen
    EXPECT_DOUBLE_EQ(out.t, 1.5);

    // Accepted as a move because the press above is still held. Twice (450, 800) is (900, 1600),
    // and flipping y gives 1600 - 1600 = 0.
    ASSERT_TRUE(translator.Translate(MouseMotion(450, 800), kHiDpi, 1.6, out));
    EXPECT_EQ(out.type, InputEvent::Type::Move);
    EXPECT_EQ(out.position, glm::vec2(900, 0));

    // Scaled by two this is (200, 400) from the top left, so y becomes 1600 - 400 = 1200.
    ASSERT_TRUE(translator.Translate(MouseButton(SDL_MOUSEBUTTONUP, 100, 200), kHiDpi, 1.7, out));
    EXPECT_EQ(out.type, InputEvent::Type::Up);
    EXPECT_EQ(out.position, glm::vec2(200, 1200));
    EXPECT_FALSE(translator.PointerHeld());
}

TEST(EventTranslator, FingerPositionsAreNormalisedToTheDrawable) {
    EventTranslator translator;
    InputEvent out;
    // x is 0.25 * 900 = 225, and y is (1 - 0.25) * 1600 = 1200. The window size plays no part for
    // fingers.
    ASSERT_TRUE(translator.Translate(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f), kHiDpi, 0, out));
    EXPECT_EQ(out.type, InputEvent::Type::Down);
    EXPECT_EQ(out.position, glm::vec2(225, 1200));
    ASSERT_TRUE(translator.Translate(Finger(SDL_FINGERMOTION, 7, 1.0f, 1.0f), kHiDpi, 0, out));
    EXPECT_EQ(out.position, glm::vec2(900, 0));
    ASSERT_TRUE(translator.Translate(Finger(SDL_FINGERUP, 7, 0.5f, 0.5f), kHiDpi, 0, out));
    EXPECT_EQ(out.type, InputEvent::Type::Up);
    EXPECT_EQ(out.position, glm::vec2(450, 800));
}

TEST(EventTranslator, OneTouchIsOneFingerNotTwo) {
    EventTranslator translator;
    InputEvent out;
    // SDL follows a touch with a synthetic mouse press; only the finger counts.
    ASSERT_TRUE(translator.Translate(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), kHiDpi, 0, out));
    // (225, 400) is the same spot as the finger at (0.5, 0.5), so the event is told apart by its
    // mouse id, not by where it lands.
    EXPECT_FALSE(translator.Translate(MouseButton(SDL_MOUSEBUTTONDOWN, 225, 400, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), kHiDpi, 0, out));
    EXPECT_FALSE(translator.Translate(MouseMotion(230, 400, SDL_TOUCH_MOUSEID), kHiDpi, 0, out));
    // A second finger neither presses nor moves nor lifts the pointer.
    EXPECT_FALSE(translator.Translate(Finger(SDL_FINGERDOWN, 2, 0.1f, 0.1f), kHiDpi, 0, out));
    EXPECT_FALSE(translator.Translate(Finger(SDL_FINGERMOTION, 2, 0.2f, 0.2f), kHiDpi, 0, out));
    EXPECT_FALSE(translator.Translate(Finger(SDL_FINGERUP, 2, 0.2f, 0.2f), kHiDpi, 0, out));
    // Lifting the second finger must not end the hold, or a stray touch would cut off a drag made
    // with the first.
    EXPECT_TRUE(translator.PointerHeld());
    ASSERT_TRUE(translator.Translate(Finger(SDL_FINGERUP, 1, 0.5f, 0.5f), kHiDpi, 0, out));
    // The synthetic release comes after the finger has let go, and must not produce a second Up.
    EXPECT_FALSE(translator.Translate(MouseButton(SDL_MOUSEBUTTONUP, 225, 400, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), kHiDpi, 0, out));
    EXPECT_FALSE(translator.PointerHeld());
}

TEST(EventTranslator, OnlyTheLeftButtonHeldDownMovesThePointer) {
    EventTranslator translator;
    InputEvent out;
    EXPECT_FALSE(translator.Translate(MouseMotion(10, 10), kHiDpi, 0, out)) << "hovering is not a drag";
    EXPECT_FALSE(translator.Translate(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT), kHiDpi, 0, out));
    // The right press above was refused and so left nothing held; this left release has no press
    // to end.
    EXPECT_FALSE(translator.Translate(MouseButton(SDL_MOUSEBUTTONUP, 10, 10), kHiDpi, 0, out)) << "up without down";
    ASSERT_TRUE(translator.Translate(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10), kHiDpi, 0, out));
    EXPECT_FALSE(translator.Translate(Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f), kHiDpi, 0, out)) << "the mouse owns the pointer";
}

TEST(EventTranslator, GameKeysAreReportedOncePerPress) {
    struct Case {
        SDL_Keycode code;
        Uint8 repeat;
        bool reported;
        Key key;
    };
    // The last two rows are refused, one as an auto-repeat and one as a key without a mapping;
    // their key value is never compared.
    const Case cases[] = {
        {SDLK_SPACE, 0, true, Key::Space}, {SDLK_ESCAPE, 0, true, Key::Escape}, {SDLK_F11, 0, true, Key::F11},
        {SDLK_F3, 0, true, Key::F3},        {SDLK_LEFT, 0, true, Key::Left},    {SDLK_RIGHT, 0, true, Key::Right},
        {SDLK_a, 0, true, Key::A},          {SDLK_d, 0, true, Key::D},          {SDLK_SPACE, 1, false, Key::Space},
        {SDLK_b, 0, false, Key::Space},
    };
    for (const Case& c : cases) {
        // A fresh translator for each row keeps one key's press from affecting the next.
        EventTranslator translator;
        InputEvent out;
        EXPECT_EQ(translator.Translate(KeyDown(c.code, c.repeat), kHiDpi, 0, out), c.reported) << SDL_GetKeyName(c.code);
        if (c.reported) {
            EXPECT_EQ(out.type, InputEvent::Type::Key);
            EXPECT_EQ(out.key, c.key);
        }
    }
}

}  // namespace
}  // namespace engine
