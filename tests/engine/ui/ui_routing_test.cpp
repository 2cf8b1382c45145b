// Presses through the real input queue and the UI system's FrameStart.

#include "tests/engine/ui/ui_fixture.hpp"

namespace engine::testing_ui {
namespace {

// Plays presses, moves and releases on a 720 × 1280 canvas and counts which callbacks fire.
// Widgets are placed by offsets from the canvas centre, while pointer positions are canvas pixels
// with y going up, so offset (0, 0) is hit at kCentre. An event takes effect only once a frame has
// run, which is why Down, Move and Up are followed by Step before anything is checked. HitTest is
// asked directly where a test needs to know what was found and not just what was clicked.
const Vec2 kCentre{360, 640};

// Back covers x 210..510 and Front x 310..610, so x 360 lies under both and x 240 under Back
// alone.
TEST_F(UiTest, FrontButtonWinsOverlapsAcrossSiblingsAndCanvases) {
    Object* canvas = MakeCanvas(0);
    int back = 0, front = 0;
    MakeButton(canvas, "Back", {0, 0}, {300, 300}, &back);
    MakeButton(canvas, "Front", {100, 0}, {300, 300}, &front);

    Tap(kCentre);  // under both: the later sibling is in front
    EXPECT_EQ(front, 1);
    EXPECT_EQ(back, 0);
    Tap({360 - 120, 640});  // only under the back one
    EXPECT_EQ(back, 1);

    // Between canvases the sort order decides, whichever was made first.
    int popup = 0;
    Object* top = MakeCanvas(5, "Popup");
    MakeButton(top, "Ok", {0, 0}, {100, 100}, &popup);
    // 10 beats the popup's 5 although the popup was made later; setting it back to 0 below turns
    // the result round.
    canvas->GetComponent<Canvas>()->sortOrder = 10;
    Tap(kCentre);
    EXPECT_EQ(popup, 0);
    EXPECT_EQ(front, 2);
    canvas->GetComponent<Canvas>()->sortOrder = 0;
    Tap(kCentre);
    EXPECT_EQ(popup, 1);
    EXPECT_EQ(front, 2);
}

// Being interactable decides whether a click fires, not whether the button is found: the hit test
// still returns the locked button, and so the press never gets to the one behind.
TEST_F(UiTest, NonInteractableButtonBlocksAndNeverClicks) {
    Object* canvas = MakeCanvas();
    int back = 0, front = 0;
    MakeButton(canvas, "Back", {0, 0}, {300, 300}, &back);
    Button* locked = MakeButton(canvas, "Locked", {0, 0}, {200, 200}, &front);
    locked->interactable = false;

    Tap(kCentre);
    EXPECT_EQ(front, 0);
    EXPECT_EQ(back, 0) << "the locked button must block what is behind it";
    EXPECT_EQ(ui.HitTest(world, kCentre).button, locked);

    // A fade group switching interaction off does the same to every button inside it.
    locked->interactable = true;
    // The group sits on the canvas, above both buttons, so neither may click even though Locked
    // itself is interactable again.
    canvas->AddComponent<FadeGroup>()->interactable = false;
    Tap(kCentre);
    EXPECT_EQ(front, 0);
    EXPECT_EQ(back, 0);
}

// A click belongs to the button that took the press and is decided at the release, by where the
// pointer is then. The path in between does not matter, as the case that slides off and back
// shows. Play covers x 260..460 and Other x 500..700, and (50, 50) is outside both.
TEST_F(UiTest, ClickNeedsPressAndReleaseOverTheSameButton) {
    struct Case {
        const char* name;
        Vec2 down, via, up;
        int clicks;
    };
    const Case cases[] = {
        {"down and up on it", kCentre, kCentre, kCentre, 1},
        {"released outside", kCentre, kCentre, {50, 50}, 0},
        {"pressed outside, released on it", {50, 50}, {50, 50}, kCentre, 0},
        {"slid off and back before the release", kCentre, {50, 50}, kCentre, 1},
        {"released on the other button", kCentre, kCentre, {600, 640}, 0},
    };
    Object* canvas = MakeCanvas();
    int clicks = 0, other = 0;
    Button* button = MakeButton(canvas, "Play", {0, 0}, {200, 200}, &clicks);
    MakeButton(canvas, "Other", {240, 0}, {200, 200}, &other);
    for (const Case& c : cases) {
        // The cases share one scene, so the counters start again for each of them.
        clicks = other = 0;
        Down(c.down);
        Step();
        // kCentre is the one press position in the table that lies on Play, so the comparison
        // gives the expected state for each case.
        EXPECT_EQ(button->IsPressed(), c.down == kCentre) << c.name;
        Move(c.via);
        Step();
        EXPECT_EQ(clicks, 0) << c.name << ": nothing before the release";
        Up(c.up);
        Step();
        EXPECT_EQ(clicks, c.clicks) << c.name;
        // Other stays at zero even when the release lands on it, because the press was not its
        // own.
        EXPECT_EQ(other, 0) << c.name;
        EXPECT_FALSE(button->IsPressed()) << c.name;
    }
}

// The overlay is the later sibling and covers the whole canvas, so the button gets a press only if
// the hit test skips the overlay. Alpha 0 is enough for that even with blocksRaycasts set, while
// alpha 0.5 is not.
TEST_F(UiTest, FadeGroupsLetPressesThroughOnlyWhenHiddenOrNotBlocking) {
    struct Case {
        const char* name;
        float alpha;
        bool blocksRaycasts;
        bool reachesButton;
    };
    const Case cases[] = {
        {"fully faded out", 0, true, true},
        {"not blocking", 1, false, true},
        {"half faded still blocks", 0.5f, true, false},
        {"visible and blocking", 1, true, false},
    };
    Object* canvas = MakeCanvas();
    int clicks = 0;
    MakeButton(canvas, "Play", {0, 0}, {200, 200}, &clicks);
    Object* overlay = MakeRect(canvas, "Overlay", {0, 0}, {720, 1280});
    overlay->AddComponent<Image>();  // full-screen dimmer, takes presses
    auto* fade = overlay->AddComponent<FadeGroup>();
    for (const Case& c : cases) {
        clicks = 0;
        fade->alpha = c.alpha;
        fade->blocksRaycasts = c.blocksRaycasts;
        Tap(kCentre);
        EXPECT_EQ(clicks, c.reachesButton ? 1 : 0) << c.name;
    }
}

// Checks activity at the press and again at the release, then switches off a whole canvas.
TEST_F(UiTest, InactiveObjectsAndDisabledWidgetsReceiveNothing) {
    Object* canvas = MakeCanvas();
    int back = 0, front = 0;
    MakeButton(canvas, "Back", {0, 0}, {300, 300}, &back);
    Button* frontButton = MakeButton(canvas, "Front", {0, 0}, {300, 300}, &front);

    frontButton->GetObject().SetActive(false);
    Tap(kCentre);
    EXPECT_EQ(back, 1);
    frontButton->GetObject().SetActive(true);

    // Hidden between press and release: no click, and the back one gets nothing either.
    Down(kCentre);
    Step();
    // The press was already taken by Front. Its release must not be handed to Back, which is why
    // back stays at the 1 it got from the first tap.
    frontButton->GetObject().SetActive(false);
    Up(kCentre);
    Step();
    EXPECT_EQ(front, 0);
    EXPECT_EQ(back, 1);

    // A disabled canvas takes nothing at all.
    frontButton->GetObject().SetActive(true);
    canvas->GetComponent<Canvas>()->SetEnabled(false);
    Tap(kCentre);
    EXPECT_EQ(front, 0);
    // With its only canvas disabled the hit test finds no object at all, not just no button.
    EXPECT_EQ(ui.HitTest(world, kCentre).target, nullptr);
}

// HitTest reports two things: target is the object actually struck, and button is the one that
// will get the click, found here on the target's parent. The label covers the whole button and
// comes after the icon, yet the icon is the target at x 300, since texts are passed over.
TEST_F(UiTest, PressesOnAButtonsPartsGoToTheButton) {
    Object* canvas = MakeCanvas();
    int clicks = 0, behind = 0;
    MakeButton(canvas, "Behind", {0, 0}, {400, 400}, &behind);
    Button* button = MakeButton(canvas, "Buy", {0, 0}, {200, 100}, &clicks);
    Object* icon = MakeRect(&button->GetObject(), "Icon", {-60, 0}, {60, 60});
    icon->AddComponent<Image>();
    Object* label = MakeRect(&button->GetObject(), "Price", {0, 0}, {200, 100});
    label->AddComponent<Text>()->text = "500";

    EXPECT_EQ(ui.HitTest(world, {300, 640}).target, icon);
    EXPECT_EQ(ui.HitTest(world, {300, 640}).button, button);
    // x 400 is right of the icon, which spans 270..330, so the button's own rectangle is struck.
    EXPECT_EQ(ui.HitTest(world, {400, 640}).target, &button->GetObject()) << "texts let presses through";
    Tap({300, 640});
    Tap({400, 640});
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(behind, 0);
}

// Counts the calls it gets, so that a test can tell a missing release from a repeated one.
class Recorder : public ComponentOf<Recorder> {
public:
    int downs = 0, ups = 0;
    void Down() { ++downs; }
    void Up() { ++ups; }
};

// Whoever takes the press also gets the release, even when the pointer has moved over something
// else by then. The area fills the canvas and the replay button lies in front of it, covering x
// 610..710 and y 1170..1270.
TEST_F(UiTest, PointerAreaGetsDownAndTheMatchingUpWherever) {
    Object* canvas = MakeCanvas();
    Object* play = world.CreateObject("PlayArea", canvas);
    auto* rect = play->AddComponent<RectTransform>();
    rect->Stretch();
    // Stretched anchors with no extra size make the area exactly as large as the canvas.
    rect->sizeDelta = {0, 0};
    auto* recorder = play->AddComponent<Recorder>();
    auto* area = play->AddComponent<PointerArea>();
    area->onDown = Action::To<&Recorder::Down>(recorder);
    area->onUp = Action::To<&Recorder::Up>(recorder);
    int replays = 0;
    MakeButton(canvas, "Replay", {300, 580}, {100, 100}, &replays);  // top-right corner

    Down({100, 200});
    Step();
    EXPECT_EQ(recorder->downs, 1);
    EXPECT_EQ(recorder->ups, 0);
    Move({600, 1200});
    Step();
    Up({660, 1220});  // over the replay button by now
    Step();
    EXPECT_EQ(recorder->ups, 1);
    // The button saw a release without a press of its own, so it does not click.
    EXPECT_EQ(replays, 0);

    // The button in front takes its own presses; the area hears nothing of them.
    Tap({660, 1220});
    EXPECT_EQ(replays, 1);
    EXPECT_EQ(recorder->downs, 1);
    EXPECT_EQ(recorder->ups, 1);

    // A release with no press before it reaches nobody.
    Up({100, 200});
    Step();
    EXPECT_EQ(recorder->ups, 1);

    // Hidden while the finger is down: the release does not reach it.
    Down({100, 200});
    Step();
    play->SetActive(false);
    Up({100, 200});
    Step();
    // The second press did arrive; only its release was dropped.
    EXPECT_EQ(recorder->downs, 2);
    EXPECT_EQ(recorder->ups, 1);
}

// A 400 × 400 viewport over a 400 × 1000 list hanging from its top; a button in every 100.
class ScrollTest : public UiTest {
protected:
    // Anchor and pivot at the top centre pin the content's top edge to the viewport's, at y 840
    // while the offset is 0. The rows are anchored to the same edge, so row i has its centre at
    // 840 - 50 - 100 * i + offset: row 0 at 790 and row 5 at 290 before any scrolling.
    ScrollTest() {
        Object* canvas = MakeCanvas();
        // Something clickable behind the scroll view, below its viewport.
        MakeButton(canvas, "Below", {0, -400}, {720, 300}, &below);
        Object* view = MakeRect(canvas, "Scroll", {0, 0}, {400, 400});  // y 440..840
        scroll = view->AddComponent<ScrollView>();
        Object* contentObject = world.CreateObject("Content", view);
        content = contentObject->AddComponent<RectTransform>();
        content->SetAnchors({0.5f, 1});
        content->pivot = {0.5f, 1};
        content->sizeDelta = {400, 1000};
        scroll->content = content;
        for (int i = 0; i < 10; ++i) {
            rows[i] = MakeButton(contentObject, "Row" + std::to_string(i), {0, -50.0f - 100.0f * i}, {400, 90},
                                 &clicks[i]);
            rows[i]->GetObject().GetComponent<RectTransform>()->SetAnchors({0.5f, 1});
        }
    }
    // Moves in equal parts, one event and one frame each, so distance / steps is the speed per
    // frame. The finger is still down on return: the caller has to send the Up.
    void Drag(Vec2 from, Vec2 to, int steps) {
        Down(from);
        Step();
        for (int i = 1; i <= steps; ++i) {
            Move(from + (to - from) * (static_cast<float>(i) / steps));
            Step();
        }
    }
    ScrollView* scroll;
    RectTransform* content;
    Button* rows[10];
    int clicks[10] = {};
    int below = 0;
};

// The range is the content height less the viewport height, 1000 - 400 = 600. Position 1 means the
// top of the list and 0 the bottom.
TEST_F(ScrollTest, ContentOutsideTheViewportCannotBePressed) {
    EXPECT_FLOAT_EQ(scroll->NormalizedPosition(), 1);
    EXPECT_FLOAT_EQ(scroll->ScrollRange(), 600);
    // Row 5 sits at y 245..335 on the canvas, under the viewport's bottom (440).
    Tap({360, 290});
    EXPECT_EQ(clicks[5], 0);
    EXPECT_EQ(below, 1) << "the press falls through to what is really there";
    Tap({360, 790});  // row 0, inside
    EXPECT_EQ(clicks[0], 1);
}

// The content follows the finger one to one: 300 pixels of drag give offset 300, and 1 - 300 / 600
// gives position 0.5. Going on to y 1600 would make 1100, which is cut to 600.
TEST_F(ScrollTest, DragMovesTheContentAndClampsAtBothEnds) {
    // Without this the release could carry the content past the offsets checked below.
    scroll->inertia = false;
    Drag({360, 500}, {360, 800}, 6);
    EXPECT_NEAR(scroll->Offset(), 300, 1e-3f);
    EXPECT_NEAR(scroll->NormalizedPosition(), 0.5f, 1e-4f);
    Move({360, 1600});
    Step();
    EXPECT_NEAR(scroll->Offset(), 600, 1e-3f) << "clamped at the bottom of the list";
    EXPECT_NEAR(scroll->NormalizedPosition(), 0, 1e-4f);
    Up({360, 1600});
    Step();
    // The drag began at y 500 on row 3, which covers 445..535, so that row would have clicked had
    // the drag not cancelled its press.
    for (int clicked : clicks) EXPECT_EQ(clicked, 0) << "a drag is not a click";

    // Row 8 is now inside the viewport (its centre at 840 - 850 + 600 = 590).
    EXPECT_EQ(ui.HitTest(world, {360, 590}).button, rows[8]);
    Tap({360, 590});
    EXPECT_EQ(clicks[8], 1);

    // 1200 pixels downwards is twice the range, enough to reach the top from the far end.
    Drag({360, 800}, {360, -400}, 4);
    Up({360, -400});
    Step();
    EXPECT_NEAR(scroll->Offset(), 0, 1e-3f) << "clamped at the top";

    scroll->SetNormalizedPosition(0.25f);
    // (1 - 0.25) * 600 = 450.
    EXPECT_NEAR(scroll->Offset(), 450, 1e-3f);
}

TEST_F(ScrollTest, AFlingGlidesOnAndStopsAtTheEnd) {
    Drag({360, 500}, {360, 700}, 4);  // 50 pixels a frame: 3000 per second
    Up({360, 700});
    Step();
    const float released = scroll->Offset();
    // Five frames without touch, and more than one further frame's worth of drag is expected from
    // them.
    Step(5);
    EXPECT_GT(scroll->Offset(), released + 50) << "inertia keeps it moving";
    Step(300);
    EXPECT_NEAR(scroll->Offset(), 600, 1e-3f);
    // Exactly zero, not merely small: reaching the end has to finish the glide.
    EXPECT_EQ(scroll->Velocity(), 0);

    // A touch stops a glide at once; without inertia nothing moves after the release.
    scroll->SetNormalizedPosition(1);
    // The list is back at its top here, so the same drag has room to move again.
    scroll->inertia = false;
    Drag({360, 500}, {360, 700}, 4);
    Up({360, 700});
    Step();
    const float stopped = scroll->Offset();
    Step(10);
    EXPECT_FLOAT_EQ(scroll->Offset(), stopped);
}

class Counter : public ComponentOf<Counter> {
public:
    int hits = 0;
    void Hit() { ++hits; }
};

// The action set up in the template names the template's own Counter. Instantiate has to point the
// copied action at the Counter of the copy; otherwise the tap would raise the template's count and
// leave the copy at 0.
TEST_F(UiTest, ButtonCopiedFromATemplateClicksIntoTheCopy) {
    Object* canvas = MakeCanvas();
    Object* prefab = world.CreateTemplate("Offer");
    prefab->AddComponent<RectTransform>()->sizeDelta = {200, 200};
    auto* counter = prefab->AddComponent<Counter>();
    Object* buttonObject = world.CreateObject("Accept", prefab);
    buttonObject->AddComponent<RectTransform>()->sizeDelta = {200, 200};
    buttonObject->AddComponent<Image>();
    buttonObject->AddComponent<Button>()->onClick = Action::To<&Counter::Hit>(counter);

    Object* copy = world.Instantiate(*prefab, canvas);
    Tap(kCentre);
    EXPECT_EQ(copy->GetComponent<Counter>()->hits, 1);
    EXPECT_EQ(counter->hits, 0);
    EXPECT_EQ(ui.HitTest(world, kCentre).target, copy->FindChild("Accept"));
}

}  // namespace
}  // namespace engine::testing_ui
