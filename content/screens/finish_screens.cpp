/*
 * Builds the weapon select screen and the shooting screen, with the new-gun notice inside the
 * latter. FinishWeaponRows supplies the gun list to both SelectWeapon and the notice, each holding
 * its own copy. The scripts are added before the buttons bound to them, and the parts they drive
 * are then stored in their fields. The shooting screen keeps its press area on the full window and
 * its drawing in a fitted frame below it. Aids, badges and notices start switched off, as do both
 * finished screens; the select screen's bullet counter lives in the world, outside the screen's
 * tree.
 */
#include "content/screens/finish_screens.hpp"

#include "content/screens/screen_kit.hpp"
#include "content/screens/screens.hpp"
#include "engine/physics/layer_mask.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/fade_group.hpp"
#include "engine/ui/fit_frame.hpp"
#include "engine/ui/pointer_area.hpp"
#include "engine/util/resources.hpp"
#include "game/screens/data_shop.hpp"
#include "game/screens/new_gun.hpp"
#include "game/screens/select_weapon.hpp"
#include "game/screens/shoot_finish.hpp"
#include "game/base/text_overflow.hpp"

#include <cmath>
#include <string>

namespace trailshot::content {

using namespace screen_kit;

namespace {

constexpr engine::Color kLockRed{0.75f, 0.12f, 0.15f, 0.92f};
constexpr engine::Color kShade{0.02f, 0.03f, 0.06f, 0.93f};
constexpr engine::Color kAim{1.0f, 0.2f, 0.2f, 1};
constexpr engine::Color kHint{0.05f, 0.08f, 0.14f, 0.7f};
constexpr engine::Color kCard{0.13f, 0.17f, 0.27f, 1};

// A bar between two points of a node (for crosshairs and scope lines).
void Bar(engine::World& world, engine::Object* parent, const char* name, Vec2 at, Vec2 size, engine::Color color) {
    // Here at is the bar's centre, measured from the parent's middle, and size its full width and
    // height: {0, 52} with {10, 56} covers y 24 to 80.
    Panel(Node(world, parent, name, {0.5f, 0.5f}, at, size), color);
}

// The new-gun notice: a card with the gun's icon, stars and name, over the middle of the screen
// (it takes no presses: the shots go on behind it).
engine::Object* BuildNewGun(engine::World& world, engine::Object* frame, std::vector<WeaponData> guns) {
    // Clear of the shop button at the top right, which it flies into.
    engine::Object* card = Node(world, frame, "NewGun", {0.5f, 0.5f}, {0, 60}, {560, 580});
    Panel(card, kCard);
    auto* notice = card->AddComponent<NewGun>();
    // The list arrives by value and is moved in, so the notice owns it and guns must not be read
    // again in this function.
    notice->guns = std::move(guns);
    // At 620 the ribbon is wider than the 560 card, so it sticks out 30 units on each side.
    engine::Object* ribbon = Node(world, card, "Ribbon", {0.5f, 1}, {0, -10}, {620, 100});
    Panel(ribbon, kLockRed);
    Caption(world, ribbon, "Title", "NEW GUN!", {0.5f, 0.5f}, {600, 100}, 64);
    // Five dim slots with the gun's stars lit over them, so any count reads as "n of 5".
    for (int s = 0; s < kMaxStars; ++s) {
        // The start of -96 centres five marks at a step of 48: the third lands on 0 and the fifth
        // on 96. Another kMaxStars needs another start to stay centred.
        const Vec2 at{-96.0f + 48.0f * static_cast<float>(s), -125};
        engine::Object* slot = Node(world, card, "Slot" + std::to_string(s), {0.5f, 1}, at, {30, 30});
        // An eighth of a turn makes the square a diamond. Its diagonal is about 42 units, under
        // the step of 48, so neighbours do not touch.
        slot->SetLocalEulerAngles({0, 0, 45});
        Panel(slot, {1, 1, 1, 0.15f});
        // The lit mark is a sibling of its slot at the same place, not a replacement, so the dim
        // slot still shows where no star is lit.
        engine::Object* mark = Node(world, card, "Star" + std::to_string(s), {0.5f, 1}, at, {30, 30});
        mark->SetLocalEulerAngles({0, 0, 45});
        Panel(mark, kGold);
        mark->SetActive(false);
        // Stored from left to right, so lighting the first n entries fills the row from the left.
        notice->star.emplace_back(mark);
    }
    // The box takes its side from NewGun, which keeps the layout and the script on one size.
    notice->icon = Panel(Node(world, card, "Icon", {0.5f, 0.5f}, {0, 0}, {NewGun::kIconBox, NewGun::kIconBox}),
                         {1, 1, 1, 1});
    notice->nameText = Label(world, card, "NameText", "", {0.5f, 0}, {0, 120}, {520, 70}, 56, kGold);
    Label(world, card, "Hint", "NOW IN THE SHOP", {0.5f, 0}, {0, 56}, {520, 44}, 32);
    card->SetActive(false);
    return card;
}

}  // namespace

// The rack's rows: the shop catalogue's guns, or these when the catalogue cannot be read.
std::vector<WeaponData> FinishWeaponRows(engine::World& world) {
    // Two things lead to the built-in table below: no Resources service in the world, or a
    // catalogue that does not load. The error text stays local, so a caller cannot tell from the
    // result which list it got.
    if (auto* resources = world.GetService<engine::Resources>()) {
        std::string error;
        if (auto data = LoadDataShop(*resources, &error)) return data->guns;
    }
    struct Row {
        const char* name;
        int typePrice;
        int price;
    };
    // A row's place is its gun number, so the order has to agree with the catalogue's. Inserting a
    // row in the middle would renumber the guns after it.
    constexpr Row kRows[] = {{"BLASTER", 0, 0},    {"SHOTGUN", 0, 300}, {"RIFLE", 2, 600},  {"MINIGUN", 1, 0},
                             {"BAZOOKA", 2, 1200}, {"CANNON", 0, 1500}, {"LASER", 2, 2000}, {"GOLDEN DRUM", 1, 0}};
    std::vector<WeaponData> rows;
    for (const Row& r : kRows) {
        // Name, price kind and price are the three fields set here; the others keep WeaponData's
        // defaults, so code using these rows has to cope with those.
        WeaponData gun;
        gun.name = r.name;
        gun.typePrice = r.typePrice;
        gun.price = r.price;
        rows.push_back(gun);
    }
    return rows;
}

engine::Object* BuildSelectWeapon(engine::World& world, engine::Object* canvas) {
    engine::Object* screen = FullScreen(world, canvas, "SelectWeapon");
    screen->AddComponent<engine::FitFrame>();  // whole on any window shape
    auto* select = screen->AddComponent<SelectWeapon>();
    // Filled while building, so the list is in place before the script is first shown.
    select->guns = FinishWeaponRows(world);

    engine::Object* header = Node(world, screen, "Header", {0.5f, 1}, {0, -140}, {680, 90});
    Caption(world, header, "Title", "CHOOSE YOUR GUN", {0.5f, 0.5f}, {680, 90}, 60);

    // Anchored to the frame's top right corner. Centred 130 to the left and 220 wide, the group
    // ends 20 units short of the edge.
    engine::Object* goldGroup = Node(world, screen, "Gold", {1, 1}, {-130, -60}, {220, 64});
    Panel(goldGroup, kHint);
    Coin(world, goldGroup, {0, 0.5f}, {34, 0}, {44, 44});
    select->goldText = Label(world, goldGroup, "GoldText", "0", {0.5f, 0.5f}, {24, 0}, {150, 56}, 40, kGold);

    engine::Object* name = Node(world, screen, "Name", {0.5f, 1}, {0, -240}, {460, 84});
    Panel(name, kHint);
    select->nameWeaponText = Label(world, name, "NameText", "BLASTER", {0.5f, 0.5f}, {0, 0}, {460, 84}, 52, kGold);

    // The arrow on the right runs Previor and the one on the left runs Next. Side, sign and method
    // belong together, so swapping one of them alone would reverse the browsing.
    auto* previor = TextButton(world, screen, "Previor", ">", {1, 0.5f}, {-72, 60}, {104, 140}, kButton, 80);
    previor->onClick = engine::Action::To<&SelectWeapon::Previor>(select);
    select->previorBtn = previor->GetObject().GetComponent<engine::Image>();
    auto* next = TextButton(world, screen, "Next", "<", {0, 0.5f}, {72, 60}, {104, 140}, kButton, 80);
    next->onClick = engine::Action::To<&SelectWeapon::Next>(select);
    select->nextBtn = next->GetObject().GetComponent<engine::Image>();

    engine::Object* badge = Node(world, screen, "LockBadge", {0.5f, 0.5f}, {0, -150}, {460, 76});
    Panel(badge, kLockRed);
    // lockObj is the text inside the badge, while the badge is what is switched off below. To
    // bring the notice up, the text's parent has to be activated.
    select->lockObj = Label(world, badge, "LockText", "Destroy Castle 1", {0.5f, 0.5f}, {0, 0}, {460, 76}, 40);
    badge->SetActive(false);

    // Select and BuyGold share this place and size, so one has to be hidden while the other shows;
    // Select is the one left on here.
    auto* selectButton = TextButton(world, screen, "Select", "SELECT", {0.5f, 0.5f}, {0, -274.8f}, {380, 120},
                                    kSelectOrange, 56);
    selectButton->onClick = engine::Action::To<&SelectWeapon::Select>(select);
    select->select = &selectButton->GetObject();

    auto* buyGold = TextButton(world, screen, "BuyGold", "", {0.5f, 0.5f}, {0, -274.8f}, {380, 120}, kGold);
    buyGold->onClick = engine::Action::To<&SelectWeapon::BuyGold>(select);
    engine::Object& gold = buyGold->GetObject();
    // The FadeGroup sits on the button's own object, above the coin and price, so it covers the
    // button as a whole. The same is done for the ad button below.
    select->goldUnlockBtn = gold.AddComponent<engine::FadeGroup>();
    Coin(world, &gold, {0, 0.5f}, {56, 0}, {52, 52}, {1, 0.95f, 0.6f, 1});
    select->goldUnlock =
        Label<TextUIOverflow>(world, &gold, "Price", "0", {0.5f, 0.5f}, {20, 0}, {200, 90}, 56, {0.25f, 0.15f, 0, 1});
    gold.SetActive(false);

    // With its centre 155.9 lower and a height of 120, this button leaves about 36 units free
    // under the gold one, so both can be offered at once.
    auto* buyAds = TextButton(world, screen, "BuyAds", "FREE WITH AD", {0.5f, 0.5f}, {0, -430.7f}, {380, 120}, kAdGreen, 44);
    buyAds->onClick = engine::Action::To<&SelectWeapon::BuyAds>(select);
    select->adsUnlockBtn = buyAds->GetObject().AddComponent<engine::FadeGroup>();
    buyAds->GetObject().SetActive(false);

    // The hand's top is at -353, just under Select's lower edge at -334.8, so it points at the
    // button without covering it.
    engine::Object* hand = Node(world, screen, "Hand", {0.5f, 0.5f}, {0, -385}, {150, 64});
    Panel(hand, {1, 0.9f, 0.25f, 1});
    Label(world, hand, "Text", "TAP!", {0.5f, 0.5f}, {0, 0}, {150, 64}, 40, {0.2f, 0.1f, 0, 1});
    hand->SetActive(false);
    select->hand = hand;

    // The counter of bullets loaded floats above the gun, in the world.
    engine::Object* counter = world.CreateObject("CountBulletText");
    auto* count = counter->AddComponent<TextOverflow>();
    count->ChangeText("0");
    count->height = 2.4f;
    count->color = {1, 0.9f, 0.3f, 1};
    counter->SetActive(false);
    select->countBulletText = count;

    screen->SetActive(false);
    return screen;
}

engine::Object* BuildShootFinish(engine::World& world, engine::Object* canvas) {
    engine::Object* screen = FullScreen(world, canvas, "ShootFinish");
    auto* shoot = screen->AddComponent<ShootFinish>();
    // The mask is made once from the layer's name, looked up through the world, so the name has to
    // be defined before this screen is built.
    shoot->layerTower = engine::LayerMask::Of({"Tower"}, world);
    auto* area = screen->AddComponent<engine::PointerArea>();
    // Press and release go to separate methods, so the script can tell holding from letting go.
    area->onDown = engine::Action::To<&ShootFinish::Press>(shoot);
    area->onUp = engine::Action::To<&ShootFinish::TapUp>(shoot);
    // The presses take the whole window; what is drawn fits inside it whatever its shape.
    engine::Object* frame = FullScreen(world, screen, "Frame");
    frame->AddComponent<engine::FitFrame>();

    // Scope: the view through a square window, everything around it shaded (far past the frame,
    // so wide windows are shaded to their edges too).
    engine::Object* scope = FullScreen(world, frame, "Binoculars");
    constexpr float w = 300;      // half the window
    constexpr float far = 4000;  // shade beyond any window
    // Each shade bar starts at the window's edge: the top one is centred at 2300 and 4000 tall, so
    // it covers y 300 to 4300. The side bars are just 600 tall, so the four meet without
    // overlapping, since a doubled strip of this translucent colour would show darker.
    Bar(world, scope, "Top", {0, w + far / 2}, {2 * far, far}, kShade);
    Bar(world, scope, "Bottom", {0, -w - far / 2}, {2 * far, far}, kShade);
    Bar(world, scope, "Left", {-w - far / 2, 0}, {far, 2 * w}, kShade);
    Bar(world, scope, "Right", {w + far / 2, 0}, {far, 2 * w}, kShade);
    Bar(world, scope, "LineH", {0, 0}, {2 * w, 3}, {0, 0, 0, 0.8f});
    Bar(world, scope, "LineV", {0, 0}, {3, 2 * w}, {0, 0, 0, 0.8f});
    // Ticks stand at 60, 120, 180 and 240 units to each side of the centre. Zero is skipped
    // because the lines and the dot already meet there.
    for (int i = -4; i <= 4; ++i) {
        if (i == 0) continue;
        const float at = static_cast<float>(i) * 60;
        Bar(world, scope, "TickH", {at, 0}, {3, 24}, {0, 0, 0, 0.8f});
        Bar(world, scope, "TickV", {0, at}, {24, 3}, {0, 0, 0, 0.8f});
    }
    Bar(world, scope, "Dot", {0, 0}, {12, 12}, kAim);
    scope->SetActive(false);
    shoot->binoculars = scope;

    // Crosshair: four red bars around the aim point and a dot, outlined in white so they read on
    // the red and grey of the castle.
    engine::Object* target = Node(world, frame, "Target", {0.5f, 0.5f}, {0, 0}, {180, 180});
    // The first pass draws white bars 6 units larger, the second the red ones over them, which
    // leaves a rim of 3 on each side. In the other order the white would hide the red.
    for (const auto& [colour, grow] : {std::pair{engine::Color{1, 1, 1, 0.9f}, 6.0f}, std::pair{kAim, 0.0f}}) {
        // The red bar covers y 24 to 80 and the dot ends at 6, so 18 units around the aim point
        // stay clear, or 12 between the white outlines.
        Bar(world, target, "Up", {0, 52}, {10 + grow, 56 + grow}, colour);
        Bar(world, target, "Down", {0, -52}, {10 + grow, 56 + grow}, colour);
        Bar(world, target, "Left", {-52, 0}, {56 + grow, 10 + grow}, colour);
        Bar(world, target, "Right", {52, 0}, {56 + grow, 10 + grow}, colour);
        Bar(world, target, "Dot", {0, 0}, {12 + grow, 12 + grow}, colour);
    }
    target->SetActive(false);
    shoot->target = target;

    // Force gauge: a fan of coloured segments, the needle turning about its foot, the force value.
    engine::Object* bar = Node(world, frame, "ForceBar", {0.5f, 0.5f}, {0, -470}, {500, 280});
    Panel(Node(world, bar, "Back", {0.5f, 0.5f}, {0, 10}, {500, 280}), kHint);
    constexpr float radius = 200;
    // Gives 21 segments. Three degrees at radius 200 are about 10.5 units, less than the width of
    // 12, so the fan has no gaps.
    for (int a = -30; a <= 30; a += 3) {
        const float deg = static_cast<float>(a);
        const float m = std::abs(deg);
        // A segment takes its colour from its centre's distance to the middle: 0 alone is green, 3
        // to 9 lime, 12 and 15 yellow, 18 and 21 orange, 24 to 30 red. These limits are literals
        // here, so a change to the script's own force steps does not repaint the fan.
        const engine::Color c = m <= 2.87f  ? engine::Color{0.2f, 0.9f, 0.3f, 1}
                                : m <= 9.2f  ? engine::Color{0.7f, 0.9f, 0.2f, 1}
                                : m <= 15.86f ? engine::Color{1, 0.85f, 0.15f, 1}
                                : m <= 22.03f ? engine::Color{1, 0.5f, 0.1f, 1}
                                              : engine::Color{0.95f, 0.2f, 0.15f, 1};
        const float r = deg * engine::kDegToRad;
        // Positive angles lie to the left, as for a counter-clockwise turn: at 30 degrees the
        // centre is x -100, y about 63. The hub's height of -110 is repeated for the needle and
        // its cap and has to stay the same in the three places.
        engine::Object* seg = Node(world, bar, "Segment", {0.5f, 0.5f},
                                   {-std::sin(r) * radius, -110 + std::cos(r) * radius}, {12, 44});
        seg->SetLocalEulerAngles({0, 0, deg});
        Panel(seg, c);
    }
    Label(world, bar, "Max", "10", {0.5f, 0.5f}, {0, 136}, {80, 40}, 30, {0.2f, 0.9f, 0.3f, 1});
    engine::Object* needle = Node(world, bar, "Arrow", {0.5f, 0.5f}, {0, -110}, {10, 220});
    // The pivot at the lower edge puts the needle's foot on the hub. Its 220 units end just inside
    // the segments' outer edge at 222.
    needle->GetComponent<engine::RectTransform>()->pivot = {0.5f, 0};
    Panel(needle, {1, 1, 1, 1});
    Panel(Node(world, needle, "Tip", {0.5f, 1}, {0, -14}, {16, 28}), kAim);
    Panel(Node(world, bar, "Hub", {0.5f, 0.5f}, {0, -110}, {34, 34}), {0.9f, 0.9f, 0.95f, 1});
    shoot->arrow = needle;
    Label(world, bar, "ForceLabel", "FORCE", {0.5f, 0.5f}, {-150, -100}, {160, 40}, 30);
    shoot->forceText = Label(world, bar, "ForceText", "10", {0.5f, 0.5f}, {150, -100}, {120, 70}, 60, kGold);
    bar->SetActive(false);
    shoot->forceBar = bar;

    // Bullets left, for the tap-shot guns.
    // The counter sits in a corner group, so its moves (local x 0, y down and back) keep it there.
    engine::Object* countGroup = Node(world, frame, "CountGroup", {0, 1}, {130, -70}, {220, 100});
    shoot->countBullet =
        Label<TextUIOverflow>(world, countGroup, "CountBullet", "0", {0.5f, 0.5f}, {0, 0}, {200, 96}, 84, kGold);
    // The caption hangs on the number's own object, so it moves and hides with the count.
    Label(world, &shoot->countBullet->GetObject(), "Caption", "BULLETS", {0.5f, 0}, {0, -14}, {240, 40}, 30);
    shoot->countBullet->GetObject().SetActive(false);

    engine::Object* hint = Node(world, frame, "Tutorial", {0.5f, 0.5f}, {0, -250}, {640, 90});
    Panel(hint, kHint);
    shoot->tutorialText = Label(world, hint, "Text", "", {0.5f, 0.5f}, {0, 0}, {620, 90}, 32);
    // Wrapping lets a longer instruction break inside the 620 unit box instead of running out of
    // its panel.
    shoot->tutorialText->wrap = true;
    // The hand is a child of the hint, so it cannot show without it, yet it stands 420 above the
    // hint's top edge, at y 215 of the frame. It is stored separately so it can be left out while
    // the text shows.
    engine::Object* hand = Node(world, hint, "Hand", {0.5f, 1}, {0, 420}, {150, 64});
    Panel(hand, {1, 0.9f, 0.25f, 1});
    Label(world, hand, "Text", "TAP!", {0.5f, 0.5f}, {0, 0}, {150, 64}, 40, {0.2f, 0.1f, 0, 1});
    hint->SetActive(false);
    shoot->tutorial = hint;
    shoot->handTutorial = hand;

    engine::Object* goldGroup = Node(world, frame, "Gold", {1, 1}, {-130, -60}, {220, 64});
    Panel(goldGroup, kHint);
    Coin(world, goldGroup, {0, 0.5f}, {34, 0}, {44, 44});
    // The object is named from a constant, not a literal, so the name stays equal wherever that
    // constant is used.
    shoot->goldText = Label(world, goldGroup, kFinishGoldTextPath, "0", {0.5f, 0.5f}, {24, 0}, {150, 56}, 40, kGold);

    auto* shopButton = TextButton(world, frame, "Shop", "SHOP", {1, 1}, {-100, -150}, {150, 80}, kButton, 40);
    // As a child of the button the badge shows only while the button does, although it has its own
    // switch.
    engine::Object* badge = Node(world, &shopButton->GetObject(), "NewShop", {1, 1}, {-6, -6}, {56, 34});
    Panel(badge, kLockRed);
    Label(world, badge, "Text", "NEW", {0.5f, 0.5f}, {0, 0}, {56, 34}, 22);
    shopButton->onClick = engine::Action::To<&ShootFinish::Shop>(shoot);
    shopButton->GetObject().SetActive(false);
    shoot->shop = &shopButton->GetObject();
    shoot->newShop = badge;

    badge->SetActive(false);  // lit when the new-gun notice lands on the button
    // Built after the other parts of the frame, so the card draws over the aim aids and the shop
    // button. The rows are fetched anew, which gives the notice a list of its own.
    shoot->newGun = BuildNewGun(world, frame, FinishWeaponRows(world));

    screen->SetActive(false);
    return screen;
}

}  // namespace trailshot::content
