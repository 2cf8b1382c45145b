// The game's synthesized sounds judged as a listener would: each effect and the music is loud
// enough to hear and never clips, lasts a sensible time, and starts and ends without a click
// (the music also loops without one).

#include "content/sounds/sound_bank.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace trailshot::content {
namespace {

struct Measures {
    float peak = 0, rms = 0, seconds = 0;
    float first = 0, last = 0;  // a sound that starts or stops away from zero clicks
    float tailRms = 0;          // the last 5 ms: a sound that fades out, rather than being cut, is quiet here
};

Measures Measure(const engine::synth::Samples& s) {
    Measures m;
    if (s.empty()) return m;
    double sum = 0;
    for (float v : s) {
        m.peak = std::max(m.peak, std::fabs(v));
        sum += static_cast<double>(v) * v;
    }
    m.rms = static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
    m.seconds = static_cast<float>(s.size()) / engine::kAudioSampleRate;
    m.first = std::fabs(s.front());
    m.last = std::fabs(s.back());
    const std::size_t tail = std::min<std::size_t>(s.size(), engine::kAudioSampleRate / 200);
    double tailSum = 0;
    for (std::size_t i = s.size() - tail; i < s.size(); ++i) tailSum += static_cast<double>(s[i]) * s[i];
    m.tailRms = static_cast<float>(std::sqrt(tailSum / static_cast<double>(tail)));
    return m;
}

TEST(Sounds, EveryEffectIsAudibleCleanAndShort) {
    for (int i = 0; i < sound::kCount; ++i) {
        SCOPED_TRACE(std::to_string(i) + " " + std::string(EffectName(i)));
        const Measures m = Measure(SynthesizeEffect(i));
        EXPECT_GE(m.seconds, 0.03f);
        EXPECT_LE(m.seconds, 2.5f);
        EXPECT_GE(m.peak, 0.15f) << "loud enough to hear over the music";
        EXPECT_LE(m.peak, 0.95f) << "never clips on its own";
        EXPECT_GE(m.rms, 0.02f);
        EXPECT_LE(m.first, 0.02f) << "no click as it starts";
        EXPECT_LE(m.last, 0.02f) << "no click as it ends";
        EXPECT_LE(m.tailRms, 0.05f) << "it fades out rather than stops";
    }
}

TEST(Sounds, TheMusicSitsUnderTheEffectsAndLoopsWithoutASeam) {
    const engine::synth::Samples music = SynthesizeMusic();
    const Measures m = Measure(music);
    EXPECT_GE(m.seconds, 6.0f) << "long enough not to nag";
    EXPECT_GE(m.rms, 0.03f);
    EXPECT_LE(m.peak, 0.8f) << "leaves headroom for the effects";
    ASSERT_GT(music.size(), 2u);
    EXPECT_LE(std::fabs(music.front() - music.back()), 0.05f) << "the loop's end runs into its start";
}

}  // namespace
}  // namespace trailshot::content
