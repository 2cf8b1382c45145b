// What the audio callback costs: one second of 44 100 Hz stereo mixed in device-sized buffers,
// with 16 one-shots and the looping music playing the whole time.

#include "engine/audio/mixer.hpp"
#include "engine/audio/synth.hpp"

#include <benchmark/benchmark.h>

#include <vector>

namespace engine {
namespace {

void BM_MixOneSecond(benchmark::State& state) {
    const auto voices = static_cast<int>(state.range(0));
    const auto bufferFrames = static_cast<std::size_t>(state.range(1));
    // Longer than a second, so every voice sounds throughout.
    const AudioClip shot = synth::MakeClip("shot", synth::Tone(synth::Wave::Square, 330.0f, 1.5));
    const AudioClip music = synth::MakeClip("music", synth::Tone(synth::Wave::Triangle, 110.0f, 0.7));
    std::vector<float> buffer(2 * bufferFrames);
    Mixer mixer;
    mixer.SetMusic(&music);
    mixer.SetMusicPlaying(true);

    for (auto _ : state) {
        mixer.StopVoices();
        for (int i = 0; i < voices; ++i) mixer.Start(shot, 0.05f);
        for (std::size_t done = 0; done < kAudioSampleRate; done += bufferFrames) {
            mixer.SetMusicVolume(static_cast<float>(done % 7) / 7.0f);  // a fade under way
            mixer.Mix(buffer);
            benchmark::DoNotOptimize(buffer.data());
        }
    }
    // Seconds of audio mixed per second of CPU: how many times faster than real time.
    const double secondsMixed = static_cast<double>(state.iterations());
    state.counters["audio_seconds"] = benchmark::Counter(secondsMixed, benchmark::Counter::kIsRate);
    state.SetLabel(std::to_string(voices) + " voices + music, " + std::to_string(bufferFrames) + "-frame buffers");
}
BENCHMARK(BM_MixOneSecond)->Args({16, 1024})->Args({16, 256})->Args({Mixer::kMaxVoices, 1024})->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine
