/*
 * Creates the placed objects the screens are made of. Node and FullScreen make an object with a
 * RectTransform, one with a given size at an anchor, the other stretched over its parent. The
 * other helpers dress such objects with images, text and buttons, and hand back the part a caller
 * still has to set. Children are added in call order, and Caption relies on that order to keep its
 * shadow behind the letters.
 */
#include "content/screens/screen_kit.hpp"

#include "engine/render/texture_gen.hpp"
#include "engine/ui/sprite_find.hpp"
#include "engine/view/mesh_library.hpp"

namespace trailshot::content::screen_kit {

// The anchor is a fraction of the parent and the position an offset from that point: {0.5, 1} with
// {0, -80} means 80 units below the middle of the parent's top edge.
engine::Object* Node(engine::World& world, engine::Object* parent, std::string name, Vec2 anchor, Vec2 position,
                     Vec2 size) {
    engine::Object* o = world.CreateObject(std::move(name), parent);
    auto* rect = o->AddComponent<engine::RectTransform>();
    rect->SetAnchors(anchor);
    rect->sizeDelta = size;
    rect->SetAnchoredPosition(position);
    return o;
}

engine::Object* FullScreen(engine::World& world, engine::Object* parent, std::string name) {
    engine::Object* o = world.CreateObject(std::move(name), parent);
    auto* rect = o->AddComponent<engine::RectTransform>();
    rect->Stretch();
    // With stretched anchors the size is a difference from the parent's, so zero means exactly as
    // large as the parent.
    rect->sizeDelta = {0, 0};
    return o;
}

engine::Text* Caption(engine::World& world, engine::Object* parent, const std::string& name, const std::string& value,
                      Vec2 anchor, Vec2 size, float fontSize) {
    // The offset grows with the letters: size 64 gives 3.84 units, size 48 gives 2.88.
    const float drop = fontSize * 0.06f;
    Label(world, parent, name + "Shadow", value, anchor, {drop, -drop}, size, fontSize, {0.05f, 0.1f, 0.25f, 0.45f});
    return Label(world, parent, name, value, anchor, {0, 0}, size, fontSize);
}

engine::Image* Panel(engine::Object* o, engine::Color color, bool takesPresses) {
    auto* image = o->AddComponent<engine::Image>();
    image->color = color;
    // Written in both cases, so a decorative panel lets presses through to what lies behind it
    // unless the caller asks otherwise.
    image->raycastTarget = takesPresses;
    return image;
}

engine::Image* FillBar(engine::World& world, engine::Object* parent, const char* name, const char* fillName,
                       Vec2 anchor, Vec2 position, Vec2 size) {
    engine::Object* bar = Node(world, parent, name, anchor, position, size);
    Panel(bar, kBarBack);
    auto* fill = Panel(FullScreen(world, bar, fillName), kBarFill);
    fill->fillMethod = engine::FillMethod::Horizontal;
    fill->fillOrigin = engine::FillOrigin::Left;
    fill->fillAmount = 0;
    return fill;
}

engine::Button* TextButton(engine::World& world, engine::Object* parent, const char* name, const char* caption,
                           Vec2 anchor, Vec2 position, Vec2 size, engine::Color color, float fontSize) {
    engine::Object* o = Node(world, parent, name, anchor, position, size);
    Panel(o, color, /*takesPresses=*/true);
    Label(world, o, "Caption", caption, {0.5f, 0.5f}, {0, 0}, size, fontSize);
    return o->AddComponent<engine::Button>();
}

engine::Image* Coin(engine::World& world, engine::Object* parent, Vec2 anchor, Vec2 position, Vec2 size,
                    engine::Color color) {
    constexpr char kCoinSprite[] = "UI/Coin";
    constexpr int kCoinPixels = 64;
    auto* library = world.GetService<engine::MeshLibrary>();
    // The first coin makes the texture and later ones find it under the same name. This has to
    // come before FindSprite below, which looks that name up.
    if (library && !library->FindTexture(kCoinSprite).Valid())
        library->AddTexture(kCoinSprite, engine::MakeCoin(kCoinPixels), engine::TextureWrap::Clamp);
    engine::Image* coin = Panel(Node(world, parent, "Coin", anchor, position, size), color);
    coin->sprite = engine::FindSprite(world, kCoinSprite);
    return coin;
}

engine::Object* Screen(engine::World& world, engine::Object* canvas, const char* name, const char* title, bool shown) {
    engine::Object* o = FullScreen(world, canvas, name);
    Caption(world, o, "Title", title, {0.5f, 0.75f}, {640, 90}, 64);
    // Switched last, with the title in place; callers can go on adding children to a hidden
    // screen.
    o->SetActive(shown);
    return o;
}

}  // namespace trailshot::content::screen_kit
