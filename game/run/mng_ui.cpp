#include "game/run/mng_ui.hpp"

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/settings/settings_store.hpp"
#include "engine/ui/text.hpp"
#include "engine/util/float_text.hpp"
#include "game/base/mng_sound.hpp"
#include "game/base/saved_progress.hpp"
#include "game/services/ironsource_controller.hpp"

#include <cmath>

namespace trailshot {

namespace {
constexpr float kFpsSmoothing = 0.1f;
constexpr double kLoseDelaySeconds = 1;
}  // namespace

std::string MngUI::FormatNumber(int number) {
    std::string text = std::to_string(number);
    const std::size_t length = text.size();  // a minus sign counts
    if (length < 4) return text;
    const bool millions = length >= 7;
    const float divisor = millions ? 1000000.0f : 1000.0f;
    // Single precision on purpose: 1999 reads 1.99k, the further decimals cut off.
    const float value = static_cast<float>(number) / divisor;
    const float scaled = value * 100.0f;
    const float cut = static_cast<float>(static_cast<int>(scaled)) / 100.0f;
    return engine::FormatFloat(cut) + (millions ? "m" : "k");
}

void MngUI::Start() {
    // Until the home screen brings its own behaviour, the scene starts the music under it.
    const engine::SettingsStore* store = GetWorld().GetService<engine::SettingsStore>();
    const int musicOn = store ? store->GetInt(saved::kMusic.name, saved::kMusic.defaultValue) : saved::kMusic.defaultValue;
    if (home && home->ActiveSelf() && musicOn == 1 && MngSound::ins) MngSound::ins->PlayMusic();
    // The home screen's start also starts the forced-mode ad timer (the first time only).
    if (home && home->ActiveSelf() && IronsourceController::ins) IronsourceController::ins->StartCount();
}

void MngUI::Update() {
    const float step = GetWorld().GetTime().UnscaledDeltaTime();
    deltaTime += (step - deltaTime) * kFpsSmoothing;
    if (!texFPS) return;
    // A readout for developers: hidden until F3 shows it, and F3 again hides it.
    if (GetWorld().GetInput().KeyDown(engine::Key::F3)) texFPS->SetActive(!texFPS->ActiveSelf());
    if (deltaTime <= 0 || !texFPS->ActiveSelf()) return;
    if (auto* text = texFPS->GetComponent<engine::Text>()) {
        text->text.assign("FPS: ");
        text->text += std::to_string(std::lround(1.0f / deltaTime));
    }
}

void MngUI::LoseActive(std::function<void()> play) { StartRoutine(OpenLose(std::move(play))); }

engine::Routine MngUI::OpenLose(std::function<void()> play) {
    co_await engine::WaitForSeconds(kLoseDelaySeconds);
    if (lose) lose->SetActive(true);
    if (play) play();
}

}  // namespace trailshot
