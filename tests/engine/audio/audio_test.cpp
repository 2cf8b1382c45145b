/*
 * Exercises the audio front first on a silent null backend, then on backends opened through SDL.
 * Clips are added once and named by id from then on; each accepted one-shot goes into a bounded
 * record with its tag and the time read from the time source, while music only changes state. The
 * later tests pick the SDL driver through an environment variable, which has to be set before the
 * backend is opened. The last one changes the sound state while the device callback runs on
 * another thread.
 */
#include "engine/audio/audio.hpp"
#include "engine/audio/sdl_audio_backend.hpp"
#include "engine/util/log.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <thread>

namespace engine {
namespace {

AudioClip Beep(const char* name, std::size_t frames = 441) { return AudioClip{name, std::vector<float>(frames, 0.1f)}; }

class AudioFront : public ::testing::Test {
protected:
    AudioFront() {
        // The source is a lambda that reads the member now when asked, so a test sets the time by
        // assigning to it. Clip ids follow the order of adding: click 0, shot 1, music 2.
        audio.SetTimeSource([this] { return now; });
        click = audio.AddClip(Beep("click"));
        shot = audio.AddClip(Beep("shot"));
        music = audio.AddClip(Beep("music", 44100));
    }

    double now = 0.0;
    Audio audio;  // null backend
    AudioClipId click, shot, music;
};

TEST_F(AudioFront, RecordsEveryOneShotWithTheTimeSourceAndTag) {
    EXPECT_EQ(audio.Backend().Name(), "null");
    now = 1.5;
    audio.PlayOneShot(click, 1.0f, 0);
    now = 2.25;
    audio.PlayOneShot(shot, 0.5f, 3);
    audio.PlayOneShot(shot);  // same moment, no tag

    const auto plays = audio.Plays();
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_EQ(plays[0].clip, click);
    EXPECT_EQ(plays[0].tag, 0);
    EXPECT_DOUBLE_EQ(plays[0].time, 1.5);
    EXPECT_EQ(plays[1].clip, shot);
    EXPECT_EQ(plays[1].tag, 3);
    EXPECT_DOUBLE_EQ(plays[1].time, 2.25);
    EXPECT_EQ(plays[2].tag, Audio::kNoTag);
    EXPECT_DOUBLE_EQ(plays[2].time, 2.25);

    audio.ClearPlays();
    EXPECT_TRUE(audio.Plays().empty());
    audio.PlayOneShot(click, 1.0f, 5);
    ASSERT_EQ(audio.Plays().size(), 1u);
    EXPECT_EQ(audio.Plays()[0].tag, 5);
}

// A long session plays far more one-shots than a report needs: the record keeps the latest ones
// within its reserved room and counts the rest.
TEST_F(AudioFront, ThePlayRecordStaysBoundedAndKeepsTheLatestPlays) {
    const std::size_t total = Audio::kReservedPlays * 3 + 7;
    // Taken before the first play, to compare with the address at the end: the storage must not
    // move.
    const auto* first = audio.Plays().data();
    for (std::size_t i = 0; i < total; ++i) {
        now = static_cast<double>(i);
        audio.PlayOneShot(click, 1.0f, static_cast<int>(i % 17));
    }
    const auto plays = audio.Plays();
    EXPECT_LE(plays.size(), Audio::kReservedPlays);
    EXPECT_EQ(plays.size() + audio.DroppedPlays(), total);
    EXPECT_DOUBLE_EQ(plays.back().time, static_cast<double>(total - 1)) << "the newest play is kept";
    // Play i has time i, so after D dropped plays the oldest one kept has time D. Together with
    // the size check this shows that only the oldest were dropped.
    EXPECT_DOUBLE_EQ(plays.front().time, static_cast<double>(audio.DroppedPlays())) << "in order, none skipped";
    EXPECT_EQ(plays.data(), first) << "within the reserved room";
}

TEST_F(AudioFront, WithoutATimeSourcePlaysAreAtZero) {
    Audio fresh;
    const AudioClipId id = fresh.AddClip(Beep("click"));
    fresh.PlayOneShot(id);
    ASSERT_EQ(fresh.Plays().size(), 1u);
    EXPECT_EQ(fresh.Plays()[0].time, 0.0);
}

TEST_F(AudioFront, UnknownClipsAreLoggedAndNotRecorded) {
    Log::Capture log;
    audio.PlayOneShot(AudioClipId{});
    audio.PlayOneShot(AudioClipId{17}, 1.0f, 17);
    EXPECT_TRUE(audio.Plays().empty());
    EXPECT_EQ(log.Errors(), 2) << log.Text();
    EXPECT_TRUE(log.Contains("clip 17", LogLevel::Error)) << log.Text();
}

TEST_F(AudioFront, ClipsKeepTheirIdsAndBadSamplesAreSilenced) {
    EXPECT_EQ(audio.ClipCount(), 3);
    EXPECT_EQ(audio.Clip(shot)->name, "shot");
    EXPECT_EQ(audio.Clip(AudioClipId{3}), nullptr);
    EXPECT_EQ(audio.Clip(AudioClipId{-2}), nullptr);

    Log::Capture log;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const AudioClipId broken = audio.AddClip(AudioClip{"broken", {0.5f, nan, -inf, 0.25f}});
    // A clip with bad samples is still accepted and takes the next id; only the NaN and the
    // infinity are replaced with 0.
    EXPECT_EQ(broken.index, 3);
    EXPECT_EQ(audio.Clip(broken)->samples, (std::vector<float>{0.5f, 0.0f, 0.0f, 0.25f}));
    EXPECT_TRUE(log.Contains("\"broken\": 2 of 4 samples", LogLevel::Error)) << log.Text();
}

TEST_F(AudioFront, MusicStateFollowsTheCalls) {
    EXPECT_FALSE(audio.IsMusicPlaying());
    EXPECT_FALSE(audio.Music().Valid());
    EXPECT_FLOAT_EQ(audio.MusicVolume(), 1.0f);

    audio.SetMusic(music);
    audio.PlayMusic();
    EXPECT_TRUE(audio.IsMusicPlaying());
    EXPECT_EQ(audio.Music(), music);
    audio.SetMusicVolume(0.25f);
    EXPECT_FLOAT_EQ(audio.MusicVolume(), 0.25f);
    // Volume is held in 0 to 1: 3 becomes 1 and -1 becomes 0. A NaN has no place in that range and
    // leaves 0 here.
    audio.SetMusicVolume(3.0f);
    EXPECT_FLOAT_EQ(audio.MusicVolume(), 1.0f);
    audio.SetMusicVolume(-1.0f);
    EXPECT_FLOAT_EQ(audio.MusicVolume(), 0.0f);
    audio.SetMusicVolume(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(audio.MusicVolume(), 0.0f);
    audio.StopMusic();
    EXPECT_FALSE(audio.IsMusicPlaying());
    EXPECT_TRUE(audio.Plays().empty()) << "only one-shots are recorded";

    Log::Capture log;
    audio.SetMusic(AudioClipId{40});
    EXPECT_EQ(audio.Music(), music) << "a bad id leaves the music alone";
    EXPECT_EQ(log.Errors(), 1);
    // A default id takes the music away, unlike 40 above, which names no clip and is refused with
    // an error.
    audio.SetMusic(AudioClipId{});
    EXPECT_FALSE(audio.Music().Valid());
}

// SDL reads SDL_AUDIODRIVER when its audio subsystem starts; this sets it (nullptr: SDL's own
// choice) and puts the old value back.
class AudioDriverOverride {
public:
    explicit AudioDriverOverride(const char* driver) {
        // The text is copied because setenv may overwrite what getenv points to. hadOld_ tells a
        // variable that was set to an empty text from one that was not set, which the destructor
        // has to remove again.
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) old_ = old, hadOld_ = true;
        if (driver) setenv("SDL_AUDIODRIVER", driver, 1);
        else unsetenv("SDL_AUDIODRIVER");
    }
    ~AudioDriverOverride() {
        if (hadOld_) setenv("SDL_AUDIODRIVER", old_.c_str(), 1);
        else unsetenv("SDL_AUDIODRIVER");
    }

private:
    std::string old_;
    bool hadOld_ = false;
};

TEST(OpenBestAudioBackend, FallsBackToSilenceWhenThereIsNoDevice) {
    // Declared before the backend, so it is destroyed after it and the variable is put back once
    // the backend is gone.
    AudioDriverOverride driver("no_such_audio_driver");
    Log::Capture log;
    std::string message;
    std::unique_ptr<AudioBackend> backend = OpenBestAudioBackend(&message);
    ASSERT_NE(backend, nullptr);
    EXPECT_EQ(backend->Name(), "null");
    EXPECT_FALSE(backend->Audible());
    EXPECT_NE(message.find("silent"), std::string::npos) << message;
    EXPECT_EQ(log.Errors(), 0) << "no device is not an error";

    Audio audio(std::move(backend));
    audio.PlayOneShot(audio.AddClip(Beep("click")));
    EXPECT_EQ(audio.Plays().size(), 1u);
    EXPECT_NE(OpenBestAudioBackend(nullptr), nullptr) << "the message is optional";
}

TEST(OpenBestAudioBackend, WhateverThisMachineHasItGivesABackend) {
    AudioDriverOverride driver(nullptr);
    std::string message;
    std::unique_ptr<AudioBackend> backend = OpenBestAudioBackend(&message);
    ASSERT_NE(backend, nullptr);
    EXPECT_FALSE(message.empty());
    EXPECT_EQ(backend->Audible(), backend->Name() != "null") << message;
}

TEST(OpenBestAudioBackend, TheDummyDriverMixesOnItsOwnThread) {
    AudioDriverOverride driver("dummy");
    std::string message;
    std::unique_ptr<AudioBackend> backend = OpenBestAudioBackend(&message);
    ASSERT_NE(backend, nullptr);
    ASSERT_EQ(backend->Name(), "sdl:dummy") << message;
    // A plain pointer is kept because the backend is moved into Audio below. Moving a unique_ptr
    // hands over ownership but the object stays where it is, so the pointer can still read the
    // callback count.
    auto* sdl = dynamic_cast<SdlAudioBackend*>(backend.get());
    ASSERT_NE(sdl, nullptr);
    EXPECT_EQ(sdl->Frequency(), kAudioSampleRate);

    // Change the mixer's state from this thread while the device callback runs on its own.
    Audio audio(std::move(backend));
    const AudioClipId click = audio.AddClip(Beep("click"));
    const AudioClipId loop = audio.AddClip(Beep("loop", 2000));
    audio.SetMusic(loop);
    audio.PlayMusic();
    const std::uint64_t before = sdl->CallbackCount();
    // Waits for three more callbacks, with at most 2000 sleeps of 5 ms, about 10 s, before the
    // check fails. The counter is compared with its value before the loop because the device may
    // have run already.
    for (int i = 0; i < 2000 && sdl->CallbackCount() < before + 3; ++i) {
        audio.PlayOneShot(click);
        audio.SetMusicVolume(static_cast<float>(i % 10) / 10.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_GE(sdl->CallbackCount(), before + 3) << "the device never asked for audio";
    audio.StopMusic();
}

}  // namespace
}  // namespace engine
