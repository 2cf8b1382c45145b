/*
 * Builds sounds as buffers of float samples: generators fill a new buffer from an oscillator, and
 * the shaping steps then change it in place. Sweep is the one place that runs the oscillator, so
 * Tone, Noise and Render all end up there. Chord and BuildLoop size their output first and then
 * sum rendered notes into it. Sums are not limited to [-1, 1]; Normalize brings a finished buffer
 * to a chosen peak.
 */
#include "engine/audio/synth.hpp"

#include "engine/util/log.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

namespace engine::synth {

namespace {

constexpr double kRate = kAudioSampleRate;

double NonNegative(double value) { return value > 0.0 ? value : 0.0; }  // NaN lands on 0

}  // namespace

std::size_t Frames(double seconds) { return static_cast<std::size_t>(std::llround(NonNegative(seconds) * kRate)); }

float Oscillator::Next(float frequencyHz) {
    if (wave_ == Wave::Noise) return random_.Range(-1.0f, 1.0f);
    // The sample uses the phase from before the advance, so a new oscillator starts at phase 0:
    // sine and triangle begin at 0, square at 1 and saw at -1.
    const double p = phase_;
    phase_ += static_cast<double>(frequencyHz) / kRate;
    // floor wraps negative steps as well as positive ones: 1.1 becomes 0.1 and -0.25 becomes 0.75.
    phase_ -= std::floor(phase_);
    switch (wave_) {
        case Wave::Sine: return static_cast<float>(std::sin(2.0 * std::numbers::pi * p));
        case Wave::Square: return p < 0.5 ? 1.0f : -1.0f;
        // Three straight pieces that meet: up to 1 at p = 0.25, down through 0 to -1 at 0.75, then
        // back to 0.
        case Wave::Triangle: return static_cast<float>(p < 0.25 ? 4.0 * p : p < 0.75 ? 2.0 - 4.0 * p : 4.0 * p - 4.0);
        case Wave::Saw: return static_cast<float>(2.0 * p - 1.0);
        case Wave::Noise: break;
    }
    return 0.0f;
}

Samples Tone(Wave wave, float frequencyHz, double seconds, std::uint64_t seed) {
    return Sweep(wave, frequencyHz, frequencyHz, seconds, SweepCurve::Linear, seed);
}

Samples Noise(double seconds, std::uint64_t seed) { return Tone(Wave::Noise, 0.0f, seconds, seed); }

Samples Sweep(Wave wave, float fromHz, float toHz, double seconds, SweepCurve curve, std::uint64_t seed) {
    Samples out(Frames(seconds));
    Oscillator oscillator(wave, seed);
    const bool exponential = curve == SweepCurve::Exponential && fromHz > 0.0f && toHz > 0.0f;
    // Dividing by size - 1 puts u at exactly 1 on the last sample, so the sweep ends on toHz. A
    // one-sample buffer divides by 1 to avoid 0 / 0.
    const double last = out.size() > 1 ? static_cast<double>(out.size() - 1) : 1.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double u = static_cast<double>(i) / last;
        // Halfway from 100 to 400 Hz, the exponential curve gives 200 and the linear one 250.
        const double hz = exponential ? fromHz * std::pow(static_cast<double>(toHz) / fromHz, u)
                                      : fromHz + (static_cast<double>(toHz) - fromHz) * u;
        out[i] = oscillator.Next(static_cast<float>(hz));
    }
    return out;
}

float AdsrLevel(const Adsr& envelope, double t, double length) {
    // The negated comparisons also turn a NaN time or length into silence.
    if (!(t >= 0.0) || !(t < length)) return 0.0f;
    double attack = NonNegative(envelope.attack);
    double decay = NonNegative(envelope.decay);
    double release = NonNegative(envelope.release);
    const double sustain = std::clamp(static_cast<double>(envelope.sustain), 0.0, 1.0);
    const double phases = attack + decay + release;
    // With phases of 0.1, 0.2 and 0.1 in a length of 0.2, squeeze is 0.5 and they become 0.05, 0.1
    // and 0.05.
    if (phases > length) {  // a short note: squeeze every phase by the same factor
        const double squeeze = length / phases;
        attack *= squeeze;
        decay *= squeeze;
        release *= squeeze;
    }
    // The level before release. A zero attack or decay is never divided by, because its range test
    // is then false.
    auto held = [&](double at) {
        if (at < attack) return at / attack;
        if (at < attack + decay) return 1.0 - (1.0 - sustain) * (at - attack) / decay;
        return sustain;
    };
    const double releaseStart = length - release;
    if (t < releaseStart) return static_cast<float>(held(t));
    // The fade starts from the level reached at releaseStart, even if that is mid-attack, so there
    // is no jump. A zero release never gets here, since releaseStart then equals length.
    return static_cast<float>(held(releaseStart) * (length - t) / release);
}

void ApplyAdsr(Samples& samples, const Adsr& envelope) {
    // Also keeps size() - 1 below from wrapping around on an empty buffer.
    if (samples.empty()) return;
    // The last sample sits exactly at the end, so it is silent like the first.
    const double length = static_cast<double>(samples.size() - 1) / kRate;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] *= AdsrLevel(envelope, static_cast<double>(i) / kRate, length);
    }
}

void ApplyDecay(Samples& samples, float halfLife) {
    if (!(halfLife > 0.0f)) {
        std::fill(samples.begin(), samples.end(), 0.0f);
        return;
    }
    // The factor that multiplies up to 0.5 over one half-life: if that spans 100 samples, it is
    // about 0.9931.
    const double perSample = std::exp2(-1.0 / (halfLife * kRate));
    double level = 1.0;
    for (float& sample : samples) {
        sample = static_cast<float>(sample * level);
        level *= perSample;
    }
}

void ApplyGain(Samples& samples, float gain) {
    for (float& sample : samples) sample *= gain;
}

void MixAt(Samples& target, std::span<const float> source, double atSeconds, float gain) {
    const std::size_t start = Frames(atSeconds);
    // Only ever grows: a 50-frame source at frame 80 makes a 100-frame target 130 long. The source
    // must not view the target, because resizing can move its storage.
    if (target.size() < start + source.size()) target.resize(start + source.size(), 0.0f);
    for (std::size_t i = 0; i < source.size(); ++i) target[start + i] += source[i] * gain;
}

void Append(Samples& target, std::span<const float> source) { target.insert(target.end(), source.begin(), source.end()); }

void LowPass(Samples& samples, float cutoffHz) {
    // A cutoff of zero, below zero or NaN leaves the sound unfiltered, which is how an instrument
    // switches the filter off.
    if (!(cutoffHz > 0.0f)) return;
    const double rc = 1.0 / (2.0 * std::numbers::pi * cutoffHz);
    const double dt = 1.0 / kRate;
    const double alpha = dt / (rc + dt);
    double y = 0.0;
    for (float& sample : samples) {
        // Each output moves the fraction alpha of the way to the input. With alpha 0.25 and a
        // steady input of 1, the outputs run 0.25, 0.4375 and so on towards 1.
        y += alpha * (sample - y);
        sample = static_cast<float>(y);
    }
}

float Peak(std::span<const float> samples) {
    float peak = 0.0f;
    for (float sample : samples) peak = std::max(peak, std::fabs(sample));
    return peak;
}

void Normalize(Samples& samples, float peak) {
    const float loudest = Peak(samples);
    if (loudest > 0.0f) ApplyGain(samples, peak / loudest);
}

float NoteHz(int note) { return static_cast<float>(440.0 * std::exp2((note - 69) / 12.0)); }

int Note(std::string_view name) {
    // Semitones above C, because octave numbers change at C and not at A.
    static constexpr int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2) return kRest;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') return kRest;
    int semitone = kSemitones[letter - 'A'];
    std::size_t at = 1;
    if (name[at] == '#') {
        ++semitone;
        ++at;
    } else if (name[at] == 'b') {
        --semitone;
        ++at;
    }
    bool negative = false;
    if (at < name.size() && name[at] == '-') {
        negative = true;
        ++at;
    }
    // The octave is required and limited to two digits, so "A#" is a rest.
    if (at >= name.size() || name.size() - at > 2) return kRest;
    int octave = 0;
    for (; at < name.size(); ++at) {
        if (!std::isdigit(static_cast<unsigned char>(name[at]))) return kRest;
        octave = octave * 10 + (name[at] - '0');
    }
    if (negative) octave = -octave;
    // "A4" gives (4 + 1) * 12 + 9 = 69. An accidental may cross the octave: "Cb4" gives 59, the
    // same as "B3".
    const int note = (octave + 1) * 12 + semitone;
    return note >= 0 && note <= 127 ? note : kRest;
}

Samples Render(const Instrument& instrument, int note, double seconds) {
    // A rest keeps its full length as silence, so whatever follows it stays in time.
    if (note < 0) return Samples(Frames(seconds), 0.0f);
    Samples out = Tone(instrument.wave, NoteHz(note), seconds, instrument.seed + static_cast<std::uint64_t>(note));
    // Filtering comes before the envelope because the filter lags its input; run afterwards, it
    // would smear the fade and leave the last sample above or below zero.
    LowPass(out, instrument.lowPassHz);
    ApplyAdsr(out, instrument.envelope);
    ApplyGain(out, instrument.gain);
    return out;
}

Samples Chord(const Instrument& instrument, std::span<const int> notes, double seconds) {
    Samples out(Frames(seconds), 0.0f);
    for (int note : notes) MixAt(out, Render(instrument, note, seconds), 0.0);
    return out;
}

double MusicLoop::Seconds() const { return bars * beatsPerBar * 60.0 / bpm; }

Samples BuildLoop(const MusicLoop& loop) {
    if (!(loop.bpm > 0.0f) || loop.beatsPerBar <= 0 || loop.bars <= 0) {
        Log::Error("music loop: tempo {} bpm with {} bars of {} beats makes no loop", loop.bpm, loop.bars,
                   loop.beatsPerBar);
        return {};
    }
    const double secondsPerBeat = 60.0 / loop.bpm;
    const double loopBeats = static_cast<double>(loop.bars) * loop.beatsPerBar;
    Samples out(Frames(loopBeats * secondsPerBeat), 0.0f);
    if (out.empty()) return out;

    for (const Track& track : loop.tracks) {
        double lineBeats = 0.0;
        for (const NoteEvent& event : track.notes) lineBeats += NonNegative(event.beats);
        // Without this check, a track of zero-length notes would never advance beat, and an empty
        // one would take a modulo by zero.
        if (lineBeats <= 0.0) continue;  // nothing to repeat
        double beat = 0.0;
        for (std::size_t i = 0; beat < loopBeats; i = (i + 1) % track.notes.size()) {
            const NoteEvent& event = track.notes[i];
            const double beats = NonNegative(event.beats);
            if (beats > 0.0 && event.note >= 0) {
                const Samples note = Render(track.instrument, event.note, beats * secondsPerBeat);
                // The start comes from the running beat total and not from summed frame counts, so
                // rounding does not build up over the loop.
                const std::size_t start = Frames(beat * secondsPerBeat);
                // In a 1000-frame loop, a 300-frame note at frame 900 fills the last 100 frames
                // and adds its other 200 at the start.
                for (std::size_t k = 0; k < note.size(); ++k) out[(start + k) % out.size()] += note[k];
            }
            beat += beats;
        }
    }
    return out;
}

AudioClip MakeClip(std::string name, Samples samples) { return AudioClip{std::move(name), std::move(samples)}; }

}  // namespace engine::synth
