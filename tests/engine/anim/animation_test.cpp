// The clip player: a nail board's "Open" and "Close", a popup that hides itself at its end.

#include "anim_fixture.hpp"

#include "engine/util/log.hpp"

namespace engine::testing {
namespace {

// Open and Close mirror each other: each moves the nails by 1 in half a second, which is 30
// frames, so one frame moves them by 1/30. The heights expected below follow from that.
struct ClipPlayer : AnimWorld {
    Object* board = nullptr;
    Animation* anim = nullptr;

    void SetUp() override {
        AnimWorld::SetUp();
        auto open = MakeClip("Open", 0.5f);
        open->LocalPosition("Nails").Key(0, Vec3(0)).Key(0.5f, Vec3(0, 1, 0));
        auto close = MakeClip("Close", 0.5f);
        close->LocalPosition("Nails").Key(0, Vec3(0, 1, 0)).Key(0.5f, Vec3(0));
        board = world.CreateObject("NailBoard");
        world.CreateObject("Nails", board);
        anim = board->AddComponent<Animation>();
        // Keeps the board still until a test calls Play, so frames are counted from a known start.
        anim->playOnEnable = false;
        anim->AddClip("Open", open).AddClip("Close", close);
        Step();
    }
    float NailsY() const { return board->Find("Nails")->LocalPosition().y; }
};

TEST_F(ClipPlayer, PlayStopAndIsPlaying) {
    EXPECT_FALSE(anim->IsPlaying());
    ASSERT_TRUE(anim->Play("Open"));
    EXPECT_TRUE(anim->IsPlaying());
    EXPECT_TRUE(anim->IsPlaying("Open"));
    EXPECT_FALSE(anim->IsPlaying("Close"));
    // 15 frames are 0.25 s, half of the clip, so the nails are half way up.
    Step(15);
    EXPECT_NEAR(NailsY(), 0.5f, 1e-4);

    anim->Play("Close");  // from its start, whatever was playing
    EXPECT_TRUE(anim->IsPlaying("Close"));
    EXPECT_FALSE(anim->IsPlaying("Open"));
    Step();
    EXPECT_NEAR(NailsY(), 1 - 1.0 / 30, 1e-4) << "one frame into Close";
    Step(5);
    anim->Stop();
    EXPECT_FALSE(anim->IsPlaying());
    const float stoppedAt = NailsY();
    Step(30);
    EXPECT_FLOAT_EQ(NailsY(), stoppedAt) << "stopping leaves the pose where it was";
}

TEST_F(ClipPlayer, AClipThatDoesNotLoopStopsAtItsEnd) {
    anim->Play("Open");
    // After 29 frames the clip is at about 0.483 s of 0.5 and still playing; the next frame
    // reaches the end.
    Step(29);
    EXPECT_TRUE(anim->IsPlaying("Open"));
    Step();
    EXPECT_FALSE(anim->IsPlaying());
    EXPECT_NEAR(NailsY(), 1, 1e-5);
}

TEST_F(ClipPlayer, UnknownClipIsReported) {
    Log::Capture log;
    EXPECT_FALSE(anim->Play("Wobble"));
    // The message must name both the clip and the object, so that the faulty call can be found.
    EXPECT_TRUE(log.Contains("\"Wobble\"", LogLevel::Error)) << log.Text();
    EXPECT_TRUE(log.Contains("NailBoard", LogLevel::Error)) << log.Text();
    EXPECT_FALSE(anim->IsPlaying());
}

TEST_F(ClipPlayer, APooledPopupPlaysEachTimeItIsShownAndHidesItselfAtTheEnd) {
    auto pop = MakeClip("Pop", 0.5f);
    pop->LocalScale().Key(0, Vec3(0)).Key(0.25f, Vec3(1.2f)).Key(0.5f, Vec3(1));
    // The event sits exactly at the clip's length, so it must still fire on the frame that ends
    // the clip.
    pop->AddEvent(0.5f, Action::OnObject<&Listener::Hide>());
    Object* prefab = world.CreateTemplate("Popup");
    prefab->AddComponent<Listener>();
    prefab->AddComponent<Animation>("Pop", pop);  // plays when shown
    Object* popup = world.Instantiate(*prefab);
    auto* player = popup->GetComponent<Animation>();
    EXPECT_TRUE(player->IsPlaying("Pop"));
    for (int shown = 1; shown <= 2; ++shown) {
        Step(15);
        EXPECT_NEAR(popup->LocalScale().x, 1.2f, 1e-4);
        Step(15);
        EXPECT_FALSE(popup->ActiveSelf()) << "End hid it";
        EXPECT_FALSE(player->IsPlaying());
        // One call for each showing: the event neither repeats within a run nor gets lost when the
        // popup is reused.
        EXPECT_EQ(popup->GetComponent<Listener>()->calls, shown);
        // Showing the popup again must restart the clip from 0 without a call to Play; the second
        // pass expects the same scale after 15 frames.
        popup->SetActive(true);
    }
}

}  // namespace
}  // namespace engine::testing
