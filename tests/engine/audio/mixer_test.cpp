#include "engine/audio/mixer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace engine {
namespace {

AudioClip Constant(float value, std::size_t frames) { return AudioClip{"constant", std::vector<float>(frames, value)}; }

// Distinct values, so a misplaced sample shows: sample i is (i + 1) / 1000.
AudioClip Ramp(std::size_t frames) {
    AudioClip clip{"ramp", {}};
    for (std::size_t i = 0; i < frames; ++i) clip.samples.push_back(static_cast<float>(i + 1) / 1000.0f);
    return clip;
}

// Mixes `frames` frames in buffers of `bufferFrames` and returns the left channel, after checking
// that the right one matches it (mono clips play centred).
std::vector<float> MixLeft(Mixer& mixer, std::size_t frames, std::size_t bufferFrames) {
    std::vector<float> left;
    std::vector<float> buffer;
    while (left.size() < frames) {
        const std::size_t n = std::min(bufferFrames, frames - left.size());
        buffer.assign(2 * n, 99.0f);  // Mix must overwrite, not add to what was there
        mixer.Mix(buffer);
        for (std::size_t i = 0; i < n; ++i) {
            EXPECT_EQ(buffer[2 * i], buffer[2 * i + 1]) << "frame " << left.size();
            left.push_back(buffer[2 * i]);
        }
    }
    return left;
}

TEST(MixerVoices, OverlappingOneShotsAddUpAndEndWithTheirClips) {
    const AudioClip longer = Constant(0.25f, 100);
    const AudioClip shorter = Constant(0.125f, 50);
    Mixer mixer;
    mixer.Start(longer, 1.0f);
    mixer.Start(shorter, 1.0f);
    const std::vector<float> out = MixLeft(mixer, 160, 64);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float expected = i < 50 ? 0.375f : i < 100 ? 0.25f : 0.0f;
        ASSERT_FLOAT_EQ(out[i], expected) << "frame " << i;
    }
    EXPECT_TRUE(mixer.Voices().empty());
}

TEST(MixerVoices, AVoiceCarriesOnAcrossBuffersAtItsVolume) {
    const AudioClip ramp = Ramp(300);
    for (std::size_t bufferFrames : {1u, 7u, 128u, 300u, 1024u}) {
        SCOPED_TRACE(bufferFrames);
        Mixer mixer;
        mixer.Start(ramp, 0.5f);
        const std::vector<float> out = MixLeft(mixer, 400, bufferFrames);
        for (std::size_t i = 0; i < out.size(); ++i) {
            const float expected = i < 300 ? ramp.samples[i] * 0.5f : 0.0f;
            ASSERT_FLOAT_EQ(out[i], expected) << "frame " << i;
        }
        EXPECT_TRUE(mixer.Voices().empty());
    }
}

TEST(MixerVoices, BadVolumesAndEmptyClipsAreSilent) {
    const AudioClip clip = Constant(0.5f, 10);
    const AudioClip empty{"empty", {}};
    Mixer mixer;
    mixer.Start(clip, -1.0f);
    mixer.Start(clip, std::numeric_limits<float>::quiet_NaN());
    mixer.Start(empty, 1.0f);
    EXPECT_EQ(mixer.Voices().size(), 2u);
    for (float sample : MixLeft(mixer, 16, 16)) EXPECT_EQ(sample, 0.0f);
}

// The master limiter: a sum louder than the ceiling is turned down at once to the ceiling (never
// to full scale), whatever its sign, and quiet sound passes untouched.
TEST(MixerLimiter, LoudSumsStayUnderTheCeiling) {
    const AudioClip loud = Constant(0.75f, 8);
    const AudioClip negative = Constant(-0.75f, 8);
    Mixer mixer;
    mixer.Start(loud, 1.0f);
    mixer.Start(loud, 1.0f);
    for (float v : MixLeft(mixer, 4, 4)) EXPECT_NEAR(v, Mixer::kLimiterCeiling, 1e-5f);
    mixer.StopVoices();
    mixer.Start(negative, 2.0f);
    for (float v : MixLeft(mixer, 4, 4)) EXPECT_NEAR(v, -Mixer::kLimiterCeiling, 1e-5f);
}

// After a loud burst the level comes back smoothly: no step in the gain, full level again once
// the release has passed.
TEST(MixerLimiter, ReleasesSmoothlyAfterABurst) {
    const AudioClip burst = Constant(0.8f, 441);  // 10 ms, with the tone: well over the ceiling
    AudioClip tone{"tone", {}};
    for (int i = 0; i < kAudioSampleRate; ++i) tone.samples.push_back(0.3f * std::sin(static_cast<float>(i) * 0.0628f));
    Mixer mixer;
    mixer.Start(tone, 1.0f);
    mixer.Start(burst, 1.0f);
    const std::vector<float> out = MixLeft(mixer, kAudioSampleRate, 512);
    float biggestStep = 0;
    for (std::size_t i = 442; i + 1 < out.size(); ++i) biggestStep = std::max(biggestStep, std::fabs(out[i + 1] - out[i]));
    EXPECT_LT(biggestStep, 0.3f * 0.0628f * 1.05f) << "no faster than the tone itself moves";
    const std::size_t late = kAudioSampleRate * 3 / 4;
    for (std::size_t i = late; i < late + 100; ++i) EXPECT_NEAR(out[i], tone.samples[i], 0.003f) << i;
}

// A busy moment: every voice busy with loud overlapping hits started a few milliseconds apart
// never reaches full scale.
TEST(MixerLimiter, ABusyMixNeverReachesFullScale) {
    std::vector<AudioClip> hits;
    for (int k = 0; k < 8; ++k) {
        AudioClip hit{"hit", {}};
        for (int i = 0; i < 8000; ++i)
            hit.samples.push_back(0.9f * std::exp(-static_cast<float>(i) / 2000.0f) * std::sin(static_cast<float>(i) * (0.05f + 0.01f * static_cast<float>(k))));
        hits.push_back(hit);
    }
    Mixer mixer;
    float peak = 0;
    std::vector<float> buffer(2 * 256);
    for (int b = 0; b < kAudioSampleRate / 256; ++b) {
        mixer.Start(hits[static_cast<std::size_t>(b) % hits.size()], 1.0f);
        mixer.Mix(buffer);
        for (float v : buffer) peak = std::max(peak, std::fabs(v));
    }
    EXPECT_GT(peak, 0.5f) << "it is loud";
    EXPECT_LE(peak, Mixer::kLimiterCeiling + 1e-6f);
}

TEST(MixerVoices, AFullMixerStealsTheOldestVoice) {
    // Different lengths so that finished voices reshuffle the slots: age, not slot order, decides.
    std::vector<AudioClip> clips;
    for (int i = 0; i < Mixer::kMaxVoices + 3; ++i) clips.push_back(Constant(0.0f, i == 1 ? 4 : 1000));
    Mixer mixer;
    mixer.Start(clips[0], 1.0f);
    mixer.Start(clips[1], 1.0f);
    mixer.Start(clips[2], 1.0f);
    MixLeft(mixer, 8, 8);  // clip 1 ends and clip 2 moves into its slot
    ASSERT_EQ(mixer.Voices().size(), 2u);
    for (int i = 3; i <= Mixer::kMaxVoices; ++i) mixer.Start(clips[i], 1.0f);
    ASSERT_EQ(mixer.Voices().size(), static_cast<std::size_t>(Mixer::kMaxVoices));

    mixer.Start(clips[Mixer::kMaxVoices + 1], 1.0f);  // replaces clip 0, the oldest
    mixer.Start(clips[Mixer::kMaxVoices + 2], 1.0f);  // replaces clip 2, the next oldest
    std::vector<bool> playing(clips.size(), false);
    for (const MixVoice& voice : mixer.Voices()) playing[static_cast<std::size_t>(voice.clip - clips.data())] = true;
    EXPECT_FALSE(playing[0]);
    EXPECT_FALSE(playing[1]);
    EXPECT_FALSE(playing[2]);
    for (std::size_t i = 3; i < clips.size(); ++i) EXPECT_TRUE(playing[i]) << "clip " << i;
    EXPECT_EQ(mixer.Voices().size(), static_cast<std::size_t>(Mixer::kMaxVoices));
}

TEST(MixerMusic, LoopsWithoutASeamWhateverTheBufferSize) {
    const AudioClip music = Ramp(100);
    for (std::size_t bufferFrames : {1u, 64u, 100u, 256u}) {
        SCOPED_TRACE(bufferFrames);
        Mixer mixer;
        mixer.SetMusic(&music);
        mixer.SetMusicPlaying(true);
        const std::vector<float> out = MixLeft(mixer, 730, bufferFrames);
        for (std::size_t i = 0; i < out.size(); ++i) ASSERT_FLOAT_EQ(out[i], music.samples[i % 100]) << "frame " << i;
        EXPECT_EQ(mixer.MusicPosition(), 30u);
    }
}

TEST(MixerMusic, PlaysUnderTheVoices) {
    const AudioClip music = Constant(0.25f, 10);
    const AudioClip shot = Constant(0.5f, 5);
    Mixer mixer;
    mixer.SetMusic(&music);
    mixer.SetMusicPlaying(true);
    mixer.Start(shot, 1.0f);
    const std::vector<float> out = MixLeft(mixer, 8, 8);
    EXPECT_FLOAT_EQ(out[4], 0.75f);
    EXPECT_FLOAT_EQ(out[5], 0.25f);
}

TEST(MixerMusic, VolumeScalesAndChangesRampOverOneBuffer) {
    const AudioClip music = Constant(0.5f, 1000);
    Mixer mixer;
    mixer.SetMusic(&music);
    mixer.SetMusicVolume(0.5f);
    mixer.SetMusicPlaying(true);
    for (float sample : MixLeft(mixer, 64, 64)) ASSERT_FLOAT_EQ(sample, 0.25f);

    mixer.SetMusicVolume(1.0f);
    const std::vector<float> ramp = MixLeft(mixer, 64, 64);
    for (std::size_t i = 1; i < ramp.size(); ++i) ASSERT_GT(ramp[i], ramp[i - 1]) << "frame " << i;
    EXPECT_GT(ramp.front(), 0.25f);
    EXPECT_FLOAT_EQ(ramp.back(), 0.5f);
    for (float sample : MixLeft(mixer, 64, 64)) ASSERT_FLOAT_EQ(sample, 0.5f);

    mixer.SetMusicVolume(7.0f);  // clamped to full volume
    for (float sample : MixLeft(mixer, 64, 64)) ASSERT_FLOAT_EQ(sample, 0.5f);
}

TEST(MixerMusic, StartingAtZeroVolumeDoesNotBlipFromTheOldLevel) {
    // A fade-in sets the volume to 0 right after starting: the first buffer must be silent.
    const AudioClip music = Constant(0.5f, 1000);
    Mixer mixer;
    mixer.SetMusic(&music);
    mixer.SetMusicPlaying(true);
    mixer.SetMusicVolume(0.0f);
    for (float sample : MixLeft(mixer, 64, 64)) ASSERT_EQ(sample, 0.0f);
}

TEST(MixerMusic, StoppedMusicIsSilentAndRestartsFromTheTop) {
    const AudioClip music = Ramp(100);
    Mixer mixer;
    mixer.SetMusic(&music);
    for (float sample : MixLeft(mixer, 16, 16)) ASSERT_EQ(sample, 0.0f);  // set but not playing
    mixer.SetMusicPlaying(true);
    MixLeft(mixer, 40, 40);
    mixer.SetMusicPlaying(true);  // already playing: carries on
    EXPECT_FLOAT_EQ(MixLeft(mixer, 1, 1)[0], music.samples[40]);
    mixer.SetMusicPlaying(false);
    for (float sample : MixLeft(mixer, 16, 16)) ASSERT_EQ(sample, 0.0f);
    mixer.SetMusicPlaying(true);
    EXPECT_FLOAT_EQ(MixLeft(mixer, 1, 1)[0], music.samples[0]);

    const AudioClip empty{"empty", {}};
    mixer.SetMusic(&empty);  // nothing to loop: silence, not a hang
    for (float sample : MixLeft(mixer, 16, 16)) ASSERT_EQ(sample, 0.0f);
    mixer.SetMusic(nullptr);
    for (float sample : MixLeft(mixer, 16, 16)) ASSERT_EQ(sample, 0.0f);
}

}  // namespace
}  // namespace engine
