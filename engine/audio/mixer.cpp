/*
 * Sums the one-shot voices and the music into a stereo buffer, then holds the sum under a ceiling.
 * The buffer is cleared first because voices and music both add to it, and the limiter comes last
 * because it must see the whole sum. Active voices always fill the first voiceCount_ slots. The
 * music position, applied volume and limiter gain carry over from one buffer to the next, so the
 * joins are not heard.
 */
#include "engine/audio/mixer.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

float ClampUnit(float value) {
    if (!(value > 0.0f)) return 0.0f;  // also catches NaN
    return std::min(value, 1.0f);
}

}  // namespace

void Mixer::Start(const AudioClip& clip, float volume) {
    // An empty clip would otherwise take a slot, or push out a sounding voice, for nothing.
    if (clip.samples.empty()) return;
    int slot = voiceCount_;
    if (voiceCount_ == kMaxVoices) {
        slot = 0;
        // Slots are not in age order, since MixVoices fills gaps from the end, so the oldest voice
        // has to be searched for by serial.
        for (int i = 1; i < voiceCount_; ++i) {
            if (voices_[i].serial < voices_[slot].serial) slot = i;
        }
    } else {
        ++voiceCount_;
    }
    // A volume that is not finite becomes 0. There is no upper bound: above 1 amplifies, and the
    // limiter deals with the sum.
    voices_[slot] = MixVoice{&clip, 0, std::isfinite(volume) ? std::max(volume, 0.0f) : 0.0f, nextSerial_++};
}

void Mixer::StopVoices() { voiceCount_ = 0; }

void Mixer::SetMusic(const AudioClip* clip) {
    music_ = clip;
    musicPosition_ = 0;
    musicVolumeSnap_ = true;
}

void Mixer::SetMusicPlaying(bool playing) {
    // Only a change from stopped to playing rewinds; a repeated call leaves the position and any
    // volume ramp alone.
    if (playing && !musicPlaying_) {
        musicPosition_ = 0;
        musicVolumeSnap_ = true;
    }
    musicPlaying_ = playing;
}

void Mixer::SetMusicVolume(float volume) { musicVolume_ = ClampUnit(volume); }

void Mixer::Mix(std::span<float> interleavedStereo) {
    std::fill(interleavedStereo.begin(), interleavedStereo.end(), 0.0f);
    const std::size_t frames = interleavedStereo.size() / 2;
    float* out = interleavedStereo.data();
    MixVoices(out, frames);
    MixMusic(out, frames);
    Limit(out, frames);
    if (interleavedStereo.size() % 2 != 0) interleavedStereo.back() = 0;
}

// A peak limiter on the master bus: the gain drops at once to whatever keeps the frame under the
// ceiling (so nothing ever clips) and recovers smoothly (so the ducking does not click).
void Mixer::Limit(float* out, std::size_t frames) {
    // The share of the remaining gap that the gain closes per frame. 0.15 s is 6615 frames, after
    // which about 63% of the gap is closed.
    static const float release = 1.0f - std::exp(-1.0f / (kLimiterReleaseSeconds * static_cast<float>(kAudioSampleRate)));
    float gain = limiterGain_;
    for (std::size_t i = 0; i < frames; ++i) {
        const float peak = std::max(std::fabs(out[2 * i]), std::fabs(out[2 * i + 1]));
        // A peak of 1.78 gives 0.89 / 1.78 = 0.5. Both channels share the one gain, which keeps
        // the stereo balance.
        const float wanted = peak > kLimiterCeiling ? kLimiterCeiling / peak : 1.0f;
        gain = wanted < gain ? wanted : gain + (wanted - gain) * release;
        // The gain already brings the peak to the ceiling; the clamp takes off what rounding may
        // add.
        out[2 * i] = std::clamp(out[2 * i] * gain, -kLimiterCeiling, kLimiterCeiling);
        out[2 * i + 1] = std::clamp(out[2 * i + 1] * gain, -kLimiterCeiling, kLimiterCeiling);
    }
    limiterGain_ = gain;
}

void Mixer::MixVoices(float* out, std::size_t frames) {
    for (int v = 0; v < voiceCount_;) {
        MixVoice& voice = voices_[v];
        const std::vector<float>& samples = voice.clip->samples;
        // A voice kept from the last buffer has samples left, so the subtraction cannot wrap.
        const std::size_t count = std::min(frames, samples.size() - voice.position);
        const float* in = samples.data() + voice.position;
        for (std::size_t i = 0; i < count; ++i) {
            const float s = in[i] * voice.volume;
            out[2 * i] += s;
            out[2 * i + 1] += s;
        }
        voice.position += count;
        if (voice.position >= samples.size()) {
            // The last voice moves into the gap and v stays put, so the moved voice is still mixed
            // in this buffer.
            voices_[v] = voices_[--voiceCount_];  // order does not matter: serials keep the age
        } else {
            ++v;
        }
    }
}

void Mixer::MixMusic(float* out, std::size_t frames) {
    if (musicVolumeSnap_) {
        musicAppliedVolume_ = musicVolume_;
        musicVolumeSnap_ = false;
    }
    const float from = musicAppliedVolume_;
    const float to = musicVolume_;
    // Updated even when nothing plays, so a volume change made in silence is not ramped later.
    musicAppliedVolume_ = to;
    if (!musicPlaying_ || music_ == nullptr || music_->samples.empty() || frames == 0) return;

    const std::vector<float>& samples = music_->samples;
    const float step = (to - from) / static_cast<float>(frames);
    std::size_t done = 0;
    // Goes round more than once when the clip ends inside the buffer: a 1000-sample clip from its
    // start fills 1024 frames as 1000 + 24 and leaves the position at 24.
    while (done < frames) {
        const std::size_t count = std::min(frames - done, samples.size() - musicPosition_);
        const float* in = samples.data() + musicPosition_;
        for (std::size_t i = 0; i < count; ++i) {
            // The + 1 makes the last frame land on the target: 0 to 1 over 4 frames gives 0.25,
            // 0.5, 0.75, 1.
            const float gain = from + step * static_cast<float>(done + i + 1);
            const float s = in[i] * gain;
            out[2 * (done + i)] += s;
            out[2 * (done + i) + 1] += s;
        }
        done += count;
        musicPosition_ += count;
        if (musicPosition_ == samples.size()) musicPosition_ = 0;
    }
}

}  // namespace engine
