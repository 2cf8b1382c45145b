#pragma once
// The desktop pause: Escape (or the window losing focus) opens a small overlay with resume, the
// sound and music switches and quit. While it shows, the window stops the game's clock, so game
// time and the real-time timers stand still; Escape again, or resume, carries on.

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class Object;
class Text;
}  // namespace engine

namespace trailshot {

class PauseMenu : public engine::ComponentOf<PauseMenu> {
public:
    engine::Ref<engine::Object> overlay;  // hidden until paused; it takes every press under it
    engine::Ref<engine::Text> soundText;  // "SOUND: ON" / "SOUND: OFF"
    engine::Ref<engine::Text> musicText;
    bool quitRequested = false;           // the window closes when it sees this

    bool Shown() const;
    void Show();
    void Resume();
    void Sound();  // switches the saved "Sound" and the effects with it
    void Music();  // switches the saved "Music" and the music with it
    void Quit();

    void Update() override;  // Escape opens and closes the overlay

private:
    void Refresh();
};

}  // namespace trailshot
