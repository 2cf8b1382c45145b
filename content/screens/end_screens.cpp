/*
 * Builds the win, bonus, lose and extra-turn screens as trees of objects under a canvas, each
 * driven by a script component. The four builders share one order: EndScreen lays the shade and
 * title, the script is added, the parts are made, and pointers to the parts the script drives go
 * into its fields. The script has to exist before the buttons, because a button's action is bound
 * to the script's address. Later siblings draw over earlier ones, so the order of creation is also
 * the order of drawing. The finished screen is switched off and returned.
 */
#include "content/screens/end_screens.hpp"

#include "content/screens/screen_kit.hpp"
#include "engine/anim/animation.hpp"
#include "engine/anim/animation_clip.hpp"
#include "engine/ui/fit_frame.hpp"
#include "game/base/text_overflow.hpp"
#include "game/screens/bonus_win.hpp"
#include "game/screens/extra_turn.hpp"
#include "game/screens/lose_screen.hpp"
#include "game/screens/win_screen.hpp"

#include <cmath>
#include <memory>
#include <vector>

namespace trailshot::content {

using namespace screen_kit;
using engine::Vec3;

namespace {

constexpr engine::Color kGrey{0.35f, 0.38f, 0.45f, 0.95f};
constexpr engine::Color kShade{0.02f, 0.03f, 0.08f, 0.72f};
constexpr engine::Color kDimStar{0.45f, 0.47f, 0.55f, 1};

// Everything pressable stays above the ad banner even on a landscape window, where the banner
// covers the frame's lowest ~290 units: the lowest buttons sit at -325.
// A screen whose content keeps the phone layout whole on any window, with the view behind shaded
// to the window's edges and the title up top.
engine::Object* EndScreen(engine::World& world, engine::Object* canvas, const char* name, const char* title) {
    engine::Object* screen = FullScreen(world, canvas, name);
    screen->AddComponent<engine::FitFrame>();
    // Centred on the middle, 6000 units reach 3000 to each side, well past the frame. As the first
    // child the shade stays under the content, and because it takes presses, a tap beside a button
    // does not fall through to what lies behind the screen.
    Panel(Node(world, screen, "Shade", {0.5f, 0.5f}, {0, 0}, {6000, 6000}), kShade, /*takesPresses=*/true);
    Caption(world, screen, "Title", title, {0.5f, 0.85f}, {700, 110}, 72);
    return screen;
}

// A star pops in: grows past its size, settles, with a little turn.
std::shared_ptr<const engine::AnimationClip> StarClip() {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = "Star";
    clip->length = 0.35f;
    // Both curves end at the clip's length, 0.35 s, with scale 1 and no turn, so the star comes to
    // rest exactly in its slot's pose. If the length changes, the last keys have to move with it.
    clip->LocalScale().Key(0.0f, Vec3(0.2f, 0.2f, 1)).Key(0.2f, Vec3(1.35f, 1.35f, 1)).Key(0.35f, Vec3(1, 1, 1));
    clip->LocalEuler().Key(0.0f, Vec3(0, 0, -40)).Key(0.35f, Vec3(0, 0, 0));
    return clip;
}

// Makes three slots and returns their stars from left to right, so index 0 is the left star and
// index 1 the raised middle one. The slots and their dark backs are not returned, since nothing
// needs to drive them.
std::vector<engine::Ref<engine::Object>> Stars(engine::World& world, engine::Object* screen, engine::Color color) {
    std::vector<engine::Ref<engine::Object>> stars;
    const float xs[] = {-170, 0, 170};
    const float ys[] = {290, 320, 290};
    for (int i = 0; i < 3; ++i) {
        // The middle star is 190 units against 150 for its neighbours and sits 30 higher, which
        // gives the row its arch.
        const float size = i == 1 ? 190.0f : 150.0f;
        engine::Object* slot = Node(world, screen, "StarSlot", {0.5f, 0.5f}, {xs[i], ys[i]}, {size, size});
        Label(world, slot, "Empty", "\u2605", {0.5f, 0.5f}, {0, 0}, {size, size}, size, {0, 0, 0, 0.35f});
        auto* star = Label(world, slot, "Star", "\u2605", {0.5f, 0.5f}, {0, 0}, {size, size}, size, color);
        star->GetObject().AddComponent<engine::Animation>("Star", StarClip());
        // Off from the start, so a slot shows just its dark back until its star is activated. The
        // Animation sits on the star itself, not on the slot, so the pop leaves the back still.
        star->GetObject().SetActive(false);
        stars.emplace_back(&star->GetObject());
    }
    return stars;
}

// An "AD" tag on a button that asks for a rewarded ad.
void AdTag(engine::World& world, engine::Object* button) {
    // Anchored to the button's top left corner. Centred 30 right and 4 down from it, the 70 by 40
    // tag spans x -5 to 65 and y -24 to 16, so it straddles the button's upper edge.
    engine::Object* tag = Node(world, button, "AdTag", {0, 1}, {30, -4}, {70, 40});
    Panel(tag, {1, 0.85f, 0.2f, 1});
    Label(world, tag, "Text", "AD", {0.5f, 0.5f}, {0, 0}, {70, 40}, 28, {0.2f, 0.12f, 0, 1});
}

// Makes the quiet way out of a screen, grey and smaller than the main buttons. The caller still
// has to set onClick and hand the object to its script, because the button is returned switched
// off and the script needs the pointer to show it.
engine::Button* SmallButton(engine::World& world, engine::Object* screen, const char* name, const char* caption,
                            float y) {
    auto* b = TextButton(world, screen, name, caption, {0.5f, 0.5f}, {0, y}, {320, 86}, kGrey, 38);
    b->GetObject().SetActive(false);  // shown by its delayed reveal
    return b;
}

// A coin and a number: the payout readouts.
TextUIOverflow* CoinRow(engine::World& world, engine::Object* parent, const char* name, Vec2 at, float fontSize) {
    engine::Object* row = Node(world, parent, name, {0.5f, 0.5f}, at, {360, fontSize * 1.3f});
    // Offsets and coin size follow the font. At 64 the coin is 51.2 wide and centred 70.4 left of
    // the row's middle, while the text's box is centred 32 right of it. The widths of the row and
    // the text box stay fixed, so a much larger font needs them widened.
    Coin(world, row, {0.5f, 0.5f}, {-fontSize * 1.1f, 0}, {fontSize * 0.8f, fontSize * 0.8f});
    return Label<TextUIOverflow>(world, row, "Text", "0", {0.5f, 0.5f}, {fontSize * 0.5f, 0}, {260, fontSize * 1.2f},
                                 fontSize, kGold);
}

}  // namespace

engine::Object* BuildWin(engine::World& world, engine::Object* canvas) {
    engine::Object* screen = EndScreen(world, canvas, "Win", "LEVEL COMPLETE");
    auto* win = screen->AddComponent<Win>();
    win->star = Stars(world, screen, kGold);
    win->coinCollection = CoinRow(world, screen, "CoinCollection", {0, 170}, 64);

    // The multiplier scale: five zones under a fan, the arrow turning about its foot below them.
    engine::Object* scale = Node(world, screen, "BonusScale", {0.5f, 0.5f}, {0, -10}, {620, 300});
    Panel(scale, kPanel);
    // Both are in units of the scale node: the hub lies 130 below its middle and the segments'
    // centres 210 from the hub, so the topmost one sits at y 80.
    constexpr float radius = 210, hub = -130;
    // Gives 31 segments. Two degrees at radius 210 are about 7.3 units, less than a segment's
    // width of 13, so neighbours overlap and the fan shows no gaps.
    for (int a = -30; a <= 30; a += 2) {
        const float deg = static_cast<float>(a);
        // The zone's colour is taken from the script's own Multiplier, so the painted fan follows
        // its limits to within one 2 degree step. Values other than 5 and 3 are painted red.
        const int m = Win::Multiplier(deg);
        const engine::Color c = m == 5 ? engine::Color{0.2f, 0.9f, 0.3f, 1}
                                : m == 3 ? engine::Color{1, 0.75f, 0.15f, 1}
                                         : engine::Color{0.95f, 0.3f, 0.2f, 1};
        const float r = deg * engine::kDegToRad;
        // Turning the upward direction by r gives (-sin r, cos r), so positive angles lie to the
        // left. At 30 degrees the segment's centre is x -105, y about 52, and the same turn on the
        // segment itself makes its long side point at the hub.
        engine::Object* seg =
            Node(world, scale, "Segment", {0.5f, 0.5f}, {-std::sin(r) * radius, hub + std::cos(r) * radius}, {13, 40});
        seg->SetLocalEulerAngles({0, 0, deg});
        Panel(seg, c);
    }
    // Unlike the colours, these angles and texts are written by hand. If Multiplier's zones or
    // values change, the marks have to be changed here too.
    for (const auto& [deg, text] : {std::pair{-24.0f, "x2"}, std::pair{-13.5f, "x3"}, std::pair{0.0f, "x5"},
                                    std::pair{13.5f, "x3"}, std::pair{24.0f, "x2"}}) {
        const float r = deg * engine::kDegToRad;
        Label(world, scale, "Mark", text, {0.5f, 0.5f}, {-std::sin(r) * 262, hub + std::cos(r) * 262}, {80, 40}, 30);
    }
    engine::Object* arrow = Node(world, scale, "Arrow", {0.5f, 0.5f}, {0, hub}, {12, 230});
    // With the pivot at the middle of its lower edge, the arrow's position is its foot and a turn
    // swings it about the hub. Its 230 units then reach the outer edge of the segments, which run
    // from 190 to 230. With a centred pivot it would spin about its own middle.
    arrow->GetComponent<engine::RectTransform>()->pivot = {0.5f, 0};
    Panel(arrow, {1, 1, 1, 1});
    Panel(Node(world, arrow, "Tip", {0.5f, 1}, {0, -16}, {22, 32}), {0.95f, 0.2f, 0.2f, 1});
    // Made after the arrow so that it covers the arrow's foot at any angle.
    Panel(Node(world, scale, "Hub", {0.5f, 0.5f}, {0, hub}, {38, 38}), {0.9f, 0.9f, 0.95f, 1});
    win->arrow = arrow;

    // The caption is left empty because the coin row added below serves as the button's face, and
    // as its child the row moves and hides with it.
    auto* bonus = TextButton(world, screen, "Bonus", "", {0.5f, 0.5f}, {0, -225}, {440, 120}, kAdGreen);
    bonus->onClick = engine::Action::To<&Win::Bonus>(win);
    win->coinBonus = CoinRow(world, &bonus->GetObject(), "CoinBonus", {0, 0}, 60);
    AdTag(world, &bonus->GetObject());

    auto* noThank = SmallButton(world, screen, "NoThank", "NO, THANKS", -325);
    noThank->onClick = engine::Action::To<&Win::NoThank>(win);
    win->noThank = &noThank->GetObject();
    screen->SetActive(false);
    return screen;
}

engine::Object* BuildBonusWin(engine::World& world, engine::Object* canvas) {
    engine::Object* screen = EndScreen(world, canvas, "BonusWin", "BONUS");
    // The script gets two pairs of buttons that share a place: Accelerate with OpenGift, and
    // NoThank with LoseGift. One of a pair has to be off while the other shows, or they would lie
    // on top of each other.
    auto* bonus = screen->AddComponent<BonusWin>();

    engine::Object* goldGroup = Node(world, screen, "Gold", {0.5f, 0.5f}, {220, 570}, {240, 70});
    Panel(goldGroup, kPanel);
    Coin(world, goldGroup, {0, 0.5f}, {36, 0}, {46, 46});
    bonus->goldText = Label(world, goldGroup, "GoldText", "0", {0.5f, 0.5f}, {24, 0}, {160, 60}, 42, kGold);

    // The meter panel: a gift box over a bar that fills to 100%.
    engine::Object* meter = Node(world, screen, "Meter", {0.5f, 0.5f}, {0, 150}, {560, 420});
    // The lid and ribbons are children of the box, so switching the box or moving it takes the
    // whole gift along.
    engine::Object* box = Node(world, meter, "Gift", {0.5f, 0.5f}, {0, 70}, {220, 180});
    Panel(box, {0.85f, 0.2f, 0.3f, 1});
    Panel(Node(world, box, "Lid", {0.5f, 1}, {0, 10}, {250, 56}), {0.95f, 0.3f, 0.4f, 1});
    Panel(Node(world, box, "RibbonV", {0.5f, 0.5f}, {0, 14}, {40, 236}), kGold);
    Panel(Node(world, box, "RibbonH", {0.5f, 0.5f}, {0, -10}, {220, 30}), kGold);
    // The fill lies directly on the meter panel: the opened gift hides the fill's parent.
    Panel(Node(world, meter, "BarBack", {0.5f, 0.5f}, {0, -110}, {520, 56}), kBarBack);
    // The fill has the same place and size as the bar's back. Its amount runs from 0 to 1 from the
    // left, so 0.5 would uncover 260 of the 520 units, and it starts at 0 to agree with the text's
    // "0%".
    auto* fillImage = Panel(Node(world, meter, "Fill", {0.5f, 0.5f}, {0, -110}, {520, 56}), kBarFill);
    fillImage->fillMethod = engine::FillMethod::Horizontal;
    fillImage->fillOrigin = engine::FillOrigin::Left;
    fillImage->fillAmount = 0;
    bonus->fillGift = fillImage;
    bonus->percentText = Label(world, meter, "Percent", "0%", {0.5f, 0.5f}, {0, -110}, {200, 56}, 40);

    auto* accelerate = TextButton(world, screen, "Accelerate", "+50% FASTER", {0.5f, 0.5f}, {0, -160}, {440, 120}, kAdGreen, 46);
    accelerate->onClick = engine::Action::To<&BonusWin::Accelerate>(bonus);
    AdTag(world, &accelerate->GetObject());
    // The script is given the button's Image here, but the whole object for OpenGift below.
    bonus->accelerate = accelerate->GetObject().GetComponent<engine::Image>();

    auto* openGift = TextButton(world, screen, "OpenGift", "OPEN GIFT", {0.5f, 0.5f}, {0, -160}, {440, 120}, kSelectOrange, 52);
    openGift->onClick = engine::Action::To<&BonusWin::OpenGift>(bonus);
    AdTag(world, &openGift->GetObject());
    openGift->GetObject().SetActive(false);
    bonus->openGift = &openGift->GetObject();

    auto* noThank = SmallButton(world, screen, "NoThank", "NO, THANKS", -300);
    noThank->onClick = engine::Action::To<&BonusWin::NoThank>(bonus);
    bonus->noThank = &noThank->GetObject();
    auto* loseGift = SmallButton(world, screen, "LoseGift", "LOSE IT", -300);
    loseGift->onClick = engine::Action::To<&BonusWin::LoseGift>(bonus);
    bonus->loseGift = &loseGift->GetObject();

    // The gold pile that flies to the readout (same anchor as the readout, so world moves match).
    engine::Object* reward = Node(world, screen, "GoldReward", {0.5f, 0.5f}, {0, 170}, {300, 200});
    // Places coins at x -80, -40, 0, 40 and 80, with the odd ones 18 units higher, so the pile
    // looks uneven.
    for (int i = 0; i < 5; ++i)
        Coin(world, reward, {0.5f, 0.5f}, {-80.0f + 40.0f * i, -40.0f + 18.0f * (i % 2)}, {70, 70});
    Label(world, reward, "Text", "+1000", {0.5f, 0.5f}, {0, 50}, {300, 80}, 70, kGold);
    reward->SetActive(false);
    bonus->goldReward = reward;
    // The readout's world position: the gold group's anchor is the screen centre too.
    screen->SetActive(false);
    return screen;
}

engine::Object* BuildLose(engine::World& world, engine::Object* canvas) {
    engine::Object* screen = EndScreen(world, canvas, "Lose", "OUT OF BULLETS");
    auto* lose = screen->AddComponent<Lose>();
    // The lose screen uses the same star row as the win screen, in grey, and its stars start
    // hidden in the same way.
    lose->star = Stars(world, screen, kDimStar);
    Caption(world, screen, "Hint", "WATCH AN AD TO GO ON", {0.5f, 0.62f}, {640, 60}, 38);

    // Revive covers y -100 to 20, Skip -240 to -130 and TryAgain -353 to -267, which leaves gaps
    // of 30 and 27 units. Making one taller means moving those below it.
    auto* revive = TextButton(world, screen, "Revive", "REVIVE", {0.5f, 0.5f}, {0, -40}, {440, 120}, kAdGreen, 60);
    revive->onClick = engine::Action::To<&Lose::Revive>(lose);
    AdTag(world, &revive->GetObject());
    auto* skip = TextButton(world, screen, "Skip", "SKIP LEVEL", {0.5f, 0.5f}, {0, -185}, {440, 110}, kSelectOrange, 48);
    skip->onClick = engine::Action::To<&Lose::Skip>(lose);
    AdTag(world, &skip->GetObject());
    auto* tryAgain = SmallButton(world, screen, "TryAgain", "TRY AGAIN", -310);
    tryAgain->onClick = engine::Action::To<&Lose::TryAgain>(lose);
    // Revive and Skip are visible as soon as the screen is, so the script gets no pointer to them;
    // TryAgain starts hidden and has to be reachable.
    lose->tryAgain = &tryAgain->GetObject();
    screen->SetActive(false);
    return screen;
}

engine::Object* BuildExtraTurn(engine::World& world, engine::Object* canvas) {
    engine::Object* screen = EndScreen(world, canvas, "ExtraTurn", "EXTRA TURN");
    auto* extra = screen->AddComponent<ExtraTurn>();
    Caption(world, screen, "Text", "THE CASTLE STILL STANDS!", {0.5f, 0.6f}, {660, 70}, 44);
    Label(world, screen, "Sub", "SHOOT THE SAME LOAD AGAIN", {0.5f, 0.5f}, {0, -70}, {660, 50}, 32, kGold);
    auto* again = TextButton(world, screen, "Extra", "SHOOT AGAIN", {0.5f, 0.5f}, {0, -150}, {440, 130}, kAdGreen, 54);
    again->onClick = engine::Action::To<&ExtraTurn::Extra>(extra);
    AdTag(world, &again->GetObject());
    auto* noThank = SmallButton(world, screen, "NoThank", "NO, THANKS", -300);
    noThank->onClick = engine::Action::To<&ExtraTurn::NoThank>(extra);
    // The pointer is needed because SmallButton left this button off, while the offer above it
    // shows at once with the screen.
    extra->noThank = &noThank->GetObject();
    screen->SetActive(false);
    return screen;
}

}  // namespace trailshot::content
