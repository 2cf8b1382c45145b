/*
 * Checks how timed events, pushed into a queue, become the pointer and key state of a frame.
 * BeginFrame takes the queued events whose time has come, in time order, and sets both the lasting
 * state, such as held, and the flags that hold for one frame. Tests therefore push first, begin a
 * frame at a chosen time, and then read. Reset, key name lookup and the screen size limits are
 * covered as well.
 */
#include "engine/input/input.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Leaves the key at its default, as pointer events do not use it.
InputEvent Pointer(double t, InputEvent::Type type, float x, float y) {
    InputEvent event;
    event.t = t;
    event.type = type;
    event.position = {x, y};
    return event;
}

// Makes a press; a test that needs the release changes the type to KeyUp on the result.
InputEvent KeyPress(double t, Key key) {
    InputEvent event;
    event.t = t;
    event.type = InputEvent::Type::Key;
    event.key = key;
    return event;
}

constexpr double kStep = 1.0 / 60.0;
using Type = InputEvent::Type;

TEST(Input, EventsTakeEffectAtTheFirstFrameThatReachesTheirTime) {
    Input input;
    // Frame 2 is at about 0.033 s and frame 3 at 0.05 s, so 0.04 s first counts in frame 3.
    input.Push(Pointer(0.04, Type::Down, 100, 200));     // between frames 2 and 3
    // The loop computes frame 6 with the same product, so the two doubles are equal and the test
    // shows that an event exactly at the frame's time is included.
    input.Push(Pointer(6 * kStep, Type::Up, 120, 210));  // exactly frame 6

    int pressedFrame = -1;
    int releasedFrame = -1;
    for (int frame = 1; frame <= 10; ++frame) {
        input.BeginFrame(frame * kStep);
        if (input.PointerPressedThisFrame()) pressedFrame = frame;
        if (input.PointerReleasedThisFrame()) releasedFrame = frame;
        // Covers the frames from the press up to the one before the release; -1 means not seen
        // yet.
        if (pressedFrame > 0 && releasedFrame < 0) {
            EXPECT_TRUE(input.PointerHeld()) << frame;
        }
    }
    EXPECT_EQ(pressedFrame, 3);
    EXPECT_EQ(releasedFrame, 6);
    EXPECT_FALSE(input.PointerHeld());
    EXPECT_EQ(input.PointerPosition(), glm::vec2(120, 210));
    EXPECT_EQ(input.QueuedCount(), 0u);
}

// The three events lie before the first frame at about 0.0167 s. A quick tap would be lost if
// callers could see only the final held state, so both flags must be set although the pointer ends
// up released.
TEST(Input, PressAndReleaseInOneFrameReportBoth) {
    Input input;
    input.Push(Pointer(0.010, Type::Down, 10, 10));
    input.Push(Pointer(0.012, Type::Move, 30, 40));
    input.Push(Pointer(0.014, Type::Up, 50, 60));
    input.BeginFrame(kStep);

    EXPECT_TRUE(input.PointerPressedThisFrame());
    EXPECT_TRUE(input.PointerReleasedThisFrame());
    EXPECT_FALSE(input.PointerHeld());
    EXPECT_EQ(input.PointerPosition(), glm::vec2(50, 60));
    ASSERT_EQ(input.FrameEvents().size(), 3u);
    EXPECT_EQ(input.FrameEvents()[0].type, Type::Down);
    EXPECT_EQ(input.FrameEvents()[1].type, Type::Move);
    EXPECT_EQ(input.FrameEvents()[2].type, Type::Up);

    // A frame without events must clear the flags and the event list of the frame before.
    input.BeginFrame(2 * kStep);
    EXPECT_FALSE(input.PointerPressedThisFrame());
    EXPECT_FALSE(input.PointerReleasedThisFrame());
    EXPECT_TRUE(input.FrameEvents().empty());
}

TEST(Input, KeyIsDownOnlyForTheFrameItWentDown) {
    Input input;
    // Falls between frame 1 at about 0.017 s and frame 2 at about 0.033 s. No release follows, so
    // the flag has to drop by itself in frame 3.
    input.Push(KeyPress(0.02, Key::Space));
    input.BeginFrame(kStep);
    EXPECT_FALSE(input.KeyDown(Key::Space));
    input.BeginFrame(2 * kStep);
    EXPECT_TRUE(input.KeyDown(Key::Space));
    EXPECT_FALSE(input.KeyDown(Key::Escape));
    input.BeginFrame(3 * kStep);
    EXPECT_FALSE(input.KeyDown(Key::Space));
    EXPECT_FALSE(input.KeyDown(Key::Count));  // out of range reads as up
}

TEST(Input, KeyIsHeldFromItsPressUntilItsReleaseAndResetLetsGo) {
    Input input;
    input.Push(KeyPress(0.01, Key::Left));
    // Due exactly at frame 3, so the key is held in frames 1 and 2 and already up in frame 3.
    InputEvent up = KeyPress(3 * kStep, Key::Left);
    up.type = InputEvent::Type::KeyUp;
    input.Push(up);
    input.BeginFrame(kStep);
    EXPECT_TRUE(input.KeyHeld(Key::Left));
    input.BeginFrame(2 * kStep);
    EXPECT_TRUE(input.KeyHeld(Key::Left)) << "still down a frame later";
    EXPECT_FALSE(input.KeyDown(Key::Left)) << "but it went down only once";
    input.BeginFrame(3 * kStep);
    EXPECT_FALSE(input.KeyHeld(Key::Left));
    input.Push(KeyPress(4 * kStep, Key::D));
    input.BeginFrame(4 * kStep);
    input.Reset();  // the window lost focus: no key stays stuck down
    EXPECT_FALSE(input.KeyHeld(Key::D));
}

TEST(Input, EventsPushedOutOfOrderApplyByTimeAndTiesKeepPushOrder) {
    Input input;
    input.Push(Pointer(0.5, Type::Up, 3, 3));
    input.Push(Pointer(0.1, Type::Down, 1, 1));
    input.Push(Pointer(0.1, Type::Move, 2, 2));
    input.BeginFrame(0.1);
    ASSERT_EQ(input.FrameEvents().size(), 2u);
    EXPECT_EQ(input.FrameEvents()[0].type, Type::Down);
    EXPECT_EQ(input.FrameEvents()[1].type, Type::Move);
    EXPECT_TRUE(input.PointerHeld());
    EXPECT_EQ(input.PointerPosition(), glm::vec2(2, 2));
    EXPECT_EQ(input.QueuedCount(), 1u);
}

TEST(Input, HoldingAcrossFramesAndMovingWithoutPress) {
    Input input;
    input.Push(Pointer(0.0, Type::Down, 5, 5));
    input.Push(Pointer(0.2, Type::Move, 90, 95));
    input.BeginFrame(0.0);
    EXPECT_TRUE(input.PointerPressedThisFrame());
    input.BeginFrame(0.2);
    // A move changes the position but neither ends the hold nor counts as a new press.
    EXPECT_TRUE(input.PointerHeld());
    EXPECT_FALSE(input.PointerPressedThisFrame());
    EXPECT_EQ(input.PointerPosition(), glm::vec2(90, 95));
}

TEST(Input, ResetLetsGoAndDropsTheQueue) {
    Input input;
    input.Push(Pointer(0.0, Type::Down, 5, 5));
    input.Push(Pointer(1.0, Type::Up, 5, 5));
    input.BeginFrame(0.0);
    input.Reset();
    EXPECT_FALSE(input.PointerHeld());
    EXPECT_EQ(input.QueuedCount(), 0u);
    // Well past the dropped Up at 1.0: had it survived Reset, a release would show here.
    input.BeginFrame(2.0);
    EXPECT_FALSE(input.PointerReleasedThisFrame());
}

TEST(Input, KeyNamesAreCaseInsensitive) {
    struct Case {
        const char* name;
        bool known;
        Key key;
    };
    for (const Case c : {Case{"space", true, Key::Space}, Case{"SPACE", true, Key::Space},
                         Case{"Escape", true, Key::Escape}, Case{"f11", true, Key::F11},
                         Case{"F11", true, Key::F11}, Case{"f1", false, Key::Space},
                         Case{"F3", true, Key::F3}, Case{"left", true, Key::Left}, Case{"Right", true, Key::Right},
                         Case{"a", true, Key::A}, Case{"D", true, Key::D},
                         Case{"", false, Key::Space}, Case{"spacebar", false, Key::Space}}) {
        // No case expects Count, so a lookup that returns true without writing the key fails the
        // comparison below. For unknown names the key in the table is filler and is not compared.
        Key key = Key::Count;
        EXPECT_EQ(KeyFromName(c.name, key), c.known) << c.name;
        if (c.known) {
            EXPECT_EQ(key, c.key) << c.name;
        }
    }
}

TEST(Input, ScreenSizeIsKeptPositive) {
    Input input;
    EXPECT_EQ(input.ScreenWidth(), 720);
    input.SetScreenSize(1080, 1920);
    EXPECT_EQ(input.ScreenWidth(), 1080);
    EXPECT_EQ(input.ScreenHeight(), 1920);
    // Zero and negative sizes both become 1, so code that divides by the size cannot meet a zero.
    input.SetScreenSize(0, -5);
    EXPECT_EQ(input.ScreenWidth(), 1);
    EXPECT_EQ(input.ScreenHeight(), 1);
}

}  // namespace
}  // namespace engine
