// Its own binary: it replaces the global operator new to count heap blocks. Playing sounds and
// mixing them must not allocate once the audio front is set up.

#include "engine/audio/audio.hpp"
#include "engine/audio/mixer.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> allocations{0};
}  // namespace

void* Counted(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new(std::size_t size) {
    if (void* p = Counted(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = Counted(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Counted(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Counted(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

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

    const long before = allocations.load();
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
    EXPECT_EQ(allocations.load(), before);
    EXPECT_EQ(audio.Plays().size(), 249u);
}

}  // namespace
}  // namespace engine
