#pragma once
// Helpers every authored screen is built with: placed nodes, labels, captions with a soft
// shadow, coloured panels and named full-screen groups (reference canvas 720 x 1280).

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"

#include <string>

namespace trailshot::content::screen_kit {

using engine::Vec2;

inline constexpr engine::Color kPanel{0.08f, 0.1f, 0.16f, 0.85f};
inline constexpr engine::Color kBarBack{0.15f, 0.15f, 0.2f, 0.9f};
inline constexpr engine::Color kBarFill{1.0f, 0.78f, 0.1f, 1};
inline constexpr engine::Color kGold{1.0f, 0.85f, 0.2f, 1};
inline constexpr engine::Color kButton{0.2f, 0.6f, 1.0f, 1};
inline constexpr engine::Color kAdGreen{0.2f, 0.75f, 0.35f, 1};      // buttons that ask for a rewarded ad
inline constexpr engine::Color kSelectOrange{1.0f, 0.55f, 0.12f, 1};

engine::Object* Node(engine::World& world, engine::Object* parent, std::string name, Vec2 anchor, Vec2 position,
                     Vec2 size);
engine::Object* FullScreen(engine::World& world, engine::Object* parent, std::string name);

template <class T = engine::Text>
T* Label(engine::World& world, engine::Object* parent, std::string name, std::string value, Vec2 anchor, Vec2 position,
         Vec2 size, float fontSize, engine::Color color = {1, 1, 1, 1}) {
    engine::Object* o = Node(world, parent, std::move(name), anchor, position, size);
    auto* text = o->AddComponent<T>();
    text->text = std::move(value);
    text->fontSize = fontSize;
    text->color = color;
    return text;
}

// A big caption over the bright sky and road: a soft dark copy drawn first, a little down and to
// the right, keeps white letters readable on any background.
engine::Text* Caption(engine::World& world, engine::Object* parent, const std::string& name, const std::string& value,
                      Vec2 anchor, Vec2 size, float fontSize);
engine::Image* Panel(engine::Object* o, engine::Color color, bool takesPresses = false);
// A bar on its backing that fills from the left (fill amount 0); the fill is named `fillName`.
engine::Image* FillBar(engine::World& world, engine::Object* parent, const char* name, const char* fillName,
                       Vec2 anchor, Vec2 position, Vec2 size);
// A coloured button with a caption; presses reach it through its image.
engine::Button* TextButton(engine::World& world, engine::Object* parent, const char* name, const char* caption,
                           Vec2 anchor, Vec2 position, Vec2 size, engine::Color color, float fontSize = 48);
// A gold coin beside a gold readout or price: a round coin picture (made once per run), tinted
// `color`; a plain square where the run has no texture library.
engine::Image* Coin(engine::World& world, engine::Object* parent, Vec2 anchor, Vec2 position, Vec2 size,
                    engine::Color color = kGold);
// A screen the later screens fill: a named full-screen group with its title.
engine::Object* Screen(engine::World& world, engine::Object* canvas, const char* name, const char* title, bool shown);

}  // namespace trailshot::content::screen_kit
