/*
 * Builds the templates of the plugin, ad, connection and notification services, and the rating
 * prompt inside an existing screen. The ad template is the largest: an IronsourceController at the
 * root, a LocalAdProvider on the card's canvas, and the banner, full-screen card and countdown,
 * linked to each other by pointers set here. The pop-up parts follow one pattern: the component
 * sits on an object that stays active, while the visible panel below it starts switched off and is
 * handed to a component that can show it. Buttons call straight into the owning component.
 */
#include "content/screens/service_screens.hpp"

#include "content/screens/screen_kit.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/fit_frame.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/services/ad_card.hpp"
#include "game/services/desktop_plugins.hpp"
#include "game/services/ironsource_controller.hpp"
#include "game/services/local_ad_provider.hpp"
#include "game/services/lost_connect.hpp"
#include "game/services/noti_controller.hpp"
#include "game/services/rate_controller.hpp"
#include "game/services/services_setup.hpp"
#include "game/services/time_show_ad.hpp"

#include <string>

namespace trailshot::content {

namespace {

using engine::Color;
using engine::Vec2;
using screen_kit::FullScreen;
using screen_kit::Node;
using screen_kit::Panel;

// Full alpha matters here: the ad card and the banner use this colour to hide what is behind them.
constexpr Color kNight{0.04f, 0.07f, 0.18f, 1};
constexpr Color kSky{0.16f, 0.42f, 0.86f, 1};
constexpr Color kRoad{0.36f, 0.38f, 0.44f, 1};
constexpr Color kLane{0.95f, 0.95f, 0.9f, 1};
constexpr Color kGoldBullet{1.0f, 0.8f, 0.15f, 1};
constexpr Color kStone{0.62f, 0.58f, 0.55f, 1};
constexpr Color kRoof{0.85f, 0.2f, 0.2f, 1};
constexpr Color kGreen{0.2f, 0.78f, 0.35f, 1};
constexpr Color kDim{0, 0, 0, 0.55f};
// The same value as the screen kit's kGold. Change both if gold text is to look alike on the
// service screens and in the HUD.
constexpr Color kGoldText{1.0f, 0.85f, 0.2f, 1};
constexpr Color kGrey{0.55f, 0.58f, 0.65f, 1};

// A coloured button with a caption.
engine::Button* Press(engine::World& world, engine::Object* parent, std::string name, std::string caption, Vec2 anchor,
                      Vec2 position, Vec2 size, Color color, float fontSize) {
    // The image is what receives the press, so it has to be on the same object as the Button and
    // be told to block.
    engine::Object* o = Node(world, parent, std::move(name), anchor, position, size);
    Panel(o, color, /*blocks=*/true);
    screen_kit::Label(world, o, "Caption", std::move(caption), {0.5f, 0.5f}, {0, 0}, size, fontSize);
    return o->AddComponent<engine::Button>();
}

// A canvas root of its own, drawn above the gameplay screens.
engine::Object* CanvasChild(engine::World& world, engine::Object* parent, std::string name, int sortOrder) {
    engine::Object* o = world.CreateObject(std::move(name), parent);
    // Having its own Canvas means the part is layered by sort order instead of by its place among
    // siblings, so the ad card, banner, countdown and connection screen are ranked by their
    // constants.
    o->AddComponent<engine::Canvas>()->sortOrder = sortOrder;
    o->AddComponent<engine::RectTransform>()->Stretch();
    return o;
}

// The house ad's picture: the runner's road with a chain of gold bullets towards a castle.
void DrawHouseArt(engine::World& world, engine::Object* card) {
    // A fixed 600 by 520 picture made of plain panels. Most parts are anchored to its bottom
    // middle, so their y values are heights above the lower edge, and parts drawn later cover
    // earlier ones: hills, then road, then lane marks.
    engine::Object* art = Node(world, card, "Art", {0.5f, 0.5f}, {0, 40}, {600, 520});
    Panel(art, kSky);
    Panel(Node(world, art, "Hills", {0.5f, 0}, {0, 200}, {600, 120}), {0.3f, 0.7f, 0.35f, 1});
    Panel(Node(world, art, "Road", {0.5f, 0}, {0, 140}, {220, 280}), kRoad);
    // Lane marks stand at heights 30, 100, 170 and 240; at 36 units tall they leave gaps of 34.
    for (int i = 0; i < 4; ++i)
        Panel(Node(world, art, "Lane" + std::to_string(i), {0.5f, 0}, {0, 30.0f + 70.0f * i}, {10, 36}), kLane);
    // The castle at the end of the road.
    engine::Object* castle = Node(world, art, "Castle", {0.5f, 0}, {0, 360}, {200, 120});
    Panel(castle, kStone);
    for (int i = 0; i < 3; ++i) {
        // Gives -80, 0 and 80, so the towers spread evenly about the castle's middle. Each roof
        // shares its tower's x and sits 52 units higher.
        const float x = -80.0f + 80.0f * i;
        Panel(Node(world, castle, "Tower" + std::to_string(i), {0.5f, 1}, {x, 20}, {44, 80}), kStone);
        Panel(Node(world, castle, "Roof" + std::to_string(i), {0.5f, 1}, {x, 72}, {56, 28}), kRoof);
    }
    Panel(Node(world, castle, "Gate", {0.5f, 0}, {0, 30}, {50, 60}), {0.25f, 0.16f, 0.1f, 1});
    // The chain of bullets trailing behind the runner.
    for (int i = 0; i < 6; ++i)
        Panel(Node(world, art, "Bullet" + std::to_string(i), {0.5f, 0}, {-40.0f + 14.0f * i, 40.0f + 30.0f * i}, {22, 34}),
              kGoldBullet);
    // The bullets above run from {-40, 40} to {30, 190} in steps of 14 across and 30 up. The
    // runner stands just beyond the last one, so moving either means moving both.
    Panel(Node(world, art, "Runner", {0.5f, 0}, {50, 220}, {40, 60}), {0.15f, 0.55f, 1.0f, 1});
}

void BuildAdCard(engine::World& world, engine::Object* ads, LocalAdProvider* provider) {
    engine::Object* holder = FullScreen(world, ads, "AdCard");
    auto* card = holder->AddComponent<AdCard>();
    // The link goes both ways: the card can reach the provider and the provider can reach the
    // card. Both are inside the ads template.
    card->provider = provider;
    provider->card = card;

    // AdCard is on the holder and the visible part is this child, so switching the panel off
    // leaves the component active.
    engine::Object* panel = FullScreen(world, holder, "Card");
    Panel(panel, kNight, /*blocks=*/true);  // nothing behind the ad takes a press
    card->panel = panel;
    engine::Object* tag = Node(world, panel, "Tag", {0, 1}, {110, -60}, {170, 52});
    Panel(tag, kGrey);
    card->kindLabel = screen_kit::Label(world, tag, "Kind", "AD", {0.5f, 0.5f}, {0, 0}, {170, 52}, 26);

    // Shadow and title are written out because Caption has no colour parameter and would draw the
    // letters white. The shadow must come first to lie beneath.
    screen_kit::Label(world, panel, "TitleShadow", "TRAILSHOT", {0.5f, 0.84f}, {5, -5}, {640, 110}, 96, {0, 0, 0, 0.5f});
    screen_kit::Label(world, panel, "Title", "TRAILSHOT", {0.5f, 0.84f}, {0, 0}, {640, 110}, 96, kGoldText);
    screen_kit::Label(world, panel, "Tagline", "Collect bullets. Blast the castle!", {0.5f, 0.76f}, {0, 0}, {640, 60}, 36);
    DrawHouseArt(world, panel);

    engine::Button* play = Press(world, panel, "PlayNow", "PLAY NOW", {0.5f, 0.2f}, {0, 0}, {380, 100}, kGreen, 48);
    play->onClick = engine::Action::To<&AdCard::Click>(card);
    card->countdown = screen_kit::Label(world, panel, "Countdown", "Close in 5", {0.5f, 0.11f}, {0, 0}, {600, 60}, 40);

    engine::Object* bar = Node(world, panel, "Progress", {0.5f, 0}, {0, 40}, {600, 16});
    Panel(bar, {1, 1, 1, 0.2f});
    engine::Object* fill = FullScreen(world, bar, "Fill");
    auto* fillImage = Panel(fill, kGoldBullet);
    fillImage->fillMethod = engine::FillMethod::Horizontal;
    fillImage->fillAmount = 0;
    // The card receives the object with the fill, not its Image; the fill itself starts at 0.
    card->progress = fill;

    engine::Button* close = Press(world, panel, "Close", "X", {1, 1}, {-60, -60}, {84, 84}, {0.2f, 0.22f, 0.3f, 1}, 48);
    close->onClick = engine::Action::To<&AdCard::Close>(card);
    // The object is passed instead of the Button, so the card can switch the whole thing, image
    // and caption included.
    card->closeBtn = &close->GetObject();
    // Done after the children are built and linked, so the card is complete but unseen until it is
    // switched on.
    panel->SetActive(false);
}

void BuildBanner(engine::World& world, engine::Object* parent, LocalAdProvider* provider) {
    // In the phone frame, so a landscape window shows it as small as the screens it sits under.
    engine::Object* frame = screen_kit::FullScreen(world, parent, "Frame");
    frame->AddComponent<engine::FitFrame>();
    engine::Object* strip = Node(world, frame, "Banner", {0.5f, 0}, {0, 45}, {720, 90});
    Panel(strip, kNight, /*blocks=*/true);
    // The whole strip is one button. The green PLAY box further down has no Button and lets
    // presses through, so a press on it counts as a press on the strip.
    strip->AddComponent<engine::Button>()->onClick = engine::Action::To<&LocalAdProvider::BannerClicked>(provider);
    Panel(Node(world, strip, "Icon", {0, 0.5f}, {50, 0}, {60, 60}), kGoldBullet);
    screen_kit::Label(world, strip, "Name", "TRAILSHOT", {0, 0.5f}, {190, 12}, {200, 40}, 30, kGoldText);
    screen_kit::Label(world, strip, "Line", "New castles to knock down", {0, 0.5f}, {250, -20}, {320, 30}, 20);
    engine::Object* play = Node(world, strip, "Play", {1, 0.5f}, {-80, 0}, {120, 56});
    Panel(play, kGreen);
    screen_kit::Label(world, play, "Caption", "PLAY", {0.5f, 0.5f}, {0, 0}, {120, 56}, 28);
    screen_kit::Label(world, strip, "AdMark", "Ad", {1, 1}, {-16, -12}, {30, 20}, 14, kGrey);
    strip->SetActive(false);
    // The provider gets the strip and not its frame, so showing the banner means switching one
    // object while the fitted frame stays active.
    provider->banner = strip;
}

void BuildCountdown(engine::World& world, engine::Object* parent, IronsourceController* ads) {
    engine::Object* holder = CanvasChild(world, parent, "TimeShowAd", kCountdownSortOrder);
    auto* countdown = holder->AddComponent<TimeShowAd>();
    // The controller reaches the countdown through this pointer. TimeShowAd stays on the active
    // holder while its panel is hidden.
    ads->timeShowAd = countdown;
    // A compact strip under the run HUD's title, progress bar and gold.
    engine::Object* panel = Node(world, holder, "Panel", {0.5f, 1}, {0, -220}, {440, 130});
    // Opaque, but it takes no presses: a touch on the strip beside the CLOSE button goes on to
    // whatever lies behind, so play can continue under the countdown.
    Panel(panel, {0.04f, 0.07f, 0.18f, 1});
    countdown->panel = panel;
    countdown->text = screen_kit::Label(world, panel, "Text", "Ad in 5", {0.5f, 1}, {0, -40}, {420, 64}, 52, kGoldText);
    engine::Object* loading = Node(world, panel, "LoadingAd", {0, 0}, {130, 30}, {220, 36});
    screen_kit::Label(world, loading, "Text", "Loading ad...", {0.5f, 0.5f}, {0, 0}, {220, 36}, 26);
    loading->SetActive(false);
    countdown->loadingAd = loading;
    // The number and the CLOSE button below occupy nearly the same spot, {-70, 30} and {-75, 32}
    // from the lower right corner. Both start hidden; shown together, the button would cover the
    // number because it is added later.
    countdown->timeExit = screen_kit::Label(world, panel, "TimeExit", "5", {1, 0}, {-70, 30}, {60, 36}, 28, kGrey);
    countdown->timeExit->GetObject().SetActive(false);
    engine::Button* exit = Press(world, panel, "Exit", "CLOSE", {1, 0}, {-75, 32}, {120, 48}, {0.3f, 0.32f, 0.4f, 1}, 24);
    exit->onClick = engine::Action::To<&TimeShowAd::Exit>(countdown);
    exit->GetObject().SetActive(false);
    countdown->exitBtn = &exit->GetObject();
    panel->SetActive(false);
}

}  // namespace

engine::Object* BuildDesktopPluginsTemplate(engine::World& world) {
    engine::Object* t = world.CreateTemplate("DesktopPlugins");
    t->AddComponent<DesktopPlugins>();
    return t;
}

// Everything linked here is placed under one root, so a single copy of the template brings the
// controller, provider, banner, card and countdown together.
engine::Object* BuildAdsTemplate(engine::World& world, const ServicesSetup& setup) {
    engine::Object* root = world.CreateTemplate("IronsourceController");
    auto* ads = root->AddComponent<IronsourceController>();
    // The setup is copied field by field into the template, so a later change to the setup does
    // not reach it.
    ads->ads_interval = setup.adsInterval;
    ads->resume_ads = setup.resumeAds;
    ads->spam_ads = setup.spamAds;
    ads->no_ads = setup.noAds;
    ads->appKey = setup.appKey;

    // The provider and its card come before the controller wakes, so it finds them ready.
    engine::Object* adsCanvas = CanvasChild(world, root, "Ads", kAdCardSortOrder);
    auto* provider = adsCanvas->AddComponent<LocalAdProvider>();
    // Set on the template, so the provider starts with its settings already in place.
    provider->settings = setup.ads;
    ads->provider = provider;
    // The banner has a canvas of its own, apart from the card's, so that the two can have
    // different sort orders. The provider sits on the card's canvas but serves both.
    engine::Object* bannerCanvas = CanvasChild(world, root, "BannerCanvas", kBannerSortOrder);
    BuildBanner(world, bannerCanvas, provider);
    BuildAdCard(world, adsCanvas, provider);
    BuildCountdown(world, root, ads);
    return root;
}

engine::Object* BuildLostConnectTemplate(engine::World& world) {
    engine::Object* root = world.CreateTemplate("LostConnect");
    // The watcher is on the root, above the canvas, and so stays active while the screen it
    // controls is hidden.
    auto* watcher = root->AddComponent<LostConnect>();
    engine::Object* canvas = CanvasChild(world, root, "Canvas", kLostConnectSortOrder);
    engine::Object* lost = FullScreen(world, canvas, "Lost");
    // Covers the full canvas and takes presses, so while it is shown the game behind cannot be
    // operated and CONNECT is the one button within reach.
    Panel(lost, {0.02f, 0.03f, 0.08f, 0.92f}, /*blocks=*/true);
    screen_kit::Label(world, lost, "Title", "NO INTERNET", {0.5f, 0.62f}, {0, 0}, {640, 90}, 64);
    screen_kit::Label(world, lost, "Line", "Check your connection and try again.", {0.5f, 0.55f}, {0, 0}, {640, 50}, 32, kGrey);
    engine::Button* connect = Press(world, lost, "Connect", "CONNECT", {0.5f, 0.42f}, {0, 0}, {360, 100}, kGreen, 48);
    connect->onClick = engine::Action::To<&LostConnect::Connect>(watcher);
    lost->SetActive(false);
    watcher->lost = lost;
    return root;
}

engine::Object* BuildNotificationsTemplate(engine::World& world) {
    engine::Object* t = world.CreateTemplate("NotiController");
    // The texts are stored on the template, before any copy of it exists. The assignment replaces
    // the list as a whole, and the order of its entries counts, as the next note tells.
    auto* noti = t->AddComponent<NotiController>();
    // Two reminders after the first session, then one a day at a fixed hour.
    noti->data.datas = {
        {"Your bullets are waiting", "The castle still stands. Come back and knock it down!", 30},
        {"Free gold inside", "Collect your bonus and upgrade your bullets.", 240},
        {"New castle ahead", "A stronger castle is waiting at the finish.", 19},
        {"Power up!", "Pass the gates, grow your chain, hit harder.", 12},
        {"Daily shooting", "One level a day keeps the castle away.", 20},
    };
    return t;
}

// Expects a screen that already exists and adds to it without changing whether it is shown;
// BuildScreens passes one that is hidden.
void BuildRatePrompt(engine::World& world, engine::Object* screen) {
    auto* rate = screen->AddComponent<RateController>();
    // Added after what the screen already holds, so it darkens that too, and it stops presses from
    // reaching the screens behind. The panel comes next and stays bright.
    Panel(FullScreen(world, screen, "Dim"), kDim, /*blocks=*/true);
    engine::Object* panel = Node(world, screen, "Panel", {0.5f, 0.5f}, {0, 0}, {620, 480});
    Panel(panel, {0.1f, 0.13f, 0.24f, 0.98f}, /*blocks=*/true);
    screen_kit::Label(world, panel, "Question", "Enjoying Trailshot?", {0.5f, 1}, {0, -70}, {580, 60}, 44);
    screen_kit::Label(world, panel, "Ask", "Tap a star to rate it", {0.5f, 1}, {0, -130}, {580, 40}, 28, kGrey);
    for (int i = 0; i < 5; ++i) {
        // Gives -220, -110, 0, 110 and 220. At 100 units wide, the star buttons are centred on the
        // panel with gaps of 10.
        const float x = -220.0f + 110.0f * i;
        engine::Object* button = Node(world, panel, "Star" + std::to_string(i + 1), {0.5f, 0.5f}, {x, 10}, {100, 100});
        // Practically invisible, but it makes the whole 100 by 100 square take the press and not
        // just the shape of the star.
        Panel(button, {1, 1, 1, 0.001f}, /*blocks=*/true);
        screen_kit::Label(world, button, "Empty", "\u2606", {0.5f, 0.5f}, {0, 0}, {100, 100}, 84, kGrey);
        // The filled star lies exactly over the empty one, so switching this object on or off
        // changes the look without touching the outline.
        engine::Text* mark = screen_kit::Label(world, button, "Filled", "\u2605", {0.5f, 0.5f}, {0, 0}, {100, 100}, 84, kGoldText);
        // The array counts from 0 and the rating from 1: star[2] is the third star, and its
        // RateStar carries count 3. The array needs room for five entries.
        rate->star[i] = &mark->GetObject();
        auto* pick = button->AddComponent<RateStar>();
        pick->count = i + 1;
        pick->rate = rate;
        // A press goes to the star's own RateStar, which knows its count and the controller, so
        // one Select method serves all five buttons.
        button->AddComponent<engine::Button>()->onClick = engine::Action::To<&RateStar::Select>(pick);
    }
    engine::Button* submit = Press(world, panel, "Submit", "SUBMIT", {0.5f, 0}, {0, 80}, {300, 90}, kGreen, 42);
    submit->onClick = engine::Action::To<&RateController::Submit>(rate);
    engine::Button* exit = Press(world, panel, "Exit", "X", {1, 1}, {-40, -40}, {64, 64}, {0.3f, 0.32f, 0.4f, 1}, 36);
    exit->onClick = engine::Action::To<&RateController::Exit>(rate);
}

}  // namespace trailshot::content
