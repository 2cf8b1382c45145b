/*
 * Builds the home screen and two overlays, settings and level select, and wires their buttons to
 * their scripts. Content goes into a fitted frame under a full-window screen, while the script
 * sits on the screen itself. The overlays come from Overlay, which shades the window and hides the
 * screen before its content is added; the home screen is returned switched on. Small structs carry
 * the parts a helper has made back to the builder that needs them.
 */
#include "content/screens/home_screens.hpp"

#include "content/screens/screen_kit.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/fit_frame.hpp"
#include "game/base/text_overflow.hpp"
#include "game/screens/home.hpp"
#include "game/screens/select_lv.hpp"
#include "game/screens/setting.hpp"

#include <string>

namespace trailshot::content {

using namespace screen_kit;

namespace {

constexpr engine::Color kCard{0.1f, 0.13f, 0.22f, 0.92f};
constexpr engine::Color kBadgeRed{0.85f, 0.15f, 0.18f, 1};
constexpr engine::Color kHandYellow{1, 0.9f, 0.25f, 1};
constexpr engine::Color kDarkText{0.2f, 0.1f, 0, 1};

// The parts of one card that Home has to change later. The pointers lead into the card's tree and
// own nothing.
struct UpgradeParts {
    TextUIOverflow* price;
    engine::Text* level;
    engine::Object* ads;
};

// One upgrade card: its name, its level, and either the price with a coin or the ad icon.
UpgradeParts UpgradeCard(engine::World& world, engine::Object* row, const char* name, const char* caption, float x,
                         engine::Action buy) {
    engine::Object* card = Node(world, row, name, {0.5f, 0.5f}, {x, 0}, {210, 230});
    // The whole card is the button: this panel takes the presses and the Button sits on the same
    // object, so a tap on the name or price also buys.
    Panel(card, kCard, /*takesPresses=*/true);
    card->AddComponent<engine::Button>()->onClick = std::move(buy);
    Label(world, card, "Name", caption, {0.5f, 1}, {0, -36}, {200, 50}, 36, kGold);
    auto* level = Label(world, card, "Level", "Level1", {0.5f, 1}, {0, -84}, {200, 44}, 30);
    engine::Object* priceBack = Node(world, card, "PriceBack", {0.5f, 0}, {0, 52}, {180, 70});
    Panel(priceBack, kButton);
    auto* price = Label<TextUIOverflow>(world, card, "Price", "50", {0.5f, 0}, {16, 52}, {120, 64}, 44);
    // The coin hangs on the price text and follows it. The text's left edge is at -44, so the coin
    // is centred at -68 and spans -86 to -50, inside the price's back, which starts at -90.
    Coin(world, &price->GetObject(), {0, 0.5f}, {-24, 0}, {36, 36});
    // Same place and size as the price's back but made later, so when it is shown it lies over the
    // price and coin, and those need not be hidden.
    engine::Object* ads = Node(world, card, "Ads", {0.5f, 0}, {0, 52}, {180, 70});
    Panel(ads, kAdGreen);
    Label(world, ads, "Text", "FREE AD", {0.5f, 0.5f}, {0, 0}, {180, 70}, 36);
    ads->SetActive(false);
    return {price, level, ads};
}

// The frame that keeps the phone layout whole on any window shape; a screen's content goes below it.
engine::Object* PhoneFrame(engine::World& world, engine::Object* screen) {
    // The fit is put on a child and not on the screen, which therefore still spans the window.
    // Without that split, a shade or a press area on the screen would be held to the frame's
    // shape.
    engine::Object* frame = FullScreen(world, screen, "Frame");
    frame->AddComponent<engine::FitFrame>();
    return frame;
}

// Callers need both: the script goes on the screen, which is shown and hidden as a whole, and the
// content goes below the frame.
struct OverlayParts {
    engine::Object* screen;
    engine::Object* frame;
};

// A hidden screen over the others: a shade to the window's edges that takes every press behind
// it, and its title at the top of its frame.
OverlayParts Overlay(engine::World& world, engine::Object* canvas, const char* name, const char* title,
                     engine::Color shade) {
    engine::Object* screen = FullScreen(world, canvas, name);
    // The shade hangs on the screen, outside the frame, so it reaches the window's edges. It is
    // made before the frame, so the content draws over it and its buttons get their presses first.
    Panel(FullScreen(world, screen, "Shade"), shade, /*takesPresses=*/true);
    engine::Object* frame = PhoneFrame(world, screen);
    Caption(world, frame, "Title", title, {0.5f, 0.75f}, {640, 90}, 64);
    // Hidden before the caller adds anything, so the builders that use this need no switch of
    // their own at the end.
    screen->SetActive(false);
    return {screen, frame};
}

}  // namespace

engine::Object* BuildHome(engine::World& world, engine::Object* canvas) {
    engine::Object* screen = FullScreen(world, canvas, "Home");
    engine::Object* frame = PhoneFrame(world, screen);
    Caption(world, frame, "Title", "TRAILSHOT", {0.5f, 0.75f}, {640, 90}, 64);
    // Above the waiting runner and its power label, clear of the side buttons.
    Caption(world, frame, "TapToPlay", "TAP TO PLAY", {0.5f, 0.4f}, {600, 80}, 52);
    // The script has to exist before the first button below, since the actions are bound to its
    // address.
    auto* home = screen->AddComponent<Home>();

    engine::Object* goldPanel = Node(world, frame, "Gold", {1, 1}, {-130, -60}, {220, 64});
    Panel(goldPanel, kPanel);
    Coin(world, goldPanel, {0, 0.5f}, {34, 0}, {44, 44});
    home->gold = Label(world, goldPanel, "GoldText", "0", {0.5f, 0.5f}, {24, 0}, {150, 56}, 40, kGold);

    auto* setting = TextButton(world, frame, "Setting", "SETTINGS", {0, 1}, {110, -60}, {190, 70}, kButton, 32);
    setting->onClick = engine::Action::To<&Home::Setting>(home);
    home->settingBtn = &setting->GetObject();
    auto* levels = TextButton(world, frame, "SelectLv", "LEVELS", {0, 1}, {310, -60}, {190, 70}, kButton, 32);
    levels->onClick = engine::Action::To<&Home::SelectLv>(home);
    home->selectLvBtn = &levels->GetObject();

    auto* shop = TextButton(world, frame, "Shop", "SHOP", {0, 0.5f}, {100, 60}, {170, 110}, {1.0f, 0.55f, 0.12f, 1}, 44);
    shop->onClick = engine::Action::To<&Home::Shop>(home);
    home->shopBtn = &shop->GetObject();
    // The badge sits on the button's top right corner and goes wherever the button goes; it has
    // its own switch because it starts off while the button is on.
    engine::Object* badge = Node(world, &shop->GetObject(), "NewShop", {1, 1}, {-6, -6}, {64, 36});
    Panel(badge, kBadgeRed);
    Label(world, badge, "Text", "NEW", {0.5f, 0.5f}, {0, 0}, {64, 36}, 24);
    badge->SetActive(false);
    home->newShop = badge;

    auto* add = TextButton(world, frame, "AddBullet", "+5 BULLETS", {1, 0.5f}, {-130, 60}, {240, 110}, kAdGreen, 34);
    add->onClick = engine::Action::To<&Home::Add5Bullet>(home);
    Label(world, &add->GetObject(), "Ad", "WATCH AD", {0.5f, 0}, {0, 18}, {240, 30}, 22);
    // Home keeps the button component here, whereas for the other buttons it keeps their objects.
    home->addBulletBtn = add;

    // Three cards of 210 at -230, 0 and 230 leave gaps of 20 and end at 335 to each side, within
    // the row's 350. A fourth would not fit without narrowing them.
    engine::Object* row = Node(world, frame, "Upgrades", {0.5f, 0}, {0, 215}, {700, 240});
    const UpgradeParts bullet =
        UpgradeCard(world, row, "UpgradeBullet", "BULLETS", -230, engine::Action::To<&Home::UpgradeBullet>(home));
    const UpgradeParts power =
        UpgradeCard(world, row, "UpgradePower", "POWER", 0, engine::Action::To<&Home::UpgradePower>(home));
    const UpgradeParts income =
        UpgradeCard(world, row, "UpgradeIncome", "INCOME", 230, engine::Action::To<&Home::UpgradeIncome>(home));
    // Each card's parts go to the fields of the same upgrade as its action. A mix-up here would
    // still compile, since the three cards have the same types, but would show one upgrade's price
    // on another's card.
    home->goldBullet = bullet.price;
    home->goldPower = power.price;
    home->goldIncome = income.price;
    home->lvBullet = bullet.level;
    home->lvPower = power.level;
    home->lvIncome = income.level;
    home->adsBullet = bullet.ads;
    home->adsPower = power.ads;
    home->adsIncome = income.ads;
    engine::Object* hand = Node(world, frame, "Hand", {0.5f, 0.3f}, {0, -90}, {150, 64});
    Panel(hand, kHandYellow);
    Label(world, hand, "Text", "TAP!", {0.5f, 0.5f}, {0, 0}, {150, 64}, 40, kDarkText);
    hand->SetActive(false);
    home->hand = hand;
    return screen;
}

engine::Object* BuildSetting(engine::World& world, engine::Object* canvas) {
    const auto [screen, frame] = Overlay(world, canvas, "Setting", "SETTINGS", {0, 0, 0, 0.55f});
    auto* setting = screen->AddComponent<Setting>();
    engine::Object* card = Node(world, frame, "Card", {0.5f, 0.5f}, {0, 0}, {560, 460});
    Panel(card, kCard);
    struct Row {
        const char* name;
        const char* caption;
        engine::Action flip;
        // These two point at Setting's own fields, so the loop can store the parts it makes
        // without knowing which switch it is on. The script must therefore be added before the
        // table is filled.
        engine::Ref<engine::Image>* state;
        engine::Ref<engine::Object>* dot;
    };
    const Row rows[] = {
        {"Vibrate", "VIBRATE", engine::Action::To<&Setting::Vibrate>(setting), &setting->stateVibrate, &setting->dotVibrate},
        {"Sound", "SOUND", engine::Action::To<&Setting::Sound>(setting), &setting->stateSound, &setting->dotSound},
        {"Music", "MUSIC", engine::Action::To<&Setting::Music>(setting), &setting->stateMusic, &setting->dotMusic},
    };
    // The lines land at 130, 0 and -130 and are 100 tall, so they reach 180 from the card's
    // middle, within its 230. A fourth line would fall off the card.
    float y = 130;
    for (const Row& row : rows) {
        engine::Object* line = Node(world, card, row.name, {0.5f, 0.5f}, {0, y}, {500, 100});
        Label(world, line, "Caption", row.caption, {0, 0.5f}, {130, 0}, {260, 70}, 44);
        engine::Object* toggle = Node(world, line, "Switch", {1, 0.5f}, {-80, 0}, {130, 64});
        // The first colour and the knob's place come from Setting's constants, the same for the
        // three lines. The saved choices are not read here.
        auto* state = Panel(toggle, Setting::kOn, /*takesPresses=*/true);
        // The action is copied, as the table is const.
        toggle->AddComponent<engine::Button>()->onClick = row.flip;
        engine::Object* dot = Node(world, toggle, "Dot", {0.5f, 0.5f}, {Setting::kKnobX, 0}, {56, 56});
        Panel(dot, {1, 1, 1, 1});
        *row.state = state;
        *row.dot = dot;
        y -= 130;
    }
    auto* exit = TextButton(world, frame, "Exit", "BACK", {0.5f, 0.5f}, {0, -330}, {300, 100}, kButton, 48);
    exit->onClick = engine::Action::To<&Setting::Exit>(setting);
    return screen;
}

// The grid grows with the level count; with zero or fewer the loop does not run and the screen has
// just its title and Back.
engine::Object* BuildSelectLv(engine::World& world, engine::Object* canvas, int levels) {
    const auto [screen, frame] = Overlay(world, canvas, "SelectLv", "LEVELS", {0.03f, 0.05f, 0.1f, 0.92f});
    auto* select = screen->AddComponent<SelectLv>();
    constexpr int kColumns = 4;
    for (int level = 1; level <= levels; ++level) {
        const int column = (level - 1) % kColumns;
        const int line = (level - 1) / kColumns;
        const std::string name = "Lv" + std::to_string(level);
        auto* button = TextButton(world, frame, name.c_str(), std::to_string(level).c_str(), {0.5f, 0.5f},
                                  {-225.0f + 150.0f * static_cast<float>(column), 170.0f - 150.0f * static_cast<float>(line)},
                                  {120, 120}, kButton, 56);
        auto* lv = button->GetObject().AddComponent<LvButton>();
        // The number is the level itself, from 1, while the button's place in select->buttons is
        // one less.
        lv->index = level;
        lv->selectLv = select;
        lv->color = kButton;
        select->buttons.emplace_back(lv);
        // Bound to the LvButton and not to SelectLv, so one method serves the whole grid and finds
        // its level in index.
        button->onClick = engine::Action::To<&LvButton::Press>(lv);
    }
    auto* back = TextButton(world, frame, "Back", "BACK", {0.5f, 0.5f}, {0, -330}, {300, 100}, kButton, 48);
    back->onClick = engine::Action::To<&SelectLv::Back>(select);
    return screen;
}

}  // namespace trailshot::content
