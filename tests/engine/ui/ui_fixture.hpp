#pragma once
// A world with the UI system on a 720 × 1280 screen, helpers to build widgets and to press,
// drag and release the finger through the real input queue.

#include "engine/core/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/fade_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/pointer_area.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_system.hpp"

#include <gtest/gtest.h>

#include <string>

namespace engine::testing_ui {

class UiTest : public ::testing::Test {
protected:
    static constexpr double kStep = 1.0 / 60;

    UiTest() : ui(world.AddSystem<UISystem>()) { world.GetInput().SetScreenSize(720, 1280); }

    Object* MakeCanvas(int sortOrder = 0, const std::string& name = "Canvas") {
        Object* o = world.CreateObject(name);
        o->AddComponent<Canvas>()->sortOrder = sortOrder;
        return o;
    }
    // A point-anchored element `size` big at `position` from its parent's centre.
    Object* MakeRect(Object* parent, const std::string& name, Vec2 position, Vec2 size) {
        Object* o = world.CreateObject(name, parent);
        o->AddComponent<RectTransform>()->sizeDelta = size;
        o->SetLocalPosition({position, 0});
        return o;
    }
    // A button with an image that counts its clicks in `clicks`.
    Button* MakeButton(Object* parent, const std::string& name, Vec2 position, Vec2 size, int* clicks) {
        Object* o = MakeRect(parent, name, position, size);
        o->AddComponent<Image>();
        Button* b = o->AddComponent<Button>();
        b->onClick = Action::Lambda([clicks] { ++*clicks; });
        return b;
    }

    // Each queues one event into the next frame; Step runs it.
    void Down(Vec2 screen) { Push(InputEvent::Type::Down, screen); }
    void Move(Vec2 screen) { Push(InputEvent::Type::Move, screen); }
    void Up(Vec2 screen) { Push(InputEvent::Type::Up, screen); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            clock.Advance(kStep);
            world.Frame();
        }
    }
    void Tap(Vec2 screen) {
        Down(screen);
        Step();
        Up(screen);
        Step();
    }

    VirtualClock clock;
    World world{&clock};
    UISystem& ui;

private:
    void Push(InputEvent::Type type, Vec2 screen) {
        InputEvent e;
        e.t = clock.Now() + kStep * 0.5;
        e.type = type;
        e.position = screen;
        world.GetInput().Push(e);
    }
};

}  // namespace engine::testing_ui
