// Clip events and keyframes, played through the clip player.

#include "anim_fixture.hpp"

#include "engine/util/log.hpp"

#include <cmath>

namespace engine::testing {
namespace {

// These tests play clips on real objects, stepping the world by known times and checking what the
// clip did by then. The event tests pass a clip to Host, call Play themselves and read the order
// of calls from the journal and their frames from the listener. The keyframe tests mostly attach a
// clip that plays on enable and then read the object's pose or the values its setters received.
// Sampling a bare track and checking a clip for problems need no stepping at all.
struct ClipEvents : AnimWorld {
    Object* object = nullptr;
    Listener* listener = nullptr;
    Animation* anim = nullptr;

    void Host(std::shared_ptr<AnimationClip> clip) {
        object = world.CreateObject("Popup");
        listener = Listen(object);
        anim = object->AddComponent<Animation>();
        // Each test calls Play itself, so it knows the frame the clip started in, and reactivating
        // the object does not start it early.
        anim->playOnEnable = false;
        anim->AddClip(clip->name, clip);
    }
};

TEST_F(ClipEvents, EachEventRunsOnceInTheFrameThatReachesItsTime) {
    auto clip = MakeClip("Pop", 1);
    clip->AddEvent(0, Action::OnObject<&Listener::Start0>());
    clip->AddEvent(0.25f, Action::OnObject<&Listener::Mid>());
    clip->AddEvent(1, Action::OnObject<&Listener::End>());
    Host(clip);
    Step();
    ASSERT_TRUE(anim->Play("Pop"));
    // Play is called between frames, so this is the last finished frame and the clip's first step
    // falls in the next one.
    const std::uint64_t played = Frame();
    // Twice the clip's length, so an event that ran again after the end would show in the journal.
    Step(120);

    ASSERT_EQ(journal, (std::vector<std::string>{"start", "mid", "end"}));
    EXPECT_EQ(listener->frames[0], played + 1) << "the event at 0 comes with the first step";
    EXPECT_EQ(listener->frames[1], played + 15) << "0.25 s is 15 frames in";
    EXPECT_EQ(listener->frames[2], played + 60) << "the end event comes when the clip ends, once";
    EXPECT_FALSE(anim->IsPlaying());
}

TEST_F(ClipEvents, PlayedDuringAFrameTheClipStartsThereAndCountsFromTheNext) {
    auto clip = MakeClip("Pop", 0.5f);
    clip->AddEvent(0, Action::OnObject<&Listener::Start0>());
    clip->AddEvent(0.5f, Action::OnObject<&Listener::End>());
    Host(clip);
    Step();
    // Played from a delayed call, that is inside a frame before the animation step.
    listener->Invoke("Go", 0.1f, [this] { anim->Play("Pop"); });
    // Six frames make the 0.1 s delay, so the call falls due in the last of them.
    Step(6);
    ASSERT_EQ(listener->frames.size(), 1u);
    const std::uint64_t played = listener->frames[0];
    EXPECT_EQ(played, Frame()) << "the event at 0 runs in the frame of Play";
    Step(30);
    ASSERT_EQ(listener->frames.size(), 2u);
    // The frame of Play adds no time to the clip: its 0.5 s are the 30 frames that follow.
    EXPECT_EQ(listener->frames[1], played + 30);
}

TEST_F(ClipEvents, ALongStepRunsEveryEventPassedInTimeOrder) {
    auto clip = MakeClip("Burst", 1);
    // Added out of order on purpose: the clip keeps them sorted.
    clip->AddEvent(0.3f, Action::OnObject<&Listener::End>());
    clip->AddEvent(0.1f, Action::OnObject<&Listener::Start0>());
    clip->AddEvent(0.2f, Action::OnObject<&Listener::Mid>());
    Host(clip);
    Step();
    anim->Play("Burst");
    // The step passes 0.1, 0.2 and 0.3 s at once, so the order of the calls can only come from the
    // clip's sorting.
    Step(1, 0.32);  // one hitch of 0.32 s
    ASSERT_EQ(journal, (std::vector<std::string>{"start", "mid", "end"}));
    EXPECT_EQ(listener->frames[0], listener->frames[2]) << "all in the same frame";
    Step(60);
    EXPECT_EQ(listener->calls, 3);
}

TEST_F(ClipEvents, ALoopingClipRunsItsEventsEveryLoopEvenSeveralInOneStep) {
    auto clip = MakeClip("Spin", 0.5f, true);
    clip->AddEvent(0, Action::OnObject<&Listener::Start0>());
    clip->AddEvent(0.5f, Action::OnObject<&Listener::End>());
    Host(clip);
    Step();
    anim->Play("Spin");
    Step(120);  // two seconds: four loops completed, a fifth begun
    const auto count = [&](const char* what) { return std::count(journal.begin(), journal.end(), what); };
    // Ends fall at 0.5, 1, 1.5 and 2 s. Starts fall at 0 and at each of those same moments, which
    // makes five; at a shared moment the end of the old loop must come before the start of the new
    // one.
    EXPECT_EQ(count("end"), 4);
    EXPECT_EQ(count("start"), 5);
    EXPECT_TRUE(anim->IsPlaying());
    for (std::size_t i = 1; i < journal.size(); ++i) EXPECT_NE(journal[i], journal[i - 1]) << "start and end alternate";

    // A clip far shorter than the step loops several times in it.
    auto fast = MakeClip("Fast", 0.1f, true);
    fast->AddEvent(0.05f, Action::OnObject<&Listener::Mid>());
    anim->AddClip("Fast", fast);
    anim->Play("Fast");
    journal.clear();
    Step(1, 0.33);
    // The event falls at 0.05, 0.15 and 0.25 s within the 0.33 s step; the next, at 0.35 s, is not
    // reached.
    EXPECT_EQ(count("mid"), 3);
}

TEST_F(ClipEvents, AnEventMayDeactivateItsObjectAndTheClipStopsThere) {
    auto clip = MakeClip("Pop", 0.5f);
    // Both events have the same time, so the one added first must run first for the hiding to stop
    // the other.
    clip->AddEvent(0.5f, Action::OnObject<&Listener::Hide>());
    clip->AddEvent(0.5f, Action::OnObject<&Listener::End>());  // not reached: the object is hidden
    Host(clip);
    Step();
    anim->Play("Pop");
    Step(40);
    EXPECT_EQ(journal, (std::vector<std::string>{"hide"}));
    EXPECT_FALSE(object->ActiveSelf());
    EXPECT_FALSE(anim->IsPlaying());
    object->SetActive(true);
    anim->Play("Pop");  // a pooled popup reused from the start
    // 30 frames are the full 0.5 s, so the second hide comes only if Play began again from the
    // start.
    Step(30);
    EXPECT_EQ(journal, (std::vector<std::string>{"hide", "hide"}));
}

struct Keyframes : AnimWorld {};

TEST_F(Keyframes, PositionAndRotationBetweenKeys) {
    Object* board = world.CreateObject("Board");
    // The children must exist before the clip is attached, because that is when its paths are
    // looked up.
    Object* hinge = world.CreateObject("Hinge", world.CreateObject("Lid", board));
    auto clip = MakeClip("Open", 2);
    clip->LocalPosition("Lid/Hinge").Key(0, Vec3(0, 0, 0)).Key(1, Vec3(2, 4, 0)).Key(2, Vec3(2, 0, 0));
    clip->LocalEuler("Lid/Hinge").Key(0, Vec3(0, 0, 0)).Key(2, Vec3(0, 90, 0));
    // Stepped makes the scale jump from 1 to 3 at 1 s instead of passing through 2 at half a
    // second.
    clip->LocalScale().Key(0, Vec3(1)).Key(1, Vec3(3)).Stepped();
    auto* anim = board->AddComponent<Animation>("Open", clip);  // plays on enable
    ASSERT_TRUE(anim->IsPlaying("Open"));

    struct Case {
        int frames;  // from the start of the clip
        Vec3 position;
        float yaw;
        float scale;
    };
    const Case cases[] = {
        {30, {1, 2, 0}, 22.5f, 1},  // half way to the second key; step scale holds
        {60, {2, 4, 0}, 45, 3},     // on a key
        {90, {2, 2, 0}, 67.5f, 3},
        {150, {2, 0, 0}, 90, 3},    // after the end: the last pose stays
    };
    int at = 0;  // played before the first frame: it counts from frame 1
    for (const Case& c : cases) {
        // The frames in the table count from the clip's start, so only the difference is stepped:
        // 30, 30, 30 and then 60.
        Step(c.frames - at);
        at = c.frames;
        SCOPED_TRACE(c.frames);
        const Vec3 p = hinge->LocalPosition();
        EXPECT_NEAR(p.x, c.position.x, 1e-4);
        EXPECT_NEAR(p.y, c.position.y, 1e-4);
        EXPECT_NEAR(p.z, c.position.z, 1e-4);
        // The yaw is read from the forward vector, (sin yaw, 0, cos yaw), which avoids turning the
        // rotation back into angles.
        const Vec3 forward = hinge->Forward();
        EXPECT_NEAR(forward.x, std::sin(c.yaw * kDegToRad), 1e-4);
        EXPECT_NEAR(forward.z, std::cos(c.yaw * kDegToRad), 1e-4);
        EXPECT_NEAR(board->LocalScale().x, c.scale, 1e-6);
    }
}

TEST_F(Keyframes, SampleHoldsTheEndsAndInterpolatesOrSteps) {
    AnimationTrack track;
    // In time order the values are 10, 0 and 30. At 2.25 s linear gives a quarter of the way from
    // 0 to 30, that is 7.5, while step still holds the 0 of the key at 2 s.
    track.Key(1, 10.0f).Key(3, 30.0f).Key(2, 0.0f);  // keys sorted as they come
    struct Case {
        float time;
        float linear;
        float stepped;
    };
    const Case cases[] = {{0, 10, 10}, {1, 10, 10}, {1.5f, 5, 10}, {2, 0, 0}, {2.25f, 7.5f, 0}, {3, 30, 30}, {9, 30, 30}};
    for (const Case& c : cases) {
        track.interpolation = TrackInterpolation::Linear;
        EXPECT_FLOAT_EQ(track.Sample(c.time).x, c.linear) << c.time;
        track.interpolation = TrackInterpolation::Step;
        EXPECT_FLOAT_EQ(track.Sample(c.time).x, c.stepped) << c.time;
    }
}

TEST_F(Keyframes, ActiveFloatAndColourTracks) {
    Object* root = world.CreateObject("Star");
    Object* glow = world.CreateObject("Glow", root);
    glow->SetActive(false);
    // A start value outside the track's 0 to 1 shows that the setter really ran.
    float alpha = -1;
    Color tint;
    auto clip = MakeClip("Show", 1);
    clip->Active("Glow").Key(0, false).Key(0.5f, true);
    clip->Float("", "alpha", [&](Object&, float a) { alpha = a; }).Key(0, 0.0f).Key(1, 1.0f);
    clip->Colour("", "tint", [&](Object&, Color c) { tint = c; }).Key(0, Color{1, 0, 0, 1}).Key(1, Color{0, 0, 1, 1});
    root->AddComponent<Animation>("Show", clip);
    // 15 frames are 0.25 s: a quarter of the way for the float and the colour, but still before
    // the key that turns the glow on at 0.5 s.
    Step(15);
    EXPECT_FALSE(glow->ActiveSelf());
    EXPECT_NEAR(alpha, 0.25f, 1e-5);
    EXPECT_NEAR(tint.r, 0.75f, 1e-5);
    EXPECT_NEAR(tint.b, 0.25f, 1e-5);
    Step(15);
    EXPECT_TRUE(glow->ActiveSelf());
}

TEST_F(Keyframes, CopiesInStepShowTheClipAsItIsWhenTheirTurnComes) {
    auto sway = MakeClip("Sway", 1, true);
    AnimationTrack& track = sway->LocalPosition().Key(0, Vec3(0)).Key(1, Vec3(6, 0, 0));
    // Stepped between the two copies: its setter re-keys their clip when asked to.
    bool rekey = false;
    auto edit = MakeClip("Edit", 1, true);
    const auto rekeyWhenAsked = [&](Object&, float) {
        // Only the last key's value changes, from 6 to 12, in the clip that both copies share.
        if (rekey) track.values.back() = Vec4(12, 0, 0, 0);
    };
    // The single key never changes its value, so the test relies on the setter being called at
    // every step all the same.
    edit->Float("", "rekey", rekeyWhenAsked).Key(0, 0.0f);
    Object* before = world.CreateObject("Before");
    before->AddComponent<Animation>("Sway", sway);
    // The order of creation matters: the editor has to step after the first copy and before the
    // second.
    world.CreateObject("Editor")->AddComponent<Animation>("Edit", edit);
    Object* after = world.CreateObject("After");
    after->AddComponent<Animation>("Sway", sway);

    Step(15);
    EXPECT_NEAR(before->LocalPosition().x, 1.5f, 1e-5);
    EXPECT_EQ(before->LocalPosition(), after->LocalPosition()) << "in step";
    rekey = true;
    Step(1);
    // At frame 16 the old keys give 1.6 and the new ones 3.2. A pose worked out once and reused
    // for both copies would leave the second at 1.6.
    EXPECT_NEAR(before->LocalPosition().x, 6 * 16 / 60.0f, 1e-5) << "stepped before the new keys";
    EXPECT_NEAR(after->LocalPosition().x, 12 * 16 / 60.0f, 1e-5) << "stepped after them";
}

TEST(AnimationClipProblems, NameWhatIsWrong) {
    struct Case {
        const char* expected;
        void (*build)(AnimationClip&);
    };
    const Case cases[] = {
        {"", [](AnimationClip& c) { c.LocalPosition().Key(0, Vec3(0)); }},
        {"length", [](AnimationClip& c) { c.length = -1; }},
        {"no keys", [](AnimationClip& c) { c.LocalPosition("Lid"); }},
        {"no setter", [](AnimationClip& c) { c.Float("", "alpha", nullptr).Key(0, 1.0f); }},
        {"outside the clip", [](AnimationClip& c) { c.AddEvent(2, Action{}); }},
        {"out of time order", [](AnimationClip& c) {
             // The times are written directly because Key sorts what it is given and could not
             // produce this disorder.
             AnimationTrack& t = c.LocalScale();
             t.times = {1, 0};
             t.values = {Vec4(0), Vec4(1)};
         }},
    };
    for (const Case& c : cases) {
        AnimationClip clip;
        // Set before the case's own change, so each clip starts out valid in length and a case may
        // still overwrite it.
        clip.length = 1;
        c.build(clip);
        const std::string problem = clip.Problem();
        // Searching for an empty text succeeds in any string, so a case that expects no problem
        // needs its own check.
        if (std::string(c.expected).empty()) {
            EXPECT_TRUE(problem.empty()) << problem;
        } else {
            EXPECT_NE(problem.find(c.expected), std::string::npos) << problem;
        }
    }
}

TEST_F(Keyframes, AMissingChildIsReportedAndTheRestStillPlays) {
    Object* root = world.CreateObject("Board");
    auto clip = MakeClip("Open", 1);
    // The bad track comes first, so a player that gave up on it would leave the root unmoved.
    clip->LocalPosition("Nowhere").Key(0, Vec3(0)).Key(1, Vec3(1));
    clip->LocalPosition().Key(0, Vec3(0)).Key(1, Vec3(0, 2, 0));
    // The capture must begin before the component is added, since the error is logged then and not
    // at the first step.
    Log::Capture log;
    root->AddComponent<Animation>("Open", clip);
    EXPECT_TRUE(log.Contains("\"Nowhere\"", LogLevel::Error)) << log.Text();
    EXPECT_TRUE(log.Contains("Board", LogLevel::Error)) << log.Text();
    // One frame past the clip's 1 s, where the last key's pose is held.
    Step(61);
    EXPECT_NEAR(root->LocalPosition().y, 2, 1e-5);
}

}  // namespace
}  // namespace engine::testing
