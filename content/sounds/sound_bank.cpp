/*
 * Builds the game's sound effects and its looping music as sample buffers from tones, sweeps and
 * noise, and hands them to the audio engine as clips. An integer index ties an effect together: it
 * picks the name, the recipe that mixes the raw samples, and the slot in the returned bank. Each
 * recipe sets only the balance between its layers, because SynthesizeEffect afterwards brings the
 * result to a common peak and fades its ends. The music takes its own path, with a lower peak and
 * no fades. AddGameSounds runs both paths and keeps the clip handles.
 */
#include "content/sounds/sound_bank.hpp"

#include <string>

namespace trailshot::content {

namespace synth = engine::synth;
using synth::Samples;
using synth::Wave;

namespace {

// Position is the effect's index and must agree with the switch in SynthesizeEffect: entry 8 is
// "balloon_pop" and case 8 calls BalloonPop. The compiler rejects surplus names, but a missing one
// just leaves an empty name at the end, and a swapped pair compiles and plays the wrong sound.
constexpr std::array<std::string_view, sound::kCount> kNames = {
    "button_click", "gun_contact", "barrier_hit", "gun_shot",   "pickup",      "gate_negative",
    "gate_positive", "jump",       "balloon_pop", "boss_death", "glass_break", "crate_break",
    "win_fanfare",  "lose",        "finish_shot", "finish_shot_2", "castle_hit"};

Samples Pluck(Wave wave, float hz, double seconds, float halfLife) {
    Samples s = synth::Tone(wave, hz, seconds);
    synth::ApplyDecay(s, halfLife);
    return s;
}

// Note i starts at i * step, whatever its length. Callers pass a length above the step, so
// neighbours overlap a little and the phrase has no gaps: Pickup starts its second note at 0.05 s
// while the first is rendered for 0.09 s.
Samples Notes(const synth::Instrument& instrument, std::initializer_list<const char*> names, double step,
              double length) {
    Samples out;
    double at = 0;
    for (const char* name : names) {
        // The buffer starts empty and grows as notes are mixed in past its end.
        synth::MixAt(out, synth::Render(instrument, synth::Note(name), length), at);
        at += step;
    }
    return out;
}

// Short clicks and pops: a few milliseconds of attack keep them from crackling.
Samples ButtonClick() {
    Samples s = Pluck(Wave::Square, 1800, 0.05, 0.008f);
    synth::LowPass(s, 5000);
    return s;
}

Samples GunContact() {  // metallic clack of the runner reaching a gun
    Samples s = Pluck(Wave::Square, 320, 0.18, 0.03f);
    synth::MixAt(s, Pluck(Wave::Triangle, 960, 0.12, 0.02f), 0.0, 0.6f);
    // Filtering after the mix dulls both layers together; recipes that filter the noise before
    // mixing leave the tone untouched.
    synth::LowPass(s, 3500);
    return s;
}

Samples BarrierHit() {  // dull thud with a falling pitch
    Samples s = synth::Sweep(Wave::Sine, 180, 55, 0.3);
    synth::ApplyDecay(s, 0.07f);
    Samples n = synth::Noise(0.12, 11);
    // Only the noise is filtered here, so the falling sine keeps its full shape.
    synth::LowPass(n, 900);
    synth::ApplyDecay(n, 0.02f);
    synth::MixAt(s, n, 0.0, 0.7f);
    return s;
}

Samples GunShot() {  // sharp crack
    Samples s = synth::Noise(0.22, 3);
    synth::ApplyDecay(s, 0.025f);
    synth::LowPass(s, 6000);
    Samples body = synth::Sweep(Wave::Square, 600, 90, 0.12);
    synth::ApplyDecay(body, 0.02f);
    synth::MixAt(s, body, 0.0, 0.5f);
    return s;
}

Samples Pickup() {  // bright two-note blip upward
    synth::Instrument bell{Wave::Triangle, {0.002f, 0.04f, 0.4f, 0.05f}, 0.6f};
    return Notes(bell, {"E6", "B6"}, 0.05, 0.09);
}

Samples GateNegative() {  // sad slide down
    Samples s = synth::Sweep(Wave::Saw, 440, 160, 0.4);
    synth::ApplyAdsr(s, {0.01f, 0.1f, 0.6f, 0.15f});
    synth::LowPass(s, 1800);
    return s;
}

Samples GatePositive() {  // rising arpeggio
    synth::Instrument lead{Wave::Square, {0.003f, 0.05f, 0.5f, 0.05f}, 0.4f, 4000};
    return Notes(lead, {"C5", "E5", "G5", "C6"}, 0.06, 0.1);
}

Samples Jump() {  // springy upward sweep
    Samples s = synth::Sweep(Wave::Square, 220, 880, 0.25);
    synth::ApplyAdsr(s, {0.005f, 0.05f, 0.6f, 0.1f});
    synth::LowPass(s, 3000);
    return s;
}

Samples BalloonPop() {
    Samples s = synth::Noise(0.1, 21);
    synth::ApplyDecay(s, 0.012f);
    synth::MixAt(s, Pluck(Wave::Sine, 1200, 0.05, 0.01f), 0.0, 0.5f);
    return s;
}

Samples BossDeath() {  // long growl falling away
    Samples s = synth::Sweep(Wave::Saw, 160, 40, 0.9);
    synth::ApplyAdsr(s, {0.01f, 0.2f, 0.7f, 0.4f});
    synth::LowPass(s, 1200);
    Samples n = synth::Noise(0.5, 5);
    synth::LowPass(n, 600);
    synth::ApplyDecay(n, 0.15f);
    synth::MixAt(s, n, 0.0, 0.5f);
    return s;
}

Samples GlassBreak() {  // high shards tinkling over a crash
    Samples s = synth::Noise(0.35, 8);
    synth::ApplyDecay(s, 0.06f);
    const float shards[] = {2600, 3400, 4100, 3000, 4700};
    // Shards start 0.03 s apart, the last at 0.12 s. With 0.15 s each they end by 0.27 s, inside
    // the 0.35 s crash, so they add no length.
    for (int i = 0; i < 5; ++i) synth::MixAt(s, Pluck(Wave::Sine, shards[i], 0.15, 0.03f), 0.03 * i, 0.4f);
    return s;
}

Samples CrateBreak() {  // woody crunch
    Samples s = synth::Noise(0.3, 13);
    synth::LowPass(s, 1500);
    synth::ApplyDecay(s, 0.05f);
    synth::MixAt(s, Pluck(Wave::Triangle, 140, 0.2, 0.04f), 0.0, 0.8f);
    // A second, lower knock 0.07 s after the first makes the crate give way in two steps.
    synth::MixAt(s, Pluck(Wave::Triangle, 110, 0.15, 0.03f), 0.07, 0.6f);
    return s;
}

Samples WinFanfare() {
    synth::Instrument brass{Wave::Saw, {0.01f, 0.08f, 0.7f, 0.1f}, 0.35f, 3500};
    Samples s = Notes(brass, {"C5", "E5", "G5"}, 0.12, 0.14);
    const int chord[] = {synth::Note("C5"), synth::Note("E5"), synth::Note("G5"), synth::Note("C6")};
    // The three notes start at 0, 0.12 and 0.24 s, so the chord at 0.36 s lands on the next step.
    // Changing the step means moving this offset too.
    synth::MixAt(s, synth::Chord(brass, chord, 0.7), 0.36);
    return s;
}

Samples Lose() {  // descending minor steps
    synth::Instrument horn{Wave::Triangle, {0.01f, 0.1f, 0.7f, 0.15f}, 0.5f};
    Samples s = Notes(horn, {"G4", "F#4", "F4"}, 0.25, 0.28);
    // Three steps of 0.25 s put the long last note at 0.75 s; the offset has to follow the step.
    synth::MixAt(s, synth::Render(horn, synth::Note("E4"), 0.7), 0.75);
    return s;
}

Samples FinishShot() {  // heavy boom of the finish gun
    Samples s = synth::Sweep(Wave::Sine, 120, 40, 0.45);
    synth::ApplyDecay(s, 0.1f);
    Samples n = synth::Noise(0.3, 17);
    synth::LowPass(n, 2500);
    synth::ApplyDecay(n, 0.04f);
    synth::MixAt(s, n, 0.0, 0.8f);
    return s;
}

Samples FinishShot2() {  // lighter, snappier shot of the first finish guns
    Samples s = synth::Sweep(Wave::Square, 900, 200, 0.15);
    synth::ApplyDecay(s, 0.03f);
    Samples n = synth::Noise(0.12, 19);
    synth::ApplyDecay(n, 0.015f);
    synth::MixAt(s, n, 0.0, 0.6f);
    synth::LowPass(s, 5000);
    return s;
}

Samples CastleHit() {  // stone thump with rubble
    Samples s = Pluck(Wave::Sine, 90, 0.4, 0.08f);
    Samples n = synth::Noise(0.4, 23);
    synth::LowPass(n, 700);
    synth::ApplyDecay(n, 0.09f);
    // The rubble begins 0.02 s after the thump and so outlasts it, ending at 0.42 s.
    synth::MixAt(s, n, 0.02, 0.9f);
    return s;
}

// Every effect starts from and returns to silence: a sharp attack still begins at zero (a 1.5 ms
// ramp is too short to soften it) and a sound cut off mid-wave ends on a 4 ms fade, so neither
// end clicks.
void Declick(Samples& s) {
    // The quarter-length cap keeps the two ramps from meeting in a very short sound. At 48000
    // samples a second the ramps would be 72 and 192 samples. An empty buffer gives zero for both,
    // so neither loop runs and nothing is divided by zero.
    const std::size_t in = std::min<std::size_t>(s.size() / 4, engine::kAudioSampleRate * 3 / 2000);
    const std::size_t out = std::min<std::size_t>(s.size() / 4, engine::kAudioSampleRate / 250);
    for (std::size_t i = 0; i < in; ++i) s[i] *= static_cast<float>(i) / static_cast<float>(in);
    for (std::size_t i = 0; i < out; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

}  // namespace

// The view points at a string literal, so it stays valid for the whole run. An index out of range
// gives an empty view.
std::string_view EffectName(int index) {
    return index >= 0 && index < sound::kCount ? kNames[static_cast<std::size_t>(index)] : std::string_view{};
}

Samples SynthesizeEffect(int index) {
    Samples s;
    switch (index) {
        case 0: s = ButtonClick(); break;
        case 1: s = GunContact(); break;
        case 2: s = BarrierHit(); break;
        case 3: s = GunShot(); break;
        case 4: s = Pickup(); break;
        case 5: s = GateNegative(); break;
        case 6: s = GatePositive(); break;
        case 7: s = Jump(); break;
        case 8: s = BalloonPop(); break;
        case 9: s = BossDeath(); break;
        case 10: s = GlassBreak(); break;
        case 11: s = CrateBreak(); break;
        case 12: s = WinFanfare(); break;
        case 13: s = Lose(); break;
        case 14: s = FinishShot(); break;
        case 15: s = FinishShot2(); break;
        case 16: s = CastleHit(); break;
        // An unknown index returns an empty buffer and skips the shared finishing steps.
        default: return s;
    }
    // Levelling comes before the fades, which only scale samples down, so the peak cannot rise
    // above 0.8 again.
    synth::Normalize(s, 0.8f);
    Declick(s);
    return s;
}

// Bass and tune must each fill the loop: 4 bars of 4 beats are 16 beats, or 7.5 s at 128 beats a
// minute.
Samples SynthesizeMusic() {
    synth::MusicLoop loop;
    loop.bpm = 128;
    loop.bars = 4;
    synth::Instrument bass{Wave::Triangle, {0.005f, 0.08f, 0.6f, 0.05f}, 0.5f, 1200};
    synth::Instrument lead{Wave::Square, {0.005f, 0.06f, 0.5f, 0.06f}, 0.22f, 3200};
    synth::Instrument hat{Wave::Noise, {0.001f, 0.03f, 0.0f, 0.01f}, 0.12f, 8000, 29};
    auto n = [](const char* name, float beats) { return synth::NoteEvent{synth::Note(name), beats}; };
    // I - V - vi - IV in C, a bouncy bass on the beat and a skipping tune on top.
    loop.tracks.push_back({bass, {n("C3", 1), n("C4", 1), n("C3", 1), n("C4", 1), n("G2", 1), n("G3", 1), n("G2", 1),
                                  n("G3", 1), n("A2", 1), n("A3", 1), n("A2", 1), n("A3", 1), n("F2", 1), n("F3", 1),
                                  n("F2", 1), n("F3", 1)}});
    // Each bar is 0.5 + 0.5 + 1 + 0.5 + 0.5 + 1 = 4 beats, in step with the bass's chord changes.
    loop.tracks.push_back({lead, {n("E5", 0.5f), n("G5", 0.5f), n("C6", 1), n("G5", 0.5f), n("E5", 0.5f), n("D5", 1),
                                  n("B4", 0.5f), n("D5", 0.5f), n("G5", 1), n("F5", 0.5f), n("D5", 0.5f), n("B4", 1),
                                  n("C5", 0.5f), n("E5", 0.5f), n("A5", 1), n("G5", 0.5f), n("E5", 0.5f), n("C5", 1),
                                  n("A4", 0.5f), n("C5", 0.5f), n("F5", 1), n("E5", 0.5f), n("D5", 0.5f), n("C5", 1)}});
    // This pattern is a single beat, half sound and half rest.
    loop.tracks.push_back({hat, {n("C4", 0.5f), {synth::kRest, 0.5f}}});
    Samples s = synth::BuildLoop(loop);
    // The peak stays under the effects' 0.8 so they stand out. Declick is left out, since its
    // fades would make the music dip where the loop starts again.
    synth::Normalize(s, 0.6f);
    return s;
}

SoundBank AddGameSounds(engine::Audio& audio) {
    SoundBank bank;
    for (int i = 0; i < sound::kCount; ++i)
        bank.effects[static_cast<std::size_t>(i)] =
            audio.AddClip(synth::MakeClip(std::string(EffectName(i)), SynthesizeEffect(i)));
    bank.music = audio.AddClip(synth::MakeClip("music_loop", SynthesizeMusic()));
    return bank;
}

}  // namespace trailshot::content
