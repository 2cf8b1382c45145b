// Its own binary: it replaces the global operator new to count heap blocks. Playing sounds and
// mixing them must not allocate once the audio front is set up.

#include "engine/audio/audio.hpp"
#include "engine/audio/mixer.hpp"

#include "tests/support/heap_counter.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

namespace engine {
namespace {

TEST(AudioHeap, PlayingRecordingAndMixingDoNotAllocate) {
    Audio audio;
    double now = 0.0;
    audio.SetTimeSource([&now] { return now; });
    const AudioClipId shot = audio.AddClip(AudioClip{"shot", std::vector<float>(2000, 0.1f)});
    const AudioClipId music = audio.AddClip(AudioClip{"music", std::vector<float>(5000, 0.1f)});
    Mixer mixer;
    std::vector<float> buffer(2 * 1024);

    const long before = testsupport::HeapAllocations();
    ASSERT_GT(before, 0) << "the counting operator new is in use";
    audio.SetMusic(music);
    audio.PlayMusic();
    for (int frame = 0; frame < 1000; ++frame) {
        now += 1.0 / 60.0;
        audio.PlayOneShot(shot, 1.0f, frame % 17);
        audio.SetMusicVolume(static_cast<float>(frame % 60) / 60.0f);
        if (frame % 250 == 0) audio.ClearPlays();
        mixer.Start(*audio.Clip(shot), 0.5f);
        mixer.SetMusic(audio.Clip(music));
        mixer.SetMusicPlaying(true);
        mixer.SetMusicVolume(0.5f);
        mixer.Mix(buffer);
    }
    EXPECT_EQ(testsupport::HeapAllocations(), before);
    EXPECT_EQ(audio.Plays().size(), 249u);
}

}  // namespace
}  // namespace engine
