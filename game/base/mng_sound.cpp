/*
 * Plays one-shot effects and fades the looping music through the world's audio service; without
 * that service the calls do nothing. PlayMusic and StopMusic share one fade tween, so each ends
 * the other's before starting its own. Neither reads the saved music setting, which is left to the
 * caller.
 */
#include "game/base/mng_sound.hpp"

#include "engine/audio/audio.hpp"
#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/settings/settings_store.hpp"
#include "game/base/saved_progress.hpp"

namespace trailshot {

void MngSound::Awake() {
    if (ins && ins != this) {
        GetWorld().Destroy(&GetObject());
        return;
    }
    ins = this;
    GetWorld().DontDestroyOnLoad(&GetObject());
    const engine::SettingsStore* store = GetWorld().GetService<engine::SettingsStore>();
    const int sound = store ? store->GetInt(saved::kSound.name, saved::kSound.defaultValue) : saved::kSound.defaultValue;
    checkSound = sound == 1;
}

void MngSound::OnDestroy() {
    // A duplicate destroyed by Awake also comes through here and must not clear the live instance.
    if (ins == this) ins = nullptr;
}

engine::Audio* MngSound::Output() const { return GetWorld().GetService<engine::Audio>(); }

void MngSound::PlaySound(sound::Id index) {
    if (!checkSound || index < 0 || index >= static_cast<int>(clip.size())) return;
    if (engine::Audio* audio = Output()) audio->PlayOneShot(clip[static_cast<std::size_t>(index)], 1.0f, index);
}

void MngSound::PlayMusic() {
    engine::Audio* audio = Output();
    if (!audio) return;
    // A fade-out still running would fight over the volume and stop the music when it completed.
    fade->Kill();
    if (audio->Music() != music) audio->SetMusic(music);
    // Silenced before playback starts, so the music is not heard at its old volume first.
    audio->SetMusicVolume(0);
    audio->PlayMusic();
    *fade = GetWorld().Tweens().Float(
        GetObject(), [audio] { return audio->MusicVolume(); }, [audio](float v) { audio->SetMusicVolume(v); }, 1.0f,
        kMusicFadeSeconds);
}

void MngSound::StopMusic() {
    engine::Audio* audio = Output();
    if (!audio) return;
    fade->Kill();
    audio->SetMusicVolume(1);
    *fade = GetWorld()
                .Tweens()
                .Float(GetObject(), [audio] { return audio->MusicVolume(); },
                       [audio](float v) { audio->SetMusicVolume(v); }, 0.0f, kMusicFadeSeconds)
                .OnComplete([audio] { audio->StopMusic(); });
}

}  // namespace trailshot
