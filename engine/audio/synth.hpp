#pragma once
// A small toolkit for writing sounds in code, since the game ships no audio files: oscillators,
// sweeps, envelopes, a low-pass filter, mixing helpers and a builder for a looping tune. All of it
// works on mono float buffers at kAudioSampleRate and is deterministic: noise comes from a seed.
//
//   auto shot = synth::Sweep(synth::Wave::Square, 900, 120, 0.15);
//   synth::ApplyDecay(shot, 0.03f);
//   synth::MixAt(shot, synth::Noise(0.05, 7), 0.0, 0.4f);
//   synth::Normalize(shot, 0.8f);

#include "engine/audio/audio_clip.hpp"
#include "engine/util/random.hpp"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace engine::synth {

using Samples = std::vector<float>;

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// Whole frames in `seconds` (rounded to the nearest; never negative).
std::size_t Frames(double seconds);

// A phase-continuous oscillator: the frequency may change every sample without clicks. Noise
// ignores the frequency and draws uniform values from its seed.
class Oscillator {
public:
    explicit Oscillator(Wave wave, std::uint64_t seed = 1) : wave_(wave), random_(seed) {}
    float Next(float frequencyHz);  // one sample in [-1, 1]

private:
    Wave wave_;
    double phase_ = 0.0;  // in cycles, [0, 1)
    Random random_;
};

Samples Tone(Wave wave, float frequencyHz, double seconds, std::uint64_t seed = 1);
Samples Noise(double seconds, std::uint64_t seed);

// Exponential sweeps sound even to the ear (equal steps per octave); they need both ends above
// zero and fall back to linear otherwise.
enum class SweepCurve { Linear, Exponential };
Samples Sweep(Wave wave, float fromHz, float toHz, double seconds, SweepCurve curve = SweepCurve::Exponential,
              std::uint64_t seed = 1);

// Attack, decay and release in seconds; sustain is a level in [0, 1].
struct Adsr {
    float attack = 0.005f;
    float decay = 0.05f;
    float sustain = 0.7f;
    float release = 0.05f;
};
// The level at `t` in a sound `length` seconds long: rises 0 to 1 over the attack, falls to the
// sustain level over the decay, holds, and releases to 0 exactly at `length`. Phases that do not
// fit are shortened so the sound still starts and ends at 0.
float AdsrLevel(const Adsr& envelope, double t, double length);
void ApplyAdsr(Samples& samples, const Adsr& envelope);
// Halves the level every `halfLife` seconds from 1 at the start: plucks, hits, shots.
void ApplyDecay(Samples& samples, float halfLife);
void ApplyGain(Samples& samples, float gain);

// Adds `source` times `gain` into `target` starting at `atSeconds`, growing `target` as needed.
void MixAt(Samples& target, std::span<const float> source, double atSeconds, float gain = 1.0f);
void Append(Samples& target, std::span<const float> source);

// One-pole low-pass: takes the edge off square and noise sounds.
void LowPass(Samples& samples, float cutoffHz);
// Scales so the loudest sample is `peak`; silence stays silence.
void Normalize(Samples& samples, float peak = 1.0f);
float Peak(std::span<const float> samples);

// Notes are MIDI numbers: 69 is A4 (440 Hz), 60 is middle C.
inline constexpr int kRest = -1;
float NoteHz(int note);
// "A4", "c#3", "Bb2", "C-1"; kRest for anything else.
int Note(std::string_view name);

// How one note sounds.
struct Instrument {
    Wave wave = Wave::Sine;
    Adsr envelope;
    float gain = 0.5f;
    float lowPassHz = 0.0f;  // 0: no filter
    std::uint64_t seed = 1;  // for noise
};
Samples Render(const Instrument& instrument, int note, double seconds);
// Every note of the chord at the instrument's gain, summed.
Samples Chord(const Instrument& instrument, std::span<const int> notes, double seconds);

// A looping tune: each track's notes play one after another and repeat until the loop is full.
struct NoteEvent {
    int note = kRest;    // kRest is a pause
    float beats = 1.0f;  // how long it sounds, in beats
};
struct Track {
    Instrument instrument;
    std::vector<NoteEvent> notes;
};
struct MusicLoop {
    float bpm = 120.0f;
    int beatsPerBar = 4;
    int bars = 4;
    std::vector<Track> tracks;  // e.g. a bass line and a melody

    double Seconds() const;
};
// Exactly bars x beatsPerBar beats long. Anything sounding past the end wraps around to the start,
// so the clip loops without a seam. An unusable tempo or length gives an empty clip (logged).
Samples BuildLoop(const MusicLoop& loop);

// Wraps a finished buffer as a clip for Audio::AddClip.
AudioClip MakeClip(std::string name, Samples samples);

}  // namespace engine::synth
