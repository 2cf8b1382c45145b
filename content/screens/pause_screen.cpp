/*
 * Builds the pause overlay once, hidden, and hands its parts to a PauseMenu component. Row makes
 * the bars of the card and wires their presses to PauseMenu methods; the two captions that show a
 * setting are stored in the menu so that it can rewrite them. The shade, the fitted frame and the
 * card nest inside one overlay object, so a single switch shows or hides the lot.
 */
#include "content/screens/pause_screen.hpp"

#include "content/screens/screen_kit.hpp"
#include "engine/core/action.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/fit_frame.hpp"
#include "game/screens/pause_menu.hpp"

namespace trailshot::content {

using namespace screen_kit;

namespace {

constexpr engine::Color kShade{0.02f, 0.03f, 0.08f, 0.72f};
constexpr engine::Color kCard{0.1f, 0.13f, 0.22f, 0.96f};
constexpr engine::Color kQuit{0.8f, 0.22f, 0.22f, 1};

// One row of the card: a pressable bar with its caption; returns the caption.
engine::Text* Row(engine::World& world, engine::Object* card, const char* name, const char* caption, float y,
                  engine::Color color, engine::Action press) {
    engine::Object* o = Node(world, card, name, {0.5f, 0.5f}, {0, y}, {440, 96});
    Panel(o, color, /*takesPresses=*/true);
    o->AddComponent<engine::Button>()->onClick = press;
    return Label(world, o, "Caption", caption, {0.5f, 0.5f}, {0, 0}, {440, 96}, 44);
}

}  // namespace

void BuildPauseOverlay(engine::World& world, engine::Object* canvas) {
    // The component sits on the holder, outside the overlay; on the overlay itself it would be
    // switched off together with the card.
    engine::Object* holder = world.CreateObject("PauseMenu", canvas);
    auto* menu = holder->AddComponent<PauseMenu>();
    engine::Object* overlay = FullScreen(world, holder, "Pause");
    Panel(overlay, kShade, /*takesPresses=*/true);  // nothing under it takes a press while paused
    engine::Object* frame = FullScreen(world, overlay, "Frame");
    frame->AddComponent<engine::FitFrame>();  // the card at the screens' size on any window shape
    engine::Object* card = Node(world, frame, "Card", {0.5f, 0.5f}, {0, 0}, {520, 640});
    Panel(card, kCard);
    Caption(world, card, "Title", "PAUSED", {0.5f, 0.86f}, {480, 90}, 64);
    // Rows step down by 115 and are 96 high, leaving 19 between bars. A fifth row at -350 would
    // fall below the card, whose lower edge is at -320.
    Row(world, card, "Resume", "RESUME", 110, kButton, engine::Action::To<&PauseMenu::Resume>(menu));
    menu->soundText = Row(world, card, "Sound", "SOUND: ON", -5, kButton, engine::Action::To<&PauseMenu::Sound>(menu));
    menu->musicText = Row(world, card, "Music", "MUSIC: ON", -120, kButton, engine::Action::To<&PauseMenu::Music>(menu));
    Row(world, card, "Quit", "QUIT", -235, kQuit, engine::Action::To<&PauseMenu::Quit>(menu));
    menu->overlay = overlay;
    overlay->SetActive(false);
}

}  // namespace trailshot::content
