/*
 * Checks the sound synthesis functions by measuring the samples they return: length, peak, sign
 * changes and single values at times where the right answer is known. Sound flows from an
 * oscillator into a sample buffer, through envelopes and filters that change the buffer in place,
 * and on into notes, chords and music loops. Results that must be repeatable are compared for
 * exact equality, while curves are checked with a tolerance at chosen points. Each test builds its
 * own buffers, so their order does not matter.
 */
#include "engine/audio/synth.hpp"
#include "engine/util/log.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

namespace engine::synth {
namespace {

// Zero counts as positive, so a wave that lands on zero while rising is counted once, not twice.
// Fewer than two samples give 0.
int SignChanges(std::span<const float> samples) {
    int changes = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        if ((samples[i - 1] < 0.0f) != (samples[i] < 0.0f)) ++changes;
    }
    return changes;
}

TEST(SynthOscillators, EveryPeriodicWaveCrossesZeroTwicePerCycle) {
    for (Wave wave : {Wave::Sine, Wave::Square, Wave::Triangle, Wave::Saw}) {
        SCOPED_TRACE(static_cast<int>(wave));
        const Samples tone = Tone(wave, 440.0f, 1.0);
        ASSERT_EQ(tone.size(), static_cast<std::size_t>(kAudioSampleRate));
        // 440 cycles with two changes each make 880. The tolerance of one covers a crossing that
        // falls on the edge of the buffer.
        EXPECT_NEAR(SignChanges(tone), 880, 1);
        EXPECT_LE(Peak(tone), 1.0f);
        EXPECT_GT(Peak(tone), 0.99f);
    }
}

TEST(SynthOscillators, ASineStartsAtZeroAndHasTheRightPeriod) {
    const Samples sine = Tone(Wave::Sine, 441.0f, 0.01);  // exactly 100 samples per cycle
    EXPECT_EQ(sine[0], 0.0f);
    // A quarter of the 100-sample cycle is the crest and three quarters is the trough.
    EXPECT_NEAR(sine[25], 1.0f, 1e-5f);
    EXPECT_NEAR(sine[75], -1.0f, 1e-5f);
    EXPECT_NEAR(sine[100], 0.0f, 1e-5f);
}

TEST(SynthOscillators, ASweepRisesFromItsStartToItsEndFrequency) {
    for (SweepCurve curve : {SweepCurve::Linear, SweepCurve::Exponential}) {
        const Samples sweep = Sweep(Wave::Sine, 200.0f, 800.0f, 1.0, curve);
        const std::size_t tenth = sweep.size() / 10;
        const int first = SignChanges(std::span<const float>(sweep).first(tenth));
        const int last = SignChanges(std::span<const float>(sweep).last(tenth));
        // Each tenth lasts 0.1 s, and the expected count is twice its mean frequency times that.
        // The linear sweep climbs from 200 to 260 Hz in the first tenth, so it averages 230 and
        // gives 46 changes; the exponential one averages about 215 and gives 43.
        EXPECT_NEAR(first, curve == SweepCurve::Linear ? 2 * 0.1 * 230 : 2 * 0.1 * 215, 4);
        EXPECT_NEAR(last, curve == SweepCurve::Linear ? 2 * 0.1 * 770 : 2 * 0.1 * 746, 4);
    }
}

TEST(SynthOscillators, NoiseRepeatsForASeedAndDiffersAcrossSeeds) {
    const Samples a = Noise(0.5, 7);
    EXPECT_EQ(a, Noise(0.5, 7));
    EXPECT_NE(a, Noise(0.5, 8));
    EXPECT_LE(Peak(a), 1.0f);
    const double mean = std::accumulate(a.begin(), a.end(), 0.0) / static_cast<double>(a.size());
    EXPECT_NEAR(mean, 0.0, 0.02);
    EXPECT_GT(SignChanges(a), static_cast<int>(a.size() / 3)) << "white noise flips sign about every other sample";
}

TEST(SynthEnvelopes, AdsrPassesThroughItsLevels) {
    const Adsr envelope{0.1f, 0.2f, 0.5f, 0.3f};
    struct Case {
        double t;
        float level;
    };
    // In a 0.9 s note the attack ends at 0.1, the decay at 0.3, the sustain at 0.6 and the release
    // at 0.9, so the release lies inside the note's length. At 0.2 the decay from 1 to 0.5 is half
    // done, which gives 0.75. Times outside the note give 0.
    for (Case c : {Case{-0.1, 0.0f}, Case{0.0, 0.0f}, Case{0.05, 0.5f}, Case{0.1, 1.0f}, Case{0.2, 0.75f},
                   Case{0.3, 0.5f}, Case{0.6, 0.5f}, Case{0.75, 0.25f}, Case{0.9, 0.0f}, Case{2.0, 0.0f}}) {
        EXPECT_NEAR(AdsrLevel(envelope, c.t, 0.9), c.level, 1e-5f) << "at " << c.t;
    }
}

TEST(SynthEnvelopes, AShortNoteSqueezesItsEnvelopeButStillStartsAndEndsSilent) {
    const Adsr envelope{0.1f, 0.1f, 0.5f, 0.2f};  // 0.4 s of phases in a 0.2 s note
    EXPECT_NEAR(AdsrLevel(envelope, 0.05, 0.2), 1.0f, 1e-5f);  // the attack peak, squeezed to 0.05 s
    Samples note(Frames(0.2), 1.0f);
    ApplyAdsr(note, envelope);
    EXPECT_EQ(note.front(), 0.0f);
    // Exactly zero, so the release has to be finished on the last sample, not one sample after it;
    // otherwise the note would end with a small step.
    EXPECT_EQ(note.back(), 0.0f);
    EXPECT_NEAR(Peak(note), 1.0f, 1e-3f);
}

TEST(SynthEnvelopes, DecayHalvesEveryHalfLife) {
    Samples ones(Frames(1.0), 1.0f);
    ApplyDecay(ones, 0.25f);
    EXPECT_EQ(ones[0], 1.0f);
    EXPECT_NEAR(ones[Frames(0.25)], 0.5f, 1e-4f);
    // Three half-lives: 0.5 * 0.5 * 0.5 = 0.125.
    EXPECT_NEAR(ones[Frames(0.75)], 0.125f, 1e-4f);

    Samples other(10, 1.0f);
    ApplyDecay(other, 0.0f);  // no half-life: nothing left
    EXPECT_EQ(Peak(other), 0.0f);
}

TEST(SynthShaping, LowPassKeepsLowsAndCutsHighs) {
    auto settledPeak = [](float hz) {
        Samples tone = Tone(Wave::Sine, hz, 0.2);
        LowPass(tone, 500.0f);
        // Only the second half is measured, so the filter's response to the sudden start of the
        // tone does not count.
        return Peak(std::span<const float>(tone).last(tone.size() / 2));
    };
    EXPECT_GT(settledPeak(50.0f), 0.98f);
    EXPECT_LT(settledPeak(10000.0f), 0.06f);
}

TEST(SynthShaping, NormalizeSetsThePeakAndLeavesSilenceAlone) {
    Samples samples{0.1f, -0.4f, 0.2f};
    // The peak is the largest absolute value, here 0.4 from the negative sample, so the gain is
    // 0.8 / 0.4 = 2 and signs are kept.
    Normalize(samples, 0.8f);
    EXPECT_FLOAT_EQ(samples[1], -0.8f);
    EXPECT_FLOAT_EQ(samples[0], 0.2f);
    Samples silence(4, 0.0f);
    // Silence has no peak to divide by; a NaN from 0 / 0 would fail the comparison below.
    Normalize(silence);
    EXPECT_EQ(silence, Samples(4, 0.0f));
}

TEST(SynthShaping, MixAtAddsAtItsTimeAndGrowsTheTarget) {
    Samples target(10, 1.0f);
    const Samples source(Frames(0.0002), 0.5f);  // 9 frames
    // The source covers frames 5 to 13, so the target grows from 10 to 14. Where they overlap the
    // result is 1 + 0.5 * 2 = 2; the new frames start from zero and hold just the 1 that was
    // added.
    MixAt(target, source, 5.0 / kAudioSampleRate, 2.0f);
    ASSERT_EQ(target.size(), 14u);
    EXPECT_FLOAT_EQ(target[4], 1.0f);
    EXPECT_FLOAT_EQ(target[5], 2.0f);
    EXPECT_FLOAT_EQ(target[13], 1.0f);
    Append(target, source);
    EXPECT_EQ(target.size(), 23u);
}

TEST(SynthNotes, NamesAndFrequencies) {
    struct Case {
        const char* name;
        int note;
    };
    // MIDI numbers: 12 * (octave + 1) plus the semitone above C, so Bb2 is 36 + 10 = 46. G9 is the
    // highest at 127, which makes G#9 a rest like the malformed names.
    for (Case c : {Case{"A4", 69}, Case{"C4", 60}, Case{"c#4", 61}, Case{"Db4", 61}, Case{"Bb2", 46},
                   Case{"B3", 59}, Case{"C-1", 0}, Case{"G9", 127}, Case{"H4", kRest}, Case{"A", kRest},
                   Case{"A#", kRest}, Case{"", kRest}, Case{"A4x", kRest}, Case{"G#9", kRest}}) {
        EXPECT_EQ(Note(c.name), c.note) << c.name;
    }
    EXPECT_FLOAT_EQ(NoteHz(69), 440.0f);
    EXPECT_FLOAT_EQ(NoteHz(81), 880.0f);
    EXPECT_NEAR(NoteHz(60), 261.626f, 1e-3f);
}

TEST(SynthNotes, AChordSumsItsNotes) {
    const Instrument organ{.wave = Wave::Sine, .envelope = Adsr{0.0f, 0.0f, 1.0f, 0.0f}, .gain = 0.25f};
    const int notes[] = {60, 64, 67};
    const Samples chord = Chord(organ, notes, 0.1);
    Samples sum(Frames(0.1), 0.0f);
    for (int note : notes) MixAt(sum, Render(organ, note, 0.1), 0.0);
    // Exact equality depends on adding the notes in the same order, because float sums can change
    // with the order.
    EXPECT_EQ(chord, sum);
    EXPECT_GT(Peak(chord), Peak(Render(organ, 60, 0.1)));
}

TEST(SynthLoop, IsExactlyItsBarsLongAndRepeatable) {
    MusicLoop loop;
    loop.bpm = 120.0f;
    loop.bars = 2;
    Track bass;
    bass.instrument.wave = Wave::Triangle;
    // The patterns last two beats and one beat, both shorter than the loop, so the loop's length
    // has to come from its bars and tempo.
    bass.notes = {{Note("C2"), 1.0f}, {Note("G2"), 1.0f}};
    Track lead;
    lead.instrument.wave = Wave::Square;
    lead.instrument.gain = 0.2f;
    lead.instrument.lowPassHz = 2000.0f;
    lead.notes = {{Note("E4"), 0.5f}, {kRest, 0.5f}};
    loop.tracks = {bass, lead};
    const Samples built = BuildLoop(loop);
    EXPECT_EQ(built.size(), Frames(4.0));  // 8 beats at 120 bpm
    EXPECT_DOUBLE_EQ(loop.Seconds(), 4.0);
    EXPECT_EQ(built, BuildLoop(loop));
    EXPECT_GT(Peak(built), 0.1f);
}

TEST(SynthLoop, ANoteRunningPastTheEndWrapsToTheStart) {
    const Instrument pad{.wave = Wave::Saw, .envelope = Adsr{0.01f, 0.1f, 0.6f, 0.2f}, .gain = 0.5f};
    MusicLoop loop;
    loop.bars = 1;  // 4 beats, 2 s
    loop.tracks.push_back(Track{pad, {NoteEvent{Note("A3"), 6.0f}}});  // 3 s: one second hangs over
    const Samples built = BuildLoop(loop);
    const Samples note = Render(pad, Note("A3"), 3.0);
    ASSERT_EQ(built.size(), Frames(2.0));
    for (std::size_t i = 0; i < built.size(); ++i) {
        // Frame i also receives the note's sample from one loop length later. With a 2 s loop and
        // a 3 s note, the first second gets a tail and the rest gets none.
        const float tail = i + built.size() < note.size() ? note[i + built.size()] : 0.0f;
        ASSERT_FLOAT_EQ(built[i], note[i] + tail) << "frame " << i;
    }
}

TEST(SynthLoop, UnusableLoopsAreEmptyAndLogged) {
    Log::Capture log;
    MusicLoop noTempo;
    noTempo.bpm = 0.0f;
    EXPECT_TRUE(BuildLoop(noTempo).empty());
    MusicLoop noBars;
    noBars.bars = 0;
    EXPECT_TRUE(BuildLoop(noBars).empty());
    // One error for each loop above. The count is read before the silent track is built, so that
    // case has no part in it.
    EXPECT_EQ(log.Errors(), 2);

    MusicLoop silentTrack;  // a track of zero-length notes must not spin forever
    silentTrack.tracks.push_back(Track{Instrument{}, {NoteEvent{Note("C4"), 0.0f}}});
    EXPECT_EQ(Peak(BuildLoop(silentTrack)), 0.0f);
}

}  // namespace
}  // namespace engine::synth
