#include "content/screens/shop_screen.hpp"

#include "content/screens/screen_kit.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/fit_frame.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/sprite_find.hpp"
#include "engine/view/mesh_library.hpp"
#include "game/base/text_overflow.hpp"
#include "game/screens/shop.hpp"
#include "game/screens/unlock_skin.hpp"

#include <string>

namespace trailshot::content {

using namespace screen_kit;

namespace {

constexpr engine::Color kCard{0.13f, 0.17f, 0.27f, 0.96f};
constexpr engine::Color kBuyGold{1.0f, 0.72f, 0.1f, 1};
constexpr engine::Color kLockShade{0.03f, 0.04f, 0.08f, 0.5f};
constexpr engine::Color kLockRed{0.75f, 0.12f, 0.15f, 0.95f};
constexpr engine::Color kHot{1.0f, 0.3f, 0.15f, 1};
constexpr engine::Color kSelected{0.2f, 0.85f, 0.4f, 1};
constexpr engine::Color kTabOff{0, 0.6519666f, 1, 1};
constexpr Vec2 kElementSize{340, 470};
constexpr float kIconBox = 163.07f;
constexpr float kIconScale = 1.65f;
constexpr float kBackdrop = 8000;
constexpr char kGlowSprite[] = "Shop/IconGlow";
constexpr glm::vec4 kGlowColor{0.55f, 0.7f, 1.0f, 0.26f};

// The glow behind every card's picture, made once for the run's texture library.
void AddGlow(engine::World& world) {
    auto* library = world.GetService<engine::MeshLibrary>();
    if (library && !library->FindTexture(kGlowSprite).Valid())
        library->AddTexture(kGlowSprite, engine::MakeGlow(128, kGlowColor), engine::TextureWrap::Clamp);
}
constexpr float kStarSize = 22;
constexpr float kStarStep = 38;
constexpr engine::Color kStarOff{1.0f, 0.82f, 0.1f, 0.22f};

engine::Button* Pressable(engine::World& world, engine::Object* parent, const char* name, const char* caption,
                          Vec2 anchor, Vec2 position, Vec2 size, engine::Color color, float fontSize) {
    engine::Object* o = Node(world, parent, name, anchor, position, size);
    Panel(o, color, /*takesPresses=*/true);
    if (caption[0] != '\0') Label(world, o, "Caption", caption, {0.5f, 0.5f}, {0, 0}, size, fontSize);
    return o->AddComponent<engine::Button>();
}

// The parts every element shows: background, name, stars, hot badge, icon, buy button with its
// price and ad icon, and the lock panel over everything.
void BuildElementParts(engine::World& world, engine::Object* root, ShopElement& e, engine::Button*& buy) {
    e.bg = Panel(root, kCard);
    e.nameText = Label(world, root, "NameText", "GUN", {0.5f, 1}, {0, -40}, {320, 56}, 38, kGold);
    // A row of five dim diamonds; the gun's stars light the first ones, so "2 of 5" reads at once.
    for (int s = 0; s < kMaxStars; ++s) {
        engine::Object* slot = Node(world, root, "StarSlot" + std::to_string(s), {0.5f, 1},
                                    {kStarStep * (static_cast<float>(s) - 2), -94}, {kStarSize, kStarSize});
        slot->SetLocalEulerAngles({0, 0, 45});
        Panel(slot, kStarOff);
        engine::Object* mark = FullScreen(world, slot, "Star");
        Panel(mark, kGold);
        mark->SetActive(false);
        e.star.emplace_back(mark);
    }
    // At the end of the stars' row, clear of long names.
    engine::Object* hot = Node(world, root, "Hot", {1, 1}, {-42, -94}, {68, 32});
    Panel(hot, kHot);
    Label(world, hot, "Text", "HOT", {0.5f, 0.5f}, {0, 0}, {68, 32}, 22);
    hot->SetActive(false);
    e.hot = hot;
    // A soft light behind the picture, so dark guns stand out from the card.
    engine::Sprite glow = engine::FindSprite(world, kGlowSprite);
    if (glow.texture.Valid()) {
        engine::Image* light = Panel(Node(world, root, "IconGlow", {0.5f, 0.5f}, {0, 8}, {330, 250}), {1, 1, 1, 1});
        light->sprite = std::move(glow);
    }
    // The picture fits a 163.07 box; the slot shows it larger, filling the card between the
    // stars and the buy button.
    engine::Object* iconNode = Node(world, root, "Icon", {0.5f, 0.5f}, {0, 8}, {kIconBox, kIconBox});
    iconNode->SetLocalScale(engine::Vec3(kIconScale, kIconScale, 1));
    e.icon = Panel(iconNode, {1, 1, 1, 1});

    buy = Pressable(world, root, "BtnBuy", "", {0.5f, 0}, {0, 70}, {280, 96}, kBuyGold, 40);
    engine::Object& buyObject = buy->GetObject();
    e.btnBuy = buyObject.GetComponent<engine::Image>();
    e.goldText = Label<TextUIOverflow>(world, &buyObject, "GoldText", "0", {0.5f, 0.5f}, {0, 0}, {220, 80}, 44,
                                       {0.25f, 0.15f, 0, 1});
    e.goldText->GetObject().SetActive(false);
    engine::Object* ads = Node(world, &buyObject, "AdsIcon", {0.5f, 0.5f}, {0, 0}, {280, 96});
    Panel(ads, kAdGreen);
    Label(world, ads, "Text", "FREE (AD)", {0.5f, 0.5f}, {0, 0}, {260, 80}, 38);
    ads->SetActive(false);
    e.adsIcon = ads;

    // Lock panel > frame > text: the element shows the panel through the text's grandparent.
    engine::Object* lock = FullScreen(world, root, "LockPanel");
    Panel(lock, kLockShade, /*takesPresses=*/false);
    // Low on the card, so the gun waiting behind the shade still shows above it.
    engine::Object* frame = Node(world, lock, "LockFrame", {0.5f, 0.5f}, {0, -56}, {250, 96});
    Panel(frame, kLockRed);
    e.lockText = Label(world, frame, "LockText", "Destroy\nCastle 1", {0.5f, 0.5f}, {0, 0}, {250, 96}, 32);
    lock->SetActive(false);
}

engine::Object* ElementRoot(engine::World& world, engine::Object* parent, const char* name) {
    engine::Object* o = Node(world, parent, name, {0.5f, 1}, {0, 0}, kElementSize);
    o->SetActive(false);  // a template: the shop shows its copies
    return o;
}

EleGun* BuildGunTemplate(engine::World& world, engine::Object* parent) {
    engine::Object* root = ElementRoot(world, parent, "EleGun");
    auto* gun = root->AddComponent<EleGun>();
    engine::Button* buy = nullptr;
    BuildElementParts(world, root, *gun, buy);
    buy->onClick = engine::Action::To<&EleGun::Buy>(gun);
    auto* skin = Pressable(world, root, "BtnSkin", "SKINS", {0.5f, 0}, {0, 70}, {280, 96}, kButton, 44);
    skin->onClick = engine::Action::To<&EleGun::Skin>(gun);
    skin->GetObject().SetActive(false);
    gun->btnSkin = &skin->GetObject();
    return gun;
}

EleSkin* BuildSkinTemplate(engine::World& world, engine::Object* parent) {
    engine::Object* root = ElementRoot(world, parent, "EleSkin");
    auto* skin = root->AddComponent<EleSkin>();
    engine::Button* buy = nullptr;
    BuildElementParts(world, root, *skin, buy);
    buy->onClick = engine::Action::To<&EleSkin::Buy>(skin);
    auto* equip = Pressable(world, root, "BtnEquip", "EQUIP", {0.5f, 0}, {0, 70}, {280, 96}, kButton, 44);
    equip->onClick = engine::Action::To<&EleSkin::Equip>(skin);
    equip->GetObject().SetActive(false);
    skin->btnEquip = &equip->GetObject();
    engine::Object* select = Node(world, root, "Select", {0.5f, 0}, {0, 70}, {280, 96});
    Panel(select, kSelected);
    Label(world, select, "Text", "EQUIPPED", {0.5f, 0.5f}, {0, 0}, {280, 96}, 40);
    select->SetActive(false);
    skin->select = select;
    return skin;
}

engine::RectTransform* Content(engine::World& world, engine::Object* viewport, const char* name) {
    engine::Object* o = Node(world, viewport, name, {0.5f, 1}, {0, 0}, {100, 100});
    auto* rect = o->GetComponent<engine::RectTransform>();
    rect->pivot = {0.5f, 1};
    return rect;
}

}  // namespace

engine::Object* BuildUnlockSkin(engine::World& world, engine::Object* canvas, engine::Object* shop) {
    engine::Object* screen = FullScreen(world, canvas, "UnlockSkin");
    screen->SetActive(false);
    screen->AddComponent<engine::FitFrame>();
    Panel(FullScreen(world, screen, "Shade"), {0.02f, 0.03f, 0.06f, 0.85f}, /*takesPresses=*/true);
    auto* popup = screen->AddComponent<UnlockSkin>();
    // A card with a ribbon, as the finish screen's new-gun notice.
    engine::Object* card = Node(world, screen, "Card", {0.5f, 0.5f}, {0, 20}, {600, 800});
    Panel(card, kCard);
    engine::Object* ribbon = Node(world, card, "Ribbon", {0.5f, 1}, {0, -10}, {660, 100});
    Panel(ribbon, kLockRed);
    Caption(world, ribbon, "Title", "NEW SKIN!", {0.5f, 0.5f}, {640, 100}, 64);
    popup->icon = Panel(Node(world, card, "Icon", {0.5f, 0.5f}, {0, 60}, {UnlockSkin::kIconBox, UnlockSkin::kIconBox}),
                        {1, 1, 1, 1});
    popup->nameText = Label(world, card, "NameText", "", {0.5f, 0.5f}, {0, -210}, {560, 70}, 52, kGold);
    auto* claim = Pressable(world, screen, "Claim", "CLAIM", {0.5f, 0.5f}, {0, -300}, {340, 110}, kAdGreen, 52);
    claim->onClick = engine::Action::To<&UnlockSkin::Claim>(popup);
    if (Shop* owner = shop ? shop->GetComponent<Shop>() : nullptr) owner->unlockSkin = screen;
    return screen;
}

engine::Object* BuildShop(engine::World& world, engine::Object* canvas, engine::Object* home) {
    engine::Object* screen = FullScreen(world, canvas, "Shop");
    screen->SetActive(false);  // the shop fills itself on its first opening
    screen->AddComponent<engine::FitFrame>();
    // Far larger than the frame, so a wide window shows the shop's backdrop beside the frame
    // rather than the game behind it.
    Panel(Node(world, screen, "Background", {0.5f, 0.5f}, {0, 0}, {kBackdrop, kBackdrop}), {0.06f, 0.08f, 0.14f, 1},
          /*takesPresses=*/true);
    auto* shop = screen->AddComponent<Shop>();
    shop->home = home;
    shop->spBgLock.name = "Shop/BgLock";
    shop->spBuyGold.name = "Shop/BuyGold";
    shop->spBuyAds.name = "Shop/BuyAds";

    // Between the exit button and the gold panel, even for "SKIN SHOP".
    shop->titleText = Label(world, screen, "Title", "GUN SHOP", {0.5f, 1}, {-30, -70}, {330, 80}, 46);

    auto* exit = Pressable(world, screen, "Exit", "<", {0, 1}, {70, -70}, {96, 96}, kButton, 60);
    exit->onClick = engine::Action::To<&Shop::Exit>(shop);

    engine::Object* gold = Node(world, screen, "Gold", {1, 1}, {-120, -70}, {200, 64});
    Panel(gold, kPanel);
    // Room for the longest short number ("999.9k") beside the coin.
    Coin(world, gold, {0, 0.5f}, {26, 0}, {32, 32});
    shop->goldText = Label(world, gold, "GoldText", "0", {0.5f, 0.5f}, {22, 0}, {148, 56}, 32, kGold);

    auto* free = Pressable(world, screen, "GetGold", "+500 (AD)", {1, 1}, {-130, -150}, {220, 70}, kAdGreen, 32);
    free->onClick = engine::Action::To<&Shop::GetGold>(shop);

    engine::Object* count = Node(world, screen, "CountWeapon", {0, 1}, {200, -150}, {300, 60});
    Panel(count, kBarBack);
    engine::Object* fill = FullScreen(world, count, "Fill");
    shop->fillCountWeapon = Panel(fill, kBarFill);
    shop->fillCountWeapon->fillMethod = engine::FillMethod::Horizontal;
    shop->countWeaponText = Label(world, count, "CountText", "1/8", {0.5f, 0.5f}, {0, 0}, {300, 60}, 36);

    auto* armory = Pressable(world, screen, "Armory", "", {0.5f, 1}, {-170, -240}, {320, 80}, kPanel, 40);
    armory->onClick = engine::Action::To<&Shop::Armory>(shop);
    engine::Object* armorySelect = Node(world, &armory->GetObject(), "Select", {0.5f, 0}, {0, 4}, {320, 8});
    Panel(armorySelect, {1, 1, 1, 1});
    shop->selectArmory = armorySelect;
    shop->armoryText = Label(world, &armory->GetObject(), "Text", "GUNS", {0.5f, 0.5f}, {0, 0}, {320, 80}, 42);
    auto* skinTab = Pressable(world, screen, "CustomDesign", "", {0.5f, 1}, {170, -240}, {320, 80}, kPanel, 40);
    skinTab->onClick = engine::Action::To<&Shop::CustomDesign>(shop);
    engine::Object* skinSelect = Node(world, &skinTab->GetObject(), "Select", {0.5f, 0}, {0, 4}, {320, 8});
    Panel(skinSelect, {1, 1, 1, 1});
    skinSelect->SetActive(false);
    shop->selectSkin = skinSelect;
    shop->skinText = Label(world, &skinTab->GetObject(), "Text", "SKINS", {0.5f, 0.5f}, {0, 0}, {320, 80}, 42, kTabOff);

    // The scroll view hangs from the top under the tabs; its height reaches down to `bottom`,
    // kept above the ad banner strip. Both follow the frame's edges, so a taller window shows
    // more cards and a resized one keeps the same margins.
    engine::Object* view = Node(world, screen, "Scroll", {0.5f, 1}, {0, -300}, {720, -400});
    auto* viewRect = view->GetComponent<engine::RectTransform>();
    viewRect->anchorMin = {0.5f, 0};
    viewRect->pivot = {0.5f, 1};
    auto* scroll = view->AddComponent<engine::ScrollView>();
    shop->scroll = scroll;
    engine::Object* bottom = Node(world, screen, "Bottom", {0.5f, 0}, {0, 100}, {10, 10});
    shop->bottom = bottom->GetComponent<engine::RectTransform>();
    shop->contentArmory = Content(world, view, "ContentArmory");
    shop->contentSkin = Content(world, view, "ContentSkin");
    shop->contentSkin->GetObject().SetActive(false);
    scroll->content = shop->contentArmory;

    AddGlow(world);
    shop->eleGun = BuildGunTemplate(world, screen);
    shop->eleSkin = BuildSkinTemplate(world, screen);
    return screen;
}

}  // namespace trailshot::content
